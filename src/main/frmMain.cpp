/*
 * Builds the main window: a menu bar from a static tree, a top panel with the patient-list button
 * and the user's details, a holiday banner, an MDI work area and a status bar with a clock.
 * applyMenuState decides whether each action is enabled. It combines three sets: rights arriving
 * through the MenuAccess calls, screens registered with wire, and requests made by screens. Leaf
 * actions and the panel button both call open, which runs the registered opener. Form_Load runs
 * after construction. It loads the sea-farer switch and the rights, starts the holiday timer and
 * opens the patient list.
 */
#include "frmMain.h"

#include "MenuKeys.h"

#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "app/ui/frmLogOff.h"
#include "app/ui/frmRegistrationType.h"
#include "db/Connection.h"
#include "app/ActionGuard.h"
#include "app/SiteSettings.h"
#include "db/DbError.h"
#include "db/procs/BuildFile.h"
#include "admin/ui/frmModuleLocation.h"
#include "frmAbout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace opd::mainwindow {

namespace {

// One entry of the menu tree: a submenu when it has children, a separator when it has no name.
struct Entry {
    // A null name marks a separator. Any other name becomes the object name and the key in menus_
    // and actions_.
    const char* name;
    const char* caption;
    // Both members have empty defaults, so a plain item can be written with just a name and a
    // caption.
    QList<Entry> children = {};
    QKeySequence shortcut = {};
};

const QList<Entry>& menuTree() {
    // "&" before a letter makes it an access key, and "&&" shows a single ampersand in the
    // caption.
    static const QList<Entry> tree = {
        {"mnuFile", "File",
         {{"mnuPatList", "&Patient List", {}, QKeySequence(Qt::Key_F2)},
          {"mnuReceivableCharges", "Receivable Charges"},
          {nullptr, nullptr},
          {"mnuEditName", "Edit &Names"},
          {nullptr, nullptr},
          {"mnuUser", "User Settings"},
          {"mnuUserUpdates", "User Updates"},
          {nullptr, nullptr},
          {"mnuOPDSettings", "Module Settings"},
          {"mnuModuleLocation", "Module Location"},
          {"mnuRegistrationType", "Registration Type Settings"},
          {"mnuReqEntrySettings", "Required Entry Settings"},
          {nullptr, nullptr},
          {"mnuLogOff", "&LogOff"},
          {"mnuAbout", "&About"},
          {"mnuExit", "E&xit"}}},
        {"mnuReports", "Reports",
         {{"mnuIndexes", "Indexes",
           {{"mnuPhysician", "&Physician"}, {"mnuService", "&Service"}, {"mnuDisease", "&Disease"}}},
          {"mnu_Census_Report", "Census",
           {{"OPDLogbook", "Daily OPD Logbook"},
            {"mnuDailyCensusReport", "Daily Census Report",
             {{"mnuPersonal", "Personal"},
              {"mnuWithCompany", "With Company"},
              {"mnuAllDailyPatient", "All Patient"},
              {"mnuNewPatient", "New Patient "}}},
            {"mnuService_Report", "Service Census Report"},
            {"mnuCensusReportPeriod", "Census Report by Period",
             {{"mnuCons", "Consultations",
               {{"mnuConsultation", "Consultation Transaction"}, {"mnuOPDConsultation", "OPD Consultation"}}},
              {"mnuCensusCompany", "Company"},
              {"mnuCensusPersonal", "Personal"},
              {"mnuOFWPatient", "OFW Patient"},
              {"mnuCashAssessment", "Cash Assessment"}}},
            {"mnuWomensCareCensus", "Women's Care Census Report Period (KLY)"},
            {"mnuOPDLocationCensus", "OPD Location Census Report Period"},
            {"mnuMonthlyContribution", "Monthly OPD Contribution"},
            {"mnuOFWTrans", "OFW Transaction"},
            {"mnuOPDAuditReport", "OPD Audit Report"}}},
          {"mnuStatisticalReport", "Statistical Report",
           {{"mnuMonthlyPhysicianIndex", "Monthly Physician Index"},
            {"mnuMonthlyOPDLogbook", "Monthly OPD Logbook"},
            {"mnuMonthlyReport", "Monthly Report",
             {{"mnuMonthlyDiagnosis", "Diagnosis"},
              {"mnuCensusWithPHIC", "With PHIC"},
              {"mnuMonthlyChiefComplaints", "Chief Complaints"},
              {"mnuMonthlyServices", "Services"},
              {"mnuMonthlyPaymentCategory", "Payment Category"},
              {"mnuMonthlyGender", "Gender"},
              {"mnuMonthlyDoctors", "Doctors"}}},
            {"mnuMonthlyDOHRep", "Monthly DOH Report"},
            {"mnuSummaryOfDemography", "Summary of Demo&graphy"},
            {"mnuHMOLOAMonitoring", "Sumary of HMO LOA Monitoring"},
            {"mnuReportByPatientType", "Monthly Report By Patient Type"},
            {"MnuDailyCensusByService", "Monthly Report By Service"},
            {"mnuReportHMOCompany", "Monthly InPatient  (HMO && Company)"}}},
          {"mnuOtherReports", "Other Reports",
           {{"mnuReportOfActivities", "Report of A&ctivities"},
            {"mnu_CausesofConsultation", "Causes of Consultation Report"},
            {"mnuLOATransactions", "Daily OPD/LOA Monitoring of Transactions"},
            {"mnuRevokedRegistrations", "List of Revoked Registrations"},
            {"mnuActiveDoctors", "List of Active Doctors"}}},
          {"mnuPEME", "PEME Reports",
           {{"mnuByOPDNum", "By Out Patient Number"},
            {"mnuNameofPatient", "By Name of Patient"},
            {"mnuByCompany", "By Company"},
            {"mnuNumberOfExaminee", "By Number of Release Examinee"},
            {"mnuUnfitExaminee", "By Number of Unfit Examinee"}}},
          {"menuOMP", "OMP Report"},
          {"mnuIncomeReport", "Income Report",
           {{"mnuIncomeDetailed", "Detailed"}, {"mnuIncomeSummarized", "Summarized"}}},
          {"mnuPackageReport", "Package Report",
           {{"mnuPackageDetailed", "Detailed"}, {"mnuPackageSummarized", "Summarized"}}},
          {"mnuDuplicateRecordsReport", "Duplicate Records Report"}}}};
    return tree;
}

// A label that acts on a click (the log-out picture).
class ClickableLabel : public QLabel {
  public:
    using QLabel::QLabel;
    // When onClick is empty, a click does nothing.
    std::function<void()> onClick;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The label reacts only when the left button is released over it.
        if (event->button() == Qt::LeftButton && onClick)
            onClick();
    }
};

} // namespace

