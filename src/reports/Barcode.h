#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace opd::reports {

// Code 128 bars of a text (zint), scaled into a rectangle: the boxes to draw in black. Throws
// ReportError when the text cannot be encoded.
QList<QRectF> code128Bars(const QString& text, const QRectF& target);

} // namespace opd::reports
