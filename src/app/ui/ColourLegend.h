#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace opd::app::ui {

// The key to a list's colours, shown under or beside the list: a swatch of each colour and what it
// means. A list that colours its text shows the colour on text, one that colours its cells shows a
// filled swatch.
class ColourLegend : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { Text, Background };
    struct Entry {
        QColor colour;
        QString meaning;
    };

    ColourLegend(const QList<Entry>& entries, Kind kind, QWidget* parent = nullptr);

    // The colours and what each means.
    const QList<Entry>& entries() const { return entries_; }

  private:
    QList<Entry> entries_;
};

} // namespace opd::app::ui
