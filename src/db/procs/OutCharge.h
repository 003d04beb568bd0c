#pragma once

#include "app/Money.h"

#include <QDateTime>
#include <QString>

namespace opd::db {

// One line charged to a department that keeps its own out-patient charges or requests (imaging, heart
// station, endoscopy, pulmonary): whose, what, how many, for how much and under which slip.
struct OutCharge {
    QString idNum;
    QString hospNum;
    QString itemId;
    QString description;
    app::Quantity quantity = app::Quantity::units(1);
    app::Money amount;
    QString doctorId;
    QString userId;
    QString refNum;
    QString roomId;
    QString revenueId;
    QString packageId;
    QDateTime transDate;
};

// A department's out-charge row (alias a) that a billing debit of the same visit, slip, department and
// item already charges: a requested examination charged directly from the ordering section writes both,
// the department's row being its work request. Lists and totals of charges count such a row once, as
// its billing line; this is the condition that keeps the out-charge row ("AND " + it).
inline QString withoutBillingTwin(const QString& a) {
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM billing.tbBillOPDailyOut twin WHERE twin.IDNum = %1.IDNum"
                          " AND twin.RefNum = %1.RefNum AND twin.RevenueID = %1.RevenueID AND twin.ItemID = "
                          "%1.ItemID AND twin.DRCR = 'D')")
        .arg(a);
}

// Money rounded to centavos, as it is stored (demo data); and an exact amount as it is bound.
double centavos(double amount);
inline QVariant centavos(const app::Money& amount) {
    return amount.toDb();
}
inline QVariant quantityOf(const app::Quantity& quantity) {
    return quantity.toDb();
}

// A text trimmed, and empty rather than NULL: the columns that keep "none" as "".
inline QString textOf(const QString& value) {
    const QString t = value.trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

} // namespace opd::db
