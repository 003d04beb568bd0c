/*
 * Answers billing questions about an item from the exam listing, reads the value of a card point,
 * and records card transactions and point balances. On PostgreSQL, the row lock that
 * LockCardOddPoints takes lasts until the transaction ends, so UpdateCardPoints on the same card
 * in that transaction writes over a balance no other writer changed in between.
 */
#include "Billing.h"

#include "OutCharge.h"

namespace opd::db::billing {

bool IsOpenRateItem(Connection& c, const QString& revenueId, const QString& itemId) {
    const QString revenue = revenueId.trimmed();
    // Pharmacy and central-supply items are never open-rate, and no query is made for them.
    if (revenue == QLatin1String("PH") || revenue == QLatin1String("CS"))
        return false;
    const ResultSet rows = c.query(
        QStringLiteral("SELECT FixRate FROM billing.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
        {revenue, itemId.trimmed()});
    // An item is open-rate only when the listing has it and its trimmed FixRate is 'N'. A FixRate
    // of "N " gives true; an item missing from the listing gives false.
    return !rows.isEmpty() && rows.first().text(QStringLiteral("FixRate")).trimmed() == QLatin1String("N");
}

bool IsPatientCardItem(Connection& c, const QString& revenueId, const QString& itemId) {
    const ResultSet rows = c.query(
        QStringLiteral("SELECT COALESCE(IsPatientCard, 0) AS IsPatientCard FROM billing.tbBillExamListing"
                       " WHERE RevenueID = ? AND ItemID = ?"),
        {revenueId.trimmed(), itemId.trimmed()});
    // COALESCE turns a NULL flag into 0, so an item with no flag, like an item not listed, is not
    // a card item.
    return !rows.isEmpty() && rows.first().integer(QStringLiteral("IsPatientCard")) == 1;
}

app::Money CardPointsValue(Connection& c) {
    const ResultSet rows =
        c.query(QStringLiteral("SELECT PointsValue FROM billing.tbCardSettings ORDER BY SettingID LIMIT 1"));
    // With no settings row the result is a default Money; otherwise the row with the lowest
    // SettingID is used.
    return rows.isEmpty() ? app::Money() : app::Money::fromDb(rows.first().value(QStringLiteral("PointsValue")));
}

void spCash_Insert_CardTransactionNew(Connection& c, const CardTransaction& t) {
    // Amount and OddPoints are written through centavos; the ids are trimmed, but UserID and
    // RefNum go in as given.
    c.execute(QStringLiteral("INSERT INTO billing.tbCardTransaction (HospNum, IDNum, UserID, Amount, RefNum, "
                             "CardNumber, Points, RevenueID, ItemID, OddPoints, TransDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {t.hospNum.trimmed(), t.idNum.trimmed(), t.userId, centavos(t.amount), t.refNum,
               t.cardNumber.trimmed(), t.points, t.revenueId.trimmed(), t.itemId.trimmed(),
               centavos(t.oddPoints), t.transDate});
}

std::optional<app::Money> LockCardOddPoints(Connection& c, const QString& cardNumber) {
    // SQLite's writer already holds the whole database; PostgreSQL locks the one row.
    const QString sql = QStringLiteral("SELECT COALESCE(OddPoints, 0) AS OddPoints FROM billing.tbCardHeader "
                                       "WHERE CardNumber = ?") +
                        (c.backend() == Backend::Postgres ? QStringLiteral(" FOR UPDATE") : QString());
    const ResultSet rows = c.query(sql, {cardNumber.trimmed()});
    // An unknown card gives nullopt, unlike a known card with no odd points, which COALESCE turns
    // into zero.
    if (rows.isEmpty())
        return std::nullopt;
    return app::Money::fromDb(rows.first().value(QStringLiteral("OddPoints")));
}

void UpdateCardPoints(Connection& c, const QString& cardNumber, qint64 pointsEarned, const app::Money& oddPoints) {
    // Points are added to the balance, while OddPoints replaces the stored value.
    c.execute(QStringLiteral(
                  "UPDATE billing.tbCardHeader SET Points = Points + ?, OddPoints = ? WHERE CardNumber = ?"),
              {pointsEarned, centavos(oddPoints), cardNumber.trimmed()});
}

} // namespace opd::db::billing
