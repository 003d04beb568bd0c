/*
 * Loads the logged-in employee's rights and applies them to the main window. Each row pairs a
 * numeric menu id with a status. An id found in the menu table switches that menu through
 * MenuAccess; the other ids set a flag field of this object. Four of those flags are also passed
 * on to other modules through handOver. Initialize_Menu is meant to run before Load_UserSetting,
 * so that every table menu starts off and only rows with status True turn one on.
 */
#include "clsUserSetting.h"

#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QHash>
#include <QVariant>

namespace opd::mainwindow {

namespace {

// Menus switched by their own id.
const QHash<int, QString>& menuOfId() {
    // Ids mapped to menu names. The same names make up rightsGovernedMenus, and Initialize_Menu
    // turns all of them off. Id 1 is not in this table; apply handles it on its own.
    static const QHash<int, QString> menus = {
        {10, QStringLiteral("mnuReceivableCharges")},   {13, QStringLiteral("mnuEditName")},
        {16, QStringLiteral("mnuReports")},             {17, QStringLiteral("mnuIndexes")},
        {18, QStringLiteral("mnuPhysician")},           {19, QStringLiteral("mnuService")},
        {20, QStringLiteral("mnuDisease")},             {21, QStringLiteral("mnu_Census_Report")},
        {22, QStringLiteral("OPDLogbook")},             {23, QStringLiteral("mnuDailyCensusReport")},
        {24, QStringLiteral("mnuService_Report")},      {26, QStringLiteral("mnuCensusReportPeriod")},
        {27, QStringLiteral("mnuCensusWithPHIC")},      {28, QStringLiteral("mnuCensusCompany")},
        {29, QStringLiteral("mnuCensusPersonal")},      {30, QStringLiteral("mnu_CausesofConsultation")},
        {31, QStringLiteral("mnuMonthlyDOHRep")},       {32, QStringLiteral("mnuMonthlyOPDLogbook")},
        {33, QStringLiteral("mnuMonthlyReport")},       {34, QStringLiteral("mnuMonthlyChiefComplaints")},
        {35, QStringLiteral("mnuMonthlyServices")},     {36, QStringLiteral("mnuMonthlyPaymentCategory")},
        {37, QStringLiteral("mnuMonthlyGender")},       {38, QStringLiteral("mnuMonthlyDoctors")},
        {39, QStringLiteral("mnuHMOLOAMonitoring")},    {43, QStringLiteral("mnuReportOfActivities")},
        {44, QStringLiteral("mnuSummaryOfDemography")}, {45, QStringLiteral("mnuMonthlyPhysicianIndex")},
        {61, QStringLiteral("mnuOPDSettings")}};
    // A function-local static, built on the first call and shared by every later call.
    return menus;
}

// Used for the rights that are stored as the texts "True" and "False" rather than as bools.
QString trueFalse(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

const QSet<QString>& clsUserSetting::rightsGovernedMenus() {
    // Built once from the table's values, so a menu added to menuOfId becomes rights-governed here
    // as well.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const QString& menu : menuOfId())
            set.insert(menu);
        return set;
    }();
    return names;
}

void clsUserSetting::Initialize_Menu(MenuAccess& menus) {
    // File is enabled before any row is read. A failed load therefore still leaves File usable,
    // while every table menu stays off.
    menus.setMenuEnabled(QStringLiteral("mnuFile"), true);
    for (const QString& menu : menuOfId())
        menus.setMenuEnabled(menu, false);
}

void clsUserSetting::Load_UserSetting(db::Connection& connection, const QString& employeeId,
                                      const app::SiteSettings& site, MenuAccess& menus) {
    db::ResultSet rows;
    // A DbError is turned into a LoadError. Only its message is kept, as cause; source and
    // description keep their fixed defaults.
    try {
        // The employee id is trimmed, so a padded code still matches its rows.
        rows = connection.query(
            QStringLiteral("SELECT menuid, Status FROM patient_data.tbOPDUserSetting WHERE EmployeeID = ?"),
            {employeeId.trimmed()});
    } catch (const db::DbError& e) {
        LoadError error;
        error.cause = e.message();
        throw error;
    }
    // In the order of the ids as numbers; an id that is no number is skipped.
    QList<QPair<int, bool>> settings;
    for (const auto row : rows) {
        bool ok = false;
        // The id is trimmed before toInt. For example " 61 " gives 61, while "6a" or an empty text
        // sets ok to false.
        const int id = row.text(QStringLiteral("menuid")).trimmed().toInt(&ok);
        if (!ok)
            continue;
        // Only "True" counts; NULL and anything else is false.
        const bool status =
            row.text(QStringLiteral("Status")).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        // Rows with the same id are all kept. None is merged or dropped here.
        settings.append({id, status});
    }
    // A stable sort keeps the query order among equal ids, so the later duplicate wins. Example:
    // rows (19,True), (10,False), (19,False) are applied as 10 off, 19 on, 19 off, which leaves
    // mnuService disabled.
    std::stable_sort(settings.begin(), settings.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, status] : settings)
        apply(id, status, site, menus);
}

void clsUserSetting::apply(int id, bool status, const app::SiteSettings& site, MenuAccess& menus) {
    // Id 1 enables File whatever its status is, so a False row for it never turns File off.
    if (id == 1) {
        menus.setMenuEnabled(QStringLiteral("mnuFile"), true);
        return;
    }
    // For a table id, the menu's enabled state is the status itself.
    if (const auto it = menuOfId().constFind(id); it != menuOfId().constEnd()) {
        menus.setMenuEnabled(*it, status);
        return;
    }
    auto hand = [&](const QString& role, const char* property, const QVariant& value) {
        // With no handOver set, the flag is still stored and nothing is passed on.
        if (handOver)
            handOver(role, property, value);
    };
    switch (id) {
    case 52: AllowTransaction = status; break;
    case 55: AssesstmentEntry = status; break;
    case 58: ViewPreviousCharges = status; break;
    case 59: AssesstmentStatus = status; break;
    case 62: NewRegistration = status; break;
    case 63: EditRegistration = status; break;
    case 66: ResultEntry = status; break;
    case 68: DataSheet = status; break;
    case 69: Certificate = status; break;
    // The text-typed rights get "True" or "False" through trueFalse.
    case 70: SendRequest = trueFalse(status); break;
    case 71: NursesActivityRequest = trueFalse(status); break;
    case 72: ViewResults = trueFalse(status); break;
    case 73: VitalSigns = status; break;
    case 74: NursesNotes = trueFalse(status); break;
    case 75: PatientProfile = trueFalse(status); break;
    case 76: ClinicalSummary = trueFalse(status); break;
    case 77: ClinicalProcedures = trueFalse(status); break;
    case 79: DischargeRegistration = status; break;
    case 80: ViewSOA = status; break;
    case 84: PreviousConsultation = status; break;
    case 85: PatientPhoto = status; break;
    case 86: PatientLabel = status; break;
    case 87: PrintCard = status; break;
    case 88: QueNumber = status; break;
    case 89: EditAdmDateDcrDate = status; break;
    case 95: AllowCF4RequireFieldsUponDischarge = status; break;
    case 78: AllowAssessmentDiscount = status; break;
    case 82: RevalidateUser = status; break;
    case 90:
        RegisterWithNewHospNum = status;
        hand(QStringLiteral("MasterSearch"), "RegisterWithNewHospNum", status);
        break;
    case 92:
        AllowHMOTagging = status;
        hand(QStringLiteral("Registration"), "AllowHMOTagging", status);
        break;
    case 93:
        // Ids 93 and 94 also need the site switch. For example, a right of True with the site
        // switch off stores false, and false is what gets handed over.
        AllowCF4Entries = site.isAllowCF4Entries && status;
        hand(QStringLiteral("Registration"), "AllowCF4Entries", AllowCF4Entries);
        break;
    case 94:
        AllowCF4OnRegistration = site.IsAllowCF4OnRegistration && status;
        hand(QStringLiteral("Registration"), "AllowCF4OnRegistration", AllowCF4OnRegistration);
        break;
    default:
        break; // ids without an effect of their own in this module
    }
}

} // namespace opd::mainwindow
