#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace opd::app {

// The borderless window that stands in the middle of the screen while the program starts; its log
// shows the newest step on top.
class frmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit frmSplash(QWidget* parent = nullptr);
    void ShowStartupProgress(const QString& text);
    QString log() const;

  private:
    QPlainTextEdit* txtLog_;
};

} // namespace opd::app
