#include "NameText.h"

namespace opd::app {

namespace {

constexpr char16_t capitalEnye = u'\u00D1';
constexpr char16_t smallEnye = u'\u00F1';

bool isApostrophe(QChar ch) {
    switch (ch.unicode()) {
    case u'\'':
    case u'`':
    case u'\u00B4': // acute accent
    case u'\u02BC': // modifier letter apostrophe
    case u'\u2018':
    case u'\u2019':
        return true;
    default:
        return false;
    }
}

bool isLineOrTab(QChar ch) {
    switch (ch.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return true;
    default:
        return false;
    }
}

bool isControl(QChar ch) {
    return ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format;
}

} // namespace

QChar foldNameLetter(QChar ch) {
    if (ch.unicode() == capitalEnye || ch.unicode() == smallEnye)
        return QChar(capitalEnye);
    if (!ch.isLetter())
        return ch;
    QChar capital = ch.toUpper();
    // The first character of a canonical decomposition is the base letter (É = E + acute); a letter
    // with two accents decomposes twice.
    while (capital.unicode() >= 128 && capital.decompositionTag() == QChar::Canonical) {
        const QString decomposed = capital.decomposition();
        if (decomposed.isEmpty() || decomposed.at(0) == capital)
            break;
        capital = decomposed.at(0).toUpper();
    }
    return capital;
}

QString normaliseName(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool inBreak = false; // after a tab or line break: blanks are swallowed into its one blank
    // Composed first, so that N and a combining tilde are one Ñ; accents left over are dropped.
    for (const QChar ch : text.normalized(QString::NormalizationForm_C)) {
        if (ch.isMark())
            continue;
        if (isLineOrTab(ch)) {
            if (!inBreak) {
                while (out.endsWith(QLatin1Char(' ')))
                    out.chop(1);
                out += QLatin1Char(' ');
                inBreak = true;
            }
            continue;
        }
        if (inBreak && ch == QLatin1Char(' '))
            continue;
        inBreak = false;
        if (isControl(ch) || isApostrophe(ch))
            continue;
        out += foldNameLetter(ch);
    }
    return out;
}

} // namespace opd::app
