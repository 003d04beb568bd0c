/*
 * Implements the keystroke filters. Each maps one typed character to the character let through, or
 * to 0 to swallow it. FilterText applies any such filter across a pasted text. The name filters
 * fold the letter through foldNameLetter before testing it.
 */
#include "KeyFilters.h"

#include "NameText.h"

#include <QChar>

namespace opd::app {

namespace {

// Only the plain Latin letters are capitalised, as on the platform the codes come from.
char16_t asciiCapital(char16_t key) {
    // Only a to z shift by the fixed ASCII gap; accented lower-case letters come back unchanged.
    return key >= u'a' && key <= u'z' ? char16_t(key - (u'a' - u'A')) : key;
}

} // namespace

char16_t AllowOnlyKeys(const QString& allowed, char16_t key) {
    const char16_t capital = asciiCapital(key);
    // Control keys are unchanged by capitalising, since they lie below 'a'.
    if (capital == backspaceKey || capital == tabKey || capital == enterKey || capital == escapeKey)
        return capital;
    return capital != 0 && allowed.contains(QChar(capital)) ? capital : 0;
}

char16_t AllUppers(char16_t key) {
    return QChar(key).toUpper().unicode();
}

char16_t NameKeyFilter(char16_t key) {
    // Control codes pass untouched so that Backspace, Enter and the like still work in a name
    // field.
    if (key < 32)
        return key;
    const char16_t capital = foldNameLetter(QChar(key)).unicode();
    const bool letter = capital >= u'A' && capital <= u'Z';
    if (letter || capital == u'\u00D1' || capital == u',' || capital == u'-' || capital == u' ')
        return capital;
    return 0;
}

char16_t SafeQuoteKey(char16_t key) {
    if (key == u'\'')
        return u'`';
    return asciiCapital(key);
}

} // namespace opd::app

namespace opd::app {

char16_t NameEditorKeyFilter(char16_t key) {
    // Folding comes before the set check, so a letter is tested in the form names keep, such as Ñ
    // from ñ.
    return AllowOnlyKeys(nameEditorKeySet, foldNameLetter(QChar(key)).unicode());
}

QString FilterText(const QString& text, const std::function<char16_t(char16_t)>& filter) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.unicode() < 32)
            continue; // a control character pasted is never a keystroke
        // A zero result drops the character: "a1b" through a letters-only filter gives "AB".
        if (const char16_t kept = filter(ch.unicode()))
            out += QChar(kept);
    }
    return out;
}

} // namespace opd::app
