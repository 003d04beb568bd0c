#pragma once

#include "ReportTemplate.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace opd::reports {

// The laid-out report, independent of any device: pages of positioned items in points (1/72 inch)
// from the page's top left corner. The screen, the printer and PDF draw the same document.
struct PageText {
    QRectF rect;
    QString text;
    TextStyle style;
    Align align = Align::Left;
    bool wrap = false;
};

struct PageLine {
    QLineF line;
    double width = 0.5;
};

struct PageBox {
    QRectF rect;
    QColor fill;   // invalid: not filled
    QColor stroke; // invalid: no outline
};

struct PageImage {
    QRectF rect;
    QImage image;
};

using PageItem = std::variant<PageText, PageLine, PageBox, PageImage>;

struct Page {
    std::vector<PageItem> items;
};

// A group heading and the page (from 0) it starts on: the viewer's group tree.
struct OutlineEntry {
    QString text;
    int page = 0;
};

struct PageDocument {
    QString title;
    QSizeF pageSize; // points
    std::vector<Page> pages;
    QList<OutlineEntry> outline;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // The texts of a page in the order they were laid out (tests, and text search).
    QStringList texts(int page) const;
    QStringList allTexts() const;
};

} // namespace opd::reports