QString frmMain::captionWithVersion() {
    // The constructor sets a caption without the version; Form_Load replaces it with this one once
    // the rights are loaded.
    return QStringLiteral("ORVALE - OPD Registration v") + QStringLiteral(OPD_VERSION);
}

frmMain::frmMain(app::AppContext& context, QWidget* parent) : QMainWindow(parent), context_(context) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("ORVALE - OPD Registration"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(QColor(0x5b, 0x7a, 0x99));
    // A window that closes gives the work area back to the one used before it (the charge window to
    // the clinical procedures window it was opened from), not to the oldest.
    mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);

    // The order here matters. wire calls applyMenuState, which needs actions_ from buildMenus. The
    // layout below looks up the panel and banner that buildTopPanel creates.
    buildMenus();
    reachMenuBarByKeys(menuBar());
    buildTopPanel();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The top panel is found by its object name "Picture1", which buildTopPanel sets.
    layout->addWidget(findChild<QWidget*>(QStringLiteral("Picture1")));
    layout->addWidget(pbHoliday_);
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);

    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    // A panel of its own: a temporary message would be replaced by any menu's status tip.
    auto* status = new QLabel(QStringLiteral("Status"), this);
    status->setObjectName(QStringLiteral("sbStatus"));
    statusBar()->addWidget(status, 1);
    clock_ = new QLabel(this);
    clock_->setObjectName(QStringLiteral("sbTime"));
    statusBar()->addPermanentWidget(clock_);
    // The clock is filled in once right away, so it is not blank during the first second.
    updateClock();
    clockTimer_.setInterval(1000);
    connect(&clockTimer_, &QTimer::timeout, this, &frmMain::updateClock);
    clockTimer_.start();

    // The lookup runs through lookupHoliday. The timer is not started here, so no holiday query
    // runs before Form_Load.
    holiday_ = std::make_unique<HolidayBanner>(
        [this] { return lookupHoliday(); },
        [] { return QDate::currentDate(); });
    timerHoliday_.setObjectName(QStringLiteral("TimerHoliday"));
    // The banner is checked once a minute, but tick only queries the database when the date has
    // changed since the last test.
    timerHoliday_.setInterval(60000);
    connect(&timerHoliday_, &QTimer::timeout, this, &frmMain::TimerHoliday_Timer);

    wire(QStringLiteral("mnuLogOff"), [this] { mnuLogOff_Click(); });
    wire(QStringLiteral("mnuAbout"), [this] { mnuAbout_Click(); });
    wire(QStringLiteral("mnuRegistrationType"), [this] { mnuRegistrationType_Click(); });
    wire(QStringLiteral("mnuModuleLocation"), [this] { mnuModuleLocation_Click(); });
    // Closing the main window ends the program.
    wire(QStringLiteral("mnuExit"), [this] { close(); });
}

