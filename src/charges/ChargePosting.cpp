/*
 * Posts one outpatient charge slip. refusal() vets the grid lines before anything is written: a
 * complete line must exist, every line with an entry needs values that parse and are above 0, and,
 * with the site's validation switch on, each priced line must match what the pricing service
 * quotes now. SaveCharges repeats those checks, then works inside one transaction: it reads the
 * clock, checks and records the discount holder, draws the slip number and hands each complete
 * line to postLine, which sends it to the stock card or to the performing department. It then
 * writes one discount credit, unused package items, remarks, the approval number and card points,
 * and commits only at the very end.
 */
#include "ChargePosting.h"

#include "ChargeEntry.h"
#include "TimeRateRules.h"
#include "app/EntryLines.h"
#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/Billing.h"
#include "db/procs/BuildFile.h"
#include "db/procs/ClinicalArea.h"
#include "db/procs/Inventory.h"
#include "db/procs/Laboratory.h"
#include "db/procs/PatientDataCharges.h"
#include "db/procs/Radiology.h"
#include "db/procs/Station.h"

#include <cmath>

namespace opd::charges {

// These texts are returned by refusal() or thrown as PostingRefused, and are public so the window
// can compare against them.
const QString ChargePosting::blankSlip =
    QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first.....");
const QString ChargePosting::invalidItems = QStringLiteral("Please enter correct Department or item code!");
const QString ChargePosting::zeroAmount = QStringLiteral("Can't Save Zero/Blank Amount...");
const QString ChargePosting::noDoctor = QStringLiteral("Please enter patient's requesting doctor");
const QString ChargePosting::noApproval =
    QStringLiteral("Please enter Approval Number and click ok for verification.");

namespace {

using app::Money;
using app::Percent;
using app::Quantity;

// Reads a cell as money; the callers below read cells that lineValueRefusal has already accepted,
// or that they compare against a price.
Money moneyIn(const ChargeLine& line, int column) {
    return Money::ofCell(line[column]);
}

Quantity quantityIn(const ChargeLine& line) {
    return Quantity::ofCell(line[QuantityColumn]);
}

// Why a line's own values cannot be posted, or "": a quantity, unit price or amount that is no number,
// not above 0 or beyond its column. A service never takes what the screen would refuse.
QString lineValueRefusal(const ChargeLine& line) {
    // Messages name the line by its description, or by its item code when the description is
    // blank.
    const QString what = line[DescriptionColumn].trimmed().isEmpty() ? line.itemId() : line[DescriptionColumn].trimmed();
    // A blank amount gets the general zeroAmount message instead of a parse error.
    if (line[AmountColumn].trimmed().isEmpty())
        return ChargePosting::zeroAmount;
    const auto amount = Money::parse(line[AmountColumn], QStringLiteral("The amount of ") + what);
    if (!amount)
        return amount.error;
    if (!amount->isPositive())
        return ChargePosting::zeroAmount;
    // Only a doctor's line may leave the quantity blank, because outCharge and appendBilling post
    // such a line as quantity 1; a quantity that is typed is checked on every line.
    if (!line.isDoctor() || !line[QuantityColumn].trimmed().isEmpty()) {
        const auto quantity = Quantity::parse(line[QuantityColumn], QStringLiteral("The quantity of ") + what);
        if (!quantity)
            return quantity.error;
        if (!quantity->isPositive())
            return ChargeEntry::quantityNotPositive;
    }
    // The unit price is optional, and 0 passes; only a value below 0 is refused (for example "0"
    // passes, "-5" does not).
    if (!line[UnitPriceColumn].trimmed().isEmpty()) {
        const auto unit = Money::parse(line[UnitPriceColumn], QStringLiteral("The unit price of ") + what);
        if (!unit)
            return unit.error;
        if (unit->isNegative())
            return QStringLiteral("The unit price of %1 is below 0.").arg(what);
    }
    return {};
}

// Only lines with something in columns 1 to 6 (department through amount) are price-checked; a
// line holding just a location or specimen is not.
bool hasPriceEntry(const ChargeLine& line) {
    for (int c = RevenueColumn; c <= AmountColumn; ++c)
        if (!line[c].trimmed().isEmpty())
            return true;
    return false;
}

// Builds the record shared by the department procedures in postLine; the stock issue and lab
// request copy its quantity and amount.
db::OutCharge outCharge(const PostingInput& in, const ChargeLine& line, const QString& slip,
                        const QDateTime& now) {
    db::OutCharge o;
    o.idNum = in.header.idNum;
    o.hospNum = in.header.hospNum;
    o.itemId = line.itemId();
    o.description = line[DescriptionColumn];
    // Same quantity rule as appendBilling: a doctor's fee with a blank quantity goes as 1 unit.
    o.quantity = line.isDoctor() && line[QuantityColumn].trimmed().isEmpty() ? Quantity::units(1) : quantityIn(line);
    o.amount = moneyIn(line, AmountColumn); // always the gross; a discount is its own credit line
    o.doctorId = in.header.doctorId;
    o.userId = in.header.employeeCode;
    o.refNum = slip;
    o.roomId = in.header.roomId;
    o.revenueId = line.revenueId();
    o.packageId = line[PackageIdColumn];
    o.transDate = now;
    return o;
}

} // namespace

// Uses the database as the clock source, so slips are priced and dated by the server's time.
ChargePosting::ChargePosting(db::Connection& connection, const app::SiteSettings& settings)
    : ChargePosting(connection, settings, TimeRateRules::databaseSources(connection)) {}

// rules_ is declared before pricing_, so it is built first; pricing_ is given a reference to it
// and reads it for the rest of its life.
ChargePosting::ChargePosting(db::Connection& connection, const app::SiteSettings& settings,
                             TimeRateRules::Sources clock)
    : connection_(connection), settings_(settings), rules_(settings, std::move(clock)),
      pricing_(connection, settings, rules_) {}

// The type is checked before the rate, so a blank type is reported even when the rate is also out
// of range.
QString ChargePosting::discountRefusal(const SlipDiscount& discount) {
    if (discount.type.trimmed().isEmpty())
        return QStringLiteral("Please specify Discount Type!");
    if (!discount.rate.isDiscountRate())
        return QStringLiteral("A discount rate must lie between 0 and 100 %; %1 % cannot be given.")
            .arg(discount.rate.plain());
    return {};
}

// The order matters: blank slip first, then value checks, then price checks, because priceListed
// reads cells it assumes parse.
QString ChargePosting::refusal(const QList<ChargeLine>& lines, const VisitPricing& visit) const {
    bool anyComplete = false;
    for (const ChargeLine& line : lines)
        anyComplete = anyComplete || line.isComplete();
    if (!anyComplete)
        return blankSlip;
    // Every line with an entry needs an amount: a half-keyed line is never dropped without a word.
    for (const ChargeLine& line : lines)
        if (line.isQualified())
            if (const QString why = lineValueRefusal(line); !why.isEmpty())
                return why;
    // One moment serves every line, so the whole slip is priced as at the same instant.
    if (settings_.isAllowValidationOnChargingEntries) {
        const TimeRateRules::Moment at = rules_.moment();
        for (const ChargeLine& line : lines)
            if (hasPriceEntry(line) && !priceListed(line, visit, at))
                return invalidItems;
    }
    return {};
}

bool ChargePosting::priceListed(const ChargeLine& line, const VisitPricing& visit,
                                const TimeRateRules::Moment& at) const {
    // A doctor's fee and an open-rate item's price are typed; the others are the price the pricing
    // service gives this visit now.
    if (line.isDoctor() || line[OpenRateColumn] == QLatin1String("Y") ||
        db::billing::IsOpenRateItem(connection_, line.revenueId(), line.itemId()))
        return true;
    // The unit price cell is the reference for both the package check and the final quote
    // comparison.
    const Money unit = moneyIn(line, UnitPriceColumn);
    // A package prices each component for its whole quantity: compared by the unit price.
    if (const QString packageId = line[PackageIdColumn].trimmed(); !packageId.isEmpty())
        return pricing_.isPackageUnitPrice(line.revenueId(), line.itemId(), packageId, unit);
    // A medicine by its price before the time mark-up, which the charge window adds as to every line.
    if (!line[LocationColumn].trimmed().isEmpty())
        return pricing_.isStockPrice(
            line.itemId(), line[LocationColumn], visit,
            PriceChain::decode(moneyIn(line, line[BasePriceColumn].isEmpty() ? UnitPriceColumn : BasePriceColumn),
                               line[PriceChainColumn])
                .unitAt({}));
    // The unit price must match the quote exactly. The amount must then either be marked typed or
    // equal the quote's amount for the line's quantity; for example, a quote of 150.00 with
    // quantity 2 needs the amount cell to equal quote->amount(2).
    const auto quote = pricing_.quote(line.revenueId(), line.itemId(), visit, PricePath::Charge, at);
    if (!quote || quote->unitPrice() != unit)
        return false;
    return line[TypedAmountColumn] == QLatin1String("Y") ||
           quote->amount(quantityIn(line)) == moneyIn(line, AmountColumn);
}

// "0" always passes, and so does any code at the TASKEN site; otherwise the trimmed code must be
// non-blank and found in the doctor table.
bool ChargePosting::requestingDoctorKnown(const QString& doctorId) const {
    const QString code = doctorId.trimmed();
    if (code == QLatin1String("0") || settings_.isClient("TASKEN"))
        return true;
    return !code.isEmpty() &&
           !connection_
                .query(QStringLiteral("SELECT DoctorID FROM build_file.tbCoDoctor WHERE DoctorID = ?"),
                       {code})
                .isEmpty();
}

QString ChargePosting::currentApprovalNumber(const QString& idNum) const {
    return db::patient_data::HMOApprovalNum(connection_, idNum);
}

bool ChargePosting::hasPatientCard(const QString& idNum) const {
    return !db::patient_data::SP_AOPD_CheckCompanyPatientCard(connection_, idNum).isEmpty();
}

// Adds the carried odd value to the line amount and converts whole multiples into points. For
// example, amount 250.00 and carry 30.00 with a points value of 100.00 give 28000 / 10000 = 2
// points and a carry of 80.00. With no positive points value, or a negative total, no points are
// earned and the whole total becomes the carry.
ChargePosting::CardPoints ChargePosting::earn(const Money& amount, const Money& carry, const Money& pointsValue) {
    const Money total = amount + carry;
    if (!pointsValue.isPositive() || total.isNegative())
        return {0, total};
    const qint64 points = total.centavos() / pointsValue.centavos();
    return {points, Money::fromCentavos(total.centavos() - points * pointsValue.centavos())};
}

// The checks are repeated here so that a caller who skipped refusal() still cannot post a bad
// slip; they throw before the transaction opens.
QString ChargePosting::SaveCharges(const PostingInput& in) {
    if (const QString why = refusal(in.lines, in.pricing); !why.isEmpty())
        throw PostingRefused(why);
    if (in.discount)
        if (const QString why = discountRefusal(*in.discount); !why.isEmpty())
            throw PostingRefused(why);

    db::TransactionGuard transaction(connection_);
    // The clock and the number are read inside the transaction that uses them.
    const QDateTime now = rules_.now();
    // The holder check needs the posting date, so it can only run after the clock has been read.
    DiscountHolders holders(connection_);
    if (in.discount)
        if (const QString why = holders.refusal(in.discount->type, in.header.hospNum, in.discount->holder,
                                                now.date());
            !why.isEmpty())
            throw PostingRefused(why);
    // The slip number is drawn inside the transaction, so a save that fails never uses up a
    // number.
    const QString slip =
        db::patient_data::NextChargeSlipNumber(connection_, settings_.isAllowBIRChargeslipSetting);
    if (in.discount)
        holders.record(in.header.idNum, in.header.hospNum, slip, in.discount->type, in.discount->holder,
                       in.header.employeeCode, now);

    // Holds the package of the last complete line posted, which may be blank even when an earlier
    // line had one; the discount credit is filed under it.
    QString lastPackageId;
    bool anyPackageLine = false;
    for (const ChargeLine& line : in.lines) {
        if (!line.isComplete())
            continue;
        postLine(in, line, slip, now);
        lastPackageId = line[PackageIdColumn].trimmed();
        anyPackageLine = anyPackageLine || !lastPackageId.isEmpty();
        // Per-line discount details are written only when the site shows discounts and a discount
        // was chosen.
        if (settings_.IsAllowOPDShowDiscount && in.discount) {
            db::patient_data::SeniorDiscountDetail d;
            d.idNum = in.header.idNum;
            d.refNum = slip;
            d.revenueId = line.revenueId();
            d.itemId = line.itemId();
            d.quantity = quantityIn(line);
            d.amount = moneyIn(line, AmountColumn);
            d.unitPrice = moneyIn(line, UnitPriceColumn);
            d.discountAmount = ChargeEntry::discountOf(line, in.discount->rate);
            d.locationId = line[LocationColumn];
            db::patient_data::sp_AOPD_SaveSeniorDiscountDetails(connection_, d);
        }
    }

    // The discount: every line went at its gross; one credit of the summed discount.
    if (in.discount) {
        // Sums the discount over the complete lines only; a zero credit (for example at a 0 %
        // rate) writes no credit line.
        const Money credit = ChargeEntry::discountAmount(in.lines, in.discount->rate);
        if (credit.isPositive()) {
            db::station::ChargingLine c;
            c.hospNum = in.header.hospNum;
            c.idNum = in.header.idNum;
            c.amount = credit;
            c.quantity = Quantity::units(1);
            c.transDate = now;
            // The credit's department is the discount type, and its "C" marks it as a credit
            // against the "D" debits from appendBilling.
            c.revenueId = in.discount->type.trimmed();
            c.userId = in.header.employeeCode;
            c.description = in.discount->typeDescription.trimmed();
            c.patientType = QStringLiteral("O");
            c.drcr = QStringLiteral("C");
            c.roomId = in.header.roomId;
            c.chargeStation = in.header.stationCode;
            c.doctorId = in.header.doctorId;
            c.refNum = slip;
            c.packageId = lastPackageId;
            db::station::sp_OPD_AppendCharging(connection_, c);
        }
    }

    // Package components are saved only when at least one posted line belonged to a package, and
    // components with a blank item code are skipped.
    if (anyPackageLine)
        for (const PackageComponent& p : in.packageItems)
            if (!p.itemId.trimmed().isEmpty())
                db::station::sp_Save_PackageItems_Unused(
                    connection_, in.header.idNum, p.packageId, p.revenueId, p.summaryCode, p.itemId,
                    p.quantity, p.amount, p.locationId, in.header.employeeCode, slip);

    db::patient_data::sp_AOPD_SaveChargeRemarks(connection_, in.header.idNum, slip,
                                                in.header.remarks.trimmed());
    // The approval number is written only when the site asked for one; otherwise the visit's
    // stored number is left as it stands.
    if (in.approvalNumber)
        db::patient_data::SetHMOApprovalNum(connection_, in.header.idNum, in.approvalNumber->trimmed());
    if (!in.card.cardNumber.trimmed().isEmpty())
        saveCardTransactions(in, slip, now);

    // Commit comes last, so a throw anywhere above, such as running out of stock on a later line,
    // leaves every earlier write uncommitted.
    transaction.commit();
    return slip;
}

// Routes one complete line. A line with a location goes to the stock card and ER charge print,
// with no billing line. Radiology types and WC go only to their own procedures. HS, EY, PA and LB
// get a department request and a billing line, but no charge print. Any other department gets a
// billing line and a charge print, and MI and MM also get a request.
void ChargePosting::postLine(const PostingInput& in, const ChargeLine& line, const QString& slip,
                             const QDateTime& now) {
    const QString d = line.revenueId();
    const db::OutCharge charge = outCharge(in, line, slip, now);

    if (!line[LocationColumn].trimmed().isEmpty()) {
        // A medicine or supply: the stock card instead of a billing line.
        db::inventory::StockIssue issue;
        issue.hospNum = in.header.hospNum;
        issue.idNum = in.header.idNum;
        issue.itemId = line.itemId();
        issue.transDate = now;
        issue.refNum = slip;
        issue.quantity = charge.quantity;
        issue.amount = charge.amount;
        issue.userId = in.header.employeeCode;
        issue.locationId = line[LocationColumn];
        issue.roomId = in.header.roomId;
        issue.revenueId = d;
        issue.stockRevenueId = db::build_file::StockCardRevenueID(connection_, d);
        issue.patientType = in.header.patientType;
        issue.description = line[DescriptionColumn];
        issue.packageId = line[PackageIdColumn];
        // The discount rate travels with the stock issue, because the credit line carries only the
        // summed discount.
        if (in.discount)
            issue.discountRate = in.discount->rate;
        // A failed stock append throws and ends the whole save, not just this line.
        if (!db::inventory::AppendStockCard(connection_, issue, settings_.AllowZeroOnHand))
            throw PostingRefused(
                QStringLiteral("%1 (%2) has not enough stock at %3 for a quantity of %4; nothing "
                               "was posted. Change the quantity or remove the line.")
                    .arg(line[DescriptionColumn].trimmed(), line.itemId(), line[LocationColumn].trimmed(),
                         line[QuantityColumn].trimmed()));
        db::patient_data::sp_ER_SaveChargePrint(connection_, in.header.idNum, slip, line.itemId(),
                                                charge.amount, charge.quantity, d, line[DescriptionColumn]);
        return;
    }
    if (const QString type = db::radiology::radioType(d); !type.isEmpty()) {
        db::radiology::spRadio_SaveOutCharge(connection_, type, charge);
        return;
    }
    if (d == QLatin1String("WC")) {
        db::radiology::spOB_SaveOutCharge(connection_, charge);
        return;
    }
    if (d == QLatin1String("HS")) {
        db::cardio::sp_HrtAddOPDRequest(connection_, charge);
    } else if (d == QLatin1String("EY")) {
        // The request number is drawn first and then passed to the request it numbers.
        const QString number = db::clinical_area::sp_Endo_IncRequestNum(connection_);
        db::clinical_area::sp_Endo_AddRequest(connection_, number, charge);
    } else if (d == QLatin1String("PA")) {
        const QString number = db::clinical_area::sp_pulmoincrequestnum(connection_);
        db::clinical_area::sp_PulmoAddRequest(connection_, number, charge);
    } else if (d == QLatin1String("LB")) {
        db::laboratory::LabRequest r;
        r.hospNum = in.header.hospNum;
        r.idNum = in.header.idNum;
        r.itemId = line.itemId();
        r.amount = charge.amount;
        r.userId = in.header.employeeCode;
        r.refNum = slip;
        r.quantity = charge.quantity;
        r.transDate = now;
        r.specimenId = line[SpecimenColumn];
        db::laboratory::lab_appendlabmaster(connection_, r);
        if (settings_.IsAllowOPDShowLabSpecimen) {
            const QString section = line[CardOrSectionColumn].trimmed();
            const QString specimen = line[SpecimenColumn].trimmed();
            // The barcode is the section's prefix, then the slip number, then the specimen code.
            const QString barcode =
                db::laboratory::Lab_Barcode_GetPrefix(connection_, section) + slip + specimen;
            db::laboratory::Lab_Barcode_Update(connection_, barcode, slip, specimen, section);
            db::laboratory::Lab_Barcode_SaveMaster(connection_, slip, in.header.idNum, in.header.hospNum,
                                                   barcode, line.itemId(), specimen, section);
        }
    }
    appendBilling(in, line, slip, now);
    // These four departments already recorded the line through their own request, so they skip the
    // OPD charge print.
    if (d == QLatin1String("HS") || d == QLatin1String("EY") || d == QLatin1String("PA") ||
        d == QLatin1String("LB"))
        return;
    db::patient_data::sp_OPD_SaveChargePrint(connection_, in.header.idNum, slip, line.itemId(), charge.amount,
                                             charge.quantity, d, line[DescriptionColumn]);
    if (d == QLatin1String("MI"))
        db::radiology::spMRI_SaveOutRequest(connection_, charge);
    else if (d == QLatin1String("MM"))
        db::radiology::spMammo_SaveRequest(connection_, charge);
}

// Writes the debit ("D") billing line at the line's gross, with the same quantity rule for a
// doctor's fee as outCharge.
void ChargePosting::appendBilling(const PostingInput& in, const ChargeLine& line, const QString& slip,
                                  const QDateTime& now) {
    db::station::ChargingLine b;
    b.hospNum = in.header.hospNum;
    b.idNum = in.header.idNum;
    b.itemId = line.itemId();
    b.amount = moneyIn(line, AmountColumn);
    b.quantity = line.isDoctor() && line[QuantityColumn].trimmed().isEmpty() ? Quantity::units(1) : quantityIn(line);
    b.transDate = now;
    b.revenueId = line.revenueId();
    b.userId = in.header.employeeCode;
    b.description = line[DescriptionColumn];
    b.patientType = QStringLiteral("O");
    b.drcr = QStringLiteral("D");
    b.roomId = in.header.roomId;
    b.chargeStation = in.header.stationCode;
    b.doctorId = in.header.doctorId;
    b.refNum = slip;
    b.packageId = line[PackageIdColumn];
    db::station::sp_OPD_AppendCharging(connection_, b);
}

void ChargePosting::saveCardTransactions(const PostingInput& in, const QString& slip, const QDateTime& now) {
    const Money pointsValue = db::billing::CardPointsValue(connection_);
    if (!pointsValue.isPositive())
        return; // a card earns nothing where points have no value
    const QString card = in.card.cardNumber.trimmed();
    // The card's own odd points, held until the commit, so two desks never lose each other's carry.
    const std::optional<Money> held = db::billing::LockCardOddPoints(connection_, card);
    // When the lock returns nothing, the carry starts from the odd points the card dialog showed,
    // and the card total is not updated at the end.
    Money carry = held.value_or(in.card.oddPoints);
    qint64 earned = 0;
    for (const ChargeLine& line : in.lines) {
        // Only complete lines with an item code and a card flag of "1" earn points.
        if (!line.isComplete() || line.itemId().isEmpty() ||
            line[CardOrSectionColumn].trimmed() != QLatin1String("1"))
            continue;
        const Money amount = moneyIn(line, AmountColumn);
        const CardPoints p = earn(amount, carry, pointsValue);
        carry = p.carry;
        earned += p.points;
        db::billing::CardTransaction t;
        t.hospNum = in.header.hospNum;
        t.idNum = in.header.idNum;
        t.userId = in.header.employeeCode;
        t.amount = amount;
        t.refNum = slip;
        t.cardNumber = card;
        t.points = p.points;
        t.revenueId = line.revenueId();
        t.itemId = line.itemId();
        // Each transaction records the carry left after this line, so the last one holds the carry
        // that is written back to the card.
        t.oddPoints = carry;
        t.transDate = now;
        db::billing::spCash_Insert_CardTransactionNew(connection_, t);
    }
    // The card's totals are updated only when the lock found a stored row for the card.
    if (held)
        db::billing::UpdateCardPoints(connection_, card, earned, carry);
}

} // namespace opd::charges
