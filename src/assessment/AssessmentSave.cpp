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

double numberIn(const AssessmentLine& line, int column) {
    return app::leadingNumber(line[column].trimmed());
}

} // namespace

QString AssessmentSave::refusal(const AssessmentHeader& header, const QList<AssessmentLine>& lines) const {
    for (const AssessmentLine& line : lines)
        if (!line[ParticularColumn].trimmed().isEmpty() && (!line.hasDepartment() || line.code().isEmpty()))
            return blankFields;
    const QString name = header.patientName.trimmed();
    if (name.isEmpty() || name == QLatin1String(","))
        return noLastName;
    const QString doctor = header.doctorId.trimmed();
    if (doctor != QLatin1String("0") &&
        (doctor.isEmpty() ||
         connection_
             .query(QStringLiteral("SELECT DoctorID FROM build_file.tbCoDoctor WHERE DoctorID = ?"), {doctor})
             .isEmpty()))
        return noDoctor;
    if (std::none_of(lines.begin(), lines.end(), [](const AssessmentLine& l) { return l.hasDepartment(); }))
        return blankAssessment;
    for (const AssessmentLine& line : lines) {
        if (!line.hasDepartment())
            continue;
        if (settings_.isAllowValidationOnChargingEntries && !line.isDoctor() && !priceListed(line))
            return invalidItems;
        // Every line is paid for: a doctor's fee of 0 or a line without a quantity is not assessed.
        if (numberIn(line, AmountColumn) <= 0)
            return QStringLiteral("Please enter the quantity for the exam ") +
                   line[ParticularColumn].trimmed() + QStringLiteral(".");
    }
    return {};
}

bool AssessmentSave::priceListed(const AssessmentLine& line) const {
    const double price = charges::TimeRateRules::roundMoney(numberIn(line, PriceColumn));
    const QString packageId = line[PackageIdColumn].trimmed();
    if (!packageId.isEmpty())
        return !connection_
                    .query(QStringLiteral(
                               "SELECT RevenueID FROM build_file.tbCoPackageItems WHERE RevenueID = ? "
                               "AND ItemID = ? AND PackageID = ?"),
                           {line.department(), line.code(), packageId})
                    .isEmpty();
    return !connection_
                .query(QStringLiteral(
                           "SELECT RevenueID FROM billing.tbBillExamListing WHERE RevenueID = ? AND "
                           "ItemID = ? UNION ALL SELECT '' FROM inventory.tbInvMaster WHERE ItemID = ? "
                           "AND (SellingPriceOut = ? OR ListCost = ?)"),
                       {line.department(), line.code(), line.code(), price, price})
                .isEmpty();
}

QString AssessmentSave::save(const AssessmentHeader& header, const QList<AssessmentLine>& lines) {
    if (const QString why = refusal(header, lines); !why.isEmpty())
        throw AssessmentRefused(why);

    db::TransactionGuard transaction(connection_);
    const QDateTime now = connection_.serverNow();
    const QString number =
        db::cash_assessment::NextAssessmentNumber(connection_, settings_.isAllowBIRChargeslipSetting);
    for (const AssessmentLine& line : lines) {
        if (!line.hasDepartment())
            continue;
        db::cash_assessment::AssessmentRow row;
        row.assessNum = number;
        row.patientName = header.patientName;
        row.itemId = line.code();
        row.revenueId = line.department();
        row.description = line[ParticularColumn];
        row.price = numberIn(line, PriceColumn);
        row.quantity = numberIn(line, QuantityColumn);
        row.amount = numberIn(line, AmountColumn);
        row.userId = header.employeeCode;
        row.idNum = header.idNum;
        row.hospNum = header.hospNum;
        row.doctorId = header.doctorId;
        row.doctorName = header.doctorName;
        row.specimenId = line[SpecimenColumn];
        row.packageId = line[PackageIdColumn];
        row.discountType = header.discountType;
        row.discountAmount =
            header.discountType.trimmed().isEmpty() ? 0 : numberIn(line, DiscountAmountColumn);
        row.stat = line[StatColumn] == QLatin1String("Y") || header.stat;
        row.transDate = now;
        db::cash_assessment::spPatient_data_AssessmentNew(connection_, row);
    }
    transaction.commit();
    return number;
}

} // namespace opd::assessment