frmMain::~frmMain() = default;

void frmMain::buildMenus() {
    // The lambda is stored in a std::function so that it can call itself for nested submenus.
    std::function<void(QMenu*, const QList<Entry>&)> fill = [&](QMenu* menu, const QList<Entry>& entries) {
        for (const Entry& e : entries) {
            if (!e.name) {
                menu->addSeparator();
                continue;
            }
            const QString name = QString::fromLatin1(e.name);
            if (!e.children.isEmpty()) {
                // A submenu is recorded in menus_, and its menuAction is recorded in actions_.
                // This lets rights switch the whole submenu on or off.
                QMenu* sub = menu->addMenu(QString::fromUtf8(e.caption));
                sub->setObjectName(name);
                menus_.insert(name, sub);
                actions_.insert(name, sub->menuAction());
                fill(sub, e.children);
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(e.caption));
            action->setObjectName(name);
            if (!e.shortcut.isEmpty())
                action->setShortcut(e.shortcut);
            // A leaf starts disabled until applyMenuState finds it allowed, wired and requested.
            action->setEnabled(false);
            actions_.insert(name, action);
            // The name is captured by value, because the loop's string dies when the iteration
            // ends.
            connect(action, &QAction::triggered, this, [this, name] { open(name); });
        }
    };
    for (const Entry& top : menuTree()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(top.caption));
        const QString name = QString::fromLatin1(top.name);
        menu->setObjectName(name);
        menus_.insert(name, menu);
        actions_.insert(name, menu->menuAction());
        fill(menu, top.children);
    }
}

