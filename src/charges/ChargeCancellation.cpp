/*
 * Cancels posted outpatient charge lines by writing reversing entries, and first decides whether a
 * line may be cancelled at all. The first letter of a line key picks the table that holds the
 * line, and original reads the line back from there. refusalOf then looks at the slip's charges
 * and reversals, the departments' request statuses and the cancellation record. CancelCharge
 * repeats that read with the row held, inside one transaction. It returns the line's share of the
 * slip's discount while the line still counts, writes a credit line or a negative stock card
 * entry, takes back card points, records the cancellation and commits. refusal is the read-only
 * path, run before the window asks question.
 */
#include "ChargeCancellation.h"

#include "TimeRateRules.h"
#include "db/Connection.h"
#include "db/procs/Billing.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Inventory.h"
#include "db/procs/OutCharge.h"
#include "db/procs/Station.h"

#include <algorithm>

namespace opd::charges {

const QString ChargeCancellation::alreadyCancelled = QStringLiteral("You have already Cancelled this item!");
const QString ChargeCancellation::withResult = QStringLiteral("You can't cancel exam with result.");
const QString ChargeCancellation::zeroTotal =
    QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!");
const QString ChargeCancellation::discountLine =
    QStringLiteral("The slip's discount is not cancelled by itself: cancel the charged lines and their share "
                   "of the discount goes back with them.");
const QString ChargeCancellation::lineGone = QStringLiteral(
    "This charge is no longer in the database; nothing was cancelled. The list is shown again.");
const QString ChargeCancellation::question = QStringLiteral("Are you sure you want to Cancel this Charge?");

namespace {

const QString titleUpper = QStringLiteral("MESSAGE");
const QString title = QStringLiteral("Message");

// Where each kind of line is kept, by the first letter of its key.
struct LineSource {
    QChar prefix;
    const char* table;
    const char* key;
};
// Key prefixes and the tables they point to: "B1234" reads billing.tbBillOPDailyOut at LineID
// 1234, and "S77" reads the stock card at SequenceNumber 77. A key whose letter is not listed here
// finds no line.
constexpr LineSource sources[] = {
    {QChar('B'), "billing.tbBillOPDailyOut", "LineID"},
    {QChar('S'), "inventory.tbInvStockCard", "SequenceNumber"},
    {QChar('R'), "radiology.tbRadioOutCharge", "ChargeID"},
    {QChar('W'), "radiology.tbOBOutCharge", "ChargeID"},
};

QString holding(const db::Connection& c) {
    // PostgreSQL holds the row until the commit; SQLite's writer already holds the whole database.
    return c.backend() == db::Backend::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}

// The rows of a slip's item: the charges and the reversals, counted, and their net amount
// (sp_OPDRegistration_Charges). A credit with an item code is a reversal; the slip's discount has none.
struct ItemOnSlip {
    int charges = 0;
    int reversals = 0;
    app::Money net;
};

// Counts the item's debit and credit rows in the four tables that can hold a slip's lines and nets
// them, with credits subtracted. With samePackage, only rows carrying the line's package code
// count. Stock card rows count as credits when their quantity or amount is negative, and the
// radiology sub-selects only yield debits.
ItemOnSlip itemOnSlip(db::Connection& c, const PostedCharge& l, bool samePackage) {
    const QString package = samePackage ? QStringLiteral(" AND COALESCE(PackageID, '') = ?") : QString();
    QString sql =
        QStringLiteral(
            "SELECT SUM(CASE WHEN DRCR = 'D' THEN 1 ELSE 0 END) AS Charges,"
            " SUM(CASE WHEN DRCR = 'C' THEN 1 ELSE 0 END) AS Reversals,"
            " SUM(CASE WHEN DRCR = 'C' THEN -Amount ELSE Amount END) AS Net FROM ("
            "SELECT DRCR, Amount, PackageID FROM billing.tbBillOPDailyOut WHERE IDNum = ? AND RefNum = ? AND "
            "RevenueID = ? AND ItemID = ?%1"
            " UNION ALL SELECT CASE WHEN Quantity < 0 OR Amount < 0 THEN 'C' ELSE 'D' END, ABS(Amount), "
            "PackageID FROM inventory.tbInvStockCard WHERE IDNum = ? AND RefNum = ? AND RevenueID = ? AND "
            "ItemID = ?%1"
            " UNION ALL SELECT 'D', Amount, PackageID FROM radiology.tbRadioOutCharge r WHERE IDNum = ? AND "
            "RefNum = ? AND RevenueID = ? AND ItemID = ?%1 AND %2"
            " UNION ALL SELECT 'D', Amount, PackageID FROM radiology.tbOBOutCharge r WHERE IDNum = ? AND "
            "RefNum = ? AND RevenueID = ? AND ItemID = ?%1 AND %2) x")
            .arg(package, db::withoutBillingTwin(QStringLiteral("r")));
    QVariantList params;
    // Each of the four sub-selects takes the same four values, plus the package code when %1 adds
    // that condition, so there are 16 parameters, or 20 with samePackage.
    for (int i = 0; i < 4; ++i) {
        params << l.idNum.trimmed() << l.refNum.trimmed() << l.revenueId.trimmed() << l.itemId.trimmed();
        if (samePackage)
            params << l.packageId.trimmed();
    }
    const db::ResultSet rows = c.query(sql, params);
    // An empty result gives zero counts and a zero net. In refusalOf that reads as already
    // cancelled, because 0 reversals is not fewer than 0 charges.
    if (rows.isEmpty())
        return {};
    const auto r = rows.first();
    return {int(r.integer(QStringLiteral("Charges"))), int(r.integer(QStringLiteral("Reversals"))),
            app::Money::fromDb(r.value(QStringLiteral("Net")))};
}

// What the slip's charged lines still come to (its discount left out).
app::Money slipNet(db::Connection& c, const QString& idNum, const QString& refNum) {
    // Billing lines without an item code are left out and other billing credits subtract. Stock
    // card amounts are added as stored, so a negative issue lowers the net. The same two
    // parameters serve each of the four sub-selects.
    const QVariantList params{idNum.trimmed(), refNum.trimmed()};
    return app::Money::fromDb(
        c.scalar(
             QStringLiteral(
                 "SELECT SUM(a) FROM (SELECT CASE WHEN DRCR = 'C' THEN -Amount ELSE Amount END AS a FROM "
                 "billing.tbBillOPDailyOut WHERE IDNum = ? AND RefNum = ? AND ItemID <> ''"
                 " UNION ALL SELECT Amount FROM inventory.tbInvStockCard WHERE IDNum = ? AND RefNum = ?"
                 " UNION ALL SELECT Amount FROM radiology.tbRadioOutCharge r WHERE IDNum = ? AND RefNum = ? AND %1"
                 " UNION ALL SELECT Amount FROM radiology.tbOBOutCharge r WHERE IDNum = ? AND RefNum = ? AND %1) x")
                 .arg(db::withoutBillingTwin(QStringLiteral("r"))),
             params + params + params + params)
            .toDouble());
}

// spOPD_CheckIfWithResult: whether the department has the examination's result out or being worked
// on ("Y" or "W").
bool withResultOut(db::Connection& c, const PostedCharge& l) {
    // The laboratory sub-select compares the literal 'LB' with the line's revenue code instead of
    // reading a RevenueID column, so it only finds rows when the line's revenue is LB. Every
    // sub-select takes the same four values in the same order, hence the six repeats.
    const QString rest = QStringLiteral(" WHERE IDNum = ? AND RefNum = ? AND ItemID = ? AND RevenueID = ?");
    QString sql =
        QStringLiteral("SELECT RequestStatus FROM laboratory.tbLabMaster WHERE IDNum = ? AND RefNum = ? AND "
                       "ItemID = ? AND 'LB' = ?") +
        QStringLiteral(" UNION ALL SELECT RequestStatus FROM cardio.tbHrtRequest") + rest +
        QStringLiteral(" UNION ALL SELECT RequestStatus FROM clinical_area.tbEndoRequest") + rest +
        QStringLiteral(" UNION ALL SELECT RequestStatus FROM clinical_area.tbPulmoRequest") + rest +
        QStringLiteral(" UNION ALL SELECT RequestStatus FROM radiology.tbRadioOutCharge") + rest +
        QStringLiteral(" UNION ALL SELECT RequestStatus FROM radiology.tbOBOutCharge") + rest;
    QVariantList params;
    for (int i = 0; i < 6; ++i)
        params << l.idNum.trimmed() << l.refNum.trimmed() << l.itemId.trimmed() << l.revenueId.trimmed();
    for (const auto& row : c.query(sql, params)) {
        const QString status = row.text(QStringLiteral("RequestStatus")).trimmed().toUpper();
        // One request with status Y or W is enough to refuse. Any other status, or no request at
        // all, lets the cancel go on.
        if (status == QLatin1String("Y") || status == QLatin1String("W"))
            return true;
    }
    return false;
}

// True when this key already has a row in the cancellation record that CancelCharge writes.
bool recorded(db::Connection& c, const QString& lineKey) {
    return !c.query(QStringLiteral("SELECT LineKey FROM station.tbChargeCancellation WHERE LineKey = ?"),
                    {lineKey.trimmed()})
                .isEmpty();
}

// sp_OPD_ArCode: the department's credit-memo code ("" when it has none).
QString creditMemoCode(db::Connection& c, const QString& revenueId) {
    // This code is written as the memo code on a service line's credit in CancelCharge.
    return c
        .scalar(
            QStringLiteral("SELECT COALESCE(CMCode, '') FROM build_file.tbCoRevenueCode WHERE RevenueID = ?"),
            {revenueId.trimmed()})
        .toString()
        .trimmed();
}

} // namespace

PostedCharge PostedCharge::fromListRow(const db::ResultSet& rows, int index) {
    const auto r = rows.row(index);
    PostedCharge p;
    p.lineKey = r.text(QStringLiteral("LineKey")).trimmed();
    p.revenueId = r.text(QStringLiteral("RevenueID")).trimmed();
    p.itemId = r.text(QStringLiteral("ItemID")).trimmed();
    p.description = r.text(QStringLiteral("Description"));
    p.quantity = app::Quantity::fromDb(r.value(QStringLiteral("Quantity")));
    p.amount = app::Money::fromDb(r.value(QStringLiteral("Amount")));
    p.refNum = r.text(QStringLiteral("RefNum")).trimmed();
    p.locationId = r.text(QStringLiteral("LocationID")).trimmed();
    // The list marks stock lines with the text "1". Any other value, blank included, is read as a
    // service line, unless the line carries a location (see isStock).
    p.stockLine = r.text(QStringLiteral("StockLine")).trimmed() == QLatin1String("1");
    p.drcr = r.text(QStringLiteral("DRCR")).trimmed();
    p.packageId = r.text(QStringLiteral("PackageID")).trimmed();
    p.idNum = r.text(QStringLiteral("IDNum")).trimmed();
    p.doctorId = r.text(QStringLiteral("DoctorID")).trimmed();
    return p;
}

ChargeCancellation::ChargeCancellation(db::Connection& connection) : connection_(connection) {}

app::Money ChargeCancellation::discountShare(const app::Money& amount, const app::Money& discount,
                                             const app::Money& net) {
    // Nothing comes back when the slip has no discount or the line has no positive amount, so
    // credits and zero lines never touch the discount.
    if (!discount.isPositive() || !amount.isPositive())
        return {};
    if (net <= amount)
        return discount; // the last line takes what is left, to the centavo
    // Otherwise the line gets its proportional share, capped at the discount. For example, an
    // amount of 300 on a net of 1000 with a discount of 100 gives 30; once the net is 300 or less,
    // the same line takes all 100.
    return std::min(discount, discount.shareOf(amount, net));
}

std::optional<PostedCharge> ChargeCancellation::original(const QString& lineKey, bool hold) const {
    const QString key = lineKey.trimmed();
    // A key needs its letter plus at least one digit, so "B" alone or an empty key finds nothing.
    if (key.size() < 2)
        return std::nullopt;
    bool numeric = false;
    // The part after the letter must parse as a whole number, so a key like "B12x" is refused
    // before any query runs.
    const qint64 id = key.mid(1).toLongLong(&numeric);
    const auto* source = std::find_if(std::begin(sources), std::end(sources),
                                      [&](const LineSource& s) { return s.prefix == key.front(); });
    if (!numeric || source == std::end(sources))
        return std::nullopt;
    const QChar kind = source->prefix;
    // Only billing rows carry their own debit/credit flag and charge station. Stock card rows are
    // read as debits with a location, and radiology rows as debits with a doctor, so the missing
    // columns are filled with constants to keep one row shape.
    const QString columns =
        kind == QLatin1Char('B')
            ? QStringLiteral("DRCR, '' AS LocationID, COALESCE(ChargeStation, '') AS ChargeStation, DoctorID")
        : kind == QLatin1Char('S')
            ? QStringLiteral("'D' AS DRCR, LocationID, '' AS ChargeStation, '' AS DoctorID")
            : QStringLiteral("'D' AS DRCR, '' AS LocationID, '' AS ChargeStation, DoctorID");
    // The hold clause follows the WHERE clause, so on PostgreSQL the row stays locked until the
    // transaction ends; refusal reads without it.
    const db::ResultSet rows = connection_.query(
        QStringLiteral(
            "SELECT HospNum, IDNum, RevenueID, ItemID, COALESCE(Description, '') AS Description, "
            "Quantity, Amount, RefNum, COALESCE(PackageID, '') AS PackageID, %1 FROM %2 WHERE %3 = ?")
                .arg(columns, QLatin1String(source->table), QLatin1String(source->key)) +
            (hold ? holding(connection_) : QString()),
        {id});
    if (rows.isEmpty())
        return std::nullopt;
    const auto r = rows.first();
    PostedCharge p;
    p.lineKey = key;
    p.hospNum = r.text(QStringLiteral("HospNum")).trimmed();
    p.idNum = r.text(QStringLiteral("IDNum")).trimmed();
    p.revenueId = r.text(QStringLiteral("RevenueID")).trimmed();
    p.itemId = r.text(QStringLiteral("ItemID")).trimmed();
    p.description = r.text(QStringLiteral("Description"));
    p.quantity = app::Quantity::fromDb(r.value(QStringLiteral("Quantity")));
    p.amount = app::Money::fromDb(r.value(QStringLiteral("Amount")));
    p.drcr = r.text(QStringLiteral("DRCR")).trimmed();
    // A billing credit's amount is negated, in line with PostedCharge's negative amount for
    // credits, and refusalOf then refuses it through isCredit.
    if (p.drcr == QLatin1String("C"))
        p.amount = -p.amount;
    p.refNum = r.text(QStringLiteral("RefNum")).trimmed();
    p.packageId = r.text(QStringLiteral("PackageID")).trimmed();
    p.locationId = r.text(QStringLiteral("LocationID")).trimmed();
    // Stock lines are known by the key's table, not by a column of the row.
    p.stockLine = kind == QLatin1Char('S');
    p.chargeStation = r.text(QStringLiteral("ChargeStation")).trimmed();
    p.doctorId = r.text(QStringLiteral("DoctorID")).trimmed();
    return p;
}

std::optional<CancelRefusal> ChargeCancellation::refusal(const PostedCharge& listed) const {
    // The listed row is not relied on: the line is read again by its key, and a key that no longer
    // matches a row gives lineGone.
    const std::optional<PostedCharge> line = original(listed.lineKey, false);
    if (!line)
        return CancelRefusal{lineGone, title};
    return refusalOf(*line);
}

std::optional<CancelRefusal> ChargeCancellation::refusalOf(const PostedCharge& line) const {
    // A credit without an item code is the slip's discount itself; any other credit is already a
    // reversal.
    if (line.isCredit())
        return CancelRefusal{line.itemId.isEmpty() ? discountLine : alreadyCancelled,
                             line.itemId.isEmpty() ? title : titleUpper};
    // Cancelled here before, or reversed as often as it was charged (by this desk or another module).
    const ItemOnSlip samePackage = itemOnSlip(connection_, line, true);
    // Charges and reversals are compared only within the line's package, so a reversal of the
    // item's copy in one package does not count against the same item charged outside it.
    if (recorded(connection_, line.lineKey) || samePackage.reversals >= samePackage.charges)
        return CancelRefusal{alreadyCancelled, titleUpper};
    if (withResultOut(connection_, line))
        return CancelRefusal{withResult, title};
    // The net is taken across all packages, so the line is refused when the item's charges and
    // reversals on the slip already come to zero or less.
    if (!itemOnSlip(connection_, line, false).net.isPositive())
        return CancelRefusal{zeroTotal, title};
    return std::nullopt;
}

bool ChargeCancellation::slipHasCredit(const QString& idNum, const QString& refNum) const {
    // LIMIT 1 stops at the first matching row, since only whether one exists matters.
    return !connection_
                .query(QStringLiteral(
                           "SELECT LineID FROM billing.tbBillOPDailyOut WHERE DRCR = 'C' AND RefNum = ? "
                           "AND IDNum = ? LIMIT 1"),
                       {refNum.trimmed(), idNum.trimmed()})
                .isEmpty();
}

ChargeCancellation::Outcome ChargeCancellation::CancelCharge(const PostedCharge& listed,
                                                             const CancelDesk& desk) {
    // Every write below runs inside this transaction, and it is committed only at the end, so a
    // throw before that point leaves it uncommitted.
    db::TransactionGuard transaction(connection_);
    // The line is held until the commit: a second desk waits here, then finds it cancelled.
    const std::optional<PostedCharge> held = original(listed.lineKey, true);
    if (!held)
        throw CancellationRefused({lineGone, title});
    const PostedCharge& line = *held;
    // These are the same checks as refusal, now on the held row, so a line that another desk
    // cancelled between the question and now is refused here.
    if (auto why = refusalOf(line))
        throw CancellationRefused(*why);

    // One server time stamps the reversal, the card transaction and the cancellation record alike.
    const QDateTime now = connection_.serverNow();
    const QString memo = creditMemoCode(connection_, line.revenueId);
    Outcome out;
    // The discount first, while the slip still counts the line.
    out.discountReturned = returnDiscount(line);

    // isStock is true here only for S keys, because original sets stockLine only for them and
    // leaves LocationID blank for the other tables.
    if (line.isStock()) {
        const QString location = line.locationId.trimmed();
        // The item's inventory row at that location is read with the hold. If the row is gone, the
        // throw below comes before any stock or card write, although the discount has already been
        // reduced in the same uncommitted transaction.
        const bool kept =
            !connection_
                 .query(QStringLiteral(
                            "SELECT OnHand FROM inventory.tbinvent WHERE ItemID = ? AND LocationID = ?") +
                            holding(connection_),
                        {line.itemId, location})
                 .isEmpty();
        if (!kept)
            throw CancellationRefused(
                {QStringLiteral(
                     "%1 (%2) is no longer kept at location %3 in the inventory, so its stock cannot "
                     "be returned; nothing was cancelled. Ask the inventory to restore the item at "
                     "that location, then cancel again.")
                     .arg(line.description.trimmed(), line.itemId, location),
                 title});
        db::inventory::StockIssue back;
        back.hospNum = line.hospNum;
        back.idNum = line.idNum;
        back.itemId = line.itemId;
        back.transDate = now;
        back.refNum = line.refNum;
        back.quantity = app::Quantity::fromHundredths(-line.quantity.hundredths()); // a negative issue returns the stock
        // The amount is negated along with the quantity, so a stock line of 2 units at 150 becomes
        // -2 units at -150, and slipNet drops by 150.
        back.amount = -line.amount;
        back.userId = desk.employeeCode;
        back.locationId = location;
        back.roomId = desk.roomId;
        back.revenueId = line.revenueId;
        // The stock card keeps its own revenue code, which is looked up from the line's revenue
        // code.
        back.stockRevenueId = db::build_file::StockCardRevenueID(connection_, line.revenueId);
        back.patientType = QStringLiteral("O");
        back.description = line.description;
        back.packageId = line.packageId;
        const auto sequence = db::inventory::AppendStockCard(connection_, back, true);
        // The reversal key is built like the list keys: the new stock card sequence number follows
        // the letter S.
        out.reversalKey = QStringLiteral("S") + QString::number(sequence.value_or(0));
    } else {
        db::station::ChargingLine credit;
        credit.hospNum = line.hospNum;
        credit.idNum = line.idNum;
        credit.itemId = line.itemId;
        // The credit keeps the line's positive amount and quantity; the DRCR value C is what makes
        // it subtract in itemOnSlip and slipNet.
        credit.amount = line.amount;
        credit.quantity = line.quantity;
        credit.transDate = now;
        credit.revenueId = line.revenueId;
        credit.userId = desk.employeeCode;
        credit.description = line.description;
        credit.patientType = QStringLiteral("O");
        credit.drcr = QStringLiteral("C");
        credit.roomId = desk.roomId;
        // The line's own charge station is used when original read one, which only billing rows
        // supply; otherwise the desk's station code is used, OPD by default.
        credit.chargeStation = line.chargeStation.isEmpty() ? desk.stationCode : line.chargeStation;
        credit.doctorId = line.doctorId;
        credit.refNum = line.refNum;
        credit.memoCode = memo;
        credit.packageId = line.packageId;
        out.reversalKey =
            QStringLiteral("B") + QString::number(db::station::sp_OPD_AppendCharging(connection_, credit));
    }
    // Card points are taken back after the reversal is written and before the cancellation record,
    // inside the same transaction.
    out.pointsReturned = returnCardPoints(line, desk.employeeCode, now);

    // One record per cancelled line: its key is unique, so a line is never reversed twice.
    connection_.execute(
        QStringLiteral("INSERT INTO station.tbChargeCancellation (LineKey, IDNum, RefNum, RevenueID, ItemID, "
                       "PackageID, Quantity, Amount, ReversalKey, DiscountReturned, PointsReturned, UserID, "
                       "CancelDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {line.lineKey, line.idNum, line.refNum, line.revenueId, line.itemId, line.packageId,
         line.quantity.toDb(), line.amount.toDb(), out.reversalKey, out.discountReturned.toDb(), out.pointsReturned,
         desk.employeeCode, now});
    // This is reached only when every write above succeeded, so the reversal, the discount change,
    // the points and the record are committed together.
    transaction.commit();
    return out;
}

// opd_autorecompute_discount: the slip's discount less the cancelled line's share.
app::Money ChargeCancellation::returnDiscount(const PostedCharge& line) {
    // The slip's discount is the set of billing credits with no item code. They are read newest
    // first, with the hold, for the loop below.
    const db::ResultSet credits = connection_.query(
        QStringLiteral(
            "SELECT LineID, Amount FROM billing.tbBillOPDailyOut WHERE IDNum = ? AND RefNum = ? AND "
            "DRCR = 'C' AND ItemID = '' ORDER BY LineID DESC") +
            holding(connection_),
        {line.idNum, line.refNum});
    app::Money discount;
    for (const auto& r : credits)
        discount += app::Money::fromDb(r.value(QStringLiteral("Amount")));
    // slipNet still includes this line, since its reversal is written later. For example, credits
    // of 50 and 40 with a line of 300 on a net of 900 give a share of 30.
    app::Money share = discountShare(line.amount, discount, slipNet(connection_, line.idNum, line.refNum));
    const app::Money returned = share;
    // The newest credit first, never below zero.
    for (const auto& r : credits) {
        if (!share.isPositive())
            break;
        const app::Money amount = app::Money::fromDb(r.value(QStringLiteral("Amount")));
        // Each credit gives up at most its own amount: a share of 70 against credits of 50
        // (newest) and 40 sets them to 0 and 20.
        const app::Money take = std::min(amount, share);
        connection_.execute(QStringLiteral("UPDATE billing.tbBillOPDailyOut SET Amount = ? WHERE LineID = ?"),
                            {(amount - take).toDb(), r.integer(QStringLiteral("LineID"))});
        share -= take;
    }
    return returned;
}

// sp_AOPD_Insert_CancelCardTransaction: the points the line earned leave the card.
qint64 ChargeCancellation::returnCardPoints(const PostedCharge& line, const QString& employeeCode,
                                            const QDateTime& now) {
    const db::ResultSet rows = connection_.query(
        QStringLiteral(
            "SELECT CardNumber, Points, Amount, HospNum FROM billing.tbCardTransaction WHERE IDNum = ? "
            "AND RefNum = ? AND RevenueID = ? AND ItemID = ? ORDER BY TransID"),
        {line.idNum, line.refNum, line.revenueId, line.itemId});
    // Rows with a negative amount are earlier reversals of this item's points; the rest are
    // earnings, in TransID order.
    QList<db::ResultSet::Row> earned;
    int cancelled = 0;
    for (const auto& r : rows) {
        if (app::Money::fromDb(r.value(QStringLiteral("Amount"))).isNegative())
            ++cancelled;
        else
            earned << r;
    }
    // When every earning has already been matched by a reversal, there are no points to take back
    // and 0 is returned.
    if (cancelled >= earned.size())
        return 0;
    // Reversals are matched to earnings in order, so with one earlier reversal, the second earning
    // (index 1) is the one reversed now.
    const auto& r = earned[cancelled];
    const QString card = r.text(QStringLiteral("CardNumber")).trimmed();
    const qint64 points = r.integer(QStringLiteral("Points"));
    // The card's odd points are read before the card transaction is written and copied onto it, as
    // zero when none come back.
    const std::optional<app::Money> odd = db::billing::LockCardOddPoints(connection_, card);
    db::billing::CardTransaction t;
    t.hospNum = r.text(QStringLiteral("HospNum"));
    t.idNum = line.idNum;
    t.userId = employeeCode;
    t.amount = -app::Money::fromDb(r.value(QStringLiteral("Amount")));
    t.refNum = line.refNum;
    t.cardNumber = card;
    t.points = -points;
    t.revenueId = line.revenueId;
    t.itemId = line.itemId;
    t.oddPoints = odd.value_or(app::Money());
    t.transDate = now;
    db::billing::spCash_Insert_CardTransactionNew(connection_, t);
    // The card's point balance is changed only when odd points were found; otherwise the card
    // transaction row alone records the reversal.
    if (odd)
        db::billing::UpdateCardPoints(connection_, card, -points, *odd);
    return points;
}

} // namespace opd::charges
