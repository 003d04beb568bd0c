/*
 * Hands out daily queue numbers per visit. A per-day counter row is advanced in a single upsert,
 * and the number is filed once per visit so that later requests return the same number.
 */
#include "QueueNumbers.h"

#include "db/Connection.h"
#include "db/DbError.h"

namespace opd::registry {

// 0 stands for no number yet, which works because the counter's first number is 1.
int QueueNumbers::existingNumber(const QString& idNum) {
    return connection_
        .scalar(QStringLiteral("SELECT QueueNo FROM patient_data.tbOPDQueueNumber WHERE IDNum = ?"),
                {idNum.trimmed()})
        .toInt();
}

int QueueNumbers::numberFor(const QString& idNum) {
    const QString visit = idNum.trimmed();
    if (visit.isEmpty())
        throw db::DbError(QStringLiteral("A queue number needs the visit's admission number."));
    db::TransactionGuard transaction(connection_);
    // A visit that already has a number returns it without advancing the counter.
    if (const int kept = existingNumber(visit); kept > 0) {
        transaction.commit();
        return kept;
    }
    const QDateTime now = connection_.serverNow();
    // The day comes from the server's clock, not the workstation's, as an ISO date string that
    // keys both the counter and the filed number.
    const QString day = now.date().toString(Qt::ISODate);
    const QVariant taken = connection_.scalar(
        QStringLiteral(
            "INSERT INTO patient_data.tbOPDQueueCounter AS c (QueueDate, LastNumber) VALUES (?, 1) "
            "ON CONFLICT (QueueDate) DO UPDATE SET LastNumber = c.LastNumber + 1 "
            "RETURNING LastNumber"),
        {day});
    // Two desks printing the same visit's slip at once: the first number filed stays, the other is
    // left unused.
    connection_.execute(
        QStringLiteral("INSERT INTO patient_data.tbOPDQueueNumber (IDNum, QueueDate, QueueNo, TakenAt) "
                       "VALUES (?, ?, ?, ?) ON CONFLICT (IDNum) DO NOTHING"),
        {visit, day, taken.toInt(), now});
    // Read back rather than returning taken, because the insert does nothing when another desk
    // filed a number first.
    const int number = existingNumber(visit);
    transaction.commit();
    return number;
}

QString QueueNumbers::text(int number) {
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

} // namespace opd::registry