void frmMain::buildTopPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("#Picture1 { background: #dfe8f1; border-bottom: 1px solid #9fb3c8; }"));
    auto* row = new QHBoxLayout(panel);
    cmdPatientList_ = new QPushButton(QStringLiteral("&Patient List"), panel);
    cmdPatientList_->setObjectName(QStringLiteral("cmdPatientList"));
    cmdPatientList_->setToolTip(QStringLiteral("Patient List"));
    cmdPatientList_->setMinimumHeight(36);
    // The button stays disabled until wire registers "mnuPatList".
    cmdPatientList_->setEnabled(false);
    connect(cmdPatientList_, &QPushButton::clicked, this, [this] { open(QStringLiteral("mnuPatList")); });
    auto* dept = new QLabel(QStringLiteral("OPD REGISTRATION"), panel);
    dept->setObjectName(QStringLiteral("lblDefaultDeptDesc"));
    QFont big = dept->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    dept->setFont(big);
    dept->setStyleSheet(QStringLiteral("color: #1f3b57;"));

    auto* user = new QWidget(panel);
    user->setObjectName(QStringLiteral("fraUser"));
    auto* userLayout = new QHBoxLayout(user);
    userLayout->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    lblWelcome_ = new QLabel(user);
    lblWelcome_->setObjectName(QStringLiteral("lblWelcome"));
    QFont bold = lblWelcome_->font();
    bold.setBold(true);
    lblWelcome_->setFont(bold);
    lblRegistrationType_ = new QLabel(user);
    lblRegistrationType_->setObjectName(QStringLiteral("lblRegistrationType"));
    auto* locationRow = new QHBoxLayout;
    // Three labels: index 0 holds the "Location :" caption, 1 the location and 2 the
    // classification. All stay hidden until showLocation.
    for (int i = 0; i < 3; ++i) {
        lblLocation_[i] = new QLabel(user);
        lblLocation_[i]->setObjectName(QStringLiteral("lblLocation_%1").arg(i));
        lblLocation_[i]->setVisible(false);
        locationRow->addWidget(lblLocation_[i]);
    }
    lblLocation_[0]->setText(QStringLiteral("Location :"));
    locationRow->addStretch();
    texts->addWidget(lblWelcome_);
    texts->addWidget(lblRegistrationType_);
    texts->addLayout(locationRow);
    auto* logOut = new ClickableLabel(user);
    logOut->setObjectName(QStringLiteral("imgLogOut"));
    logOut->setToolTip(QStringLiteral("Log Out"));
    logOut->setPixmap(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(32, 32));
    logOut->setCursor(Qt::PointingHandCursor);
    // Clicking the picture works the same as the LogOff menu item.
    logOut->onClick = [this] { mnuLogOff_Click(); };
    userLayout->addLayout(texts);
    userLayout->addWidget(logOut);

    row->addWidget(cmdPatientList_);
    row->addSpacing(16);
    row->addWidget(dept);
    row->addStretch();
    row->addWidget(user);

    pbHoliday_ = new QWidget(this);
    pbHoliday_->setObjectName(QStringLiteral("pbHoliday"));
    pbHoliday_->setStyleSheet(QStringLiteral("#pbHoliday { background: #fff4cc; border-bottom: 1px solid #e0c060; }"));
    auto* holidayRow = new QHBoxLayout(pbHoliday_);
    lblHoliday_ = new QLabel(pbHoliday_);
    lblHoliday_->setObjectName(QStringLiteral("lblHoliday"));
    lblHoliday_->setFont(bold);
    holidayRow->addWidget(lblHoliday_);
    holidayRow->addStretch();
    // The banner stays hidden until runHolidayTest finds a holiday.
    pbHoliday_->setVisible(false);
}

void frmMain::open(const QString& name) {
    const auto opener = openers_.value(name);
    // A name with no registered opener is ignored silently, and that includes submenu names.
    if (!opener)
        return;
    // A screen that fails to open is reported; the main window goes on.
    app::runAction(context_.messages, QStringLiteral("frmMain"), name + QStringLiteral("_Click"), opener);
}

void frmMain::wire(const QString& actionName, std::function<void()> open) {
    // Registering a name again replaces its opener.
    openers_.insert(actionName, std::move(open));
    wired_.insert(actionName);
    applyMenuState(actionName);
    if (actionName == QLatin1String("mnuPatList"))
        cmdPatientList_->setEnabled(true);
}

void frmMain::setMenuEnabled(const QString& name, bool enabled) {
    // This is the rights side of MenuAccess. clsUserSetting calls it during Initialize_Menu and
    // Load_UserSetting.
    if (enabled)
        allowed_.insert(name);
    else
        allowed_.remove(name);
    applyMenuState(name);
}

