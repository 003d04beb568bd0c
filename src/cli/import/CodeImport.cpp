/*
 * Parses a CSV file and imports it through an ImportKind, refusing the whole file when anything is
 * wrong. importCsv matches the header to the kind's columns, cleans each field with cleanValue by
 * column type, and checks key uniqueness across lines. It then opens a transaction in which the
 * kind's check may add problems before its write runs. Problems are gathered rather than stopping
 * at the first and thrown together as ImportRefused; commit happens only after write returns.
 */
#include "CodeImport.h"

#include "app/Money.h"

#include "cli/import/CsvFile.h"
#include "cli/import/NameSpelling.h"
#include "db/Connection.h"

#include <QDate>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <optional>

namespace opd::cli {

// Builds "line N, column C: reason". A line of 0 or less, or an empty column, drops that part, so
// a file-level problem shows only its reason.
QString ImportProblem::text() const {
    QString where;
    if (line > 0)
        where = QStringLiteral("line %1").arg(line);
    if (!column.isEmpty())
        where +=
            (where.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("column %1").arg(column);
    return where.isEmpty() ? reason : where + QStringLiteral(": ") + reason;
}

// The base check adds no problems.
void ImportKind::check(db::Connection&, const QList<ImportRow>&, QList<ImportProblem>&) {}

namespace {

// Keeps whitespace control characters such as tabs and line breaks, so simplified() in cleanValue
// can fold them into single spaces.
QString withoutControlCharacters(const QString& raw) {
    QString text;
    text.reserve(raw.size());
    for (const QChar ch : raw)
        if (ch.category() != QChar::Other_Control || ch.isSpace())
            text.append(ch);
    return text;
}

// Three outcomes: an empty string for a blank cell, "1" or "0" for a recognised spelling in any
// letter case, and nullopt for anything else, which cleanValue turns into a refusal.
std::optional<QString> flagValue(const QString& text) {
    static const QSet<QString> on = {QStringLiteral("Y"), QStringLiteral("YES"), QStringLiteral("1"),
                                     QStringLiteral("TRUE"), QStringLiteral("T")};
    if (text.isEmpty())
        return QString();
    static const QSet<QString> off = {QStringLiteral("N"), QStringLiteral("NO"), QStringLiteral("0"),
                                      QStringLiteral("FALSE"), QStringLiteral("F")};
    const QString upper = text.toUpper();
    if (on.contains(upper))
        return QStringLiteral("1");
    if (off.contains(upper))
        return QStringLiteral("0");
    return std::nullopt;
}

} // namespace

// Returns the cleaned value, or an empty string with *refusal set; an empty result with no refusal
// means a blank cell. Success leaves *refusal untouched, so callers must pass an empty one.
QString cleanValue(const ImportColumn& column, const QString& raw, QString* refusal) {
    using Type = ImportColumn::Type;
    // Every type starts from this form, e.g. "  12\t34 " becomes "12 34".
    const QString text = withoutControlCharacters(raw).simplified();
    QString value;
    switch (column.type) {
    case Type::Code:
    case Type::Phone:
        value = text;
        break;
    case Type::Name:
        value = spellNameAsRegistration(text);
        break;
    case Type::Text:
        value = text.toUpper();
        break;
    // Flag, Money, Quantity and Date return directly, so only Code, Phone, Name and Text reach the
    // length check below.
    case Type::Flag: {
        const auto flag = flagValue(text);
        if (!flag) {
            *refusal = QStringLiteral("\"%1\" is not Y or N.").arg(text.left(20));
            return {};
        }
        return *flag;
    }
    case Type::Money: {
        // Exact, as the program reads a typed amount: no NaN, infinity, exponent or third decimal, and
        // nothing a money column cannot hold.
        if (text.isEmpty())
            return {};
        const auto amount = app::Money::parse(text, column.name);
        // A negative amount gets its own message; a parse failure passes on the message parse
        // produced.
        if (!amount || amount->isNegative()) {
            *refusal = amount ? QStringLiteral("%1 may not be below 0; \"%2\" is.").arg(column.name, text.left(20))
                              : amount.error;
            return {};
        }
        return amount->plain();
    }
    case Type::Quantity: {
        if (text.isEmpty())
            return {};
        const auto quantity = app::Quantity::parse(text, column.name);
        if (!quantity || quantity->hundredths() < 0) {
            *refusal = quantity ? QStringLiteral("%1 may not be below 0; \"%2\" is.").arg(column.name, text.left(20))
                                : quantity.error;
            return {};
        }
        return quantity->plain();
    }
    case Type::Date: {
        if (text.isEmpty())
            return {};
        // Month/day/year is tried first and accepts single-digit month and day, then
        // year-month-day; either way the result is ISO text.
        QDate date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
        if (!date.isValid())
            date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) {
            *refusal = QStringLiteral("\"%1\" is not a date (MM/DD/YYYY or YYYY-MM-DD).").arg(text.left(20));
            return {};
        }
        return date.toString(Qt::ISODate);
    }
    }
    // Length is measured on the cleaned value, so stripped and collapsed spaces don't count
    // against maxLength.
    if (value.size() > column.maxLength) {
        *refusal =
            QStringLiteral("%1 characters long; at most %2 fit.").arg(value.size()).arg(column.maxLength);
        return {};
    }
    return value;
}

ImportSummary importCsv(db::Connection& connection, ImportKind& kind, const QByteArray& bytes,
                        const ImportProgress& progress) {
    // Parse errors and an empty file are refused at once as line-0 problems with no column.
    const CsvFile file = CsvFile::parse(bytes);
    if (!file.error().isEmpty())
        throw ImportRefused({{0, {}, file.error()}});
    if (file.isEmpty())
        throw ImportRefused({{0,
                              {},
                              QStringLiteral("The file is empty: its first line must name the columns (%1).")
                                  .arg(kind.columns().first().name)}});

    // The first line names the columns, in any order and without regard to letter case.
    const QList<ImportColumn> columns = kind.columns();
    QStringList known;
    for (const ImportColumn& c : columns)
        known << c.name;
    QList<ImportProblem> problems;
    const CsvFile::Record& header = file.header();
    // Blank header names map to unnamed; a later value found under one is a problem.
    constexpr int unnamed = -2;
    QList<int> columnOf; // header position -> index in columns, or unnamed
    QSet<int> seen;
    for (qsizetype i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields[i].trimmed();
        int found = -1;
        for (qsizetype k = 0; k < columns.size(); ++k)
            if (columns[k].name.compare(name, Qt::CaseInsensitive) == 0)
                found = static_cast<int>(k);
        if (name.isEmpty())
            found = unnamed; // spreadsheets save empty columns after the last one
        else if (found < 0)
            problems << ImportProblem{header.line, name.left(40),
                                      QStringLiteral("is not a column of %1; the columns are %2.")
                                          .arg(kind.name(), known.join(QStringLiteral(", ")))};
        else if (seen.contains(found) && found != unnamed)
            problems << ImportProblem{header.line, columns[found].name, QStringLiteral("is named twice.")};
        // Unknown names put -1 into seen; only indices 0 to n-1 matter for the required check
        // below.
        seen.insert(found);
        columnOf << found;
    }
    for (qsizetype k = 0; k < columns.size(); ++k)
        if (columns[k].required && !seen.contains(static_cast<int>(k)))
            problems << ImportProblem{header.line, columns[k].name,
                                      QStringLiteral("is missing from the first line.")};
    // Header problems stop the import before any data row is examined.
    if (!problems.isEmpty())
        throw ImportRefused(problems);

    // Every value cleaned and checked; every problem of every line is reported.
    const QList<CsvFile::Record> records = file.rows();
    if (records.isEmpty())
        throw ImportRefused({{0, {}, QStringLiteral("The file names its columns but holds no rows.")}});
    QList<ImportRow> rows;
    rows.reserve(records.size());
    QHash<QString, int> keys; // key -> line
    const QStringList keyColumns = kind.key();
    // One column-name-to-index map is shared by every row through the shared pointer, so each
    // ImportRow can look values up by name.
    auto positions = std::make_shared<QHash<QString, qsizetype>>();
    for (qsizetype k = 0; k < columns.size(); ++k)
        positions->insert(columns[k].name, k);
    for (const CsvFile::Record& record : records) {
        // A row with the wrong field count is reported and left out of rows entirely.
        if (record.fields.size() != header.fields.size()) {
            problems << ImportProblem{record.line,
                                      {},
                                      QStringLiteral("has %1 values where the first line names %2 columns.")
                                          .arg(record.fields.size())
                                          .arg(header.fields.size())};
            continue;
        }
        ImportRow row;
        row.line = record.line;
        row.positions = positions;
        row.values.resize(columns.size());
        for (qsizetype i = 0; i < record.fields.size(); ++i) {
            if (columnOf[i] == unnamed) {
                if (!record.fields[i].trimmed().isEmpty())
                    problems << ImportProblem{
                        record.line, QStringLiteral("%1").arg(i + 1),
                        QStringLiteral("holds a value, but the first line names no column there.")};
                continue;
            }
            const ImportColumn& column = columns[columnOf[i]];
            // A field that is not UTF-8 is reported and stays blank in the row.
            if (record.notUtf8.contains(static_cast<int>(i))) {
                problems << ImportProblem{
                    record.line, column.name,
                    QStringLiteral("is not UTF-8 text; save the file as \"CSV UTF-8\".")};
                continue;
            }
            QString refusal;
            const QString value = cleanValue(column, record.fields[i], &refusal);
            if (!refusal.isEmpty())
                problems << ImportProblem{record.line, column.name, refusal};
            else if (column.required && value.isEmpty())
                problems << ImportProblem{record.line, column.name, QStringLiteral("cannot be left blank.")};
            // The value is stored even when refused, as an empty string, so the row keeps its
            // shape.
            row.values[columnOf[i]] = value;
        }
        // Key parts are upper-cased and joined by a control character that cleaned values cannot
        // hold, so "AB"+"C" and "A"+"BC" stay distinct. A key whose parts are all blank is not
        // checked.
        if (!keyColumns.isEmpty()) {
            QStringList parts;
            for (const QString& k : keyColumns)
                parts << row[k].toUpper();
            const QString key = parts.join(QChar(0x1F));
            if (!parts.join(QString()).isEmpty()) {
                // The first line holding a key keeps it; each later duplicate is reported against
                // that line.
                if (keys.contains(key))
                    problems << ImportProblem{record.line, keyColumns.join(QLatin1Char('+')),
                                              QStringLiteral("%1 is already on line %2.")
                                                  .arg(parts.join(QStringLiteral(" / ")))
                                                  .arg(keys.value(key))};
                else
                    keys.insert(key, record.line);
            }
        }
        rows << row;
    }
    // commit is reached only when check adds no problem and write returns.
    db::TransactionGuard transaction(connection);
    kind.check(connection, rows, problems);
    if (!problems.isEmpty()) {
        // The stable sort orders problems by line while keeping each line's problems in the order
        // they were found.
        std::stable_sort(problems.begin(), problems.end(),
                         [](const ImportProblem& a, const ImportProblem& b) { return a.line < b.line; });
        throw ImportRefused(problems);
    }
    const ImportSummary summary = kind.write(connection, rows, progress);
    transaction.commit();
    return summary;
}

} // namespace opd::cli
