#pragma once

#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>

namespace opd::db {
class Connection;
}

namespace opd::app {
struct SiteSettings;
}

namespace opd::mainwindow {

// Menus of the main window that the rights enable, by their names.
class MenuAccess {
  public:
    virtual ~MenuAccess() = default;
    // What the rights allow.
    virtual void setMenuEnabled(const QString& name, bool enabled) = 0;
    // What a screen asks for (the out-patient list's "Discharged Patient" asks for Receivable Charges):
    // such a menu is on only when both the right and the screen say so.
    virtual void setMenuRequested(const QString& name, bool requested) {
        Q_UNUSED(name);
        Q_UNUSED(requested);
    }
};

// What the logged-in employee may do, loaded from the per-user settings table (one row per employee
// and numbered menu item). All false until loaded.
class clsUserSetting {
  public:
    // Raised when loading fails; the main window cannot go on without the rights.
    struct LoadError {
        static constexpr long number = -2147221404;
        QString source = QStringLiteral("prjOPDRegistration.clsUserSetting.Load_UserSetting");
        QString description = QStringLiteral("clsUserSetting component failure");
        QString cause;
    };

    // Before loading: the File menu on, the rights-governed menus off.
    static void Initialize_Menu(MenuAccess& menus);
    // The menus whose enabled state follows the rights.
    static const QSet<QString>& rightsGovernedMenus();
    // Loads the employee's rows in the order of their menu ids and applies them; throws LoadError.
    void Load_UserSetting(db::Connection& connection, const QString& employeeId, const app::SiteSettings& site,
                          MenuAccess& menus);

    bool AllowTransaction = false;
    bool AssesstmentEntry = false;
    bool ViewPreviousCharges = false;
    bool AssesstmentStatus = false;
    bool NewRegistration = false;
    bool EditRegistration = false;
    bool ResultEntry = false;
    bool DataSheet = false;
    bool Certificate = false;
    // These seven are kept as the texts "True" / "False" by the screens that read them.
    QString SendRequest = QStringLiteral("False");
    QString NursesActivityRequest = QStringLiteral("False");
    QString ViewResults = QStringLiteral("False");
    bool VitalSigns = false;
    QString NursesNotes = QStringLiteral("False");
    QString PatientProfile = QStringLiteral("False");
    QString ClinicalSummary = QStringLiteral("False");
    QString ClinicalProcedures = QStringLiteral("False");
    bool DischargeRegistration = false;
    bool ViewSOA = false;
    bool PreviousConsultation = false;
    bool PatientPhoto = false;
    bool PatientLabel = false;
    bool PrintCard = false;
    bool QueNumber = false;
    bool EditAdmDateDcrDate = false;
    bool AllowCF4Entries = false;
    bool AllowCF4OnRegistration = false;
    bool AllowCF4RequireFieldsUponDischarge = false;

    // The four rights kept as flags of the program rather than properties.
    bool AllowAssessmentDiscount = false; // 78
    bool RevalidateUser = false;          // 82
    bool RegisterWithNewHospNum = false;  // 90
    bool AllowHMOTagging = false;         // 92

    // Called with (module role, property, value) for the values handed to modules of the product
    // family (the master search, the registration module, the claim-form entry).
    std::function<void(const QString&, const char*, const QVariant&)> handOver;

  private:
    void apply(int menuId, bool status, const app::SiteSettings& site, MenuAccess& menus);
};

} // namespace opd::mainwindow
