#include "FakeCurrentUser.h"
#include "RecordedMenus.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SettingsStore.h"
#include "main/frmMain.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

using opd::app::AppContext;
using opd::mainwindow::clsUserSetting;
using opd::mainwindow::frmMain;
using opd::test::FakeCurrentUser;
using opd::test::RecordedMenus;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;

    void grant(const QString& employee, const QString& menuId, const QVariant& status) {
        db->connection().execute(
            QStringLiteral("INSERT INTO patient_data.tbOPDUserSetting (EmployeeID, menuid, Status) VALUES (?, ?, ?)"),
            {employee, menuId, status});
    }
    void login(const QString& employee = QStringLiteral("ADMIN")) {
        auto user = std::make_unique<FakeCurrentUser>(db->url(), employee);
        user->showmain();
        context->globals.EmployeeCode = employee;
        context->currentUser = std::move(user);
    }
    FakeCurrentUser* user() { return static_cast<FakeCurrentUser*>(context->currentUser.get()); }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
    }
    void cleanup() {
        context.reset();
        db.reset();
    }

    // Each kind of id, its status, and where it lands.
    void rightsApply_data() {
        QTest::addColumn<QString>("menuId");
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("menu");     // a menu it switches, or empty
        QTest::addColumn<QString>("property"); // a property it sets, or empty
        QTest::addColumn<bool>("expected");
        QTest::newRow("reports on") << "16" << QVariant(QStringLiteral("True")) << "mnuReports" << "" << true;
        QTest::newRow("reports off") << "16" << QVariant(QStringLiteral("False")) << "mnuReports" << "" << false;
        QTest::newRow("status null") << "16" << QVariant() << "mnuReports" << "" << false;
        QTest::newRow("status other text") << "16" << QVariant(QStringLiteral("Yes")) << "mnuReports" << "" << false;
        QTest::newRow("settings menu") << "61" << QVariant(QStringLiteral("True")) << "mnuOPDSettings" << "" << true;
        QTest::newRow("file even when false") << "1" << QVariant(QStringLiteral("False")) << "mnuFile" << "" << true;
        QTest::newRow("last of the reports") << "45" << QVariant(QStringLiteral("True")) << "mnuMonthlyPhysicianIndex" << "" << true;
        QTest::newRow("transaction") << "52" << QVariant(QStringLiteral("True")) << "" << "AllowTransaction" << true;
        QTest::newRow("new registration") << "62" << QVariant(QStringLiteral("True")) << "" << "NewRegistration" << true;
        QTest::newRow("queue number") << "88" << QVariant(QStringLiteral("True")) << "" << "QueNumber" << true;
        QTest::newRow("revalidate flag") << "82" << QVariant(QStringLiteral("True")) << "" << "RevalidateUser" << true;
        QTest::newRow("cf4 without site switch") << "93" << QVariant(QStringLiteral("True")) << "" << "AllowCF4Entries" << false;
        QTest::newRow("padded id") << " 62 " << QVariant(QStringLiteral("True")) << "" << "NewRegistration" << true;
    }
    void rightsApply() {
        QFETCH(QString, menuId);
        QFETCH(QVariant, status);
        QFETCH(QString, menu);
        QFETCH(QString, property);
        QFETCH(bool, expected);
        grant(QStringLiteral("CLERK"), menuId, status);
        grant(QStringLiteral("OTHER"), QStringLiteral("16"), QStringLiteral("True")); // another employee's rows
        RecordedMenus menus;
        clsUserSetting::Initialize_Menu(menus);
        clsUserSetting rights;
        rights.Load_UserSetting(db->connection(), QStringLiteral("CLERK"), context->settings, menus);
        if (!menu.isEmpty())
            QCOMPARE(menus.state.value(menu), expected);
        const QHash<QString, bool> properties = {{QStringLiteral("AllowTransaction"), rights.AllowTransaction},
                                                 {QStringLiteral("NewRegistration"), rights.NewRegistration},
                                                 {QStringLiteral("QueNumber"), rights.QueNumber},
                                                 {QStringLiteral("RevalidateUser"), rights.RevalidateUser},
                                                 {QStringLiteral("AllowCF4Entries"), rights.AllowCF4Entries}};
        if (!property.isEmpty())
            QCOMPARE(properties.value(property), expected);
    }

    void noRowsLeaveOnlyTheFileMenu() {
        RecordedMenus menus;
        clsUserSetting::Initialize_Menu(menus);
        clsUserSetting rights;
        rights.Load_UserSetting(db->connection(), QStringLiteral("NOBODY"), context->settings, menus);
        QVERIFY(menus.state.value(QStringLiteral("mnuFile")));
        for (const QString& menu : clsUserSetting::rightsGovernedMenus())
            QVERIFY2(!menus.state.value(menu), qPrintable(menu));
        QVERIFY(!rights.NewRegistration && !rights.AllowTransaction);
        QCOMPARE(rights.SendRequest, QStringLiteral("False"));
    }

    // Later rows win in the order of the ids as numbers (10 after 9), not as texts.
    void idsApplyInNumericOrder() {
        grant(QStringLiteral("CLERK"), QStringLiteral("93"), QStringLiteral("True"));
        grant(QStringLiteral("CLERK"), QStringLiteral("94"), QStringLiteral("True"));
        grant(QStringLiteral("CLERK"), QStringLiteral("100"), QStringLiteral("True")); // unknown id, skipped
        grant(QStringLiteral("CLERK"), QStringLiteral("abc"), QStringLiteral("True"));
        context->settings.isAllowCF4Entries = true;
        RecordedMenus menus;
        clsUserSetting rights;
        QList<QString> handed;
        rights.handOver = [&](const QString& role, const char* property, const QVariant& value) {
            handed << role + QLatin1Char('.') + QString::fromLatin1(property) + QLatin1Char('=') + value.toString();
        };
        rights.Load_UserSetting(db->connection(), QStringLiteral("CLERK"), context->settings, menus);
        QVERIFY(rights.AllowCF4Entries);
        QVERIFY(!rights.AllowCF4OnRegistration); // its site switch is off
        QCOMPARE(handed, (QList<QString>{QStringLiteral("Registration.AllowCF4Entries=true"),
                                         QStringLiteral("Registration.AllowCF4OnRegistration=false")}));
    }

    void failingLoadRaisesTheComponentFailure() {
        db->connection().execute(QStringLiteral("DROP TABLE patient_data.tbOPDUserSetting"));
        RecordedMenus menus;
        clsUserSetting rights;
        try {
            rights.Load_UserSetting(db->connection(), QStringLiteral("CLERK"), context->settings, menus);
            QFAIL("must raise");
        } catch (const clsUserSetting::LoadError& e) {
            QCOMPARE(e.number, -2147221404L);
            QCOMPARE(e.description, QStringLiteral("clsUserSetting component failure"));
        }
    }

    void windowAppliesRightsSeaFarerAndLabels() {
        grant(QStringLiteral("ADMIN"), QStringLiteral("16"), QStringLiteral("True"));
        grant(QStringLiteral("ADMIN"), QStringLiteral("22"), QStringLiteral("True"));
        login();
        store.setValue(QStringLiteral("OPDLocation"), QStringLiteral(" OPD MAIN "));
        store.setValue(QStringLiteral("OPDLocationClassDesc"), QStringLiteral("GENERAL"));
        store.setValue(QStringLiteral("OPDRegistrationType"), QStringLiteral("On-Site"));
        context->settings.SeaFarer = false;
        frmMain window(*context);
        window.Form_Load();
        QVERIFY(window.windowTitle().startsWith(QLatin1String("ORVALE - OPD Registration v")));
        QVERIFY(window.action(QStringLiteral("mnuReports"))->isEnabled());
        // A report whose screen is not there yet stays disabled even with the right.
        QVERIFY(!window.action(QStringLiteral("OPDLogbook"))->isEnabled());
        QVERIFY(!window.action(QStringLiteral("mnuPEME"))->isVisible());
        QVERIFY(!window.action(QStringLiteral("menuOMP"))->isVisible());
        QVERIFY(window.action(QStringLiteral("mnuAbout"))->isEnabled());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblWelcome"))->text(), QStringLiteral("Test ADMIN"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblLocation_1"))->text(), QStringLiteral("OPD MAIN"));
        QVERIFY(!window.findChild<QLabel*>(QStringLiteral("lblLocation_1"))->isHidden());
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("lblLocation_2"))->isHidden()); // classification switch off
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblRegistrationType"))->text(), QStringLiteral("On-Site"));

        context->settings.SeaFarer = true;
        frmMain seafarer(*context);
        seafarer.Form_Load();
        QVERIFY(seafarer.action(QStringLiteral("mnuPEME"))->isVisible());
    }

    void settingsMenusNeedTheRight() {
        login();
        frmMain window(*context);
        int opened = 0;
        user()->settingsRight = false;
        window.openWithSettingsRight([&] { ++opened; });
        QCOMPARE(opened, 0);
        QCOMPARE(messages.last().text, QStringLiteral("Access Denied!"));
        QCOMPARE(messages.last().caption, QStringLiteral("Message"));
        user()->settingsRight = true;
        window.openWithSettingsRight([&] { ++opened; });
        QCOMPARE(opened, 1);
        QCOMPARE(messages.shown.size(), 1);
    }

    void receivableChargesNeedAListedVisit() {
        login();
        frmMain window(*context);
        QVERIFY(!window.receivableChargesMayOpen(0));
        QCOMPARE(messages.last().text, QStringLiteral("No Records found."));
        QCOMPARE(messages.last().caption, QStringLiteral("ERROR"));
        QVERIFY(window.receivableChargesMayOpen(3));
        QCOMPARE(messages.shown.size(), 1);
    }

    // The banner asks once a day and follows the date within a tick after midnight.
    void holidayBannerAcrossMidnight() {
        db->connection().execute(QStringLiteral(
            "INSERT INTO build_file.tbCoHolidays (HolidayDate, HolidayMonthDay, HolidayName, HolidayGreeting, isFixed) "
            "VALUES ('2020-12-25 00:00:00', '12-25', 'Christmas Day', 'Merry Christmas!', 1)"));
        login();
        frmMain window(*context);
        QDate today(2026, 12, 25);
        window.setToday([&] { return today; });
        window.Form_Load();
        auto* banner = window.findChild<QWidget*>(QStringLiteral("pbHoliday"));
        auto* label = window.findChild<QLabel*>(QStringLiteral("lblHoliday"));
        QCOMPARE(window.holiday().lookups(), 1);
        // The server clock decides the holiday; the injected date only drives the re-test.
        const bool serverSaysChristmas = QDate::currentDate().month() == 12 && QDate::currentDate().day() == 25;
        QCOMPARE(!banner->isHidden(), serverSaysChristmas);
        window.TimerHoliday_Timer();
        window.TimerHoliday_Timer();
        QCOMPARE(window.holiday().lookups(), 1); // same day: the database is not asked again
        today = today.addDays(1);
        window.TimerHoliday_Timer();
        QCOMPARE(window.holiday().lookups(), 2);
        QCOMPARE(label->text().isEmpty(), banner->isHidden());
    }

    // With a clock of its own: a holiday, then within one tick after midnight a normal day.
    void bannerChangesAfterMidnight() {
        QDate today(2026, 12, 25);
        int asked = 0;
        opd::mainwindow::HolidayBanner banner(
            [&] {
                ++asked;
                opd::mainwindow::HolidayBanner::Holiday h;
                h.isHoliday = today.month() == 12 && today.day() == 25;
                h.name = h.isHoliday ? QStringLiteral("Christmas Day") : QString();
                return h;
            },
            [&] { return today; });
        banner.test();
        QVERIFY(banner.shown());
        QCOMPARE(banner.text(), QStringLiteral("Today is Christmas Day"));
        for (int minute = 0; minute < 30; ++minute)
            QVERIFY(!banner.tick());
        QCOMPARE(asked, 1);
        today = today.addDays(1);
        QVERIFY(banner.tick());
        QVERIFY(!banner.shown());
        QCOMPARE(banner.text(), QString());
        QCOMPARE(asked, 2);
    }

    void failingHolidayLookupIsReported() {
        login();
        db->connection().execute(QStringLiteral("DROP TABLE build_file.tbCoHolidays"));
        frmMain window(*context);
        window.Form_Load();
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QVERIFY(window.findChild<QWidget*>(QStringLiteral("pbHoliday"))->isHidden());
        QVERIFY(window.action(QStringLiteral("mnuAbout"))->isEnabled()); // the window keeps working
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
