#pragma once

#include "app/Money.h"

#include "db/Connection.h"

#include <QDateTime>
#include <optional>

#include <QString>

// The billing database's (BILLING) statements that pricing reads: each item's billing flags and the
// patient-card setting.
namespace opd::db::billing {

// Whether the unit price of an item may be typed: never for medicines and supplies ("PH", "CS");
// otherwise when its billing row's FixRate is "N".
bool IsOpenRateItem(Connection& c, const QString& revenueId, const QString& itemId);
// Whether the item earns patient-card points (its billing row's IsPatientCard is 1).
bool IsPatientCardItem(Connection& c, const QString& revenueId, const QString& itemId);
// The amount that earns one patient-card point (0 when the hospital has set none).
app::Money CardPointsValue(Connection& c);

// The points a patient card earned on one line of a slip, with the odd points carried to the next.
struct CardTransaction {
    QString hospNum;
    QString idNum;
    QString userId;
    app::Money amount;
    QString refNum;
    QString cardNumber;
    qint64 points = 0;
    QString revenueId;
    QString itemId;
    app::Money oddPoints;
    QDateTime transDate;
};
void spCash_Insert_CardTransactionNew(Connection& c, const CardTransaction& t);

// A card's header held for the rest of the transaction (another desk posting to the same card waits):
// its odd points, or nothing when the card has no header row.
std::optional<app::Money> LockCardOddPoints(Connection& c, const QString& cardNumber);
// Adds the points earned to the card and keeps the odd points left over.
void UpdateCardPoints(Connection& c, const QString& cardNumber, qint64 pointsEarned, const app::Money& oddPoints);

} // namespace opd::db::billing
