/*
 * Lays a filled report out into a PageDocument. layout() sizes the page and content area, keeps
 * room at the bottom for the footer, and walks the template's sections top to bottom with a
 * running cursor y_, each section adding items to the current page. A section moves to a new page
 * through ensure() or a page break, and every new page first draws the header and sets y_ below
 * it. Sub-reports reuse the same walk with their own parameters, and footers come last, once the
 * page count is known.
 */
#include "PageLayouter.h"

#include "Barcode.h"
#include "PieChart.h"
#include "ValueFormat.h"

#include <cmath>

namespace opd::reports {

namespace {

// 72 points to the inch over 25.4 mm to the inch: 10 mm is about 28.35 points.
constexpr double pointsPerMm = 72.0 / 25.4;

const TextStyle nameStyle{14, true, false};
const TextStyle addressStyle{9, false, false};
const TextStyle titleStyle{12, true, false};
const TextStyle subtitleStyle{9, false, false};
const TextStyle footerStyle{7.5, false, false};

const QColor headingFill(0xe4, 0xe4, 0xe4);
const QColor groupFill(0xf0, 0xf0, 0xf0);
const QColor stripeFill(0xf8, 0xf8, 0xf8);
const QColor barFill(0x3f, 0x6f, 0xa8);

// Covers rows from up to but not including to. "count" counts the rows whose text is not blank;
// any other kind adds each value's number, and a text that does not parse adds 0.
double aggregateOf(const db::ResultSet& set, int column, int from, int to, const QString& kind) {
    double result = 0;
    for (int r = from; r < to; ++r) {
        const QVariant v = set.values(r).at(column);
        if (kind == QLatin1String("count")) {
            if (!db::ResultSet::toText(v).trimmed().isEmpty())
                result += 1;
        } else {
            result += v.toString().toDouble();
        }
    }
    return result;
}

// Amounts are kept to centavos, whatever the float sum left behind.
double centavos(double value) {
    // A float sum such as 0.1 + 0.2, which comes out slightly above 0.3, rounds back to 0.3;
    // std::round takes halves away from zero.
    return std::round(value * 100) / 100;
}

} // namespace

PageLayouter::PageLayouter(const FilledReport& report)
    : report_(report), resolver_(report.parameters, report.information) {}

PageDocument PageLayouter::layout() {
    const ReportTemplate& t = *report_.report;
    // A custom size in millimetres takes the place of the named size; landscape swaps width and
    // height once the size is in points.
    const QPageSize size = t.page.customMm.isEmpty() ? QPageSize(t.page.size)
                                                     : QPageSize(t.page.customMm, QPageSize::Millimeter);
    QSizeF points = size.size(QPageSize::Point);
    if (t.page.landscape)
        points.transpose();
    document_.pageSize = points;
    const double margin = t.page.marginMm * pointsPerMm;
    content_ = QRectF(margin, margin, points.width() - 2 * margin, points.height() - 2 * margin);
    // With a footer, the body stops one footer line plus 8 points above the content bottom, which
    // leaves room for the rule footers() draws 3 points above the footer text.
    bottom_ =
        t.footer.isEmpty() ? content_.bottom() : content_.bottom() - measure_.lineHeight(footerStyle) - 8;

    const db::ResultSet* headerSet =
        t.header.dataset.isEmpty() ? nullptr : &report_.data.set(t.header.dataset);
    // The document title is the header's title, or the template's name when that is blank,
    // resolved against the header's data set.
    document_.title = resolver_.title(t.header.title.isEmpty() ? t.name : t.header.title, headerSet);

    newPage();
    body(Scope{report_, resolver_}, t.body);
    footers();
    return std::move(document_);
}

void PageLayouter::newPage() {
    document_.pages.emplace_back();
    headerOnPage();
}

// Returns true only when it started a new page. A block that fits stays, and so does any block at
// the top of a page, so a block taller than the body is placed there instead of leaving the page
// empty.
bool PageLayouter::ensure(double height) {
    if (y_ + height <= bottom_ || atPageTop())
        return false;
    newPage();
    return true;
}

void PageLayouter::headerOnPage() {
    const ReportTemplate& t = *report_.report;
    const PageHeader& h = t.header;
    const db::ResultSet* headerSet = h.dataset.isEmpty() ? nullptr : &report_.data.set(h.dataset);
    const double x = content_.left();
    const double w = content_.width();
    // spaceMm leaves a gap above the header on every page.
    double y = content_.top() + h.spaceMm * pointsPerMm;
    if (h.hospital) {
        const QString name = resolver_.resolve(QStringLiteral("{HospitalName}"));
        const QString address = resolver_.resolve(QStringLiteral("{HospitalAddress}"));
        double logoBottom = y;
        if (h.logo && !report_.logo.isNull()) {
            const double height = 44;
            // The logo is 44 points high and keeps its aspect ratio: a 200 by 100 pixel logo is 88
            // points wide. The max(1, ...) keeps a zero height from dividing by zero.
            const double width = height * report_.logo.width() / std::max(1, report_.logo.height());
            // On narrow paper (a receipt) the logo stands above the name instead of beside it.
            const bool above = measure_.width(name, nameStyle) + 2 * (width + 4) > w;
            // Above the name the logo is centred; beside it, it sits at the left edge.
            const double logoX = above ? x + (w - width) / 2 : x;
            page().items.emplace_back(std::in_place_type<PageImage>, QRectF(logoX, y, width, height),
                                      report_.logo);
            logoBottom = y + height;
            if (above)
                y = logoBottom + 3;
        }
        const TextStyle fittedName = fitted(name, nameStyle, w);
        text(QRectF(x, y, w, measure_.lineHeight(fittedName)), name, fittedName, Align::Center);
        y += measure_.lineHeight(fittedName);
        const TextStyle fittedAddress = fitted(address, addressStyle, w);
        text(QRectF(x, y, w, measure_.lineHeight(fittedAddress)), address, fittedAddress, Align::Center);
        y += measure_.lineHeight(fittedAddress) + 4;
        // The header goes on below whichever is lower, the address or the logo plus 2 points, so a
        // tall logo beside a short name is not overlapped by the title.
        y = std::max(y, logoBottom + 2);
    }
    const QString title = resolver_.title(h.title, headerSet);
    if (!title.isEmpty()) {
        text(QRectF(x, y, w, measure_.lineHeight(titleStyle)), title, titleStyle, Align::Center);
        y += measure_.lineHeight(titleStyle) + 1;
    }
    for (const QString& subtitle : h.subtitles) {
        text(QRectF(x, y, w, measure_.lineHeight(subtitleStyle)), resolver_.resolve(subtitle, headerSet, 0),
             subtitleStyle, Align::Center);
        y += measure_.lineHeight(subtitleStyle);
    }
    // The rule under the header is drawn only with a hospital block or a title; subtitles alone
    // get none.
    if (h.hospital || !title.isEmpty()) {
        y += 3;
        line(x, y, x + w, y, 0.8);
        y += 8;
    }
    // bodyTop_ is where the body starts on each page; chart() measures a page's room as bottom_ -
    // bodyTop_.
    bodyTop_ = y;
    y_ = y;
}

TextStyle PageLayouter::fitted(const QString& value, const TextStyle& style, double width) {
    // On narrow paper (a receipt, a card) a long heading is set smaller rather than cut.
    TextStyle result = style;
    const double natural = measure_.width(value, style);
    if (natural > width)
        result.size = std::max(6.0, std::floor(style.size * width / natural * 2) / 2);
    return result;
}

void PageLayouter::footers() {
    const PageFooter& f = report_.report->footer;
    if (f.isEmpty())
        return;
    // Runs after the body, so count is the final number of pages and each page's footer can show
    // it.
    const int count = document_.pageCount();
    const double height = measure_.lineHeight(footerStyle);
    const double y = content_.bottom() - height;
    for (int p = 0; p < count; ++p) {
        Page& pg = document_.pages[static_cast<size_t>(p)];
        // Pages count from 1 in the footer, while the page list counts from 0.
        const QHash<QString, QVariant> numbers = {{QStringLiteral("PageNumber"), p + 1},
                                                  {QStringLiteral("PageCount"), count}};
        pg.items.emplace_back(std::in_place_type<PageLine>,
                              QLineF(content_.left(), y - 3, content_.right(), y - 3), 0.5);
        const QRectF rect(content_.left(), y, content_.width(), height);
        const std::pair<const QString*, Align> parts[] = {
            {&f.left, Align::Left}, {&f.center, Align::Center}, {&f.right, Align::Right}};
        // All three parts share the same full-width rectangle and differ only in alignment; an
        // empty part adds nothing.
        for (const auto& [part, align] : parts)
            if (!part->isEmpty())
                pg.items.emplace_back(std::in_place_type<PageText>, rect,
                                      resolver_.resolve(*part, nullptr, -1, numbers), footerStyle, align,
                                      false);
    }
}

void PageLayouter::body(const Scope& scope, const QList<Section>& sections) {
    for (const Section& s : sections) {
        switch (s.kind) {
        case Section::Kind::Title:
        case Section::Kind::Text:
            paragraph(scope, s);
            break;
        case Section::Kind::Fields:
            fields(scope, s);
            break;
        case Section::Kind::Table:
            table(scope, s);
            break;
        case Section::Kind::Chart:
            chart(scope, s);
            break;
        case Section::Kind::Barcode:
            barcode(scope, s);
            break;
        case Section::Kind::Spacer:
            // A spacer stops at the body's bottom and never starts a page itself; the next
            // section's ensure() does that when needed.
            y_ = std::min(y_ + s.height * pointsPerMm, bottom_);
            break;
        case Section::Kind::Line:
            ensure(8);
            line(content_.left(), y_ + 2, content_.right(), y_ + 2);
            y_ += 8;
            break;
        case Section::Kind::Signatures:
            signatures(scope, s);
            break;
        case Section::Kind::Subreport:
            subreport(scope, s);
            break;
        case Section::Kind::PageBreak:
            // A page break on a page where nothing has been placed yet is ignored, so it never
            // leaves a blank page.
            if (!atPageTop())
                newPage();
            break;
        }
    }
}

void PageLayouter::paragraph(const Scope& scope, const Section& s) {
    const db::ResultSet* set = s.dataset.isEmpty() ? nullptr : &scope.filled.data.set(s.dataset);
    const QString value = scope.resolver.resolve(s.text, set, 0);
    // The height is the text wrapped to the content width; a title is followed by 8 points, plain
    // text by 5.
    const double height = measure_.wrappedHeight(value, s.style, content_.width());
    ensure(height);
    text(QRectF(content_.left(), y_, content_.width(), height), value, s.style, s.align, true);
    y_ += height + (s.kind == Section::Kind::Title ? 8 : 5);
}

void PageLayouter::fields(const Scope& scope, const Section& s) {
    const db::ResultSet* set = s.dataset.isEmpty() ? nullptr : &scope.filled.data.set(s.dataset);
    const TextStyle labelStyle{s.style.size, true, false};
    // The width is split evenly among the columns. Labels are as wide as the widest label plus 6
    // but at most 45% of a cell: 500 points in two columns give cells of 250, labels of at most
    // 112.5 and values of 250 - 112.5 - 8 = 129.5.
    const double cell = content_.width() / s.columns;
    double labelWidth = 0;
    for (const FieldItem& f : s.fields)
        labelWidth = std::max(labelWidth, measure_.width(f.label, labelStyle) + 6);
    labelWidth = std::min(labelWidth, cell * 0.45);
    const double valueWidth = cell - labelWidth - 8;
    // Fields are placed s.columns to a row, the last row possibly shorter; a row is as tall as its
    // tallest wrapped value.
    for (qsizetype i = 0; i < s.fields.size(); i += s.columns) {
        double height = measure_.lineHeight(s.style);
        QStringList values;
        for (qsizetype c = 0; c < s.columns && i + c < s.fields.size(); ++c) {
            values << scope.resolver.resolve(s.fields[i + c].value, set, 0);
            height = std::max(height, measure_.wrappedHeight(values.last(), s.style, valueWidth));
        }
        ensure(height + 4);
        for (qsizetype c = 0; c < values.size(); ++c) {
            const double x = content_.left() + c * cell;
            text(QRectF(x, y_, labelWidth, measure_.lineHeight(labelStyle)), s.fields[i + c].label,
                 labelStyle);
            text(QRectF(x + labelWidth, y_, valueWidth, height), values[c], s.style, Align::Left, true);
            // Each value gets a thin rule just under it, across the value's width.
            line(x + labelWidth, y_ + height + 1, x + labelWidth + valueWidth, y_ + height + 1, 0.3);
        }
        y_ += height + 5;
    }
    y_ += 3;
}

void PageLayouter::table(const Scope& scope, const Section& s) {
    const TableLayout& layout = s.table;
    const db::ResultSet& set = scope.filled.data.set(s.dataset);
    const TextStyle& style = s.style;
    const TextStyle bold{style.size, true, false};
    const TextStyle groupStyle{style.size + 0.5, true, false};
    const TextStyle subtotalStyle{style.size, true, true};
    const double lh = measure_.lineHeight(style);
    const double rowHeight = lh + 3;
    const double headingHeight = measure_.lineHeight(bold) + 6;

    // Column positions and the result columns they read.
    double weights = 0;
    for (const Column& c : layout.columns)
        weights += c.width;
    QList<double> xs;
    QList<double> widths;
    QList<int> sources;
    double x = content_.left();
    for (const Column& c : layout.columns) {
        // Column widths are weights shared out across the content width: weights 1, 2 and 1 in 400
        // points give 100, 200 and 100. A negative source leaves that column's cells blank and its
        // aggregate out.
        const double w = content_.width() * c.width / weights;
        xs << x;
        widths << w;
        sources << set.column(c.field);
        x += w;
    }
    const int groupColumn = layout.groupField.isEmpty() ? -1 : set.column(layout.groupField);
    const int highlightColumn = layout.highlightField.isEmpty() ? -1 : set.column(layout.highlightField);
    // The highlight value is resolved against row 0 and trimmed; rows whose highlight column,
    // trimmed, equals it are set in bold.
    const QString highlight =
        highlightColumn < 0 ? QString() : scope.resolver.resolve(layout.highlightValue, &set, 0).trimmed();

    auto cellRect = [&](int c, double top, double height) {
        // The cell's text is inset 2 points left and right and 1.5 points top and bottom.
        return QRectF(xs[c] + 2, top + 1.5, widths[c] - 4, height - 3);
    };
    auto headings = [&] {
        box(QRectF(content_.left(), y_, content_.width(), headingHeight), headingFill);
        for (int c = 0; c < layout.columns.size(); ++c)
            text(cellRect(c, y_ + 1, headingHeight - 1),
                 measure_.elide(layout.columns[c].heading, bold, widths[c] - 4), bold,
                 layout.columns[c].align);
        line(content_.left(), y_ + headingHeight, content_.right(), y_ + headingHeight, 0.8);
        y_ += headingHeight;
    };
    // A new page in the middle of the table repeats the headings (and the group's name).
    auto ensureRows = [&](double height, const QString& continuedGroup) {
        // ensure() returns true only after starting a page, so headings are repeated only then,
        // followed by the group's name when one is passed.
        if (!ensure(height))
            return;
        headings();
        if (!continuedGroup.isEmpty()) {
            const double gh = measure_.lineHeight(groupStyle) + 5;
            text(QRectF(content_.left() + 2, y_ + 2, content_.width() - 4, gh - 3),
                 continuedGroup + QStringLiteral(" (continued)"), groupStyle);
            y_ += gh;
        }
    };
    auto aggregateRow = [&](const QString& label, int from, int to, const TextStyle& rowStyle,
                            double lineWidth) {
        const double height = measure_.lineHeight(rowStyle) + 5;
        ensureRows(height, {});
        line(content_.left(), y_, content_.right(), y_, lineWidth);
        // firstAggregate starts past the last column; the label takes the width left of the first
        // aggregated column, or the whole width when no column aggregates.
        int firstAggregate = static_cast<int>(layout.columns.size());
        for (int c = 0; c < layout.columns.size(); ++c) {
            const Column& col = layout.columns[c];
            if (col.aggregate.isEmpty() || sources[c] < 0)
                continue;
            firstAggregate = std::min(firstAggregate, c);
            double value = aggregateOf(set, sources[c], from, to, col.aggregate);
            // Only sums are rounded to centavos; counts are whole already.
            if (col.aggregate == QLatin1String("sum"))
                value = centavos(value);
            text(cellRect(c, y_, height), ValueFormat::column(value, col), rowStyle, col.align);
        }
        // With 4 columns and the first aggregate in column 2, the label spans columns 0 and 1.
        const double labelRight =
            firstAggregate < layout.columns.size() ? xs[firstAggregate] : content_.right();
        text(QRectF(content_.left() + 2, y_ + 1.5, labelRight - content_.left() - 4, height - 3),
             measure_.elide(label, rowStyle, labelRight - content_.left() - 4), rowStyle);
        y_ += height;
    };

    // The headings need room for two rows under them, so they are not left alone at the foot of a
    // page.
    ensure(headingHeight + rowHeight * 2);
    headings();
    // An empty set still shows the headings, then emptyText in italics in place of rows.
    if (set.isEmpty()) {
        const TextStyle italic{style.size, false, true};
        text(QRectF(content_.left(), y_ + 3, content_.width(), lh), layout.emptyText, italic, Align::Center);
        y_ += lh + 8;
        return;
    }

    int groupStart = 0;
    QString groupName;
    int stripe = 0;
    for (int r = 0; r < set.size(); ++r) {
        // A group starts at row 0 and at each row whose group value differs from the previous
        // row's, so a group is a run of equal values and the same value in two separate runs makes
        // two groups.
        if (groupColumn >= 0 &&
            (r == 0 || set.values(r).at(groupColumn) != set.values(r - 1).at(groupColumn))) {
            groupStart = r;
            stripe = 0;
            groupName = scope.resolver.resolve(layout.groupHeader, &set, r);
            const double gh = measure_.lineHeight(groupStyle) + 5;
            // The group heading needs room for one row under it, so it does not end a page alone.
            ensureRows(gh + rowHeight, {});
            box(QRectF(content_.left(), y_, content_.width(), gh), groupFill);
            text(QRectF(content_.left() + 2, y_ + 2, content_.width() - 4, gh - 3), groupName, groupStyle);
            // The outline entry records the page the heading actually lands on, after any break
            // ensureRows made.
            document_.outline << OutlineEntry{groupName, document_.pageCount() - 1};
            y_ += gh;
        }

        const QVariantList& values = set.values(r);
        const bool marked =
            !highlight.isEmpty() && db::ResultSet::toText(values.at(highlightColumn)).trimmed() == highlight;
        const TextStyle& rowStyle = marked ? bold : style;
        QStringList cells;
        double height = rowHeight;
        for (int c = 0; c < layout.columns.size(); ++c) {
            const Column& col = layout.columns[c];
            cells << (sources[c] < 0 ? QString() : ValueFormat::column(values.at(sources[c]), col));
            if (col.wrap)
                height = std::max(height, measure_.wrappedHeight(cells.last(), rowStyle, widths[c] - 4) + 3);
        }
        // Within a group, a row that starts a new page repeats the headings and the group's name
        // marked as continued.
        ensureRows(height, groupColumn >= 0 ? groupName : QString());
        // stripe restarts at each group, so every group's first row is plain and its second
        // shaded.
        if (stripe++ % 2 == 1)
            box(QRectF(content_.left(), y_, content_.width(), height), stripeFill);
        for (int c = 0; c < layout.columns.size(); ++c) {
            const Column& col = layout.columns[c];
            const QString shown = col.wrap ? cells[c] : measure_.elide(cells[c], rowStyle, widths[c] - 4);
            // Single-line cells keep to the top line of a row that wrapped text made taller.
            text(cellRect(c, y_, col.wrap ? height : rowHeight), shown, rowStyle, col.align, col.wrap);
        }
        y_ += height;

        // A group ends at the last row or where the next row's group value differs; its footer
        // then aggregates rows groupStart to r, and count is their number: rows 4 to 6 give 3.
        const bool groupEnds =
            groupColumn >= 0 &&
            (r + 1 == set.size() || set.values(r + 1).at(groupColumn) != values.at(groupColumn));
        if (groupEnds && !layout.groupFooter.isEmpty()) {
            const QHash<QString, QVariant> extra = {{QStringLiteral("count"), r + 1 - groupStart}};
            aggregateRow(scope.resolver.resolve(layout.groupFooter, &set, r, extra), groupStart, r + 1,
                         subtotalStyle, 0.4);
        }
    }
    if (!layout.totalLabel.isEmpty()) {
        const QHash<QString, QVariant> extra = {{QStringLiteral("count"), set.size()}};
        // The total label is resolved against the last row, and the total aggregates every row.
        aggregateRow(scope.resolver.resolve(layout.totalLabel, &set, set.size() - 1, extra), 0, set.size(),
                     TextStyle{style.size + 0.5, true, false}, 1.2);
    }
    y_ += 10;
}

void PageLayouter::chart(const Scope& scope, const Section& s) {
    const db::ResultSet& set = scope.filled.data.set(s.dataset);
    const TextStyle titleText{10, true, false};
    const TextStyle label{8, false, false};
    const double barHeight = 11;
    const double step = 15;
    const int category = set.column(s.chart.categoryField);
    const int valueColumn = set.column(s.chart.valueField);

    // A chart goes on one page with its title when a page can hold it; a longer one starts with its
    // title and at least three bars.
    const double titleHeight = s.chart.title.isEmpty() ? 0 : measure_.lineHeight(titleText) + 6;
    // max(size, 1) keeps room for one step even with no rows. The whole chart is kept together
    // when a page's body can hold it; otherwise only the title and up to three bars must fit: 20
    // bars need 15 * 20 + 10 = 310 points plus the title.
    const double whole = titleHeight + step * std::max(set.size(), 1) + 10;
    ensure(whole <= bottom_ - bodyTop_ ? whole : titleHeight + step * std::min(set.size(), 3));
    if (!s.chart.title.isEmpty()) {
        text(QRectF(content_.left(), y_, content_.width(), measure_.lineHeight(titleText)),
             scope.resolver.resolve(s.chart.title), titleText, Align::Center);
        y_ += measure_.lineHeight(titleText) + 6;
    }
    if (set.isEmpty() || category < 0 || valueColumn < 0) {
        text(QRectF(content_.left(), y_, content_.width(), measure_.lineHeight(label)),
             QStringLiteral("No data to chart."), TextStyle{8, false, true}, Align::Center);
        y_ += measure_.lineHeight(label) + 8;
        return;
    }
    if (s.chart.kind == ChartLayout::Kind::Pie) {
        pie(set, category, valueColumn);
        return;
    }
    double labelWidth = 0;
    double maximum = 0;
    for (int r = 0; r < set.size(); ++r) {
        labelWidth =
            std::max(labelWidth, measure_.width(db::ResultSet::toText(set.values(r).at(category)), label));
        maximum = std::max(maximum, set.values(r).at(valueColumn).toString().toDouble());
    }
    // Labels get at most 35% of the width, and 50 points are kept at the right for each bar's
    // value text.
    labelWidth = std::min(labelWidth + 8, content_.width() * 0.35);
    const double barLeft = content_.left() + labelWidth;
    const double barSpace = content_.width() - labelWidth - 50;
    double top = y_;
    for (int r = 0; r < set.size(); ++r) {
        // After a page break the axis line restarts at the new page's top instead of reaching back
        // to the previous page.
        if (ensure(step))
            top = y_;
        const double value = set.values(r).at(valueColumn).toString().toDouble();
        const double length = maximum > 0 ? barSpace * value / maximum : 0;
        const QString name = db::ResultSet::toText(set.values(r).at(category));
        text(QRectF(content_.left(), y_, labelWidth - 6, step), measure_.elide(name, label, labelWidth - 6),
             label, Align::Right);
        // Bars are proportional to the largest value, with a width of at least 0.5 points so that
        // a zero still shows.
        box(QRectF(barLeft, y_ + (step - barHeight) / 2, std::max(length, 0.5), barHeight), barFill);
        text(QRectF(barLeft + length + 4, y_, 46, step), ValueFormat::format(value, {}), label);
        y_ += step;
        // The axis is drawn bar by bar from top to the current y_, so it grows with the bars on
        // each page.
        line(barLeft, top, barLeft, y_, 0.6);
    }
    y_ += 10;
}

// A pie on the left, its legend on the right: each slice's colour, name, value and share.
void PageLayouter::pie(const db::ResultSet& set, int category, int valueColumn) {
    QList<QString> names;
    QList<double> values;
    for (int r = 0; r < set.size(); ++r) {
        names << db::ResultSet::toText(set.values(r).at(category));
        values << set.values(r).at(valueColumn).toString().toDouble();
    }
    const QList<PieSlice> slices = pieSlices(names, values);
    const TextStyle label{8, false, false};
    const double step = 14;
    const double side = std::min(170.0, content_.width() * 0.4);
    // One legend line per slice; the block is as tall as the larger of the pie and the legend,
    // plus 10.
    const double legendHeight = step * static_cast<double>(slices.size());
    ensure(std::max(side, legendHeight) + 10);
    double total = 0;
    for (const PieSlice& slice : slices)
        total += slice.value;
    // When the slices add up to zero or less there is nothing to share out, and the note is shown
    // instead.
    if (total <= 0) {
        text(QRectF(content_.left(), y_, content_.width(), measure_.lineHeight(label)),
             QStringLiteral("No data to chart."), TextStyle{8, false, true}, Align::Center);
        y_ += measure_.lineHeight(label) + 8;
        return;
    }
    // The pie sits 8% in from the left; its image is side * 300 / 72 pixels square, so 170 points
    // give 708 pixels.
    const double left = content_.left() + content_.width() * 0.08;
    // Drawn at about 300 dots per inch so that print and PDF stay sharp.
    page().items.emplace_back(std::in_place_type<PageImage>, QRectF(left, y_, side, side),
                              pieImage(slices, static_cast<int>(side * 300 / 72)));
    const double legendLeft = left + side + 30;
    // A legend shorter than the pie is centred beside it; a taller one starts level with the pie's
    // top.
    double top = y_ + std::max(0.0, (side - legendHeight) / 2);
    for (const PieSlice& slice : slices) {
        box(QRectF(legendLeft, top + 3, 9, 9), slice.colour);
        // Each share is a percentage with one decimal: 25 of a total of 200 gives 12.5.
        const QString share = ValueFormat::format(slice.value * 100 / total, QStringLiteral("0.0"));
        text(QRectF(legendLeft + 14, top, content_.right() - legendLeft - 14, step),
             measure_.elide(
                 QStringLiteral("%1: %2 (%3%)").arg(slice.name, ValueFormat::format(slice.value, {}), share),
                 label, content_.right() - legendLeft - 14),
             label);
        top += step;
    }
    y_ += std::max(side, legendHeight) + 10;
}

void PageLayouter::barcode(const Scope& scope, const Section& s) {
    const db::ResultSet* set = s.dataset.isEmpty() ? nullptr : &scope.filled.data.set(s.dataset);
    const QString value = scope.resolver.resolve(s.text, set, 0).trimmed();
    const TextStyle caption{8, false, false};
    const double width = s.width * pointsPerMm;
    const double height = s.height * pointsPerMm;
    // Room is kept even for an empty value, so ensure() may start a page before nothing is drawn.
    ensure(height + measure_.lineHeight(caption) + 4);
    if (value.isEmpty())
        return;
    double x = content_.left();
    // The barcode block is placed left, right or centred by the section's alignment within the
    // content width.
    if (s.align == Align::Right)
        x = content_.right() - width;
    else if (s.align == Align::Center)
        x = content_.left() + (content_.width() - width) / 2;
    for (const QRectF& bar : code128Bars(value, QRectF(x, y_, width, height)))
        box(bar, Qt::black);
    y_ += height + 1;
    // The caption under the bars shows the value, since the bars are drawn without human-readable
    // text.
    text(QRectF(x, y_, width, measure_.lineHeight(caption)), value, caption, Align::Center);
    y_ += measure_.lineHeight(caption) + 4;
}

void PageLayouter::signatures(const Scope& scope, const Section& s) {
    if (s.signatures.isEmpty())
        return;
    const db::ResultSet* set = s.dataset.isEmpty() ? nullptr : &scope.filled.data.set(s.dataset);
    const TextStyle name{9, true, false};
    const TextStyle label{8, false, false};
    // Each signature gets an equal block; its line is 76% of the block and centred, with 28 points
    // left blank above the name for signing.
    const double block = content_.width() / s.signatures.size();
    const double height = 28 + measure_.lineHeight(name) + measure_.lineHeight(label) + 6;
    ensure(height);
    const double nameTop = y_ + 28;
    const double lineY = nameTop + measure_.lineHeight(name) + 1;
    for (int i = 0; i < s.signatures.size(); ++i) {
        const double left = content_.left() + i * block + block * 0.12;
        const double width = block * 0.76;
        text(QRectF(left, nameTop, width, measure_.lineHeight(name)),
             scope.resolver.resolve(s.signatures[i].name, set, 0), name, Align::Center);
        line(left, lineY, left + width, lineY, 0.6);
        text(QRectF(left, lineY + 2, width, measure_.lineHeight(label)),
             scope.resolver.resolve(s.signatures[i].label, set, 0), label, Align::Center);
    }
    y_ += height;
}

void PageLayouter::subreport(const Scope& scope, const Section& s) {
    const auto it = scope.filled.subreports.constFind(s.subreport);
    if (it == scope.filled.subreports.constEnd())
        return;
    // A sub-report whose name has no filled entry is skipped; one that has an entry resolves texts
    // with its own parameters but the main report's information.
    const FilledReport& sub = **it;
    TextResolver resolver(sub.parameters, report_.information);
    body(Scope{sub, resolver}, sub.report->body);
}

void PageLayouter::text(const QRectF& rect, const QString& value, const TextStyle& style, Align align,
                        bool wrap) {
    // Empty texts add no item, so texts() and allTexts() never list blanks.
    if (value.isEmpty())
        return;
    page().items.emplace_back(std::in_place_type<PageText>, rect, value, style, align, wrap);
}

void PageLayouter::line(double x1, double y1, double x2, double y2, double width) {
    page().items.emplace_back(std::in_place_type<PageLine>, QLineF(x1, y1, x2, y2), width);
}

void PageLayouter::box(const QRectF& rect, const QColor& fill, const QColor& stroke) {
    page().items.emplace_back(std::in_place_type<PageBox>, rect, fill, stroke);
}

} // namespace opd::reports
