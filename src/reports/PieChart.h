#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace opd::reports {

struct PieSlice {
    QString name;
    double value = 0;
    QColor colour;
};

// The slices of a pie: the rows with a positive value in their order, the largest maxSlices - 1 kept
// and the rest summed as one "OTHERS" slice when there are more than maxSlices.
QList<PieSlice> pieSlices(const QList<QString>& names, const QList<double>& values, int maxSlices = 8);

// The pie drawn on a transparent square of the given side in pixels, first slice from twelve o'clock
// clockwise.
QImage pieImage(const QList<PieSlice>& slices, int side);

} // namespace opd::reports