void frmMain::setMenuRequested(const QString& name, bool requested) {
    // Once a name has been requested or declined, it stays requestable, so from then on it also
    // needs a positive request.
    requestable_.insert(name);
    if (requested)
        requested_.insert(name);
    else
        requested_.remove(name);
    applyMenuState(name);
}

void frmMain::applyMenuState(const QString& name) {
    // Names with no action are ignored here, although the sets above still record them for later.
    QAction* a = actions_.value(name);
    if (!a)
        return;
    // Menus outside the rights are open to everyone; the others wait for their right. A leaf also
    // needs its screen, and a menu that a screen asks for waits for that screen too.
    const bool governed = clsUserSetting::rightsGovernedMenus().contains(name) || menus_.contains(name);
    const bool allowed = !governed || allowed_.contains(name);
    const bool hasScreen = menus_.contains(name) || wired_.contains(name);
    const bool requested = !requestable_.contains(name) || requested_.contains(name);
    a->setEnabled(allowed && hasScreen && requested);
}

bool frmMain::Form_Load() {
    // With no connection, the sea-farer load and the rights load are both skipped. The menus then
    // keep the state that Initialize_Menu gave them.
    db::Connection* connection = context_.connection();
    // 1. Sea-farer menus, from the site's switch.
    if (connection) {
        app::runAction(context_.messages, QStringLiteral("frmMain"), QStringLiteral("Form_Load"),
                       [&] { app::SiteSettingsLoader(*connection).loadSeaFarer(context_.settings); });
    }
    // PEME and OMP are shown only when the SeaFarer switch is on.
    actions_.value(QStringLiteral("mnuPEME"))->setVisible(context_.settings.SeaFarer);
    actions_.value(QStringLiteral("menuOMP"))->setVisible(context_.settings.SeaFarer);
    // 2. Rights.
    clsUserSetting::Initialize_Menu(*this);
    if (connection) {
        // A value is handed to the module registered for the role as a Qt property. Nothing
        // happens when no module has that role.
        rights_.handOver = [this](const QString& role, const char* property, const QVariant& value) {
            if (components::Component* module = context_.module(role))
                module->setProperty(property, value);
        };
        try {
            // The window passes itself as the MenuAccess that the rights switch.
            rights_.Load_UserSetting(*connection, context_.globals.EmployeeCode, context_.settings, *this);
        } catch (const clsUserSetting::LoadError& e) {
            // Without the rights nothing may be used: say so and stop.
            context_.messages.critical(e.description + QLatin1Char('\n') + e.cause);
            // Returns false only when the rights fail to load; every other path returns true.
            return false;
        }
    }
    // 3-4. Caption, shown.
    setWindowTitle(captionWithVersion());
    // 5. Holiday.
    runHolidayTest(false);
    timerHoliday_.start();
    // 6. Welcome.
    lblWelcome_->setText(context_.currentUser ? context_.currentUser->EmployeeName : QString());
    // 7. The out-patient list.
    open(QStringLiteral("mnuPatList"));
    // 8-9. Location and registration type.
    showLocation();
    return true;
}

void frmMain::showLocation() {
    // The location labels appear only when a location is stored. The classification also needs the
    // site's switch. The registration-type and module-location dialogs call this again after they
    // change the settings.
    const QString location = context_.userSettings.value(QStringLiteral("OPDLocation")).trimmed();
    lblLocation_[0]->setVisible(!location.isEmpty());
    lblLocation_[1]->setVisible(!location.isEmpty());
    lblLocation_[1]->setText(location);
    const QString classification = context_.userSettings.value(QStringLiteral("OPDLocationClassDesc")).trimmed();
    const bool showClass = !classification.isEmpty() && context_.settings.isAllowOPDLocationClassification;
    lblLocation_[2]->setVisible(showClass);
    lblLocation_[2]->setText(showClass ? classification : QString());
    lblRegistrationType_->setText(context_.userSettings.value(QStringLiteral("OPDRegistrationType")));
}

