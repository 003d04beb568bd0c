// The report dialogs (their dates, choices, validation and messages), the report viewer, and the
// report menus of the main window.
#include "FakeCurrentUser.h"
#include "OutputReaders.h"
#include "ReportFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "main/frmMain.h"
#include "reports/ReportDates.h"
#include "reports/ReportSession.h"
#include "reports/ui/InstallReports.h"
#include "reports/ui/PageView.h"
#include "reports/ui/frmCensusReport.h"
#include "reports/ui/frmReportDateold.h"
#include "reports/ui/frmReportMonth.h"
#include "reports/ui/frmReportPeriod.h"
#include "reports/ui/frmReportViewer.h"
#include "reports/ui/frmReportWithRevenue.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace opd::reports;
using opd::app::AppContext;
using opd::app::Messages;
using opd::test::FakeCurrentUser;
using opd::test::ReportFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Templates for catalogue reports that have none yet: their values in the catalogue's order, and a
// data set that uses them.
const char* const periodTemplate = R"(<report name="OPDCensus"><parameters>
  <parameter name="Start" type="date"/><parameter name="End" type="date"/><parameter name="Code"/></parameters>
  <dataset name="n"><![CDATA[SELECT COUNT(*) AS Visits FROM patient_data.tbOutPatient
    WHERE AdmDate >= :Start AND AdmDate < {nextDay :End} AND :Code <> '']]></dataset>
  <body><text dataset="n">{Visits}</text></body></report>)";
// Shows only its first and last day, which the month dialog works out from the picked month.
const char* const monthTemplate = R"(<report name="MonthlyPhysicianIndex"><parameters>
  <parameter name="First" type="date"/><parameter name="Last" type="date"/></parameters>
  <body><text>{First} - {Last}</text></body></report>)";
// The revenue dialog's values: the period, the chosen revenue code, the hospital's address and a
// name.
const char* const revenueTemplate = R"(<report name="IncomeReport_Detailed"><parameters>
  <parameter name="Start" type="date"/><parameter name="End" type="date"/><parameter name="Revenue"/>
  <parameter name="Address"/><parameter name="Name"/></parameters><body><text>{Revenue}</text></body></report>)";
// The service census takes the period and the two-letter service code, then a name and an address.
const char* const serviceTemplate = R"(<report name="Report_Service_Census"><parameters>
  <parameter name="Start" type="date"/><parameter name="End" type="date"/><parameter name="Service"/>
  <parameter name="Name"/><parameter name="Address"/></parameters><body><text>{Service}</text></body></report>)";

// Finds a named control. When none exists it warns with the name and returns null, so a renamed
// control is named in the log before the dereference fails.
template <typename T> T* child(QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

} // namespace

