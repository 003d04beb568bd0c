// The report operations every screen prints through: preparing a template with values by position and
// by name, sub-reports, the export offer, the viewer request, and the catalogue's values.
#include "FakeCurrentUser.h"
#include "OutputReaders.h"
#include "ReportFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "reports/ReportDates.h"
#include "reports/ReportError.h"
#include "reports/ReportLauncher.h"
#include "reports/ReportSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace opd::reports;
using opd::app::AppContext;
using opd::app::Messages;
using opd::test::FakeCurrentUser;
using opd::test::ReportFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Fixed day that init installs as the session's clock and that every expected value derives from,
// so export file names and computed periods do not depend on when the tests run.
const QDate reportDay(2024, 2, 29);

// Runs work and returns the message of any ReportError it throws, or an empty string when it
// completes; other exception types escape, so tests treat a non-empty result as the expected
// failure.
QString errorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const ReportError& e) {
        return e.message();
    }
    return {};
}

} // namespace

// Each test runs against a fresh database, fixture, context, export folder and captured viewer
// built by init, and cleanup tears them down before the next test.
class TestReportSession : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Seeds the report data through the test database's connection, so it must be created after db
    // and destroyed before it.
    std::unique_ptr<ReportFixture> hospital;
    // Answers are queued before the code under test asks; each dialog shown is recorded in shown,
    // and questions with no queued answer land in unexpected.
    ScriptedMessages messages;
    // Not recreated by init, so whatever the settings store holds carries across tests.
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    // A new temporary folder per test, so an export file found there can only come from the
    // current test.
    std::unique_ptr<QTemporaryDir> exports;
    // Filled by the viewer callback installed in init; each ShowReport that reaches the viewer
    // appends one request.
    QList<ViewerRequest> shown;

    // Looked up from the current context on every call, so after init replaces the context the
    // helpers reach the new session.
    ReportSession& session() { return ReportSession::of(*context); }
    QString path(const QString& name) { return session().templatePath(name); }

    // A template of our own in a folder of its own: the catalogue's reports whose templates are not
    // written yet.
    QString ownFolder(const QString& name, const QString& xml) {
        // Static, so one folder serves the whole run; writing the same name again replaces that
        // template file.
        static QTemporaryDir folder;
        // The file is named name plus .xml, the form templatePath resolves a base name to.
        QFile file(QDir(folder.path()).filePath(name + QStringLiteral(".xml")));
        file.open(QIODevice::WriteOnly);
        file.write(xml.toUtf8());
        // Returns the folder rather than the file, because callers hand it to setReportsFolder and
        // then open the report by name.
        return folder.path();
    }

  private Q_SLOTS:
    // Order matters: the fixture needs the database connection, and the context is built from the
    // freshly reset messages.
    void init() {
        db = std::make_unique<TestDatabase>();
        hospital = std::make_unique<ReportFixture>(db->connection());
        // Drops queued answers and recorded dialogs left by the previous test.
        messages = ScriptedMessages();
        context = std::make_unique<AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), ReportFixture::employee);
        // The user is brought to its main state before the context takes ownership of it.
        user->showmain();
        context->currentUser = std::move(user);
        context->globals.HospitalName = ReportFixture::hospitalName;
        context->globals.HospitalAddress = ReportFixture::hospitalAddress;
        exports = std::make_unique<QTemporaryDir>();
        session().setExportFolder(exports->path());
        // Pins the session's notion of today, which both the export file name and ReportLauncher's
        // dates use.
        session().setToday([] { return reportDay; });
        shown.clear();
        // Records every viewer request in shown instead of opening a window.
        session().setViewer([this](const ViewerRequest& r) { shown << r; });
    }
    // Releases in reverse order of construction: the context holds a user built from the database
    // URL, and the fixture uses the database connection.
    void cleanup() {
        context.reset();
        hospital.reset();
        db.reset();
    }

    // Three spellings callers pass for the same report; all must resolve to one file.
    void templatePathsFromTheCallersNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("base name") << "DataSheet";
        QTest::newRow("relative with backslashes") << "Reports\\DataSheet.rpt";
        QTest::newRow("leading backslash") << "\\Reports\\DataSheet.rpt";
    }
    // For example "\\Reports\\DataSheet.rpt" becomes the application folder plus
    // "/Reports/DataSheet.xml": backslashes turn into slashes, the leading separator is dropped
    // and the extension is replaced. templateExists must also hold, so that template has to sit
    // beside the test binary.
    void templatePathsFromTheCallersNames() {
        QFETCH(QString, name);
        QCOMPARE(session().templatePath(name),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/DataSheet.xml"));
        QVERIFY(session().templateExists(name));
    }

    // The two positional values fill the template's leading parameters in order and PreparedBy is
    // set by name; the date given as text comes back as a QDate, and HospitalName stays unassigned
    // as a parameter while the report information carries the hospital globals set in init.
    void prepareByPositionAndByName() {
        session().PrepareReport(path(QStringLiteral("DailyCensusReport")),
                                {ReportDates::text(reportDay), QStringLiteral("1")},
                                {{QStringLiteral("PreparedBy"), QStringLiteral("NURSE JOY")}});
        const auto report = session().CurrentReport();
        QVERIFY(report);
        const ParameterValues& p = report->parameters();
        QCOMPARE(p.value(QStringLiteral("ReportDate")), QVariant(reportDay));
        QCOMPARE(p.value(QStringLiteral("PatientGroup")), QVariant(QStringLiteral("1")));
        QVERIFY(!p.isAssigned(QStringLiteral("HospitalName")));
        QCOMPARE(p.value(QStringLiteral("PreparedBy")), QVariant(QStringLiteral("NURSE JOY")));
        QCOMPARE(report->information().value(QStringLiteral("HospitalName")).toString(),
                 ReportFixture::hospitalName);
        QCOMPARE(report->information().value(QStringLiteral("HospitalAddress")).toString(),
                 ReportFixture::hospitalAddress);
    }

    // No values: every field keeps what the template holds.
    void noValuesKeepTheTemplates() {
        // An empty list assigns nothing, so values such as PatientGroup "3" come from the template
        // itself.
        session().PrepareReport(path(QStringLiteral("DailyCensusReport")), {});
        const ParameterValues& p = session().CurrentReport()->parameters();
        for (const ParameterField& f : p.fields())
            QVERIFY(!p.isAssigned(f.name));
        QCOMPARE(p.value(QStringLiteral("PatientGroup")), QVariant(QStringLiteral("3")));
    }

    // Prepares a valid report first so the test can confirm a failed prepare leaves it current.
    void missingTemplateNamesTheFile() {
        session().PrepareReport(path(QStringLiteral("ListDoctors")), {});
        const auto before = session().CurrentReport();
        const QString missing = path(QStringLiteral("NoSuchReport"));
        const QString error = errorOf([&] { session().PrepareReport(missing, {}); });
        // The error must name the missing file in native separators.
        QVERIFY2(error.contains(QDir::toNativeSeparators(missing)), qPrintable(error));
        QCOMPARE(session().CurrentReport(), before);
    }

    // The question comes only when the site allows exports and a menu raised the offer; after one
    // report the offer is gone, and declining leaves the report prepared.
    void exportOffer_data() {
        QTest::addColumn<bool>("siteAllows");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<int>("answer"); // -1: no question expected
        // Only the rows with both flags set expect a question; the others must show nothing.
        QTest::newRow("neither") << false << false << -1;
        QTest::newRow("site only") << true << false << -1;
        QTest::newRow("offer only") << false << true << -1;
        QTest::newRow("both, declined") << true << true << int(Messages::Answer::No);
        QTest::newRow("both, accepted") << true << true << int(Messages::Answer::Yes);
    }
    void exportOffer() {
        QFETCH(bool, siteAllows);
        QFETCH(bool, offered);
        QFETCH(int, answer);
        context->settings.IsAllowOPDExportReport = siteAllows;
        if (offered)
            session().raiseExportOffer();
        // An answer is queued only when a question is expected, so any unplanned question shows up
        // in messages.unexpected.
        if (answer >= 0)
            messages.answer(static_cast<Messages::Answer>(answer));
        session().PrepareReport(path(QStringLiteral("ListDoctors")), {});

        QVERIFY(messages.unexpected.isEmpty());
        // Preparing a report consumes the offer whatever the outcome.
        QVERIFY(!session().exportOffered());
        QVERIFY(session().CurrentReport());
        const QString file = QDir(exports->path()).filePath(ReportSession::exportFileName(reportDay));
        // The export name is a leading space, then the day as two-digit month, two-digit day and
        // four-digit year, then ".xlsx".
        QCOMPARE(ReportSession::exportFileName(reportDay),
                 QLatin1Char(' ') + reportDay.toString(QStringLiteral("MMddyyyy")) + QStringLiteral(".xlsx"));
        const bool asked = answer >= 0;
        const bool exported = answer == int(Messages::Answer::Yes);
        // Declining shows only the question (1 dialog), accepting adds the success notice (2), and
        // no question means 0.
        QCOMPARE(messages.shown.size(), asked ? (exported ? 2 : 1) : 0);
        if (asked) {
            QCOMPARE(messages.shown[0].text, QStringLiteral("Do you wish to export the report?"));
            QCOMPARE(messages.shown[0].caption, QStringLiteral("Export Report to Disk"));
            QCOMPARE(messages.shown[0].buttons, Messages::Buttons::YesNo);
        }
        QCOMPARE(QFileInfo::exists(file), exported);
        if (exported) {
            QCOMPARE(messages.shown[1].text,
                     QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(file));
            QCOMPARE(messages.shown[1].caption, QStringLiteral("Information"));
            QCOMPARE(messages.shown[1].icon, Messages::Icon::Information);
            // Checks that the written file reads back as a valid sheet, not merely that it exists.
            QVERIFY(opd::test::XlsxSheet(file).valid);
        }
        // The next report asks nothing.
        messages.shown.clear();
        // No offer is raised now, so this prepare must show nothing.
        session().PrepareReport(path(QStringLiteral("ListDoctors")), {});
        QVERIFY(messages.shown.isEmpty());
    }

    // The "gone" subfolder is never created, so the accepted export fails; the second dialog is an
    // exclamation naming the file, and the report stays prepared with the offer cleared.
    void exportOfferToAFolderThatCannotBeWritten() {
        context->settings.IsAllowOPDExportReport = true;
        session().setExportFolder(exports->filePath(QStringLiteral("gone")));
        session().raiseExportOffer();
        messages.answer(Messages::Answer::Yes);
        session().PrepareReport(path(QStringLiteral("ListDoctors")), {});
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.last().icon, Messages::Icon::Exclamation);
        QVERIFY(messages.last().text.contains(ReportSession::exportFileName(reportDay)));
        QVERIFY(session().CurrentReport());
        QVERIFY(!session().exportOffered());
    }

    // The offer outlives a report whose template is missing only until the next report.
    void offerIsClearedEvenWhenTheTemplateIsMissing() {
        session().raiseExportOffer();
        // The missing template throws, yet the offer is still cleared.
        QVERIFY(!errorOf([&] { session().PrepareReport(path(QStringLiteral("Nope")), {}); }).isEmpty());
        QVERIFY(!session().exportOffered());
    }

    void showReportHandsOverTheCurrentReport() {
        // With no prepared report ShowReport throws instead of calling the viewer.
        QVERIFY(!errorOf([&] { session().ShowReport(false, QStringLiteral("x"), false); }).isEmpty());
        session().PrepareReport(path(QStringLiteral("ListDoctors")), {});
        // Both flags are true, so this call does not show which argument maps to showGroupTree and
        // which to directPrint.
        session().ShowReport(true, QStringLiteral("List OF Active Doctors"), true);
        QCOMPARE(shown.size(), 1);
        // The viewer receives the same report object the session holds as current.
        QCOMPARE(shown[0].report, session().CurrentReport());
        QCOMPARE(shown[0].caption, QStringLiteral("List OF Active Doctors"));
        // The export caption is taken from the same caption argument.
        QCOMPARE(shown[0].exportReportCaption, QStringLiteral("List OF Active Doctors"));
        QVERIFY(shown[0].showGroupTree);
        QVERIFY(shown[0].directPrint);
        session().ReleaseReport();
        QVERIFY(!session().CurrentReport());
        // With an empty viewer installed ShowReport throws even though a report is prepared.
        session().setViewer({});
        session().PrepareReport(path(QStringLiteral("ListDoctors")), {});
        QVERIFY(!errorOf([&] { session().ShowReport(false, QStringLiteral("x"), false); }).isEmpty());
    }

    void prepareSubreport() {
        // A sub-report cannot be prepared before a main report; the error names the sub-report.
        QVERIFY(errorOf([&] {
                    session().PrepareSubreport(QStringLiteral("Consultations"), {});
                }).contains(QLatin1String("Consultations")));
        session().PrepareReport(path(QStringLiteral("PreviousConsultations")),
                                {QStringLiteral("A1"), QStringLiteral("A1")});
        // The single positional value lands on the sub-report's HospNum parameter.
        session().PrepareSubreport(QStringLiteral("Consultations"), {QStringLiteral("B2")});
        QCOMPARE(session()
                     .CurrentReport()
                     ->subreportParameters(QStringLiteral("Consultations"))
                     .value(QStringLiteral("HospNum")),
                 QVariant(QStringLiteral("B2")));
        // A sub-report name the template lacks fails with an error naming it.
        QVERIFY(errorOf([&] {
                    session().PrepareSubreport(QStringLiteral("Other"), {});
                }).contains(QLatin1String("Other")));
    }

    // The catalogue's words become the values each report is given, in its order.
    void catalogueValues_data() {
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantList>("expected");
        const QString day = ReportDates::text(reportDay);
        // Six days before reportDay, giving a seven-day period that includes both ends.
        const QString start = ReportDates::text(reportDay.addDays(-6));
        const QString first = ReportDates::text(QDate(2024, 2, 1));
        const QString name = ReportFixture::hospitalName;
        const QString address = ReportFixture::hospitalAddress;
        // The expected user text is "Test " followed by the fixture's employee.
        const QString user = QStringLiteral("Test ") + ReportFixture::employee;
        QTest::newRow("logbook") << int(ReportDialog::Date) << "A" << QVariantList{day};
        QTest::newRow("census with company") << int(ReportDialog::Date) << "Comp"
                                             << QVariantList{day, QStringLiteral("2"), name, address, user};
        QTest::newRow("monitoring") << int(ReportDialog::Date) << "B"
                                    << QVariantList{day, ReportFixture::employee};
        QTest::newRow("women's care")
            << int(ReportDialog::Period) << "KLY" << QVariantList{name, address, user, start, day};
        QTest::newRow("activities") << int(ReportDialog::Period) << "A"
                                    << QVariantList{start, day, start, day};
        QTest::newRow("examinees") << int(ReportDialog::Period) << "PXU"
                                   << QVariantList{QStringLiteral("5"), start, day};
        QTest::newRow("month") << int(ReportDialog::Month) << "Monthly Diagnosis"
                               << QVariantList{first, day, name, address, user};
        // In this row the address comes before the hospital name, unlike the month row.
        QTest::newRow("income") << int(ReportDialog::WithRevenue) << "Detailed"
                                << QVariantList{start, day, QStringLiteral("XR"), address, name};
        // The service input "02 - PEDIATRICS" yields "02", the part before " - ".
        QTest::newRow("service census") << int(ReportDialog::Census) << ""
                                        << QVariantList{start, day, QStringLiteral("02"), name, address};
    }
    void catalogueValues() {
        QFETCH(int, dialog);
        QFETCH(QString, type);
        QFETCH(QVariantList, expected);
        // Every input is filled, and each catalogue entry picks only the fields it needs.
        ReportInputs inputs;
        inputs.date = reportDay;
        inputs.start = reportDay.addDays(-6);
        inputs.end = reportDay;
        inputs.first = QDate(2024, 2, 1);
        inputs.last = reportDay;
        inputs.revenueId = QStringLiteral("XR");
        inputs.service = QStringLiteral("02 - PEDIATRICS");
        // The pair of dialog and type must match a catalogue entry, or the test stops at the next
        // check.
        const CatalogueEntry* entry = ReportCatalogue::find(static_cast<ReportDialog>(dialog), type);
        QVERIFY(entry);
        ReportLauncher launcher(session(), *context);
        // parameters turns the entry's parameter list into values against these inputs, and the
        // whole list, in order, must match.
        QCOMPARE(launcher.parameters(entry->parameters, inputs), expected);
    }

    // A report with sub-reports gets its own values, then each sub-report its values.
    void launcherPreparesTheSubreports() {
        // Sub-report template with start and end dates plus K; the %1 placeholder takes the
        // sub-report name.
        const QString sub = QStringLiteral("<subreport name=\"%1\"><parameters><parameter name=\"S\" "
                                           "type=\"date\"/><parameter name=\"E\" type=\"date\"/>"
                                           "<parameter name=\"K\"/></parameters></subreport>");
        // Points the session at a folder holding one main template with two sub-reports, so the
        // launcher loads it by name.
        session().setReportsFolder(ownFolder(
            QStringLiteral("OPDMonthlyDOHRepor"),
            QStringLiteral(
                "<report name=\"OPDMonthlyDOHRepor\"><parameters><parameter name=\"S\" type=\"date\"/>"
                "<parameter name=\"E\" type=\"date\"/><parameter name=\"K\"/></parameters><body>") +
                sub.arg(QStringLiteral("ServiceRendered")) + sub.arg(QStringLiteral("CausesConsultation")) +
                QStringLiteral("</body></report>")));
        ReportInputs inputs;
        // A thirty-day span ending on reportDay.
        inputs.start = reportDay.addDays(-30);
        inputs.end = reportDay;
        ReportLauncher launcher(session(), *context);
        launcher.prepare(*ReportCatalogue::find(ReportDialog::Period, QStringLiteral("J")), inputs);
        const auto report = session().CurrentReport();
        // K is "1" for the main report, "2" for ServiceRendered and "3" for CausesConsultation,
        // showing each part received its own values.
        QCOMPARE(report->parameters().value(QStringLiteral("K")), QVariant(QStringLiteral("1")));
        QCOMPARE(report->subreportParameters(QStringLiteral("ServiceRendered")).value(QStringLiteral("K")),
                 QVariant(QStringLiteral("2")));
        QCOMPARE(report->subreportParameters(QStringLiteral("CausesConsultation")).value(QStringLiteral("K")),
                 QVariant(QStringLiteral("3")));
        // The start date reaches the sub-reports as well as the main report.
        QCOMPARE(report->subreportParameters(QStringLiteral("CausesConsultation")).value(QStringLiteral("S")),
                 QVariant(inputs.start));
        // show takes its caption from the catalogue entry and passes it to the viewer.
        launcher.show(*ReportCatalogue::find(ReportDialog::Period, QStringLiteral("J")));
        QCOMPARE(shown.last().caption, QStringLiteral("QUARTERLY DOH REPORT"));
    }
};

// Generates main with an application object, which applicationDirPath in the template-path test
// relies on.
QTEST_MAIN(TestReportSession)
#include "tst_reportsession.moc"