void frmMain::setToday(HolidayBanner::Today today) {
    // A new banner has a null last-test date, so its first tick differs from today and runs a
    // lookup. The lookup count starts again from zero.
    holiday_ = std::make_unique<HolidayBanner>([this] { return lookupHoliday(); }, std::move(today));
}

HolidayBanner::Holiday frmMain::lookupHoliday() {
    HolidayBanner::Holiday holiday;
    db::Connection* connection = context_.connection();
    // With no connection, the day is treated as not a holiday.
    if (!connection)
        return holiday;
    const auto rows = db::build_file::Build_GetHolidayToday(*connection);
    // Only the first row is used, so the name and greeting come from it alone.
    if (!rows.isEmpty()) {
        holiday.isHoliday = true;
        holiday.name = rows.first().text(QStringLiteral("HolidayName"));
        holiday.greeting = rows.first().text(QStringLiteral("HolidayGreeting"));
    }
    return holiday;
}

void frmMain::runHolidayTest(bool onTimer) {
    try {
        if (onTimer) {
            // When the date is unchanged, the labels are left as they are.
            if (!holiday_->tick())
                return;
        } else {
            holiday_->test();
        }
    } catch (const db::DbError& e) {
        // If a lookup throws, the error is reported with the method it came from, and the code is
        // 2 on the timer and 10 at load. test has already cleared the holiday, so the lines below
        // hide the banner.
        context_.messages.applicationError(e.message(), QStringLiteral("frmMain"),
                                           onTimer ? QStringLiteral("TimerHoliday_Timer")
                                                   : QStringLiteral("Form_Load"),
                                           onTimer ? 2 : 10);
    }
    lblHoliday_->setText(holiday_->text());
    pbHoliday_->setVisible(holiday_->shown());
}

void frmMain::TimerHoliday_Timer() {
    runHolidayTest(true);
}

void frmMain::updateClock() {
    // A 12-hour time without a leading zero on the hour, for example "1:05:09 PM".
    clock_->setText(QTime::currentTime().toString(QStringLiteral("h:mm:ss AP")));
}

bool frmMain::receivableChargesMayOpen(int listedRows) {
    // Zero or a negative count shows "No Records found." and keeps the window from opening.
    if (listedRows > 0)
        return true;
    context_.messages.plain(QStringLiteral("No Records found."), QStringLiteral("ERROR"));
    return false;
}

void frmMain::mnuLogOff_Click() {
    db::Connection* connection = context_.connection();
    if (!connection)
        return;
    // When the dialog accepts, a non-empty employee code replaces the current user's code, and
    // then all windows close and the program quits.
    app::frmLogOff dialog(
        *connection, context_.messages,
        [this](const QString& employee) {
            // The employee's charge-slip counter is left as it is: slips keep their running numbers.
            if (!employee.isEmpty() && context_.currentUser)
                context_.currentUser->EmployeeCode = employee;
            QApplication::closeAllWindows();
            QApplication::quit();
        },
        this);
    dialog.exec();
}

void frmMain::mnuRegistrationType_Click() {
    if (db::Connection* connection = context_.connection()) {
        app::frmRegistrationType dialog(*connection, context_.messages, context_.userSettings, this);
        dialog.exec();
        // The location is refreshed after the modal dialog returns, whatever its result.
        showLocation();
    }
}

void frmMain::mnuModuleLocation_Click() {
    db::Connection* connection = context_.connection();
    if (!connection)
        return;
    auto* dialog = new admin::frmModuleLocation(
        *connection, context_.messages, context_.userSettings, context_.settings,
        [this] { return context_.currentUser && context_.currentUser->CheckUserSettings(); },
        [this] { showLocation(); }, this);
    // This dialog is modeless and deletes itself when closed. Its callback refreshes the location
    // after a change.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void frmMain::mnuAbout_Click() {
    frmAbout about(this);
    about.exec();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Every other top-level window goes with the main window.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
    // The main window's close is always accepted after the others have been closed.
    event->accept();
}

} // namespace opd::mainwindow
