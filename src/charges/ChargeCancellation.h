#pragma once

#include "app/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace opd::db {
class Connection;
class ResultSet;
} // namespace opd::db

namespace opd::charges {

// One posted line as the charges lists show it (the columns of Opd_List_AllCharges), or as it stands in
// the table that keeps it.
struct PostedCharge {
    QString lineKey; // B + billing line, S + stock card, R + radiology, W + women's centre
    QString hospNum;
    QString idNum;
    QString revenueId;
    QString itemId;
    QString description;
    app::Quantity quantity;
    app::Money amount; // negative for a credit
    QString refNum;
    QString locationId; // blank for services
    bool stockLine = false;
    QString drcr = QStringLiteral("D");
    QString packageId;
    QString chargeStation;
    QString doctorId;

    // Row of a charges list (by field name).
    static PostedCharge fromListRow(const db::ResultSet& rows, int row);
    bool isStock() const { return stockLine || !locationId.trimmed().isEmpty(); }
    // A credit or a reversal rather than a charge.
    bool isCredit() const { return drcr == QLatin1String("C") || amount.isNegative() || quantity.hundredths() < 0; }
};

// Why a line may not be cancelled: the text and the message box's title.
struct CancelRefusal {
    QString text;
    QString title;
};

class CancellationRefused : public std::runtime_error {
  public:
    explicit CancellationRefused(CancelRefusal why)
        : std::runtime_error(why.text.toStdString()), refusal(std::move(why)) {}
    CancelRefusal refusal;
};

// Who cancels, and the visit's room and desk, written on the reversing line.
struct CancelDesk {
    QString employeeCode;
    QString roomId;
    QString stationCode = QStringLiteral("OPD");
};

// Cancelling one posted line: never a delete, a reversing entry. A service, examination or doctor's line
// gets a credit line of its amount; a medicine or supply a stock card entry of minus its quantity and
// amount, which returns the stock to its location. A slip with a discount gets the line's share of the
// discount back; card points the line earned are taken back from the card; the reversal keeps the
// line's package code. The checks run again, with the line held, in the one transaction that writes
// everything: two desks cancelling the same line give one reversal, and a failure leaves nothing.
// The charge entry's list and the receivable and previous charges all cancel through here.
class ChargeCancellation {
  public:
    explicit ChargeCancellation(db::Connection& connection);

    static const QString alreadyCancelled;
    static const QString withResult;
    static const QString zeroTotal;
    static const QString discountLine;
    static const QString lineGone;
    static const QString question; // asked by the window between the checks and the writes

    // Why the line cannot be cancelled, checked in the order the clerk is told: a credit or the slip's
    // discount itself, already cancelled, the examination's result out, a total already zero. Nothing
    // when it may be cancelled. The line is read again from its table by its key.
    std::optional<CancelRefusal> refusal(const PostedCharge& listed) const;

    // Whether the slip carries a credit (its discount): the re-print then uses the discount slip.
    bool slipHasCredit(const QString& idNum, const QString& refNum) const;

    struct Outcome {
        QString reversalKey; // the key of the reversing row, as the lists show it
        app::Money discountReturned;
        qint64 pointsReturned = 0;
    };
    // Cancels the line. Throws CancellationRefused (a check failed meanwhile, or the stock cannot be
    // returned) or db::DbError; in both cases nothing was written.
    Outcome CancelCharge(const PostedCharge& listed, const CancelDesk& desk);

    // The discount a cancelled line of this amount gives back: its share of the slip's discount by amount,
    // or what is left of the discount when the line is the last of the slip. Never more than what is left.
    static app::Money discountShare(const app::Money& lineAmount, const app::Money& slipDiscount,
                                    const app::Money& slipNet);

  private:
    std::optional<PostedCharge> original(const QString& lineKey, bool hold) const;
    std::optional<CancelRefusal> refusalOf(const PostedCharge& line) const;
    app::Money returnDiscount(const PostedCharge& line);
    qint64 returnCardPoints(const PostedCharge& line, const QString& employeeCode, const QDateTime& now);

    db::Connection& connection_;
};

} // namespace opd::charges
