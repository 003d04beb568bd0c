/*
 * Turns a filled report into a SheetDocument. build writes the header rows (hospital name and
 * address, title, subtitles) and a blank row, then body walks the sections in order, each
 * appending rows to sheet_. Tables write a heading row, typed data rows, group header rows,
 * subtotal rows and a total row; charts become a two-column category and value listing.
 * Sub-reports recurse into body with a resolver built from their own parameters. Column widths
 * change only through widen, which keeps the largest width asked for, and freezeRows is set once,
 * by the first table heading.
 */
#include "SheetBuilder.h"

#include "ValueFormat.h"

#include <cmath>

namespace opd::reports {

namespace {

// Text falls through the switch to a Text cell.
SheetCell::Kind kindOf(ColumnType type) {
    switch (type) {
    case ColumnType::Number:
        return SheetCell::Kind::Number;
    case ColumnType::Date:
        return SheetCell::Kind::Date;
    case ColumnType::DateTime:
        return SheetCell::Kind::DateTime;
    case ColumnType::Time:
        return SheetCell::Kind::Time;
    case ColumnType::Text:
        break;
    }
    return SheetCell::Kind::Text;
}

// A page's number pattern is also a spreadsheet number format; a date pattern is not carried over.
QString numberFormat(const Column& c) {
    // Only number columns carry a format, and only when every character is 0, #, comma or dot:
    // "#,##0.00" passes, while "0.0 kg" returns empty and leaves the general format. An empty
    // format also returns empty.
    if (c.type != ColumnType::Number)
        return {};
    for (QChar ch : c.format)
        if (ch != QLatin1Char('0') && ch != QLatin1Char('#') && ch != QLatin1Char(',') &&
            ch != QLatin1Char('.'))
            return {};
    return c.format;
}

// The raw value goes through ValueFormat::typed, and the cell takes the column's kind only when
// that gives a double for a number column or a QDateTime for a date, datetime or time column;
// anything else stays a Text cell.
SheetCell cell(const QVariant& raw, const Column& c, SheetCell::Style style) {
    SheetCell out;
    out.style = style;
    out.value = ValueFormat::typed(raw, c.type);
    const bool typed = (c.type == ColumnType::Number && out.value.typeId() == QMetaType::Double) ||
                       (c.type != ColumnType::Number && out.value.typeId() == QMetaType::QDateTime);
    out.kind = typed ? kindOf(c.type) : SheetCell::Kind::Text;
    out.numberFormat = numberFormat(c);
    return out;
}

// A plain cell; its kind keeps the Text default.
SheetCell text(const QString& value, SheetCell::Style style) {
    SheetCell c;
    c.value = value;
    c.style = style;
    return c;
}

} // namespace

// report_ is a reference, so the FilledReport must stay alive until build returns. resolver_ fills
// the header's and the main body's placeholders.
SheetBuilder::SheetBuilder(const FilledReport& report)
    : report_(report), resolver_(report.parameters, report.information) {}

SheetDocument SheetBuilder::build() {
    const ReportTemplate& t = *report_.report;
    // headerSet stays null when the header names no data set.
    const db::ResultSet* headerSet =
        t.header.dataset.isEmpty() ? nullptr : &report_.data.set(t.header.dataset);
    sheet_.name = t.name;
    if (t.header.hospital) {
        // The hospital rows are resolved without a data set.
        textRow(resolver_.resolve(QStringLiteral("{HospitalName}")), SheetCell::Style::Title);
        textRow(resolver_.resolve(QStringLiteral("{HospitalAddress}")), SheetCell::Style::Normal);
    }
    // A title that resolves to empty adds no row.
    if (const QString title = resolver_.title(t.header.title, headerSet); !title.isEmpty())
        textRow(title, SheetCell::Style::Title);
    for (const QString& subtitle : t.header.subtitles)
        textRow(resolver_.resolve(subtitle, headerSet, 0), SheetCell::Style::Normal);
    // A blank row separates the header from the body.
    sheet_.rows.emplace_back();
    body(report_, resolver_, t.body);
    // The document is moved out, so build gives a complete sheet only on its first call.
    return std::move(sheet_);
}

void SheetBuilder::textRow(const QString& value, SheetCell::Style style) {
    sheet_.rows.push_back({text(value, style)});
}

// Pads columnWidths with 10 up to the column, then keeps the larger width: widen(3, 6) on an empty
// list gives 10, 10, 10, 10. Widths never shrink.
void SheetBuilder::widen(int column, double characters) {
    while (sheet_.columnWidths.size() <= column)
        sheet_.columnWidths << 10;
    sheet_.columnWidths[column] = std::max(sheet_.columnWidths[column], characters);
}

// Placeholders read row 0 of the section's data set, or none when the section names none. The
// resolver is a parameter, not resolver_, so a sub-report's body uses its own parameters.
void SheetBuilder::body(const FilledReport& filled, const TextResolver& resolver,
                        const QList<Section>& sections) {
    for (const Section& s : sections) {
        const db::ResultSet* set = s.dataset.isEmpty() ? nullptr : &filled.data.set(s.dataset);
        switch (s.kind) {
        case Section::Kind::Title:
            textRow(resolver.resolve(s.text, set, 0), SheetCell::Style::Title);
            break;
        case Section::Kind::Text:
            textRow(resolver.resolve(s.text, set, 0), SheetCell::Style::Normal);
            break;
        case Section::Kind::Fields:
            for (const FieldItem& f : s.fields) {
                sheet_.rows.push_back({text(f.label, SheetCell::Style::Label),
                                       text(resolver.resolve(f.value, set, 0), SheetCell::Style::Normal)});
                // Labels sit in column 0, so that column grows to the longest label plus two
                // characters.
                widen(0, f.label.size() + 2);
            }
            sheet_.rows.emplace_back();
            break;
        case Section::Kind::Table:
            table(filled, resolver, s);
            break;
        case Section::Kind::Chart:
            chart(filled, resolver, s);
            break;
        case Section::Kind::Barcode:
            // A barcode appears only as its resolved value.
            textRow(resolver.resolve(s.text, set, 0), SheetCell::Style::Normal);
            break;
        case Section::Kind::Signatures:
            // Each signature is one row, with its label in the first column and its name in the
            // second.
            for (const Signature& g : s.signatures)
                sheet_.rows.push_back({text(resolver.resolve(g.label, set, 0), SheetCell::Style::Label),
                                       text(resolver.resolve(g.name, set, 0), SheetCell::Style::Normal)});
            break;
        case Section::Kind::Subreport: {
            // A sub-report that the filled report lacks writes nothing.
            const auto it = filled.subreports.constFind(s.subreport);
            if (it != filled.subreports.constEnd()) {
                // Uses the sub-report's parameters with the main report's information.
                const TextResolver subResolver((*it)->parameters, report_.information);
                body(**it, subResolver, (*it)->report->body);
            }
            break;
        }
        // These kinds have no worksheet form and add no rows.
        case Section::Kind::Spacer:
        case Section::Kind::Line:
        case Section::Kind::PageBreak:
            break;
        }
    }
}

void SheetBuilder::table(const FilledReport& filled, const TextResolver& resolver, const Section& s) {
    const TableLayout& layout = s.table;
    const db::ResultSet& set = filled.data.set(s.dataset);
    const int columnCount = static_cast<int>(layout.columns.size());
    // Sum of the columns' width shares, which divides each share below.
    const double total = [&] {
        double w = 0;
        for (const Column& c : layout.columns)
            w += c.width;
        return w;
    }();
    // Each column gets its share of 160 characters (landscape) or 115 (portrait), but at least its
    // heading length plus two. For portrait shares 1, 2, 1 the total is 4, and the second column
    // gets round(115 × 2 / 4) = round(57.5) = 58.
    const double sheetWidth = report_.report->page.landscape ? 160 : 115;
    std::vector<SheetCell> headings;
    QList<int> sources;
    for (int c = 0; c < columnCount; ++c) {
        const Column& col = layout.columns[c];
        headings.push_back(text(col.heading, SheetCell::Style::Heading));
        // The code treats a negative index as a field the set lacks: such a column gets empty
        // cells and no aggregate.
        sources << set.column(col.field);
        widen(c, std::max<double>(col.heading.size() + 2, std::round(sheetWidth * col.width / total)));
    }
    sheet_.rows.push_back(std::move(headings));
    // Counts every row through the first table's heading row; later tables leave it alone.
    if (sheet_.freezeRows == 0)
        sheet_.freezeRows = static_cast<int>(sheet_.rows.size());
    // An empty set writes its emptyText and a blank row, with no group, subtotal or total rows.
    if (set.isEmpty()) {
        textRow(layout.emptyText, SheetCell::Style::Normal);
        sheet_.rows.emplace_back();
        return;
    }

    auto aggregates = [&](const QString& label, int from, int to, SheetCell::Style style) {
        std::vector<SheetCell> row(static_cast<size_t>(columnCount));
        row[0] = text(label, style);
        for (int c = 0; c < columnCount; ++c) {
            const Column& col = layout.columns[c];
            if (col.aggregate.isEmpty() || sources[c] < 0)
                continue;
            double value = 0;
            for (int r = from; r < to; ++r) {
                const QVariant v = set.values(r).at(sources[c]);
                if (col.aggregate == QLatin1String("count"))
                    value += db::ResultSet::toText(v).trimmed().isEmpty() ? 0 : 1;
                else
                    value += v.toString().toDouble();
            }
            SheetCell& out = row[static_cast<size_t>(c)];
            out.value = col.aggregate == QLatin1String("sum") ? std::round(value * 100) / 100 : value;
            out.kind = SheetCell::Kind::Number;
            out.style = style;
            // Only sums carry the column's number format; counts use the general format.
            out.numberFormat = col.aggregate == QLatin1String("sum") ? numberFormat(col) : QString();
        }
        sheet_.rows.push_back(std::move(row));
    };

    // With no group, or a group field the set lacks, groupColumn is -1 and no group rows are
    // written.
    const int groupColumn = layout.groupField.isEmpty() ? -1 : set.column(layout.groupField);
    int groupStart = 0;
    for (int r = 0; r < set.size(); ++r) {
        const QVariantList& values = set.values(r);
        // A group opens at row 0 or where the value differs from the previous row, so the SQL must
        // order rows by the group field; unordered rows open the same group again.
        if (groupColumn >= 0 && (r == 0 || values.at(groupColumn) != set.values(r - 1).at(groupColumn))) {
            groupStart = r;
            textRow(resolver.resolve(layout.groupHeader, &set, r), SheetCell::Style::Group);
        }
        std::vector<SheetCell> row;
        row.reserve(static_cast<size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c)
            row.push_back(cell(sources[c] < 0 ? QVariant() : values.at(sources[c]), layout.columns[c],
                               SheetCell::Style::Normal));
        sheet_.rows.push_back(std::move(row));
        // A group closes at the last row or before a differing value. With values A, A, B: at row
        // 1 {count} is 1 + 1 − 0 = 2, and at row 2 it is 2 + 1 − 2 = 1.
        const bool groupEnds =
            groupColumn >= 0 &&
            (r + 1 == set.size() || set.values(r + 1).at(groupColumn) != values.at(groupColumn));
        if (groupEnds && !layout.groupFooter.isEmpty())
            aggregates(resolver.resolve(layout.groupFooter, &set, r,
                                        {{QStringLiteral("count"), r + 1 - groupStart}}),
                       groupStart, r + 1, SheetCell::Style::Subtotal);
    }
    // The total label reads the last row, {count} is the row count, and aggregates cover every
    // row.
    if (!layout.totalLabel.isEmpty())
        aggregates(resolver.resolve(layout.totalLabel, &set, set.size() - 1,
                                    {{QStringLiteral("count"), set.size()}}),
                   0, set.size(), SheetCell::Style::Total);
    sheet_.rows.emplace_back();
}

// Writes an optional title row, a heading row made of the two field names, then one row per
// record: the category as text and the value as a number cell. When the set lacks either field,
// only the title and headings are written.
void SheetBuilder::chart(const FilledReport& filled, const TextResolver& resolver, const Section& s) {
    const db::ResultSet& set = filled.data.set(s.dataset);
    if (!s.chart.title.isEmpty())
        textRow(resolver.resolve(s.chart.title), SheetCell::Style::Label);
    sheet_.rows.push_back({text(s.chart.categoryField, SheetCell::Style::Heading),
                           text(s.chart.valueField, SheetCell::Style::Heading)});
    const int category = set.column(s.chart.categoryField);
    const int value = set.column(s.chart.valueField);
    Column number;
    // A bare number column: Number type, no format, so values use the general format.
    number.type = ColumnType::Number;
    for (int r = 0; r < set.size() && category >= 0 && value >= 0; ++r)
        sheet_.rows.push_back(
            {text(db::ResultSet::toText(set.values(r).at(category)), SheetCell::Style::Normal),
             cell(set.values(r).at(value), number, SheetCell::Style::Normal)});
    sheet_.rows.emplace_back();
}

} // namespace opd::reports
