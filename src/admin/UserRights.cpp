/*
 * Holds the catalogue of out-patient rights as six tab groups, and reads and writes each
 * employee's grants in the per-user settings table. The catalogue is built once and drives
 * granted, which reports every catalogued menu id, and rightName, which names one. holders lists
 * the employees of departments 00 and 18, the same two that mayHoldRights accepts. save refuses an
 * editor's withdrawal of their own settings right and otherwise upserts each change through write
 * inside one transaction.
 */
#include "UserRights.h"

#include "db/Connection.h"

namespace opd::admin {

namespace {

// governs defaults to empty for rights that name no menu or property, such as 78 and 82. The
// description is read as UTF-8 and the governed name as Latin-1.
RightDefinition right(int id, const char* description, const char* governs = "") {
    return {id, QString::fromUtf8(description), QString::fromLatin1(governs)};
}

} // namespace

const QList<RightGroup>& UserRights::groups() {
    // The catalogue is built on first use and kept. No menu id appears in two groups, so the first
    // match found by rightName is the only one.
    static const QList<RightGroup> list = {
        {QStringLiteral("Menu"),
         QStringLiteral("grdMenu"),
         {right(1, "File menu", "mnuFile"), right(16, "Reports menu", "mnuReports")}},
        {QStringLiteral("File"),
         QStringLiteral("grdFile"),
         {right(10, "Receivable Charges", "mnuReceivableCharges"), right(13, "Edit Names", "mnuEditName"),
          right(settingsMenuId, "Module Settings", "mnuOPDSettings")}},
        {QStringLiteral("Reports"),
         QStringLiteral("grdReports"),
         {right(17, "Indexes", "mnuIndexes"),
          right(18, "Physician index", "mnuPhysician"),
          right(19, "Service index", "mnuService"),
          right(20, "Disease index", "mnuDisease"),
          right(21, "Census", "mnu_Census_Report"),
          right(22, "Daily OPD Logbook", "OPDLogbook"),
          right(23, "Daily Census Report", "mnuDailyCensusReport"),
          right(24, "Service Census Report", "mnuService_Report"),
          right(26, "Census Report by Period", "mnuCensusReportPeriod"),
          right(27, "Monthly Report With PHIC", "mnuCensusWithPHIC"),
          right(28, "Census by Period, Company", "mnuCensusCompany"),
          right(29, "Census by Period, Personal", "mnuCensusPersonal"),
          right(30, "Causes of Consultation Report", "mnu_CausesofConsultation"),
          right(31, "Monthly DOH Report", "mnuMonthlyDOHRep"),
          right(32, "Monthly OPD Logbook", "mnuMonthlyOPDLogbook"),
          right(33, "Monthly Report", "mnuMonthlyReport"),
          right(34, "Monthly Chief Complaints", "mnuMonthlyChiefComplaints"),
          right(35, "Monthly Services", "mnuMonthlyServices"),
          right(36, "Monthly Payment Category", "mnuMonthlyPaymentCategory"),
          right(37, "Monthly Gender", "mnuMonthlyGender"),
          right(38, "Monthly Doctors", "mnuMonthlyDoctors"),
          right(39, "Summary of HMO LOA Monitoring", "mnuHMOLOAMonitoring"),
          right(43, "Report of Activities", "mnuReportOfActivities"),
          right(44, "Summary of Demography", "mnuSummaryOfDemography"),
          right(45, "Monthly Physician Index", "mnuMonthlyPhysicianIndex")}},
        {QStringLiteral("Charging"),
         QStringLiteral("grdCharge"),
         {right(52, "Charges and requests of a visit", "AllowTransaction"),
          right(55, "Assessment entry", "AssesstmentEntry"),
          right(58, "Previous charges", "ViewPreviousCharges"),
          right(59, "Assessment status", "AssesstmentStatus"), right(78, "Discounts in the assessment"),
          right(80, "Statement of account", "ViewSOA"), right(82, "Re-validate the user before every save")}},
        {QStringLiteral("Icons"),
         QStringLiteral("grdIcons"),
         {right(62, "New registration", "NewRegistration"),
          right(63, "Edit registration", "EditRegistration"), right(66, "Result entry", "ResultEntry"),
          right(68, "Data sheet", "DataSheet"), right(69, "Certificate", "Certificate"),
          right(79, "Discharge", "DischargeRegistration"),
          right(84, "Previous consultations", "PreviousConsultation"),
          right(85, "Patient photo", "PatientPhoto"), right(86, "Patient label", "PatientLabel"),
          right(87, "Patient card", "PrintCard"), right(88, "Queue number", "QueNumber"),
          right(89, "Edit admission and discharge dates", "EditAdmDateDcrDate"),
          right(90, "Registration with a new hospital number"), right(92, "HMO tagging")}},
        {QStringLiteral("Clinical"),
         QStringLiteral("grdClinical"),
         {right(70, "Send requests", "SendRequest"),
          right(71, "Nurses' activity requests", "NursesActivityRequest"),
          right(72, "View results", "ViewResults"), right(73, "Vital signs", "VitalSigns"),
          right(74, "Nurses' notes", "NursesNotes"), right(75, "Patient profile", "PatientProfile"),
          right(76, "Clinical summary", "ClinicalSummary"),
          right(77, "Clinical procedures", "ClinicalProcedures"),
          right(93, "Claim form (CF4) entries", "AllowCF4Entries"),
          right(94, "Claim form at registration", "AllowCF4OnRegistration"),
          right(95, "Claim form fields required at discharge", "AllowCF4RequireFieldsUponDischarge")}},
    };
    return list;
}

QString UserRights::rightName(int menuId) {
    // This is a linear search of the catalogue. 61 gives "Module Settings (mnuOPDSettings)", 78
    // gives only "Discounts in the assessment" because it governs nothing, and 999 gives an empty
    // string.
    for (const RightGroup& group : groups())
        for (const RightDefinition& r : group.rights)
            if (r.menuId == menuId)
                return r.governs.isEmpty() ? r.description
                                           : QStringLiteral("%1 (%2)").arg(r.description, r.governs);
    return {};
}

bool UserRights::isGranted(const QVariant& status) {
    // Case and surrounding spaces are ignored, so " true " counts; a null value, "1", "Yes" or
    // "False" does not.
    return !status.isNull() &&
           status.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

void UserRights::write(db::Connection& connection, const QString& employeeId, int menuId, bool granted) {
    // This upserts on (EmployeeID, menuid): a second write for the same pair overwrites Status, so
    // repeating a save leaves one row. The menu id and the status are both stored as text.
    connection.execute(
        QStringLiteral("INSERT INTO patient_data.tbOPDUserSetting (EmployeeID, menuid, Status) "
                       "VALUES (?, ?, ?) ON CONFLICT (EmployeeID, menuid) DO UPDATE SET Status = "
                       "excluded.Status"),
        {employeeId, QString::number(menuId), granted ? QStringLiteral("True") : QStringLiteral("False")});
}

bool UserRights::mayHoldRights(const QString& department) {
    // The department is trimmed before comparing, so " 18" qualifies but "018" or "18A" do not;
    // these are the two departments holders filters on.
    const QString d = department.trimmed();
    return d == QLatin1String("00") || d == QLatin1String("18");
}

QList<RightsHolder> UserRights::holders() const {
    QList<RightsHolder> list;
    // The department comes from tbPasswordMain when a joined row there has one, else from
    // tbPasswordMaster. Grouping keeps one line per employee, and MAX picks one department when
    // several joined rows differ.
    for (const auto row : connection_.query(QStringLiteral(
             "SELECT P.EmployeeID, P.LastName, P.FirstName, P.MiddleName, "
             "MAX(COALESCE(M.DepartmentID, P.DepartmentID)) AS DepartmentID "
             "FROM password.tbPasswordMaster P "
             "LEFT OUTER JOIN password.tbPasswordMain M ON P.EmployeeID = M.EmployeeID "
             "WHERE COALESCE(M.DepartmentID, P.DepartmentID) IN ('00', '18') "
             "GROUP BY P.EmployeeID, P.LastName, P.FirstName, P.MiddleName ORDER BY P.EmployeeID"))) {
        QString name = row.text(QStringLiteral("LastName")).trimmed();
        // First and middle names are joined and trimmed, so an empty one leaves no stray space.
        // Last A, first B, middle C gives "A, B C", and a missing last name gives "B C" without
        // the comma.
        const QString given = QStringList{row.text(QStringLiteral("FirstName")).trimmed(),
                                          row.text(QStringLiteral("MiddleName")).trimmed()}
                                  .join(QLatin1Char(' '))
                                  .trimmed();
        if (!given.isEmpty())
            name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + given;
        list.append({row.text(QStringLiteral("EmployeeID")), name.toUpper(),
                     row.text(QStringLiteral("DepartmentID")).trimmed()});
    }
    return list;
}

QMap<int, bool> UserRights::granted(const QString& employeeId) const {
    // Every catalogue right starts ungranted, so rights with no stored row read false and the map
    // always holds the full catalogue.
    QMap<int, bool> status;
    for (const RightGroup& group : groups())
        for (const RightDefinition& r : group.rights)
            status.insert(r.menuId, false);
    for (const auto row : connection_.query(
             QStringLiteral("SELECT menuid, Status FROM patient_data.tbOPDUserSetting WHERE EmployeeID = ?"),
             {employeeId.trimmed()})) {
        bool numeric = false;
        const int id = row.text(QStringLiteral("menuid")).trimmed().toInt(&numeric);
        // Rows whose menuid is not a number, or is not in the catalogue, are skipped; if one id
        // has several rows, the last one read wins.
        if (numeric && status.contains(id))
            status[id] = isGranted(row.value(QStringLiteral("Status")));
    }
    return status;
}

std::optional<QString> UserRights::save(const QString& employeeId, const QMap<int, bool>& changes,
                                        const QString& editorId) {
    const QString id = employeeId.trimmed();
    // The comparison ignores case and surrounding spaces. Only withdrawing is refused, so editors
    // may still grant the right to themselves. A refusal discards the whole change set, including
    // changes to other rights.
    if (id.compare(editorId.trimmed(), Qt::CaseInsensitive) == 0 && changes.contains(settingsMenuId) &&
        !changes.value(settingsMenuId))
        return QStringLiteral(
                   "You cannot withdraw your own right to the settings (%1). Another administrator "
                   "must do it; nothing was saved.")
            .arg(rightName(settingsMenuId));
    // All changes share one transaction, so the map is written as one unit; an empty map commits
    // without writing anything.
    db::TransactionGuard transaction(connection_);
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        write(connection_, id, it.key(), it.value());
    transaction.commit();
    return std::nullopt;
}

} // namespace opd::admin
