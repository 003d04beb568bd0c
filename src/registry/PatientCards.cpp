/*
 * Looks up a loyalty card by its number in two queries. The master record that carries the number
 * gives the holder's hospital number and name, and billing's card header then gives the points. A
 * number that no master record carries is not found, even when billing has a header for it.
 */
#include "PatientCards.h"

#include "db/Connection.h"

namespace opd::registry {

std::optional<PatientCards::Card> PatientCards::find(const QString& cardNumber) {
    const QString number = cardNumber.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    // Should two records carry the same card, the oldest number holds it, the same at every desk.
    const db::ResultSet holders = connection_.query(
        QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM patient_data.tbMaster "
                       "WHERE CardNumber = ? ORDER BY HospNum LIMIT 1"),
        {number});
    if (holders.isEmpty())
        return std::nullopt;
    const db::ResultSet::Row holder = holders.row(0);
    Card card;
    card.cardNumber = number;
    card.hospNum = holder.text(QStringLiteral("HospNum")).trimmed();
    // The holder reads "LAST, FIRST", and a non-blank middle name is added after a single space,
    // so "A", "B", "C" gives "A, B C" and "A", "B", "" gives "A, B".
    card.holder = holder.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ") +
                  holder.text(QStringLiteral("FirstName")).trimmed();
    if (const QString middle = holder.text(QStringLiteral("MiddleName")).trimmed(); !middle.isEmpty())
        card.holder += QLatin1Char(' ') + middle;
    const db::ResultSet points = connection_.query(
        QStringLiteral("SELECT COALESCE(Points, 0) AS Points, COALESCE(OddPoints, 0) AS OddPoints "
                       "FROM billing.tbCardHeader WHERE CardNumber = ?"),
        {number});
    // Without a header row the card keeps the struct's zero points. COALESCE turns a null Points
    // or OddPoints in an existing row into 0 as well.
    if (!points.isEmpty()) {
        card.points = points.row(0).number(QStringLiteral("Points"));
        card.oddPoints = points.row(0).number(QStringLiteral("OddPoints"));
    }
    return card;
}

} // namespace opd::registry
