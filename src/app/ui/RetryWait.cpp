/*
 * Disables a button for a given number of seconds, counting down on its caption once a second,
 * then puts back the caption and enables the button again.
 */
#include "RetryWait.h"

#include <QPushButton>

namespace opd::app {

RetryWait::RetryWait(QPushButton* button) : QObject(button), button_(button) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &RetryWait::tick);
}

void RetryWait::start(int seconds) {
    if (seconds <= 0)
        return;
    // A restart during a countdown keeps the caption saved first rather than the "Wait" text.
    if (!waiting())
        caption_ = button_->text();
    remaining_ = seconds;
    button_->setEnabled(false);
    showRemaining();
    timer_.start();
}

void RetryWait::tick() {
    // For example, start(3) shows "Wait 3 s"; the ticks show 2, then 1, and the third tick puts
    // back the caption.
    if (--remaining_ > 0) {
        showRemaining();
        return;
    }
    remaining_ = 0;
    timer_.stop();
    button_->setText(caption_);
    button_->setEnabled(true);
}

void RetryWait::showRemaining() {
    button_->setText(QStringLiteral("Wait %1 s").arg(remaining_));
}

} // namespace opd::app
