/*
 * Checks a visit's order lines and writes them as nursing requests. refusal and SameRequestPending
 * reject blank, unpriced or already pending lines, and readSwitches reads the site's print and
 * direct-charging flags from the hospital info row. SaveRequest runs every write in one
 * transaction: it clears the employee's stat-request and department-charging rows, locks the visit
 * on Postgres, draws the next transaction number and inserts one log-book row per line. Lines of
 * direct-charging departments then go to chargeDirectly, which writes their billing and department
 * rows under one shared charge slip. chargedAgainToday runs before a save and chargedMessage after
 * it, to inform the nurse.
 */
#include "RequestSaving.h"

#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/ClinicalArea.h"
#include "db/procs/Laboratory.h"
#include "db/procs/PatientData.h"
#include "db/procs/PatientDataCharges.h"
#include "db/procs/Radiology.h"
#include "db/procs/Station.h"

#include <QSet>

namespace opd::clinical {

const QString RequestSaving::blankRequest =
    QStringLiteral("Can't Save a Blank Request!! Enter a Request first.....");
const QString RequestSaving::approvalNumberCaption = QStringLiteral("Approval Number");
const QString RequestSaving::noApprovalNumber =
    QStringLiteral("Please enter Approval Number and click ok for verification.");
const QString RequestSaving::noDoctor = QStringLiteral("You must fill in the Requesting Doctor First!");

// The description is trimmed so padding from the grid cell does not show; a cell "CBC   " gives
// "Can not proceed with CBC having zero amount."
QString RequestSaving::zeroAmountMessage(const QString& description) {
    return QStringLiteral("Can not proceed with ") + description.trimmed() +
           QStringLiteral(" having zero amount.");
}

// The description is trimmed before it is placed between the message's double spaces.
QString RequestSaving::pendingMessage(const QString& description) {
    return QStringLiteral("Same procedure  ") + description.trimmed() +
           QStringLiteral("  is pending, Can not proceed request.");
}

RequestSaving::RequestSaving(db::Connection& connection, const app::SiteSettings& settings)
    : connection_(connection), settings_(settings) {}

// An amount counts as zero when it is empty after trimming, is not a number, or parses to zero:
// "", "abc" and "0.00" all count, "12.5" does not.
bool RequestSaving::isZeroAmount(const QString& amount) {
    const QString a = amount.trimmed();
    bool ok = false;
    const double value = a.toDouble(&ok);
    return a.isEmpty() || !ok || value == 0;
}

// Only the first line is tested for blankness. The amount test runs over every line and stops at
// the first one without an amount, so at most one message is returned; an empty result means the
// save may go on.
QString RequestSaving::refusal(const QList<OrderLine>& lines) {
    if (lines.isEmpty() || lines.first().isBlank())
        return blankRequest;
    for (const OrderLine& line : lines)
        if (isZeroAmount(line[AmountColumn]))
            return zeroAmountMessage(line[DescriptionColumn]);
    return {};
}

// Pending requests are matched on the pair (RevenueID, ItemID), both trimmed, against each line's
// dept() and code(). Every matching line adds its own message, so the result can hold several.
QStringList RequestSaving::SameRequestPending(const QString& idNum, const QList<OrderLine>& lines) const {
    // The visit's pending requests in one read, then each line against them.
    QSet<QPair<QString, QString>> pending;
    for (const auto& row : db::station::PendingRequests(connection_, idNum))
        pending.insert(
            {row.text(QStringLiteral("RevenueID")).trimmed(), row.text(QStringLiteral("ItemID")).trimmed()});
    QStringList messages;
    for (const OrderLine& line : lines)
        if (pending.contains({line.dept(), line.code()}))
            messages << pendingMessage(line[DescriptionColumn]);
    return messages;
}

// Reads the approval number stored for the visit, which the prompt offers as its default.
QString RequestSaving::currentApprovalNumber(const QString& idNum) const {
    return db::patient_data::HMOApprovalNum(connection_, idNum);
}

// Only the first row of tbHospitalInfo is read. With no row, nothing is printed and no department
// charges directly.
RequestSaving::Switches RequestSaving::readSwitches() {
    const db::ResultSet info =
        connection_.query(QStringLiteral("SELECT IsNursePrint, IsLBDirectCharging, IsXRDirectCharging, "
                                         "IsUSDirectCharging, IsCTDirectCharging, "
                                         "IsHSDirectCharging FROM patient_data.tbHospitalInfo LIMIT 1"));
    Switches s;
    if (info.isEmpty())
        return s;
    s.nursePrint = info.first().flag(QLatin1String("IsNursePrint"));
    // The column name is built per department, e.g. "IsXRDirectCharging". The fixed order LB, XR,
    // US, CT, HS becomes the order in which SaveRequest charges departments and lists them in
    // chargedDepartments.
    for (const char* dept : {"LB", "XR", "US", "CT", "HS"})
        if (info.first().flag(QStringLiteral("Is%1DirectCharging").arg(QLatin1String(dept))))
            s.directDepartments << QLatin1String(dept);
    return s;
}

// Only lines whose department charges directly are checked; with none of them, no query runs and
// the list is empty.
QList<charges::ExamCharge> RequestSaving::chargedAgainToday(const RequestSave& save) {
    const QStringList direct = readSwitches().directDepartments;
    QList<charges::ExamCharge> exams;
    for (const OrderLine& line : save.lines)
        if (direct.contains(line.dept()))
            exams << charges::ExamCharge{line.dept(), line.code(), line[DescriptionColumn].trimmed()};
    if (exams.isEmpty())
        return {};
    // "Today" is the database server's date, not the desk's clock.
    return charges::ChargedToday::alreadyCharged(connection_, save.idNum, connection_.serverNow().date(), exams);
}

// An empty reference number means no line was charged directly, so there is nothing to tell. Slip
// "1045" for LB and XR reads "The requests of LB, XR were charged under ChargeSlip # 1045."
QString RequestSaving::chargedMessage(const SavedRequests& saved) {
    if (saved.referenceNum.isEmpty())
        return {};
    return QStringLiteral("The requests of %1 were charged under ChargeSlip # %2.")
        .arg(saved.chargedDepartments.join(QStringLiteral(", ")), saved.referenceNum);
}

// refusal runs before the transaction opens, so a blank or unpriced save writes nothing at all.
SavedRequests RequestSaving::SaveRequest(const RequestSave& save) {
    if (const QString why = refusal(save.lines); !why.isEmpty())
        throw RequestRefused(why);

    // Every write below, up to the commit at the end, belongs to this one transaction.
    db::TransactionGuard transaction(connection_);
    // One server time stamps every row of this save, so its lines share one TransDate.
    const QDateTime now = connection_.serverNow();
    // The direct-charging switches as they stand now, not as they were at start-up.
    const Switches switches = readSwitches();

    // The employee's scratch rows are cleared first, so afterwards the stat list and the charging
    // list hold only this save's lines.
    connection_.execute(QStringLiteral("DELETE FROM station.tbNurse_StatRequest WHERE UserID = ?"),
                        {save.employeeCode});
    connection_.execute(QStringLiteral("DELETE FROM station.tbNurse_DepartmentCharging WHERE UserID = ?"),
                        {save.employeeCode});

    // The same visit may be open at two desks: its saves take turns from here on (SQLite already holds
    // its write lock after the deletes above), and a line another desk requested meanwhile is refused.
    if (connection_.backend() == db::Backend::Postgres)
        connection_.query(
            QStringLiteral("SELECT IDNum FROM patient_data.tbOutPatient WHERE IDNum = ? FOR UPDATE"),
            {save.idNum.trimmed()});
    // The check is skipped when the site allows multiple requests. Otherwise every pending line's
    // message is joined with newlines into one refusal, thrown before commit, so the deletes above
    // are not kept.
    if (!settings_.isAllowMultipleRequest) {
        if (const QStringList pending = SameRequestPending(save.idNum, save.lines); !pending.isEmpty())
            throw RequestRefused(pending.join(QLatin1Char('\n')));
    }

    // The number of this save, advanced in the same transaction: two desks never share it.
    SavedRequests saved;
    saved.transNum = db::patient_data::NextRequestTransNum(connection_);
    // Whether the request list is printed follows the nurse-print switch read inside this
    // transaction.
    saved.printList = switches.nursePrint;

    // An empty doctor code is stored as "0" in the log book, as for a name typed by hand.
    const QString doctorId = save.doctorId.trimmed().isEmpty() ? QStringLiteral("0") : save.doctorId;
    // Maps each department to the indexes of its lines, in line order.
    QHash<QString, QList<int>> byDept;
    for (int i = 0; i < save.lines.size(); ++i) {
        const OrderLine& line = save.lines[i];
        // The request number is the transaction number plus the line's 1-based position:
        // transaction 507, third line gives "507-3".
        const QString requestNum = QStringLiteral("%1-%2").arg(saved.transNum).arg(i + 1);
        // TransType 'O' and Quantity 1 are fixed; the amount is stored as the double of the
        // trimmed cell.
        connection_.execute(
            QStringLiteral(
                "INSERT INTO station.tbNurseCommunicationFile (HospNum, IDNum, TransType, ItemID, Amount, "
                "Quantity, "
                "SectionID, TransDate, RevenueID, DoctorID, UserID, Remarks, Description, StationID, Stat, "
                "Specimen, TransplantCode, DialysisCode, AMPickup, DoctorName, ProcedureReason, TransNum, "
                "RequestNum) VALUES (?, ?, 'O', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {save.hospNum.trimmed(),
             save.idNum.trimmed(),
             line.code(),
             line[AmountColumn].trimmed().toDouble(),
             line[SectionColumn].trimmed(),
             now,
             line.dept(),
             doctorId,
             save.employeeCode,
             line[RemarksColumn].trimmed(),
             line[DescriptionColumn].trimmed(),
             save.stationCode,
             line[StatColumn].trimmed(),
             line[SpecimenColumn].trimmed(),
             save.transplantCode,
             save.dialysisCode,
             line[AmPickupColumn].trimmed(),
             save.doctorName.trimmed(),
             line[ProcedureReasonColumn].trimmed(),
             saved.transNum,
             requestNum});
        // requestNums keeps the same indexes as save.lines, which lets chargeDirectly pick
        // requestNums[i] for line i.
        saved.requestNums << requestNum;
        // Only laboratory lines also get a stat-request row.
        if (line.dept() == QLatin1String("LB"))
            connection_.execute(
                QStringLiteral(
                    "INSERT INTO station.tbNurse_StatRequest (UserID, ItemID, SpecimenID, SectionID, "
                    "Stat, StationID, RequestDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {save.employeeCode, line.code(), line[SpecimenColumn].trimmed(),
                 line[SectionColumn].trimmed(), line[StatColumn].trimmed(), save.stationCode, now});
        byDept[line.dept()] << i;
    }

    // Departments that charge their requests at once share one charge slip of this save.
    for (const QString& dept : switches.directDepartments) {
        // A department with no lines in this save is skipped, so it draws no slip number.
        if (!byDept.contains(dept))
            continue;
        // The slip number is drawn once, at the first direct department that has lines, and every
        // later department shares it. The site's BIR charge-slip setting decides how it is
        // numbered.
        if (saved.referenceNum.isEmpty())
            saved.referenceNum =
                db::patient_data::NextChargeSlipNumber(connection_, settings_.isAllowBIRChargeslipSetting);
        chargeDirectly(save, byDept.value(dept), dept, saved.requestNums, saved.referenceNum, now);
        saved.chargedDepartments << dept;
    }

    // The approval number is written only when the save carries one; a present but blank number is
    // still written, as an empty text.
    if (save.approvalNumber) {
        const QString number = save.approvalNumber->trimmed();
        // The number goes both to the visit, through the patient-data procedure, and to the
        // visit's row in tbOpdHMOLOA.
        db::patient_data::SetHMOApprovalNum(connection_, save.idNum, number);
        connection_.execute(
            QStringLiteral("UPDATE patient_data.tbOpdHMOLOA SET ApprovalNo = ? WHERE IDNum = ?"),
            {number, save.idNum.trimmed()});
    }
    // Committing here keeps the counter, the log-book rows and the charges together.
    transaction.commit();
    return saved;
}

// Handles one department's lines. Each line gets a billing row, then a laboratory master row for
// LB, a cardio request for HS or a radiology out-charge for any other department. Then it gets a
// department-charging row, and its log-book row is stamped with the slip. The index i serves both
// save.lines and requestNums.
void RequestSaving::chargeDirectly(const RequestSave& save, const QList<int>& lineIndexes,
                                   const QString& dept, const QStringList& requestNums,
                                   const QString& referenceNum, const QDateTime& now) {
    for (int i : lineIndexes) {
        const OrderLine& line = save.lines[i];
        // The amount comes from the same cell text that isZeroAmount accepted, now as Money.
        const app::Money amount = app::Money::ofCell(line[AmountColumn]);
        db::station::ChargingLine billing;
        billing.hospNum = save.hospNum.trimmed();
        billing.idNum = save.idNum.trimmed();
        billing.itemId = line.code();
        billing.amount = amount;
        // One unit, matching the Quantity 1 of the log-book row.
        billing.quantity = app::Quantity::units(1);
        billing.transDate = now;
        billing.revenueId = dept;
        billing.userId = save.employeeCode;
        billing.description = line[DescriptionColumn].trimmed();
        billing.chargeStation = save.stationCode;
        // Here the trimmed code is used as it stands; an empty code stays empty rather than
        // becoming the "0" of the log book.
        billing.doctorId = save.doctorId.trimmed();
        billing.refNum = referenceNum;
        db::station::sp_OPD_AppendCharging(connection_, billing);

        if (dept == QLatin1String("LB")) {
            db::laboratory::LabRequest r;
            r.hospNum = billing.hospNum;
            r.idNum = billing.idNum;
            r.itemId = billing.itemId;
            r.amount = amount;
            r.userId = save.employeeCode;
            r.refNum = referenceNum;
            r.transDate = now;
            // A specimen of "0" is passed as an empty text.
            r.specimenId = line[SpecimenColumn] == QLatin1String("0") ? QString() : line[SpecimenColumn];
            db::laboratory::lab_appendlabmaster(connection_, r);
        } else {
            db::OutCharge o;
            o.idNum = billing.idNum;
            o.hospNum = billing.hospNum;
            o.itemId = billing.itemId;
            o.description = billing.description;
            o.amount = amount;
            o.doctorId = billing.doctorId;
            o.userId = save.employeeCode;
            o.refNum = referenceNum;
            // Every out-charge from this window names the room "OPD".
            o.roomId = QStringLiteral("OPD");
            o.revenueId = dept;
            o.transDate = now;
            if (dept == QLatin1String("HS"))
                db::cardio::sp_HrtAddOPDRequest(connection_, o);
            else
                db::radiology::spRadio_SaveOutCharge(connection_, db::radiology::radioType(dept), o);
        }
        // The charging row links the line's request number to the slip, with the amount in its
        // database form.
        connection_.execute(
            QStringLiteral(
                "INSERT INTO station.tbNurse_DepartmentCharging (UserID, IDNum, RevenueID, ItemID, "
                "RequestNum, ReferenceNum, Amount, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {save.employeeCode, billing.idNum, dept, billing.itemId, requestNums[i], referenceNum, amount.toDb(),
             now});
        // The log-book row found by its request number gets the slip number too.
        connection_.execute(
            QStringLiteral(
                "UPDATE station.tbNurseCommunicationFile SET ReferenceNum = ? WHERE RequestNum = ?"),
            {referenceNum, requestNums[i]});
    }
}

} // namespace opd::clinical
