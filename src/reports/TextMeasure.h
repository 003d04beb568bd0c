#pragma once

#include "ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <memory>

namespace opd::reports {

// Text sizes in points, the same on every device: fonts are measured on a 720 dpi image without
// hinting, and the renderers draw with the same fonts. Needs a QGuiApplication.
class TextMeasure {
  public:
    TextMeasure();

    static QFont font(const TextStyle& style);

    double width(const QString& text, const TextStyle& style);
    double lineHeight(const TextStyle& style);
    double ascent(const TextStyle& style);
    // The height of a text wrapped at word boundaries into the width.
    double wrappedHeight(const QString& text, const TextStyle& style, double width);
    // The text cut with "…" to fit the width.
    QString elide(const QString& text, const TextStyle& style, double width);

  private:
    QFontMetricsF& metrics(const TextStyle& style);

    QImage device_;
    QHash<quint32, std::shared_ptr<QFontMetricsF>> metrics_;
};

} // namespace opd::reports
