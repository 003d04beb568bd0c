/*
 * Rewrites a template's SQL in one pass from left to right. Quoted runs, line comments and ::
 * casts are copied unchanged; each :Name becomes a ? and appends a Reference, in order; each
 * {hook} becomes the dialect's SQL, or for nextDay a ? whose reference carries a one-day offset.
 * values() walks the references in that same order, so the list it returns lines up with the
 * placeholders one to one.
 */
#include "BoundStatement.h"

#include "ReportError.h"

#include <QDate>

namespace opd::reports {

namespace {

bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Copies a quoted run (texts '...', names "...") including an doubled quote inside it.
qsizetype copyQuoted(const QString& sql, qsizetype i, QString& out) {
    // The run ends at the next quote of the same kind that is not doubled; an unclosed quote is
    // copied through to the end of the text, and the returned index is then the text's size.
    const QChar quote = sql[i];
    out += quote;
    ++i;
    while (i < sql.size()) {
        out += sql[i];
        if (sql[i] == quote) {
            // A doubled quote, as in 'it''s', is copied as both characters and the run goes on.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                out += sql[i + 1];
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// Advances i over letters, digits and underscores and leaves it on the first other character, so
// the caller carries on right after the name.
QString readName(const QString& sql, qsizetype& i) {
    const qsizetype start = i;
    while (i < sql.size() && isNameChar(sql[i]))
        ++i;
    return sql.mid(start, i - start);
}

} // namespace

BoundStatement BoundStatement::compile(const QString& sql, const db::Dialect& dialect) {
    BoundStatement statement;
    QString& out = statement.sql_;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = copyQuoted(sql, i, out);
        } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
            // The comment runs to the newline, which the next pass copies, or to the end of the
            // text, so a colon or brace inside a comment never becomes a parameter or a hook.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            out += QStringLiteral("::");
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < sql.size() && isNameStart(sql[i + 1])) {
            // Skips the colon; readName then leaves i past the name. "WHERE d >= :From" gives
            // "WHERE d >= ?" and the reference {From, 0}.
            ++i;
            statement.references_.append({readName(sql, i), 0});
            out += QLatin1Char('?');
        } else if (c == QLatin1Char('{')) {
            // The hook ends at the first closing brace after it; its word is the first
            // blank-separated part and rest is the remainder, trimmed.
            const qsizetype close = sql.indexOf(QLatin1Char('}'), i);
            if (close < 0)
                throw ReportError(QStringLiteral("A hook that opens with { is not closed."));
            const QString hook = sql.mid(i + 1, close - i - 1).trimmed();
            const QString word = hook.section(QLatin1Char(' '), 0, 0);
            const QString rest = hook.section(QLatin1Char(' '), 1).trimmed();
            if (word == QLatin1String("nextDay")) {
                // j starts at 1 to step over rest's colon, and readName must use up all of rest:
                // "{nextDay :To}" passes, "{nextDay :To + 1}" throws.
                qsizetype j = 1;
                if (!rest.startsWith(QLatin1Char(':')) || rest.size() < 2 || !isNameStart(rest[1]))
                    throw ReportError(
                        QStringLiteral("{nextDay} needs a parameter, as in {nextDay :ReportDate}."));
                const QString name = readName(rest, j);
                if (j != rest.size())
                    throw ReportError(QStringLiteral("{nextDay} takes one parameter only: {%1}.").arg(hook));
                statement.references_.append({name, 1});
                out += QLatin1Char('?');
            } else if (word == QLatin1String("dateText") && !rest.isEmpty()) {
                // For dateText and icdCode, rest is pasted in as an SQL expression; now and today
                // must have nothing after the word, and any other word or form throws.
                out += dialect.dateText(rest);
            } else if (word == QLatin1String("icdCode") && !rest.isEmpty()) {
                // An ICD-10 code as people read it, whichever way it was stored: blanks and dots
                // dropped, upper case, and a dot after the three-character category ("J189",
                // "j18.9 " -> "J18.9"; "J18" stays).
                const QString code =
                    QStringLiteral("REPLACE(REPLACE(UPPER(TRIM(%1)), '.', ''), ' ', '')").arg(rest);
                // The cleaned code is pasted three times, so the expression in rest is evaluated
                // in each place.
                out +=
                    QStringLiteral("(CASE WHEN LENGTH(%1) > 3 THEN SUBSTR(%1, 1, 3) || '.' || SUBSTR(%1, 4) "
                                   "ELSE %1 END)")
                        .arg(code);
            } else if (word == QLatin1String("now") && rest.isEmpty()) {
                out += dialect.now();
            } else if (word == QLatin1String("today") && rest.isEmpty()) {
                out += dialect.today();
            } else {
                throw ReportError(QStringLiteral("Unknown hook {%1} in a data set.").arg(hook));
            }
            // Scanning resumes after the closing brace, so the hook's text is never copied.
            i = close + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return statement;
}

QStringList BoundStatement::parameterNames(const QString& sql) {
    QStringList names;
    // The dialect only shapes the SQL a hook produces, never which names are referenced, so any
    // backend yields the same list.
    const BoundStatement statement = compile(sql, db::Dialect(db::Backend::Sqlite));
    for (const Reference& r : statement.references())
        names << r.name;
    return names;
}

QVariantList BoundStatement::values(const std::function<QVariant(const QString&)>& lookup) const {
    QVariantList list;
    list.reserve(references_.size());
    for (const Reference& r : references_) {
        QVariant value = lookup(r.name);
        // Only nextDay references carry an offset; a null value is passed on unshifted, so a
        // missing date stays missing instead of throwing, and a date gains its one day.
        if (r.dayOffset != 0 && !value.isNull()) {
            if (value.typeId() != QMetaType::QDate)
                throw ReportError(QStringLiteral("The parameter %1 is not a date.").arg(r.name));
            value = value.toDate().addDays(r.dayOffset);
        }
        list << value;
    }
    return list;
}

} // namespace opd::reports
