/*
 * Drives start-up as a numbered sequence: the current user logs in, then modules are made from the
 * component registry and stored by role in the context. They are given the user's connection and
 * site values, the hospital row and the switch groups are read into the context, and then the main
 * window and the first-start dialogs follow. Most work runs inside step(), which reports an
 * exception with its step number and carries on. A failure in step 12, 21 or 22 sets stopped_, so
 * every later step() call is skipped and run returns Stopped. A strict module that cannot be made
 * unwinds through ComponentMissing straight out of run.
 */
#include "Startup.h"

#include "ActionGuard.h"
#include "Messages.h"
#include "SettingsStore.h"
#include "SetupCheck.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <stdexcept>

namespace opd::app {

using components::Component;

namespace {

// Thrown when a strictly created module is missing; ends start-up at once.
struct ComponentMissing {};

// Steps whose failure leaves the program without its hospital information or its switches: start-up
// reports the error and stops instead of running with every switch off.
bool isMandatory(int step) {
    // These are the hospital-information step, the step that loads the site, module and rate
    // switches, and the stat-time step.
    return step == 12 || step == 21 || step == 22;
}

} // namespace

Startup::Startup(AppContext& context, const components::ComponentRegistry& registry, StartupView& view,
                 QString programFolder)
    : context_(context), registry_(registry), view_(view), programFolder_(std::move(programFolder)) {}

// On a failed creation it tells the user, then throws ComponentMissing, which step() rethrows, so
// the exception always reaches run's outer handler even when the call sits inside a step.
std::shared_ptr<Component> Startup::createStrict(const QString& role, const QString& programId) {
    std::shared_ptr<Component> made = registry_.create(programId);
    if (!made) {
        context_.messages.show(
            {QStringLiteral("Can not create object ") + programId + QStringLiteral(".  Register this DLL.  "),
             programTitle, Messages::Icon::None, Messages::Buttons::Ok, Messages::Answer::Ok});
        missingComponent_ = true;
        throw ComponentMissing{};
    }
    context_.modules.insert(role, made);
    return made;
}

// A failure here is an ordinary exception, so inside step() it is reported under that step's
// number and start-up goes on; a role that was never stored then makes a later module() lookup
// throw and fail its own step.
std::shared_ptr<Component> Startup::createDirect(const QString& role, const QString& programId) {
    std::shared_ptr<Component> made = registry_.create(programId);
    if (!made)
        throw std::runtime_error(
            QStringLiteral("ActiveX component can't create object %1").arg(programId).toStdString());
    context_.modules.insert(role, made);
    return made;
}

// Steps after a mandatory failure return false without running their body.
bool Startup::step(int number, const std::function<void()>& body) {
    if (stopped_)
        return false;
    try {
        body();
        return true;
    } catch (const ComponentMissing&) {
        // Rethrown so that a strict creation inside a step still ends start-up instead of being
        // reported and skipped.
        throw;
    } catch (...) {
        reportCurrentException(context_.messages, QStringLiteral("Module1"), QStringLiteral("Main"), number);
    }
    // Reached only after a failure: a successful mandatory step has already returned true and
    // never sets stopped_.
    if (isMandatory(number))
        stopped_ = true;
    return false;
}

// Throws when there is no connection, which fails step 12 and so stops start-up.
void Startup::readHospitalInfo() {
    db::Connection* connection = context_.connection();
    if (!connection)
        throw std::runtime_error("There is no database connection.");
    // The current time comes from the dialect's now() expression, so ServerDate follows the
    // database clock, not this machine's.
    const auto rows =
        connection->query(QStringLiteral("SELECT HospitalID, Company, Address1, MTSServerName, %1 AS CurDate "
                                         "FROM patient_data.tbHospitalInfo LIMIT 1")
                              .arg(connection->dialect().now()));
    if (rows.isEmpty())
        return; // a new hospital: the values stay empty and the notice of what is missing says so

    const auto row = rows.first();
    GlobalValues& g = context_.globals;
    g.HospitalID = row.text(QStringLiteral("HospitalID"));
    g.HospitalName = row.text(QStringLiteral("Company"));
    g.HospitalAddress = row.text(QStringLiteral("Address1"));
    g.ServerDate = row.dateTime(QStringLiteral("CurDate"));
    g.MTSServerName = row.text(QStringLiteral("MTSServerName"));
}

Startup::Outcome Startup::run() {
    GlobalValues& g = context_.globals;
    try {
        // 1-4: the current user logs in and connects.
        std::unique_ptr<Component> made = registry_.create(QStringLiteral("Orvale_User.clsCurrentUser"));
        // An object that is not a CurrentUser counts as missing, the same as a failed creation.
        auto* user = dynamic_cast<components::CurrentUser*>(made.get());
        if (!user) {
            context_.messages.show(
                {QStringLiteral("Can not create object Orvale_User.clsCurrentUser.  Register this "
                                "DLL.  "),
                 programTitle, Messages::Icon::None, Messages::Buttons::Ok, Messages::Answer::Ok});
            return Outcome::ComponentMissing;
        }
        // release hands the pointer over so the unique_ptr does not delete it when it leaves
        // scope; from here on currentUser owns the user.
        made.release();
        context_.currentUser.reset(user);
        step(2, [&] {
            user->PasswordDeptCode = QStringLiteral("18");
            user->orvaleclasses.useclasses = true;
            g.PasswordDeptCode = user->PasswordDeptCode;
        });
        step(3, [&] {
            user->showmain();
            g.StationCode = QStringLiteral("OPD");
            g.ModuleTitle = QStringLiteral("OPD Registration");
            g.RevenueID = QStringLiteral("OP");
        });
        // Checked outside any step, so a user who did not connect ends start-up here even when
        // steps 2 or 3 failed.
        if (!user->connected())
            return Outcome::LoginCancelled;
        step(5, [&] {
            user->orvaleclasses.initwithdb();
            view_.showSplash();
        });
        step(6, [&] { g.EmployeeCode = user->EmployeeCode; });

        // 7-8: the modules, in their order.
        const QList<QPair<QString, QString>> strictModules = {
            {QStringLiteral("CodeSearch"), QStringLiteral("CodeSearchForm.clsCodeSearch")},
            {QStringLiteral("ICD10"), QStringLiteral("ICD10.ICDCodeSearch")},
            {QStringLiteral("MasterSearch"), QStringLiteral("MasterSearch.clsPatientSearch")},
            {QStringLiteral("CodeSearch2"), QStringLiteral("CodeSearchForm.clsCodeSearch")},
            {QStringLiteral("LabResultViewer"), QStringLiteral("labresultinquiry.labresultviewer")},
            {QStringLiteral("Drug"), QStringLiteral("prjDrugDLL.clsDrug")},
            {QStringLiteral("DrugList"), QStringLiteral("prjListDrugs.clsListDrugs")},
            {QStringLiteral("KeyPress"), QStringLiteral("ActiveX100.KeyPress")},
            {QStringLiteral("CodeSearch3"), QStringLiteral("CodeSearchform.clsCodeSearch")},
            {QStringLiteral("KeyPress2"), QStringLiteral("ActiveX100.KeyPress")},
            {QStringLiteral("StatementOfAccounts"), QStringLiteral("StatementofAccounts.clsSOA")},
            {QStringLiteral("RadioSearch"), QStringLiteral("RadioSearch.clsRadioSearch")},
            {QStringLiteral("WebCam"), QStringLiteral("prjOrvaleWebCam.ClsOrvaleWebCam")}};
        // A module here that cannot be made ends start-up through ComponentMissing before the next
        // one is tried.
        for (const auto& [role, id] : strictModules)
            createStrict(role, id);
        // Each is reported on its own and the next one is still made.
        for (const auto& [role, id] : QList<QPair<QString, QString>>{
                 {QStringLiteral("SiteClasses"), QStringLiteral("ORVALEClasses.clsORVALE")},
                 {QStringLiteral("Barcode"), QStringLiteral("prjBarcodeDLL.clsBarcode")},
                 {QStringLiteral("Shell"), QStringLiteral("WScript.Shell")},
                 {QStringLiteral("CF4"), QStringLiteral("CF4.Cf4Entry")}})
            step(8, [&] { createDirect(role, id); });
        db::Connection* connection = user->sqlconnection();
        // Turns an absent role into an exception, so the step that needs the module fails and is
        // reported rather than using a null pointer.
        auto module = [&](const QString& role) -> Component& {
            Component* m = context_.module(role);
            if (!m)
                throw std::runtime_error(
                    QStringLiteral("Object variable not set: %1").arg(role).toStdString());
            return *m;
        };

        step(9, [&] {
            view_.showStartupProgress(QStringLiteral("CF4 Entries"));
            module(QStringLiteral("CF4")).InitConnection(connection);
            module(QStringLiteral("SiteClasses")).setProperty("EXEPath", programFolder_);
        });
        step(10, [&] {
            view_.showStartupProgress(QStringLiteral("Setting Webcam."));
            module(QStringLiteral("WebCam")).SetOrvaleUser(user);
        });
        // Set before step 12, so the hospital query and every later query on this connection run
        // with this timeout.
        step(11, [&] { connection->setCommandTimeout(120); });
        step(12, [&] {
            view_.showStartupProgress(QStringLiteral("Getting Hospital Info."));
            readHospitalInfo();
        });
        step(13, [&] {
            view_.showStartupProgress(QStringLiteral("CodeSearch."));
            // The second and third code searches (doctor lists of the charge, order and assessment
            // windows) answer over the same connection as the first.
            for (const char* role : {"CodeSearch", "CodeSearch2", "CodeSearch3"}) {
                Component& codeSearch = module(QLatin1String(role));
                // MTSServerName and HospitalName come from step 12: they are empty when it found
                // no row, and this step is skipped when it failed.
                codeSearch.setProperty("MTS_Server", g.MTSServerName);
                codeSearch.setProperty("SearchMode", true);
                codeSearch.Initialize_Classes();
                codeSearch.InitConnection(connection);
                codeSearch.setProperty("CompanyName", g.HospitalName);
            }
            module(QStringLiteral("ICD10")).InitConnection(connection);
        });
        step(14, [&] {
            view_.showStartupProgress(QStringLiteral("RSearcher."));
            Component& radio = module(QStringLiteral("RadioSearch"));
            radio.Initialize_Classes();
            radio.InitConnection(connection);
            radio.setProperty("Hospital", g.HospitalName);
            radio.setProperty("RevenueID", QStringLiteral("OP"));
        });
        step(15, [&] { createDirect(QStringLiteral("Drug"), QStringLiteral("prjDrugDLL.clsDrug")); });
        // Made outside any step, so it is strict with no step number: a failure ends start-up
        // directly.
        createStrict(QStringLiteral("DrugList"), QStringLiteral("prjListDrugs.clsListDrugs"));

        view_.showStartupProgress(QStringLiteral("Registration DLL."));
        Component& registration =
            *createStrict(QStringLiteral("Registration"), QStringLiteral("Registration.clsRegistration"));
        step(17, [&] {
            view_.showStartupProgress(QStringLiteral("Registration DLL Set User."));
            registration.SetOrvaleUser(user);
            registration.setProperty("EXEPath", programFolder_);
            registration.setProperty("EXEName", QStringLiteral("OPD"));
            registration.setProperty("StationN", g.StationCode);
            module(QStringLiteral("MasterSearch")).setProperty("EXEName", QStringLiteral("OPD"));
        });
        view_.showStartupProgress(QStringLiteral("Drug List."));
        createStrict(QStringLiteral("DrugList2"), QStringLiteral("prjListDrugs.clsListDrugs"));
        view_.showStartupProgress(QStringLiteral("Nurse Activity."));
        createStrict(QStringLiteral("NurseRequests"), QStringLiteral("Nurse_activity.clsRequest"));
        createStrict(QStringLiteral("NurseResults"), QStringLiteral("Nurse_activity.clsResults"));
        createStrict(QStringLiteral("NurseConfinementResults"),
                     QStringLiteral("Nurse_activity.clsConfinementResults"));
        createStrict(QStringLiteral("NurseConfinement"), QStringLiteral("Nurse_activity.clsConfinement"));
        // Copied outside any step, so the employee code is set even when step 6 failed.
        g.EmployeeCode = user->EmployeeCode;

        // 19-20: the patient search and the drug modules take the connection.
        bool initialised = false;
        step(19, [&] {
            view_.showStartupProgress(QStringLiteral("Init Patient Search (MasterSearch.dll). "));
            initialised = module(QStringLiteral("MasterSearch")).InitConnection(connection);
        });
        // initialised stays false when step 19 throws or InitConnection returns false, and then
        // neither drug module gets the connection.
        if (initialised) {
            step(20, [&] {
                view_.showStartupProgress(QStringLiteral("Init Drug."));
                // The drug list is connected only after the drug module's InitConnection succeeds.
                if (module(QStringLiteral("Drug")).InitConnection(connection)) {
                    view_.showStartupProgress(QStringLiteral("Init Drug List."));
                    module(QStringLiteral("DrugList")).InitConnection(connection);
                }
            });
        }

        // 21-22: the settings record.
        SiteSettingsLoader loader(*connection);
        // An exception from one loader skips the loaders after it in this step; because the step
        // is mandatory, start-up then stops.
        step(21, [&] {
            view_.showStartupProgress(QStringLiteral("OPD Settings."));
            g.ClientName = loader.loadSiteSwitches(context_.settings);
            loader.loadModuleSwitches(context_.settings);
            view_.showStartupProgress(QStringLiteral("Markup Settings."));
            loader.loadRateSwitches(context_.settings);
        });
        step(22, [&] {
            // Depends on step 21 having stored ClientName; if step 21 failed, stopped_ already
            // skips this step.
            if (context_.settings.isClient("QEB"))
                loader.loadStatTimeWindows(context_.settings);
        });
        if (stopped_) {
            // The splash is closed before returning, so it does not stay on screen after the
            // failure reports.
            view_.closeSplash();
            return Outcome::Stopped;
        }

        // 23-25: the main window, then the first-start dialogs.
        bool mainWindowShown = false;
        // A false return or an exception both leave mainWindowShown false, and run returns Stopped
        // after the splash closes.
        step(23, [&] { mainWindowShown = view_.showMainWindow(); });
        // The splash goes whatever happened: it must never stay over a failure message or alone.
        view_.closeSplash();
        if (!mainWindowShown)
            return Outcome::Stopped;
        // Shares number 23 with the main-window step, so a failure report from either one carries
        // 23.
        step(23, [&] {
            // A new hospital learns what to enter, and how, instead of failing at its first registration.
            const QStringList missing = missingSetup(*connection);
            if (!missing.isEmpty())
                context_.messages.information(missingSetupNotice(missing));
        });
        step(24, [&] {
            // The location dialog appears only while no OPDLocation value is stored.
            if (context_.userSettings.value(QStringLiteral("OPDLocation")).isEmpty())
                view_.showLocationDialog();
        });
        step(25, [&] { applyRegistrationTypeDefaults(context_.userSettings); });
        // Reached whenever the main window showed, even if steps 23 to 25 failed and were only
        // reported.
        view_.startupFinished();
        return Outcome::Running;
    } catch (const ComponentMissing&) {
        return Outcome::ComponentMissing;
    }
}

// Writes both defaults when the type name is empty or the stored ID converts to 0; toInt gives 0
// for an empty or non-numeric value, so ID "3" with "On-Site" is kept, while ID "abc" or a missing
// ID resets both.
void Startup::applyRegistrationTypeDefaults(SettingsStore& store) {
    const int position = store.value(QStringLiteral("OPDRegistrationTypeID")).toInt();
    if (store.value(QStringLiteral("OPDRegistrationType")).isEmpty() || position == 0) {
        // A store that cannot be written keeps the defaults for this run only; the screens that
        // save settings say so.
        (void)store.setValues({{QStringLiteral("OPDRegistrationTypeID"), QStringLiteral("2")},
                               {QStringLiteral("OPDRegistrationType"), QStringLiteral("On-Site")}});
    }
}

} // namespace opd::app
