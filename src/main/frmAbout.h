#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QWidget;

namespace opd::mainwindow {

// The About box: the program and its version, and credits that scroll upwards.
class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(QWidget* parent = nullptr);
    static QString creditsText();

  private:
    void scroll();

    QWidget* viewport_;
    QLabel* credits_;
    QTimer timer_;
};

} // namespace opd::mainwindow
