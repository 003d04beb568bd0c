#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QPushButton;

namespace opd::app {

// After failed sign-in attempts the next one must wait. The window stays responsive meanwhile: the
// button is disabled and counts the seconds down ("Wait 4 s"), then takes its caption back.
class RetryWait : public QObject {
    Q_OBJECT
  public:
    explicit RetryWait(QPushButton* button);

    void start(int seconds);
    bool waiting() const { return remaining_ > 0; }
    int remainingSeconds() const { return remaining_; }

  private:
    void tick();
    void showRemaining();

    QPushButton* button_;
    QString caption_;
    QTimer timer_;
    int remaining_ = 0;
};

} // namespace opd::app
