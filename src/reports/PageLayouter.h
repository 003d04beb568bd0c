#pragma once

#include "FilledReport.h"
#include "PageDocument.h"
#include "TextMeasure.h"
#include "TextResolver.h"

namespace opd::reports {

// Lays a filled report out on pages: the page header (logo, hospital name and address, title) on
// every page, the body's blocks one below the other, table headings repeated on each page a table
// runs onto, groups with their subtotals, totals, and "Page n of m" in the footer once the number
// of pages is known.
class PageLayouter {
  public:
    explicit PageLayouter(const FilledReport& report);
    PageDocument layout();

  private:
    // The template, values and rows a block is filled from (the main report or a sub-report).
    struct Scope {
        const FilledReport& filled;
        const TextResolver& resolver;
    };

    void newPage();
    bool atPageTop() const { return y_ <= bodyTop_ + 0.01; }
    // Starts a new page unless the height still fits; true when a page was started.
    bool ensure(double height);
    void headerOnPage();
    // The style made smaller, when need be, for the text to fit the width on one line.
    TextStyle fitted(const QString& value, const TextStyle& style, double width);
    void footers();

    void body(const Scope& scope, const QList<Section>& sections);
    void paragraph(const Scope& scope, const Section& s);
    void fields(const Scope& scope, const Section& s);
    void table(const Scope& scope, const Section& s);
    void chart(const Scope& scope, const Section& s);
    void pie(const db::ResultSet& set, int category, int valueColumn);
    void barcode(const Scope& scope, const Section& s);
    void signatures(const Scope& scope, const Section& s);
    void subreport(const Scope& scope, const Section& s);

    void text(const QRectF& rect, const QString& text, const TextStyle& style, Align align = Align::Left,
              bool wrap = false);
    void line(double x1, double y1, double x2, double y2, double width = 0.5);
    void box(const QRectF& rect, const QColor& fill, const QColor& stroke = {});
    Page& page() { return document_.pages.back(); }

    const FilledReport& report_;
    TextResolver resolver_;
    TextMeasure measure_;
    PageDocument document_;
    QRectF content_;
    double bodyTop_ = 0;
    double bottom_ = 0;
    double y_ = 0;
};

} // namespace opd::reports