// Drives the report dialogs, the viewer and the main window's report menus against a test
// database. Message boxes are scripted, and the viewer is replaced by a recorder.
class TestReportDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ReportFixture> hospital;
    // Records each message box the code would show instead of showing it. Tests read shown and
    // last().
    ScriptedMessages messages;
    // Settings kept in memory, so no test reads or writes them on disk.
    opd::app::MemorySettingsStore store;
    // Carries the messages, settings, current user and globals. The report session is reached
    // through it.
    std::unique_ptr<AppContext> context;
    // The reports folder: a copy of the shipped templates plus the four written in init.
    std::unique_ptr<QTemporaryDir> folder;
    // Every viewer request made through the session, in order, as recorded by the recorder set in
    // init.
    QList<ViewerRequest> shown;

    // The report session tied to the current context.
    ReportSession& session() { return ReportSession::of(*context); }

    // Writes NAME.xml into the reports folder. WriteOnly truncates, so it replaces any shipped
    // file of the same name.
    void writeTemplate(const QString& name, const char* xml) {
        QFile file(QDir(folder->path()).filePath(name + QStringLiteral(".xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }
    // The period and month dialogs start from this date, which init sets to now.
    QDate serverDate() const { return context->globals.ServerDate.date(); }
    // Gives a named parameter of the report in the last viewer request, or an invalid QVariant
    // when nothing has been shown.
    QVariant parameter(const QString& name) const {
        return shown.isEmpty() ? QVariant() : shown.last().report->parameters().value(name);
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        hospital = std::make_unique<ReportFixture>(db->connection());
        // Reset before the context is built, so no message from an earlier test remains.
        messages = ScriptedMessages();
        context = std::make_unique<AppContext>(messages, store);
        // The current user is the fixture's employee, reached through the database url.
        auto user = std::make_unique<FakeCurrentUser>(db->url(), ReportFixture::employee);
        user->showmain();
        context->currentUser = std::move(user);
        context->globals.HospitalName = ReportFixture::hospitalName;
        context->globals.HospitalAddress = ReportFixture::hospitalAddress;
        // Set to now, so offsets such as "tomorrow" in the period tests are judged against today.
        context->globals.ServerDate = QDateTime::currentDateTime();
        folder = std::make_unique<QTemporaryDir>();
        // Copies every shipped template, so a test can delete one without touching the installed
        // set.
        const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports"));
        for (const QString& f : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(f), QDir(folder->path()).filePath(f));
        writeTemplate(QStringLiteral("OPDCensus"), periodTemplate);
        writeTemplate(QStringLiteral("MonthlyPhysicianIndex"), monthTemplate);
        writeTemplate(QStringLiteral("IncomeReport_Detailed"), revenueTemplate);
        writeTemplate(QStringLiteral("Report_Service_Census"), serviceTemplate);
        // Points the session at the copy.
        session().setReportsFolder(folder->path());
        shown.clear();
        // Records each request instead of opening a viewer window.
        session().setViewer([this](const ViewerRequest& r) { shown << r; });
    }
    // The context goes first, before the fixture and the database that its user was built on.
    void cleanup() {
        context.reset();
        hospital.reset();
        db.reset();
        folder.reset();
    }

    // OK, Cancel and Esc all open the report for the shown date, and the dialog closes.
    void dateDialogOpensTheReportOnEveryWayOut_data() {
        // how names the button to click. An empty name stands for the Escape key.
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "cmdOptions_0";
        QTest::newRow("Cancel") << "cmdOptions_1";
        QTest::newRow("Esc") << "";
    }
    void dateDialogOpensTheReportOnEveryWayOut() {
        QFETCH(QString, how);
        frmReportDateold dialog(*context, session());
        dialog.setReportType(QStringLiteral("A"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Daily OPD LogBook"));
        auto* date = child<QDateEdit>(dialog, "dtpReportDate");
        // The date dialog starts at the machine's date, not the server's.
        QCOMPARE(date->date(), QDate::currentDate());
        const QDate day(2024, 2, 29);
        date->setDate(day);
        dialog.show();
        if (how.isEmpty())
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            child<QPushButton>(dialog, how.toLatin1().constData())->click();
        // Every way out shows the report once, for the chosen day, and closes the dialog with an
        // Accepted result.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Daily OPD LogBook"));
        QCOMPARE(parameter(QStringLiteral("ReportDate")), QVariant(day));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The census types map to patient groups: PER gives 1, Comp gives 2 and OA gives 3. Each
    // titles the dialog "Report Date Entry" and the viewer "Daily Census Report".
    void dateDialogCaptionsAndValues_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("group");
        QTest::newRow("personal") << "PER"
                                  << "Report Date Entry"
                                  << "1";
        QTest::newRow("with company") << "Comp"
                                      << "Report Date Entry"
                                      << "2";
        QTest::newRow("all") << "OA"
                             << "Report Date Entry"
                             << "3";
    }
    void dateDialogCaptionsAndValues() {
        QFETCH(QString, type);
        QFETCH(QString, caption);
        QFETCH(QString, group);
        frmReportDateold dialog(*context, session());
        dialog.setReportType(type);
        QCOMPARE(dialog.windowTitle(), caption);
        dialog.show();
        // The click handler is called directly with index 0, the OK button.
        dialog.cmdOptions_Click(0);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Daily Census Report"));
        QCOMPARE(parameter(QStringLiteral("PatientGroup")), QVariant(group));
        // The preparer's name comes from the fake user: "Test " followed by the employee code.
        QCOMPARE(parameter(QStringLiteral("PreparedBy")),
                 QVariant(QStringLiteral("Test ") + ReportFixture::employee));
    }

    // An unknown type shows neither a report nor a message, and the dialog stays open.
    void unknownTypeDoesNothing() {
        frmReportDateold dialog(*context, session());
        dialog.setReportType(QStringLiteral("ZZ"));
        dialog.show();
        dialog.cmdOptions_Click(0);
        QVERIFY(shown.isEmpty());
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(dialog.isVisible());
    }

    // A clear message naming the file, and the dialog stays for another try.
    void missingTemplateKeepsTheDialog() {
        // Removes the template from init's copy, leaving the shipped file in place.
        QFile::remove(QDir(folder->path()).filePath(QStringLiteral("DailyOPDLogbook.xml")));
        frmReportDateold dialog(*context, session());
        dialog.setReportType(QStringLiteral("A"));
        dialog.show();
        dialog.cmdOptions_Click(0);
        QVERIFY(shown.isEmpty());
        QVERIFY(dialog.isVisible());
        // The caption is "Application Error", and the text holds the full path in native
        // separators as templatePath gives it.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QVERIFY(messages.last().text.contains(
            QDir::toNativeSeparators(session().templatePath(QStringLiteral("DailyOPDLogbook")))));
    }

    // Offsets are in days from the server date. An end after the server date, or a start after the
    // end, is refused, while start and end on the same day is accepted.
    void periodValidation_data() {
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("today only") << 0 << 0 << true;
        QTest::newRow("ends tomorrow") << -1 << 1 << false;
        QTest::newRow("last week") << -7 << -1 << true;
        QTest::newRow("start after end") << -1 << -2 << false;
    }
    void periodValidation() {
        QFETCH(int, startOffset);
        QFETCH(int, endOffset);
        QFETCH(bool, accepted);
        frmReportPeriod dialog(*context, session());
        // Type "E" opens the OPD census and passes "2" as its Code.
        dialog.setReportType(QStringLiteral("E"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Report Date."));
        auto* start = child<QDateEdit>(dialog, "dtpPeriod_0");
        auto* end = child<QDateEdit>(dialog, "dtpPeriod_1");
        // Both dates start at the server's date.
        QCOMPARE(start->date(), serverDate());
        QCOMPARE(end->date(), serverDate());
        start->setDate(serverDate().addDays(startOffset));
        end->setDate(serverDate().addDays(endOffset));
        dialog.show();
        child<QPushButton>(dialog, "cmdOK")->click();
        // An accepted period shows one report and hides the dialog. A refused one shows a message
        // and leaves the dialog open.
        QCOMPARE(shown.size(), accepted ? 1 : 0);
        QCOMPARE(dialog.isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(shown[0].caption, QStringLiteral("OPD CENSUS"));
            QCOMPARE(parameter(QStringLiteral("Start")), QVariant(start->date()));
            QCOMPARE(parameter(QStringLiteral("End")), QVariant(end->date()));
            QCOMPARE(parameter(QStringLiteral("Code")), QVariant(QStringLiteral("2")));
        } else {
            // The refusal message has no icon.
            QCOMPARE(messages.last().text, QStringLiteral("Invalid Report Period..."));
            QCOMPARE(messages.last().icon, Messages::Icon::None);
        }
    }

    // For example, 2024-02-17 gives 02-01 to 02-29, 2023-02-03 gives 02-01 to 02-28, 2023-12-25
    // ends on 12-31 across the year's end, and June ends on the 30th.
    void monthDialogGivesTheMonthsFirstAndLastDay_data() {
        QTest::addColumn<QDate>("picked");
        QTest::newRow("February of a leap year") << QDate(2024, 2, 17);
        QTest::newRow("February of a common year") << QDate(2023, 2, 3);
        QTest::newRow("December") << QDate(2023, 12, 25);
        QTest::newRow("June") << QDate(2023, 6, 1);
    }
    void monthDialogGivesTheMonthsFirstAndLastDay() {
        QFETCH(QDate, picked);
        frmReportMonth dialog(*context, session());
        dialog.setReportType(QStringLiteral("Monthly Physician Index"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Monthly Physician Index"));
        auto* month = child<QDateEdit>(dialog, "dtpReportMonth");
        QCOMPARE(month->displayFormat(), QStringLiteral("yyyy/MM"));
        QCOMPARE(month->date(), serverDate());
        // The month can be no later than the server's date.
        QCOMPARE(month->maximumDate(), serverDate());
        month->setDate(picked);
        dialog.show();
        child<QPushButton>(dialog, "cmdOK")->click();
        QCOMPARE(shown.size(), 1);
        // The expected last day is the first of the next month less a day. For example, 2023-12-01
        // plus a month is 2024-01-01, and less a day is 2023-12-31. The final check compares it
        // with daysInMonth as well.
        const QDate first(picked.year(), picked.month(), 1);
        QCOMPARE(parameter(QStringLiteral("First")), QVariant(first));
        QCOMPARE(parameter(QStringLiteral("Last")), QVariant(first.addMonths(1).addDays(-1)));
        QCOMPARE(parameter(QStringLiteral("Last")).toDate().day(), picked.daysInMonth());
    }

    void monthDialogCannotGoPastTheServerDate() {
        frmReportMonth dialog(*context, session());
        auto* month = child<QDateEdit>(dialog, "dtpReportMonth");
        // QDateEdit clamps to its maximum, so a date two months ahead falls back to the server
        // date.
        month->setDate(serverDate().addMonths(2));
        QCOMPARE(month->date(), serverDate());
    }

    // The month dialog shows its failures in a plain box.
    void monthDialogReportsFailuresPlainly() {
        // Without its template, the month dialog shows one message with no icon that names the
        // file, and it stays open.
        QFile::remove(QDir(folder->path()).filePath(QStringLiteral("MonthlyPhysicianIndex.xml")));
        frmReportMonth dialog(*context, session());
        dialog.setReportType(QStringLiteral("Monthly Physician Index"));
        dialog.show();
        dialog.cmdOK_Click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().icon, Messages::Icon::None);
        QVERIFY(messages.last().text.contains(QLatin1String("MonthlyPhysicianIndex.xml")));
        QVERIFY(dialog.isVisible());
    }

    void revenueDialog() {
        frmReportWithRevenue dialog(*context, session());
        dialog.setReportType(QStringLiteral("Detailed"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Report Date."));
        auto* revenue = child<QComboBox>(dialog, "cboRevenue");
        // A blank first entry (chosen), every department, then the revenues active for the department.
        QCOMPARE(revenue->count(), 4);
        QCOMPARE(revenue->itemText(0), QStringLiteral(" "));
        QCOMPARE(revenue->itemText(1), QStringLiteral("(ALL DEPARTMENTS)"));
        QCOMPARE(revenue->currentIndex(), 0);
        QVERIFY(revenue->findText(QStringLiteral("PHARMACY")) < 0);
        dialog.show();
        auto* ok = child<QPushButton>(dialog, "cmdOK");

        // The period is checked before the revenue, so an end of tomorrow is reported even though
        // no revenue is chosen.
        child<QDateEdit>(dialog, "dtpPeriod_1")->setDate(serverDate().addDays(1));
        ok->click();
        QCOMPARE(messages.last().text, QStringLiteral("Invalid Report Period..."));
        child<QDateEdit>(dialog, "dtpPeriod_1")->setDate(serverDate());

        // A valid period, but the blank entry is still chosen.
        ok->click();
        QCOMPARE(messages.last().text, QStringLiteral("Please select revenue"));
        QCOMPARE(messages.last().icon, Messages::Icon::Information);
        QVERIFY(shown.isEmpty());

        // X-RAY is passed on as its code, XR, together with the hospital's address from the
        // globals.
        revenue->setCurrentIndex(revenue->findText(QStringLiteral("X-RAY")));
        ok->click();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Detailed Income Report"));
        QCOMPARE(parameter(QStringLiteral("Revenue")), QVariant(QStringLiteral("XR")));
        QCOMPARE(parameter(QStringLiteral("Address")), QVariant(ReportFixture::hospitalAddress));

        // An accepted dialog hides, so it is shown again before the second run. Index 1, all
        // departments, is passed as "*".
        shown.clear();
        revenue->setCurrentIndex(1);
        dialog.show();
        ok->click();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(parameter(QStringLiteral("Revenue")), QVariant(QStringLiteral("*")));
    }

    void serviceCensusDialog() {
        frmCensusReport dialog(*context, session());
        // The window has no title; the heading label carries it.
        QVERIFY(dialog.windowTitle().isEmpty());
        QCOMPARE(child<QLabel>(dialog, "lblHeading")->text(), QStringLiteral("Service Census Report"));
        auto* service = child<QComboBox>(dialog, "cboService");
        // One entry per fixture service and none chosen at first, so printing right away asks for
        // a service.
        QCOMPARE(service->count(), hospital->serviceNames.size());
        QCOMPARE(service->currentIndex(), -1);
        dialog.show();
        child<QPushButton>(dialog, "cmdPrint")->click();
        QCOMPARE(messages.last().text, QStringLiteral("Please choose a Service Type"));
        QVERIFY(shown.isEmpty());
        // Items end with the service name, so the match is made on the end. The first two
        // characters are the code passed as Service.
        const int pediatrics = service->findText(QStringLiteral("PEDIATRICS"), Qt::MatchEndsWith);
        QVERIFY(pediatrics >= 0);
        service->setCurrentIndex(pediatrics);
        child<QPushButton>(dialog, "cmdPrint")->click();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Service Census Report"));
        QCOMPARE(parameter(QStringLiteral("Service")), QVariant(service->itemText(pediatrics).left(2)));
    }

    // --- the viewer ---------------------------------------------------------------------------------

    void viewerPagesZoomAndNavigation() {
        // Adds 90 patients with one visit each on 2024-02-29, a minute apart from 08:00, spread
        // over services 01 to 03. That is enough to fill more than one logbook page.
        const QDate day(2024, 2, 29);
        for (int i = 0; i < 90; ++i)
            hospital->addVisit(hospital->addPatient(QStringLiteral("P%1").arg(i), QStringLiteral("X")),
                               QDateTime(day, QTime(8, 0).addSecs(i * 60)),
                               QStringLiteral("0%1").arg(i % 3 + 1));
        // Loads the template with one positional value, the day as ReportDates formats it.
        // Form_Load then runs it and returns false on failure.
        session().PrepareReport(session().templatePath(QStringLiteral("DailyOPDLogbook")),
                                {ReportDates::text(day)});
        frmReportViewer viewer(session(), messages);
        QVERIFY(viewer.Form_Load());
        // page() counts from 0, while the label counts from 1.
        const int pages = session().CurrentReport()->pages().pageCount();
        QVERIFY(pages >= 2);
        QCOMPARE(viewer.view()->pageCount(), pages);
        auto* label = child<QLabel>(viewer, "lblPage");
        QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(pages));
        child<QToolButton>(viewer, "cmdNextPage")->click();
        QCOMPARE(viewer.view()->page(), 1);
        QCOMPARE(label->text(), QStringLiteral("Page 2 of %1").arg(pages));
        child<QToolButton>(viewer, "cmdLastPage")->click();
        QCOMPARE(viewer.view()->page(), pages - 1);
        // Next on the last page stays there.
        child<QToolButton>(viewer, "cmdNextPage")->click();
        QCOMPARE(viewer.view()->page(), pages - 1);
        child<QToolButton>(viewer, "cmdFirstPage")->click();
        QCOMPARE(viewer.view()->page(), 0);

        auto* zoom = child<QComboBox>(viewer, "cboZoom");
        // The viewer opens fitted to the width. A percentage typed in the zoom box sets that zoom,
        // and "Whole Page" fits the whole page.
        QCOMPARE(viewer.view()->fit(), PageView::Fit::Width);
        zoom->setCurrentText(QStringLiteral("200%"));
        QCOMPARE(viewer.view()->zoomPercent(), 200);
        zoom->setCurrentText(QStringLiteral("50%"));
        QCOMPARE(viewer.view()->zoomPercent(), 50);
        zoom->setCurrentText(QStringLiteral("Whole Page"));
        QCOMPARE(viewer.view()->fit(), PageView::Fit::WholePage);
    }

    // The viewer opens with the keys on its pages: PgDn scrolls a tall page and then turns it, PgUp
    // comes back, End and Home go to the last and the first page, all without a click first.
    void viewerPagesByKeysAsSoonAsItOpens() {
        const QDate day(2024, 2, 29);
        for (int i = 0; i < 90; ++i)
            hospital->addVisit(hospital->addPatient(QStringLiteral("P%1").arg(i), QStringLiteral("X")),
                               QDateTime(day, QTime(8, 0).addSecs(i * 60)),
                               QStringLiteral("0%1").arg(i % 3 + 1));
        session().PrepareReport(session().templatePath(QStringLiteral("DailyOPDLogbook")),
                                {ReportDates::text(day)});
        frmReportViewer viewer(session(), messages);
        QVERIFY(viewer.Form_Load());
        // At this size a page fitted to the width is taller than the view, which the PgDn check
        // relies on.
        viewer.resize(900, 600);
        viewer.show();
        // Keys go to whichever widget has focus, and no click is made. This checks that the viewer
        // puts focus on its pages once it is active.
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        const int pages = viewer.view()->pageCount();
        QVERIFY(pages >= 3);
        // Sends each key to the focused widget, as a user at the keyboard would.
        const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        press(Qt::Key_End);
        QCOMPARE(viewer.view()->page(), pages - 1);
        press(Qt::Key_Home);
        QCOMPARE(viewer.view()->page(), 0);
        // A page as wide as the view is taller than it: PgDn reads it down before turning it.
        int presses = 0;
        // Capped at 20 presses, so a PgDn that never turns the page fails the comparison instead
        // of looping.
        while (viewer.view()->page() == 0 && presses < 20) {
            press(Qt::Key_PageDown);
            ++presses;
        }
        QCOMPARE(viewer.view()->page(), 1);
        // More than one press means the first PgDn scrolled within the page.
        QVERIFY2(presses > 1, "the first page was turned before it was read to its foot");
        // One PgUp from the top of the second page goes back to the first.
        press(Qt::Key_PageUp);
        QCOMPARE(viewer.view()->page(), 0);
        QCOMPARE(child<QLabel>(viewer, "lblPage")->text(), QStringLiteral("Page 1 of %1").arg(pages));
    }

    void viewerGroupTree_data() {
        // Whether the group tree is asked for.
        QTest::addColumn<bool>("showGroupTree");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void viewerGroupTree() {
        QFETCH(bool, showGroupTree);
        session().PrepareReport(session().templatePath(QStringLiteral("ListDoctors")), {});
        frmReportViewer viewer(session(), messages);
        // Set before Form_Load, which shows or hides and enables or disables the tree from it.
        viewer.ShowGroupTree = showGroupTree;
        viewer.show();
        QVERIFY(viewer.Form_Load());
        auto* tree = child<QTreeWidget>(viewer, "tvwGroupTree");
        QCOMPARE(tree->isVisible(), showGroupTree);
        QCOMPARE(tree->isEnabled(), showGroupTree);
        // The outline has one top-level entry per service, matching the fixture's service list.
        QCOMPARE(tree->topLevelItemCount(), session().CurrentReport()->pages().outline.size());
        QCOMPARE(tree->topLevelItemCount(), hospital->serviceNames.size());
    }

    void viewerToolbarToggle() {
        session().PrepareReport(session().templatePath(QStringLiteral("ListDoctors")), {});
        frmReportViewer viewer(session(), messages);
        viewer.show();
        QVERIFY(viewer.Form_Load());
        auto* toggle = child<QToolButton>(viewer, "cmdToggle");
        auto* toolbar = child<QWidget>(viewer, "Toolbar");
        // "<<" marks the toolbar as shown. A click hides it and flips the text to ">>", and a
        // second click reverses both.
        QCOMPARE(toggle->text(), QStringLiteral("<<"));
        toggle->click();
        QVERIFY(!toolbar->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral(">>"));
        toggle->click();
        QVERIFY(toolbar->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("<<"));
        QCOMPARE(child<QToolButton>(viewer, "imgExport")->toolTip(), QStringLiteral("Export to Excel"));
        QCOMPARE(child<QPushButton>(viewer, "cmdPrint")->text(), QStringLiteral("PRINT"));
        // The two save buttons say what each writes, on screen and to a screen reader.
        auto* excel = child<QToolButton>(viewer, "imgExport");
        auto* pdf = child<QToolButton>(viewer, "cmdSavePdf");
        QCOMPARE(excel->accessibleName(), QStringLiteral("Save as Excel workbook"));
        QCOMPARE(pdf->accessibleName(), QStringLiteral("Save as PDF"));
        QCOMPARE(pdf->toolTip(), QStringLiteral("Save as PDF"));
        QCOMPARE(excel->text(), QStringLiteral("Excel"));
        QCOMPARE(pdf->text(), QStringLiteral("PDF"));
        QCOMPARE(excel->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(pdf->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }

    // Both save dialogs propose the report's caption and its date: the day it is for, its period, or
    // for a report of no date the day it was printed; a character a file name cannot hold is replaced.
    void viewerProposesTheReportsDate_data() {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("proposed");
        // A report without a date proposes today's date as MMddyyyy.
        const QString today = QDate::currentDate().toString(QStringLiteral("MMddyyyy"));
        QTest::newRow("no date") << "ListDoctors" << QStringList{} << "List OF Active Doctors"
                                 << "List OF Active Doctors " + today;
        QTest::newRow("one date") << "DailyOPDLogbook" << QStringList{"02/29/2024"} << "Daily OPD LogBook"
                                  << "Daily OPD LogBook 02292024";
        // The slash in "OPD/LOA" is replaced by a dash in the proposed name.
        QTest::newRow("a slash in the caption")
            << "DailyMonitorOPDLOATransaction" << QStringList{"03/01/2024", "E100"}
            << "Daily OPD/LOA Monitoring of Transactions"
            << "Daily OPD-LOA Monitoring of Transactions 03012024";
        QTest::newRow("a period") << "MonthlyOPDLogbook" << QStringList{"02/01/2024", "02/29/2024"}
                                  << "Monthly OPD Logbook"
                                  << "Monthly OPD Logbook 02012024-02292024";
        // A start and end given twice are joined only once. A period of a single day gives one
        // date.
        QTest::newRow("a period given twice")
            << "ReportOfActivities" << QStringList{"01/01/2024", "03/31/2024", "01/01/2024", "03/31/2024"}
            << "Report Of Activities"
            << "Report Of Activities 01012024-03312024";
        QTest::newRow("a period of one day")
            << "MonthlyOPDLogbook" << QStringList{"02/01/2024", "02/01/2024"} << "Monthly OPD Logbook"
            << "Monthly OPD Logbook 02012024";
    }
    void viewerProposesTheReportsDate() {
        QFETCH(QString, templateName);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        QFETCH(QString, proposed);
        QVariantList parameters;
        for (const QString& v : values)
            parameters << v;
        // Values are passed positionally as strings.
        session().PrepareReport(session().templatePath(templateName), parameters);
        frmReportViewer viewer(session(), messages);
        viewer.ExportReportCaption = caption;
        QVERIFY(viewer.Form_Load());
        QStringList names;
        // Stands in for the save-file dialog. It records the proposed path and returns an empty
        // name, which counts as a cancel.
        viewer.chooseSaveFile = [&](QWidget*, const QString&, const QString& name, const QString&) {
            names << name;
            return QString();
        };
        child<QToolButton>(viewer, "imgExport")->click();
        child<QToolButton>(viewer, "cmdSavePdf")->click();
        // One proposal from the Excel button and one from the PDF button, each in the user's
        // documents folder.
        QCOMPARE(names.size(), 2);
        for (const QString& name : names) {
            QCOMPARE(QFileInfo(name).fileName(), proposed);
            QCOMPARE(QFileInfo(name).absolutePath(),
                     QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                         .absoluteFilePath());
        }
    }

    // Cancelled: nothing written, nothing said. Named without the extension: the spreadsheet gets it,
    // and the user is told where it went. A folder that cannot be written: a message naming the file.
    // The dialog opens in the user's documents, never in the program's folder.
    void viewerExport_data() {
        // chosen is the name the save dialog returns, relative to a temporary folder. written is
        // the file that should appear, and message the expected text, with %1 for the native path.
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << ""
                                   << ""
                                   << "";
        QTest::newRow("name without extension") << "census"
                                                << "census.xlsx"
                                                << "Saved to %1";
        QTest::newRow("name with extension") << "census.xlsx"
                                             << "census.xlsx"
                                             << "Saved to %1";
        // missing/ does not exist in the temporary folder, so writing fails. The message names the
        // path with .xlsx added.
        QTest::newRow("folder that does not exist") << "missing/census"
                                                    << ""
                                                    << "%1";
    }
    void viewerExport() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QString, message);
        session().PrepareReport(session().templatePath(QStringLiteral("ListDoctors")), {});
        frmReportViewer viewer(session(), messages);
        viewer.ExportReportCaption = QStringLiteral("List OF Active Doctors");
        QVERIFY(viewer.Form_Load());
        QTemporaryDir out;
        QString proposed;
        QString filter;
        viewer.chooseSaveFile = [&](QWidget*, const QString&, const QString& name, const QString& f) {
            proposed = name;
            filter = f;
            // An empty chosen name returns an empty string, as a cancelled dialog does.
            return chosen.isEmpty() ? QString() : QDir(out.path()).filePath(chosen);
        };
        child<QToolButton>(viewer, "imgExport")->click();
        QCOMPARE(QFileInfo(proposed).fileName(),
                 QStringLiteral("List OF Active Doctors ") +
                     QDate::currentDate().toString(QStringLiteral("MMddyyyy")));
        QCOMPARE(QFileInfo(proposed).absolutePath(),
                 QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                     .absoluteFilePath());
        // The Excel button offers only .xlsx files.
        QCOMPARE(filter, QStringLiteral("Excel (*.xlsx)"));
        const QStringList files = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
        // Exactly the expected file or nothing. Hidden files are counted too, so a leftover
        // temporary file fails the check.
        QCOMPARE(files, written.isEmpty() ? QStringList{} : QStringList{written});
        if (!written.isEmpty())
            QVERIFY(opd::test::XlsxSheet(QDir(out.path()).filePath(written)).valid);
        // One message when something was saved or failed, and none on a cancel.
        QCOMPARE(messages.shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            // The expected path is the written file or, when nothing was written, the chosen name
            // with .xlsx, in native separators.
            const QString file = QDir::toNativeSeparators(
                QDir(out.path()).filePath(written.isEmpty() ? chosen + QStringLiteral(".xlsx") : written));
            QVERIFY2(messages.last().text.contains(message.arg(file)), qPrintable(messages.last().text));
        }
    }

    // PRINT closes the window once printed; a cancelled print leaves the report on screen.
    void viewerPrint_data() {
        QTest::addColumn<bool>("printed");
        QTest::newRow("printed") << true;
        QTest::newRow("cancelled") << false;
    }
    void viewerPrint() {
        QFETCH(bool, printed);
        session().PrepareReport(session().templatePath(QStringLiteral("ListDoctors")), {});
        frmReportViewer viewer(session(), messages);
        viewer.show();
        QList<bool> calls;
        int pages = 0;
        // Replaces printing. It records whether it was asked to print directly and how many pages
        // it got, then returns the scripted outcome.
        viewer.print = [&](const PageDocument& document, bool direct) {
            calls << direct;
            pages = document.pageCount();
            return printed;
        };
        QVERIFY(viewer.Form_Load());
        // Form_Load shows the report without printing while DirectPrint is unset.
        QVERIFY(calls.isEmpty());
        child<QPushButton>(viewer, "cmdPrint")->click();
        // PRINT prints once, not directly.
        QCOMPARE(calls, QList<bool>{false});
        QVERIFY(pages >= 1);
        // The viewer closes only after a print.
        QCOMPARE(viewer.isVisible(), !printed);
        // The viewer lets the report go when it closes.
        QCOMPARE(session().CurrentReport() == nullptr, printed);
    }

    void directPrintPrintsAtOnce() {
        session().PrepareReport(session().templatePath(QStringLiteral("ListDoctors")), {});
        frmReportViewer viewer(session(), messages);
        // With DirectPrint set, Form_Load prints at once and directly.
        viewer.DirectPrint = true;
        QList<bool> calls;
        viewer.print = [&](const PageDocument&, bool direct) {
            calls << direct;
            return true;
        };
        QVERIFY(viewer.Form_Load());
        QCOMPARE(calls, QList<bool>{true});
    }

    void viewerReportsADataFailure() {
        // Dropping the doctors' table makes ListDoctors fail to load its data. Form_Load then
        // returns false and an Application Error box is shown.
        db->connection().execute(QStringLiteral("DROP TABLE build_file.tbCoDoctor"));
        session().PrepareReport(session().templatePath(QStringLiteral("ListDoctors")), {});
        frmReportViewer viewer(session(), messages);
        QVERIFY(!viewer.Form_Load());
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
    }

    // --- the main window --------------------------------------------------------------------------

    // The menus of the reports whose templates exist are wired; the others stay disabled.
    void mainWindowMenus() {
        // Grants the fixture's employee each of these menu ids, so rights do not keep the listed
        // menus disabled.
        for (const char* id : {"16", "17", "18", "19", "20", "21", "22", "23", "24", "26", "31", "43"})
            db->connection().execute(
                QStringLiteral("INSERT INTO patient_data.tbOPDUserSetting (EmployeeID, menuid, "
                               "Status) VALUES (?, ?, 'True')"),
                {ReportFixture::employee, QString::fromLatin1(id)});
        // The code whose menu rights were inserted above.
        context->globals.EmployeeCode = ReportFixture::employee;
        // The sea-farer desk's menus (examinees, OMP) are shown.
        db->connection().execute(QStringLiteral("UPDATE patient_data.tbHospitalInfo SET SeaFarer = 1"));
        // Switches back to the shipped folder, without the four templates written in init, so that
        // only installed templates count for the menus.
        session().setReportsFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports"));
        opd::mainwindow::frmMain main(*context);
        // Wires the report menus into the main window before Form_Load.
        installReports(main, *context);
        main.Form_Load();
        for (const char* menu : {"OPDLogbook",
                                 "mnuPersonal",
                                 "mnuWithCompany",
                                 "mnuAllDailyPatient",
                                 "mnuNewPatient",
                                 "mnuActiveDoctors",
                                 "mnuConsultation",
                                 "mnuMonthlyDiagnosis",
                                 "mnuPhysician",
                                 "mnuService",
                                 "mnuDisease",
                                 "mnuLOATransactions",
                                 "mnuIncomeDetailed",
                                 "mnuService_Report",
                                 "mnuMonthlyDOHRep",
                                 "mnuReportOfActivities",
                                 "mnuMonthlyContribution",
                                 "mnuOFWTrans",
                                 "mnuOPDAuditReport",
                                 "mnuByOPDNum",
                                 "mnuNameofPatient",
                                 "mnuByCompany",
                                 "mnuNumberOfExaminee",
                                 "mnuUnfitExaminee",
                                 "menuOMP"})
            QVERIFY2(main.action(QLatin1String(menu))->isEnabled(), menu);
        // A menu whose template is not installed stays disabled, whatever the user's rights.
        for (const CatalogueEntry& entry : ReportCatalogue::entries())
            if (!entry.menu.isEmpty() && !session().templateExists(entry.templateName))
                QVERIFY2(!main.action(entry.menu)->isEnabled(), qPrintable(entry.menu));

        // Viewer requests are recorded again before any menu is triggered.
        session().setViewer([this](const ViewerRequest& r) { shown << r; });
        main.action(QStringLiteral("mnuActiveDoctors"))->trigger();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("List OF Active Doctors"));
        // The active doctors list opens without a group tree and without direct printing.
        QVERIFY(!shown[0].showGroupTree);
        QVERIFY(!shown[0].directPrint);

        // The logbook's menu opens its dialog with type "A"; its OK opens the viewer.
        QString dialogTitle;
        // The date dialog is modal, so trigger does not return until it closes. A zero timer runs
        // inside its event loop, reads the title and presses OK, which closes it.
        QTimer::singleShot(0, this, [&] {
            if (auto* dialog = qobject_cast<frmReportDateold*>(QApplication::activeModalWidget())) {
                dialogTitle = dialog->windowTitle();
                dialog->cmdOptions_Click(0);
            }
        });
        main.action(QStringLiteral("OPDLogbook"))->trigger();
        QCOMPARE(dialogTitle, QStringLiteral("Daily OPD LogBook"));
        // The logbook request is the second, after the doctors list.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].caption, QStringLiteral("Daily OPD LogBook"));
    }
};

QTEST_MAIN(TestReportDialogs)
#include "tst_reportdialogs.moc"
