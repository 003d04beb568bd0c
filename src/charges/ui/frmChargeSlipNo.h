#pragma once

#include <QDialog>

class QLabel;

namespace opd::charges {

// "Charge Slip": the number of the slip just saved, large enough to read across the desk.
class frmChargeSlipNo : public QDialog {
    Q_OBJECT
  public:
    explicit frmChargeSlipNo(const QString& chargeSlip, QWidget* parent = nullptr);

    QString ChargeSlip() const;

  private:
    QLabel* lblChargeSlip_ = nullptr;
};

} // namespace opd::charges
