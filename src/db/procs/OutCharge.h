#pragma once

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
    double quantity = 1;
    double amount = 0;
    QString doctorId;
    QString userId;
    QString refNum;
    QString roomId;
    QString revenueId;
    QString packageId;
    QDateTime transDate;
};

// Money rounded to centavos, as it is stored.
double centavos(double amount);

// A text trimmed, and empty rather than NULL: the columns that keep "none" as "".
inline QString textOf(const QString& value) {
    const QString t = value.trimmed();
    return t.isNull() ? QStringLiteral("") : t;
}

} // namespace opd::db
