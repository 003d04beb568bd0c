/*
 * Makes a slash typed in a systolic box move focus to the diastolic box and select its text, so
 * the slash never reaches the systolic box.
 */
#include "PressureBoxes.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace opd::clinical {

namespace {

class SlashToDiastolic : public QObject {
  public:
    // The systolic box is the parent, so the filter is deleted with it.
    SlashToDiastolic(QLineEdit* systolic, QLineEdit* diastolic) : QObject(systolic), diastolic_(diastolic) {
        systolic->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String("/")) {
            diastolic_->setFocus();
            diastolic_->selectAll();
            // Returning true consumes the slash.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QLineEdit* diastolic_;
};

} // namespace

void slashMovesToDiastolic(QLineEdit* systolic, QLineEdit* diastolic) {
    // The pointer is not kept; the systolic box owns the filter.
    new SlashToDiastolic(systolic, diastolic);
}

} // namespace opd::clinical
