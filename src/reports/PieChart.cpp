/*
 * Builds pie-chart slices from named values and draws them as an image. pieSlices drops values
 * that are not positive, folds the smallest into an "OTHERS" slice when there are too many, and
 * colours each slice from a fixed palette. pieImage draws the slices as sectors in proportion to
 * their values.
 */
#include "PieChart.h"

#include <QPainter>
#include <algorithm>
#include <numeric>

namespace opd::reports {

namespace {

const QList<QColor>& palette() {
    static const QList<QColor> colours = {QColor(0x3f, 0x6f, 0xa8), QColor(0xd9, 0x7b, 0x29),
                                          QColor(0x4c, 0x9a, 0x5b), QColor(0xb8, 0x3b, 0x3b),
                                          QColor(0x7d, 0x5b, 0xa6), QColor(0x2a, 0x9d, 0x9d),
                                          QColor(0xc9, 0xa2, 0x27), QColor(0x8c, 0x8c, 0x8c)};
    // Colours repeat after the end of the list: the ninth slice takes the first colour.
    return colours;
}

} // namespace

QList<PieSlice> pieSlices(const QList<QString>& names, const QList<double>& values, int maxSlices) {
    QList<PieSlice> slices;
    for (int i = 0; i < std::min(names.size(), values.size()); ++i)
        if (values[i] > 0)
            slices.append({names[i], values[i], {}});
    // At least two slices are allowed, so one kept slice and OTHERS can always exist.
    maxSlices = std::max(maxSlices, 2);
    if (slices.size() > maxSlices) {
        QList<int> order(slices.size());
        std::iota(order.begin(), order.end(), 0);
        // The sort is stable, so of two equal values the earlier row ranks higher.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return slices[a].value > slices[b].value; });
        // Example: ten positive rows with maxSlices 8 keep the seven largest, and the other three
        // are summed into OTHERS.
        order.resize(maxSlices - 1);
        std::sort(order.begin(), order.end()); // the kept slices stay in the rows' order
        QList<PieSlice> kept;
        double others = 0;
        for (int i = 0, k = 0; i < slices.size(); ++i) {
            if (k < order.size() && order[k] == i) {
                kept.append(slices[i]);
                ++k;
            } else {
                others += slices[i].value;
            }
        }
        kept.append({QStringLiteral("OTHERS"), others, {}});
        slices = kept;
    }
    for (int i = 0; i < slices.size(); ++i)
        slices[i].colour = palette()[i % palette().size()];
    return slices;
}

QImage pieImage(const QList<PieSlice>& slices, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double total = std::accumulate(slices.begin(), slices.end(), 0.0,
                                         [](double sum, const PieSlice& s) { return sum + s.value; });
    if (total <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, side / 200.0));
    // The 2% margin keeps the circle and its white outline inside the image.
    const QRectF circle(side * 0.02, side * 0.02, side * 0.96, side * 0.96);
    // Qt counts angles in 1/16 degree, anticlockwise from three o'clock.
    double start = 90 * 16.0;
    for (const PieSlice& s : slices) {
        // A negative span runs clockwise. For example, a slice worth a quarter of the total spans
        // -1440, which is 90 degrees.
        const double span = -360 * 16.0 * s.value / total;
        painter.setBrush(s.colour);
        // A single slice is drawn as a whole circle, without the radial edges of a sector.
        if (slices.size() == 1)
            painter.drawEllipse(circle);
        else
            painter.drawPie(circle, qRound(start), qRound(span));
        // start adds up unrounded spans, so rounding each sector does not build up error across
        // the slices.
        start += span;
    }
    return image;
}

} // namespace opd::reports
