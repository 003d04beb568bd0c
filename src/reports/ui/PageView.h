#pragma once

#include "reports/PageDocument.h"

#include <QScrollArea>

namespace opd::reports {

// Shows one page of a page document at a time, at a zoom that fits the page's width, the whole page,
// or a percentage of its printed size.
class PageView : public QScrollArea {
    Q_OBJECT
  public:
    enum class Fit { Width, WholePage, Percent };

    explicit PageView(QWidget* parent = nullptr);

    void setDocument(const PageDocument* document);
    const PageDocument* document() const { return document_; }
    int page() const { return page_; }
    int pageCount() const { return document_ ? document_->pageCount() : 0; }
    void setPage(int page);
    // PgDn and PgUp scroll through a page taller than the view and then turn to the next or the
    // previous one; Home and End go to the first and the last page (with or without Ctrl).
    void setZoom(Fit fit, int percent = 100);
    Fit fit() const { return fit_; }
    // The size of the shown page relative to its printed size, in percent.
    int zoomPercent() const;

  Q_SIGNALS:
    void pageChanged(int page);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    class Canvas;
    void relayout();
    double scale() const; // device pixels per point

    const PageDocument* document_ = nullptr;
    Canvas* canvas_;
    int page_ = 0;
    Fit fit_ = Fit::Width;
    int percent_ = 100;
};

} // namespace opd::reports
