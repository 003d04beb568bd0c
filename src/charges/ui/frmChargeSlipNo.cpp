/*
 * Shows the number of the slip just saved in a large, bold, centred label with one OK button, and
 * gives back the text it shows through ChargeSlip. The label is the dialog's only state: the
 * constructor fills it once and ChargeSlip reads it back.
 */
#include "frmChargeSlipNo.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace opd::charges {

frmChargeSlipNo::frmChargeSlipNo(const QString& chargeSlip, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmChargeSlipNo"));
    setWindowTitle(QStringLiteral("Charge Slip"));
    // The number is trimmed on the way in, so ChargeSlip returns it without any spaces it was
    // given around it.
    lblChargeSlip_ = new QLabel(chargeSlip.trimmed(), this);
    lblChargeSlip_->setObjectName(QStringLiteral("lblChargeSlip"));
    QFont font = lblChargeSlip_->font();
    font.setPointSize(60);
    font.setBold(true);
    lblChargeSlip_->setFont(font);
    lblChargeSlip_->setAlignment(Qt::AlignCenter);
    lblChargeSlip_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblChargeSlip_, 1);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
}

QString frmChargeSlipNo::ChargeSlip() const {
    return lblChargeSlip_->text();
}

} // namespace opd::charges
