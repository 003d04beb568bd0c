/*
 * Measures text in points through QFontMetricsF objects bound to a 1×1 image set to 720 dpi, so
 * the results do not depend on the screen. Every query goes through metrics(), which keeps one
 * metrics object per size, bold and italic combination in metrics_ and builds it from font() on
 * first use.
 */
#include "TextMeasure.h"

#include <cmath>

namespace opd::reports {

namespace {

// 720 dpi over 72 points per inch gives 10 pixels per point; every result is divided by it to come
// back in points.
constexpr double scale = 10; // device pixels per point at 720 dpi

// Packs the size in hundredths above two flag bits: 9.5 pt bold gives 950 << 2 | 2 = 3802, and
// sizes that round to the same hundredth share one entry.
quint32 key(const TextStyle& s) {
    return static_cast<quint32>(std::lround(s.size * 100)) << 2 | (s.bold ? 2u : 0u) | (s.italic ? 1u : 0u);
}

} // namespace

TextMeasure::TextMeasure() : device_(1, 1, QImage::Format_ARGB32) {
    const int dotsPerMeter = static_cast<int>(std::lround(720 / 0.0254));
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
}

QFont TextMeasure::font(const TextStyle& style) {
    QFont f;
    f.setFamilies(
        {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFontMetricsF& TextMeasure::metrics(const TextStyle& style) {
    auto& m = metrics_[key(style)];
    if (!m)
        m = std::make_shared<QFontMetricsF>(font(style), &device_);
    return *m;
}

double TextMeasure::width(const QString& text, const TextStyle& style) {
    return metrics(style).horizontalAdvance(text) / scale;
}

double TextMeasure::lineHeight(const TextStyle& style) {
    return metrics(style).height() / scale;
}

double TextMeasure::ascent(const TextStyle& style) {
    return metrics(style).ascent() / scale;
}

double TextMeasure::wrappedHeight(const QString& text, const TextStyle& style, double width) {
    if (text.isEmpty())
        return lineHeight(style);
    // The 1e7 tall box leaves the height unbounded, so only the width breaks lines; the result is
    // never less than one line.
    const QRectF r = metrics(style).boundingRect(QRectF(0, 0, width * scale, 1e7), Qt::TextWordWrap, text);
    return std::max(r.height() / scale, lineHeight(style));
}

QString TextMeasure::elide(const QString& text, const TextStyle& style, double width) {
    QFontMetricsF& m = metrics(style);
    if (m.horizontalAdvance(text) <= width * scale)
        return text;
    return m.elidedText(text, Qt::ElideRight, width * scale);
}

} // namespace opd::reports
