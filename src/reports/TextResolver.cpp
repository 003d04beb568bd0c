/*
 * Expands layout placeholders by scanning for brace pairs, asking lookup() for each name and
 * passing its value and the text after the first colon to ValueFormat::format. lookup() searches
 * the data set row, the extra values, the parameters and the information texts in that order, so a
 * column hides a parameter of the same name.
 */
#include "TextResolver.h"

#include "ValueFormat.h"

namespace opd::reports {

QVariant TextResolver::lookup(const QString& name, const db::ResultSet* set, int row,
                              const QHash<QString, QVariant>& extra, bool* known) const {
    *known = true;
    if (set) {
        const int column = set->column(name);
        // A known column with a row outside the set still counts as known and yields a null value,
        // so the placeholder prints as nothing.
        if (column >= 0)
            return row >= 0 && row < set->size() ? set->values(row).at(column) : QVariant();
    }
    if (const auto it = extra.constFind(name); it != extra.constEnd())
        return *it;
    if (parameters_.has(name))
        return parameters_.value(name);
    if (const auto it = information_.constFind(name); it != information_.constEnd())
        return *it;
    *known = false;
    return {};
}

QString TextResolver::title(const QString& templateTitle, const db::ResultSet* set) const {
    const QString given = information_.value(QStringLiteral("ReportTitle")).toString();
    // A template title is filled from the first row of the set.
    return given.isEmpty() ? resolve(templateTitle, set, 0) : given;
}

QString TextResolver::resolve(const QString& text, const db::ResultSet* set, int row,
                              const QHash<QString, QVariant>& extra) const {
    if (!text.contains(QLatin1Char('{')))
        return text;
    QString out;
    out.reserve(text.size() + 32);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open);
        // A '{' with no later '}' ends the scan, and the rest is copied unchanged.
        if (open < 0 || close < 0) {
            out += QStringView(text).mid(i);
            break;
        }
        out += QStringView(text).mid(i, open - i);
        const QString inside = text.mid(open + 1, close - open - 1);
        const qsizetype colon = inside.indexOf(QLatin1Char(':'));
        // The name is trimmed but the format is not: "{ Total:0.00}" looks up Total with format
        // "0.00".
        const QString name = (colon < 0 ? inside : inside.left(colon)).trimmed();
        const QString format = colon < 0 ? QString() : inside.mid(colon + 1);
        bool known = false;
        const QVariant value = lookup(name, set, row, extra, &known);
        out += known ? ValueFormat::format(value, format) : text.mid(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

} // namespace opd::reports
