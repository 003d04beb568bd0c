/*
 * Checks an assessment and then writes it. refusal runs its checks in a fixed order (blank lines,
 * patient name, requesting doctor, an empty assessment, then each line's quantity, price, listed
 * price and amount) and returns the first message that applies, or an empty string. save calls
 * refusal first. Then, inside one transaction, it checks and records the discount holder, takes
 * the next assessment number and writes one row for each line that has a department, and it
 * commits only after every row is written. priceListed compares a line's price with the pricing
 * service, using the time rules built in the constructor.
 */
#include "AssessmentSave.h"

#include "app/EntryLines.h"
#include "app/SiteSettings.h"
#include "charges/TimeRateRules.h"
#include "db/Connection.h"
#include "db/procs/CashAssessment.h"

namespace opd::assessment {

const QString AssessmentSave::blankFields = QStringLiteral("Please fill in the blank fields!");
const QString AssessmentSave::noLastName = QStringLiteral("Please enter the patient's lastname.");
const QString AssessmentSave::noDoctor = QStringLiteral("Please enter patient's requesting doctor");
const QString AssessmentSave::blankAssessment =
    QStringLiteral("Can't Save a Blank Assessment!! Enter a Assessment first.....");
const QString AssessmentSave::invalidItems = QStringLiteral("Please enter correct Department or item code!");

namespace {

// Reads a money cell as the grid holds it; the price check and save both read price, amount and
// discount this way.
app::Money moneyIn(const AssessmentLine& line, int column) {
    return app::Money::ofCell(line[column]);
}

} // namespace

// rules_ must be built before pricing_, which takes it by reference; members start in declaration
// order, and rules_ is declared first.
AssessmentSave::AssessmentSave(db::Connection& connection, const app::SiteSettings& settings)
    : connection_(connection), settings_(settings),
      rules_(settings, charges::TimeRateRules::databaseSources(connection)), pricing_(connection, settings, rules_) {}

QString AssessmentSave::refusal(const AssessmentHeader& header, const QList<AssessmentLine>& lines) const {
    // A line with a description but no department or code is refused before the header is looked
    // at; a wholly blank line passes here and every later check skips it.
    for (const AssessmentLine& line : lines)
        if (!line[ParticularColumn].trimmed().isEmpty() && (!line.hasDepartment() || line.code().isEmpty()))
            return blankFields;
    const QString name = header.patientName.trimmed();
    // A name that trims to a lone "," counts as blank.
    if (name.isEmpty() || name == QLatin1String(","))
        return noLastName;
    const QString doctor = header.doctorId.trimmed();
    // "0" means no requesting doctor and skips the lookup; any other id must exist in the doctor
    // table, so a blank id is refused without a query.
    if (doctor != QLatin1String("0") &&
        (doctor.isEmpty() ||
         connection_
             .query(QStringLiteral("SELECT DoctorID FROM build_file.tbCoDoctor WHERE DoctorID = ?"), {doctor})
             .isEmpty()))
        return noDoctor;
    // At least one line needs a department, since lines without one are never saved.
    if (std::none_of(lines.begin(), lines.end(), [](const AssessmentLine& l) { return l.hasDepartment(); }))
        return blankAssessment;
    // One moment is taken for all lines, so every price check uses the same time rules.
    const charges::TimeRateRules::Moment at = rules_.moment();
    for (const AssessmentLine& line : lines) {
        if (!line.hasDepartment())
            continue;
        const QString what = line[ParticularColumn].trimmed();
        // A doctor's line has no price or quantity, so only its amount is checked below.
        if (!line.isDoctor()) {
            const auto quantity = app::Quantity::parse(line[QuantityColumn], QStringLiteral("The quantity of ") + what);
            if (!quantity || !quantity->isPositive())
                return QStringLiteral("Please enter the quantity for the exam ") + what + QStringLiteral(".");
            // An unparsable price returns the parser's error; a parsed negative price gets the
            // below-0 message.
            if (const auto price = app::Money::parse(line[PriceColumn], QStringLiteral("The price of ") + what);
                !price || price->isNegative())
                return price ? QStringLiteral("The price of %1 is below 0.").arg(what) : price.error;
        }
        if (settings_.isAllowValidationOnChargingEntries && !line.isDoctor() &&
            !priceListed(line, header.pricing, at))
            return invalidItems;
        // Every line is paid for: a doctor's fee of 0 or a line without a quantity is not assessed.
        const auto amount = app::Money::parse(line[AmountColumn], QStringLiteral("The amount of ") + what);
        if (!amount)
            return amount.error;
        // For example, price 0 times quantity 2 leaves amount 0 and is refused with the quantity
        // message.
        if (!amount->isPositive())
            return QStringLiteral("Please enter the quantity for the exam ") + what + QStringLiteral(".");
    }
    return {};
}

// The first case that applies decides: an open rate, then a package, then a stock location, then
// the ordinary quote.
bool AssessmentSave::priceListed(const AssessmentLine& line, const charges::VisitPricing& visit,
                                 const charges::TimeRateRules::Moment& at) const {
    // The price shown is the price the pricing service gives this visit now on the assessment's path;
    // an open-rate item's price is typed, a package prices its items by unit.
    if (line[OpenRateColumn] == QLatin1String("Y"))
        return true;
    const app::Money price = moneyIn(line, PriceColumn);
    // A package line is checked against the package's unit price, not the item's own quote.
    if (const QString packageId = line[PackageIdColumn].trimmed(); !packageId.isEmpty())
        return pricing_.isPackageUnitPrice(line.department(), line.code(), packageId, price);
    // A line with a stock location is checked against the stock price for this visit.
    if (!line[LocationColumn].trimmed().isEmpty())
        return pricing_.isStockPrice(line.code(), line[LocationColumn], visit, price);
    // A missing quote counts as not listed; otherwise the unit price must equal the cell exactly.
    const auto quote = pricing_.quote(line.department(), line.code(), visit, charges::PricePath::Assessment, at);
    return quote && quote->unitPrice() == price;
}

QString AssessmentSave::save(const AssessmentHeader& header, const QList<AssessmentLine>& lines) {
    // refusal runs before the transaction opens, so a refused assessment never starts one.
    if (const QString why = refusal(header, lines); !why.isEmpty())
        throw AssessmentRefused(why);

    // A throw before commit() leaves nothing written, including the number taken below.
    db::TransactionGuard transaction(connection_);
    // The server's clock, not the desk's, dates the holder check, the holder record and every row.
    const QDateTime now = connection_.serverNow();
    charges::DiscountHolders holders(connection_);
    // The discount holder is checked only when a discount type is given, and before any number is
    // taken.
    if (!header.discountType.trimmed().isEmpty())
        if (const QString why = holders.refusal(header.discountType, header.hospNum, header.discountHolder,
                                                now.date());
            !why.isEmpty())
            throw AssessmentRefused(why);
    const QString number =
        db::cash_assessment::NextAssessmentNumber(connection_, settings_.isAllowBIRChargeslipSetting);
    // The holder is recorded under the new number, so this must follow NextAssessmentNumber.
    if (!header.discountType.trimmed().isEmpty())
        holders.record(header.idNum, header.hospNum, number, header.discountType, header.discountHolder,
                       header.employeeCode, now);
    for (const AssessmentLine& line : lines) {
        if (!line.hasDepartment())
            continue;
        db::cash_assessment::AssessmentRow row;
        row.assessNum = number;
        row.patientName = header.patientName;
        row.itemId = line.code();
        row.revenueId = line.department();
        row.description = line[ParticularColumn];
        row.price = moneyIn(line, PriceColumn);
        row.quantity = app::Quantity::ofCell(line[QuantityColumn]);
        row.amount = moneyIn(line, AmountColumn);
        row.userId = header.employeeCode;
        row.idNum = header.idNum;
        row.hospNum = header.hospNum;
        row.doctorId = header.doctorId;
        row.doctorName = header.doctorName;
        row.specimenId = line[SpecimenColumn];
        row.packageId = line[PackageIdColumn];
        row.discountType = header.discountType;
        // Without a discount type, a default Money is written even if the discount cell holds a
        // value.
        row.discountAmount =
            header.discountType.trimmed().isEmpty() ? app::Money() : moneyIn(line, DiscountAmountColumn);
        // The header's Stat marks every row stat, whatever the line's own column says.
        row.stat = line[StatColumn] == QLatin1String("Y") || header.stat;
        row.transDate = now;
        db::cash_assessment::spPatient_data_AssessmentNew(connection_, row);
    }
    transaction.commit();
    return number;
}

} // namespace opd::assessment
