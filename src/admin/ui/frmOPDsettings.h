#pragma once

#include "admin/ModuleSettings.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::admin {

// The module's stat rate and mark-up settings: the switches, percentages and weekend windows that
// the pricing rules read. Opens with the stored values in "Percentage" mode; the checks and the
// storage live in ModuleSettings.
class frmOPDsettings : public QDialog {
    Q_OBJECT
  public:
    frmOPDsettings(db::Connection& connection, app::Messages& messages, QWidget* parent = nullptr);

    void cmdSaveSettings_Click();

  private:
    struct RateBoxes {
        QLineEdit* percentage;
        QLineEdit* amount;
    };

    void createControls();
    void layOut();
    void Form_Load();
    void showValues(const MarkUpSettings& s);
    MarkUpSettings typed() const;
    MarkUpMode mode() const;
    // Every box and panel enabled exactly when its switches and the chosen mode let it apply.
    void refreshEnabled();
    void afterFiveToggled(bool on);
    void afterSixToggled(bool on);

    app::Messages& messages_;
    ModuleSettings settings_;
    MarkUpSettings loaded_;

    QCheckBox* chkOPStatRate_ = nullptr;
    QCheckBox* chkHolidayRate_ = nullptr;
    QCheckBox* chkWeekendRate_ = nullptr;
    QCheckBox* chkAfterFivePmRate_ = nullptr;
    QCheckBox* chkAfterSixPmRate_ = nullptr;
    QCheckBox* chkAssessment_ = nullptr;
    QCheckBox* chkPostCharge_ = nullptr;
    QRadioButton* optChemOnly_ = nullptr;
    QRadioButton* optAllRevenues_ = nullptr;
    QRadioButton* OptPercentage_ = nullptr;
    QRadioButton* OptMoney_ = nullptr;
    RateBoxes stat_{};
    RateBoxes holiday_{};
    RateBoxes weekend_{};
    RateBoxes afterFive_{};
    RateBoxes holidayWeekend_{};
    RateBoxes holidayAfterFive_{};
    RateBoxes statWeekend_{};
    RateBoxes statAfterFive_{};
    RateBoxes afterFiveWeekend_{};
    RateBoxes maximum_{};
    QTimeEdit* dtStartTime_ = nullptr;
    QTimeEdit* dtEndTime_ = nullptr;
    QTimeEdit* dtStartTime2_ = nullptr;
    QTimeEdit* dtEndTime2_ = nullptr;
    QGroupBox* fraSettings_ = nullptr;
    QGroupBox* fraWeekendTime_ = nullptr;
    QWidget* fraRevenue_ = nullptr;
    QPushButton* cmdSaveSettings_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

} // namespace opd::admin
