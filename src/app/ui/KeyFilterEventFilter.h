#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace opd::app {

// Applies one keystroke filter (KeyFilters.h) to the characters typed into a widget: a key the filter
// changes is typed as its replacement, a key it maps to 0 is swallowed. Editing keys and shortcuts
// (arrows, Delete, Ctrl+V ...) carry no typed character and pass untouched.
class KeyFilterEventFilter : public QObject {
    Q_OBJECT
  public:
    using Filter = std::function<char16_t(char16_t)>;

    KeyFilterEventFilter(Filter filter, QObject* parent);

    // Filters the widget's typing for as long as the widget lives.
    static KeyFilterEventFilter* install(QWidget* widget, Filter filter);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Filter filter_;
    bool replaying_ = false;
};

} // namespace opd::app
