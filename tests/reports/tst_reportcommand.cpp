// opd-admin report: a template rendered to PDF or to a spreadsheet without a screen.
#include "OutputReaders.h"
#include "ReportFixture.h"
#include "TestDatabase.h"
#include "cli/ReportCommand.h"
#include "reports/ReportCatalogue.h"

#include <QFileInfo>

#include <QTemporaryDir>
#include <QtTest>

using opd::reports::ReportCatalogue;
using opd::reports::ReportDialog;
using opd::test::ReportFixture;
using opd::test::TestDatabase;

namespace {

// What a report menu's dialog would be given, as options of the command.
QStringList dialogOptions(const opd::reports::CatalogueEntry& entry) {
    // Maps a catalogue entry's dialog kind to the command options that dialog would supply. Date
    // and Month kinds return at once and None gives nothing. Every other kind leaves the switch
    // and builds a start-to-end period below.
    switch (entry.dialog) {
    case ReportDialog::Date:
        return {QStringLiteral("--date"), QStringLiteral("2024-02-29")};
    case ReportDialog::Month:
        return {QStringLiteral("--month"), QStringLiteral("2024-02")};
    case ReportDialog::None:
        return {};
    default:
        break;
    }
    // The period covers February 2024. The start is written in ISO form and the end with slashes,
    // so the command is handed both spellings of a day.
    QStringList options = {QStringLiteral("--start"), QStringLiteral("2024-02-01"), QStringLiteral("--end"),
                           QStringLiteral("02/29/2024")};
    // A census also needs a service code. "01" is the service of the first visit added in init.
    if (entry.dialog == ReportDialog::Census)
        options << QStringLiteral("--service") << QStringLiteral("01");
    // An index needs a code that fits its report type: a doctor "D1", a service "01", and
    // otherwise a disease given as "j18.9". That disease code is in lower case and has a dot,
    // while init stores it as J189. everyMenuReport still expects an installed disease index to
    // render with it.
    if (entry.dialog == ReportDialog::Index)
        options << QStringLiteral("--code")
                << (entry.reportType == QLatin1String("Physician") ? QStringLiteral("D1")
                    : entry.reportType == QLatin1String("Service") ? QStringLiteral("01")
                                                                   : QStringLiteral("j18.9"));
    // For example, a Census entry yields --start 2024-02-01 --end 02/29/2024 --service 01.
    return options;
}

} // namespace

// Runs the report command in-process against a fresh test database and a temporary output folder.
// Tests check its exit code, the text on its two streams and the files it leaves.
class TestReportCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Writes patients, visits and reference rows through db's connection.
    std::unique_ptr<ReportFixture> hospital;
    // Receives the rendered files. Its path replaces "$OUT" in the arguments.
    std::unique_ptr<QTemporaryDir> out;
    // Text the command printed to its output stream during the last run.
    QString output;
    // Text the command printed to its error stream during the last run.
    QString errors;

    // Runs the command and returns its exit code. "$DB" and "$OUT" are replaced first, because
    // data rows are built before init has created this row's database and folder.
    int run(QStringList arguments) {
        arguments.replaceInStrings(QStringLiteral("$DB"), db->url().toString());
        arguments.replaceInStrings(QStringLiteral("$OUT"), out->path());
        // Cleared so that a check sees only this run's text.
        output.clear();
        errors.clear();
        QTextStream o(&output);
        QTextStream e(&errors);
        // Both streams write straight into the output and errors strings.
        const int code = opd::cli::runReportCommand(opd::cli::CommandLine(arguments), o, e);
        // QTextStream buffers, and callers read output and errors as soon as this returns, so both
        // streams are flushed first.
        o.flush();
        e.flush();
        // The command's own exit code is passed through unchanged: 0 for success, and 1 or 2 for
        // the refusals listed in refusals_data.
        return code;
    }

  private Q_SLOTS:
    // Each test gets a new database and output folder. The database holds one patient with two
    // visits on 2024-02-29, at 09:00 on service 01 and at 10:00 on service 02, the second charged
    // to the HMO account.
    void init() {
        db = std::make_unique<TestDatabase>();
        hospital = std::make_unique<ReportFixture>(db->connection());
        out = std::make_unique<QTemporaryDir>();
        const QString patient = hospital->addPatient(QStringLiteral("REYES"), QStringLiteral("ANA"));
        hospital->addVisit(patient, QDateTime(QDate(2024, 2, 29), QTime(9, 0)), QStringLiteral("01"));
        hospital->addVisit(patient, QDateTime(QDate(2024, 2, 29), QTime(10, 0)), QStringLiteral("02"),
                           ReportFixture::hmoAccount);
        // One ICD-10 code, J189, for the disease index that dialogOptions asks for as "j18.9".
        db->connection().execute(
            QStringLiteral("INSERT INTO build_file.tbCoICD10 (ICDCode, Description) VALUES ('J189', ?)"),
            {QStringLiteral("PNEUMONIA, UNSPECIFIED")});
    }
    // The fixture is dropped before the database it was built on. The output folder is deleted
    // last, together with everything in it.
    void cleanup() {
        hospital.reset();
        db.reset();
        out.reset();
    }

    // The daily logbook for 2024-02-29 counts both of init's visits. So it fits on one page and
    // shows a total of 2, and the command prints the written file's path.
    void pdf() {
        QCOMPARE(run({QStringLiteral("DailyOPDLogbook"), QStringLiteral("--database"), QStringLiteral("$DB"),
                      QStringLiteral("--param"), QStringLiteral("02/29/2024"), QStringLiteral("--pdf"),
                      QStringLiteral("$OUT/logbook.pdf")}),
                 0);
        const QString file = out->filePath(QStringLiteral("logbook.pdf"));
        QCOMPARE(opd::test::pdfPages(file), 1);
        const QString text = opd::test::pdfPageText(file, 1);
        QVERIFY(text.contains(ReportFixture::hospitalName));
        QVERIFY(text.contains(QStringLiteral("TOTAL CONSULTATIONS: 2")));
        QVERIFY(output.contains(file));
    }

    // Values by position and by name; the spreadsheet holds the rows of the group asked for.
    void xlsxWithValuesByName() {
        // The date is given by position and the patient group by name. Group 2 is the company
        // group, which holds only the HMO visit, so the sheet shows a total of 1 and the HMO's
        // name.
        QCOMPARE(run({QStringLiteral("DailyCensusReport"), QStringLiteral("--database"),
                      QStringLiteral("$DB"), QStringLiteral("--param"), QStringLiteral("2024-02-29"),
                      QStringLiteral("--set"), QStringLiteral("PatientGroup=2"), QStringLiteral("--xlsx"),
                      QStringLiteral("$OUT/census.xlsx")}),
                 0);
        const opd::test::XlsxSheet sheet(out->filePath(QStringLiteral("census.xlsx")));
        QVERIFY(sheet.valid);
        QVERIFY(!sheet.find(QStringLiteral("WITH COMPANY")).isEmpty());
        QVERIFY(!sheet.find(QStringLiteral("TOTAL PATIENTS: 1")).isEmpty());
        QVERIFY(!sheet.find(ReportFixture::hmoName).isEmpty());
    }

    // A report whose rows a procedure works out has them worked out for the period given.
    void reportOfActivitiesWorksOutItsRows() {
        // Four positional values, a start and an end given twice, all in the slashed form.
        QCOMPARE(run({QStringLiteral("ReportOfActivities"), QStringLiteral("--database"),
                      QStringLiteral("$DB"), QStringLiteral("--param"), QStringLiteral("02/01/2024"),
                      QStringLiteral("--param"), QStringLiteral("02/29/2024"), QStringLiteral("--param"),
                      QStringLiteral("02/01/2024"), QStringLiteral("--param"), QStringLiteral("02/29/2024"),
                      QStringLiteral("--xlsx"), QStringLiteral("$OUT/activities.xlsx")}),
                 0);
        const opd::test::XlsxSheet sheet(out->filePath(QStringLiteral("activities.xlsx")));
        QVERIFY(sheet.valid);
        // The activity rows appear only if the procedure ran for the period given.
        QVERIFY(!sheet.find(QStringLiteral("Registrations")).isEmpty());
        QVERIFY(!sheet.find(QStringLiteral("CONSULTATIONS BY SERVICE")).isEmpty());
        // init's visits fall inside February, so the empty-period text must not appear.
        QVERIFY(sheet.find(QStringLiteral("There are no out-patient activities in this period.")).isEmpty());
    }

    // Every report of the Reports menu renders by its menu name, to PDF and to a spreadsheet, as its
    // dialog would prepare it; one whose template is not installed is refused with the file's name.
    void everyMenuReport_data() {
        // One row per catalogue entry, named by its menu name.
        QTest::addColumn<QString>("menu");
        for (const auto& entry : ReportCatalogue::entries())
            QTest::newRow(qPrintable(entry.menu)) << entry.menu;
    }
    void everyMenuReport() {
        QFETCH(QString, menu);
        // Every menu name comes from the catalogue, so a null here means lookup by menu name
        // disagrees with entries().
        const auto* entry = ReportCatalogue::findByMenu(menu);
        QVERIFY(entry);
        // A template counts as installed when its XML file sits in the Reports folder beside the
        // test executable. The test expects the command to use that folder when no --reports
        // option is given.
        const bool installed =
            QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") +
                              entry->templateName + QStringLiteral(".xml"));
        for (const QString& format : {QStringLiteral("pdf"), QStringLiteral("xlsx")}) {
            const QString file = out->filePath(menu + QLatin1Char('.') + format);
            // The arguments are the menu name, the database, the dialog's options and either
            // "--pdf FILE" or "--xlsx FILE".
            const int code = run(QStringList{menu, QStringLiteral("--database"), QStringLiteral("$DB")} +
                                 dialogOptions(*entry) + QStringList{QStringLiteral("--") + format, file});
            // Without the template, each format must fail with code 1, name the template in the
            // errors and leave no file. The loop then goes on to the other format.
            if (!installed) {
                QCOMPARE(code, 1);
                QVERIFY2(errors.contains(entry->templateName), qPrintable(errors));
                QVERIFY(!QFileInfo::exists(file));
                continue;
            }
            // On failure the errors are printed, to show why.
            QVERIFY2(code == 0, qPrintable(errors));
            // A file that exists but is empty fails here before its pages or sheet are read.
            QVERIFY(QFileInfo(file).size() > 0);
            if (format == QLatin1String("pdf"))
                QVERIFY(opd::test::pdfPages(file) >= 1);
            else
                QVERIFY(opd::test::XlsxSheet(file).valid);
        }
    }

    // A menu report gets what its dialog would give it: the audit knows it is the OFW one (and is
    // printed under its menu entry's title), and the employee named prepared it.
    void menuReportAsItsDialogPreparesIt() {
        const QString file = out->filePath(QStringLiteral("ofw.pdf"));
        QCOMPARE(run({QStringLiteral("mnuOFWTrans"), QStringLiteral("--database"), QStringLiteral("$DB"),
                      QStringLiteral("--start"), QStringLiteral("2024-02-01"), QStringLiteral("--end"),
                      QStringLiteral("2024-02-29"), QStringLiteral("--user"), ReportFixture::employee,
                      QStringLiteral("--pdf"), file}),
                 0);
        const QString text = opd::test::pdfPageText(file, 1);
        QVERIFY2(text.contains(QStringLiteral("OFW TRANSACTION")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Prepared by: %1").arg(ReportFixture::employeeName)));
        QVERIFY(text.contains(QStringLiteral("02/01/2024 to 02/29/2024")));
    }

    // A template that is missing or broken is named; nothing is written.
    void missingOrBrokenTemplate_data() {
        // An empty content means no file is written, which is the missing-template case.
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("message");
        // Each of the three cases, missing, cut off and holding an unknown element, must be
        // reported with the template's file name.
        QTest::newRow("missing") << QByteArray() << "ListofRevokedReg.xml";
        QTest::newRow("broken") << QByteArray("<report name=\"ListofRevokedReg\"><dataset")
                                << "ListofRevokedReg.xml";
        QTest::newRow("unknown element")
            << QByteArray("<report name=\"ListofRevokedReg\"><colour/></report>") << "ListofRevokedReg.xml";
    }
    void missingOrBrokenTemplate() {
        // content is the template text to write, and message is the text the errors must hold.
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // A folder of its own, passed with --reports, so that only this template file can be
        // found.
        QTemporaryDir folder;
        if (!content.isEmpty()) {
            // The file is closed when broken goes out of scope at the end of the block, so its
            // bytes are on disk before the command reads them.
            QFile broken(folder.filePath(QStringLiteral("ListofRevokedReg.xml")));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(content);
        }
        // Every case fails with code 1.
        QCOMPARE(run({QStringLiteral("mnuRevokedRegistrations"), QStringLiteral("--database"),
                      QStringLiteral("$DB"), QStringLiteral("--start"), QStringLiteral("2024-02-01"),
                      QStringLiteral("--end"), QStringLiteral("2024-02-29"), QStringLiteral("--reports"),
                      folder.path(), QStringLiteral("--pdf"), QStringLiteral("$OUT/a.pdf")}),
                 1);
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // Nothing at all may be left in the output folder, not even a partial or hidden file.
        QVERIFY(QDir(out->path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }

    // Code 2 marks arguments of the wrong shape: no output, two outputs, no template name, an
    // unknown option, or template values given to a menu report. Code 1 marks arguments that parse
    // but whose values or template fail.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Options may come before or after the template name, as the "unknown option" row shows.
        const QStringList base = {QStringLiteral("--database"), QStringLiteral("$DB")};
        QTest::newRow("no output") << QStringList{QStringLiteral("ListDoctors")} + base << 2
                                   << "--pdf FILE or --xlsx FILE";
        QTest::newRow("two outputs") << QStringList{QStringLiteral("ListDoctors")} + base +
                                            QStringList{QStringLiteral("--pdf"), QStringLiteral("$OUT/a.pdf"),
                                                        QStringLiteral("--xlsx"),
                                                        QStringLiteral("$OUT/a.xlsx")}
                                     << 2 << "--pdf FILE or --xlsx FILE";
        QTest::newRow("no template named")
            << base + QStringList{QStringLiteral("--pdf"), QStringLiteral("$OUT/a.pdf")} << 2
            << "name one report template";
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("ListDoctors"), QStringLiteral("--colour")} + base << 2
            << "--colour";
        QTest::newRow("missing template")
            << QStringList{QStringLiteral("NoSuchReport")} + base +
                   QStringList{QStringLiteral("--pdf"), QStringLiteral("$OUT/a.pdf")}
            << 1 << "NoSuchReport.xml";
        // The message names the template's parameter, ReportDate, rather than the option.
        QTest::newRow("not a date") << QStringList{QStringLiteral("DailyOPDLogbook")} + base +
                                           QStringList{QStringLiteral("--param"), QStringLiteral("someday"),
                                                       QStringLiteral("--pdf"), QStringLiteral("$OUT/a.pdf")}
                                    << 1 << "ReportDate";
        // The dates and output file shared by the index, employee and menu-value cases.
        const QStringList period = {QStringLiteral("--start"), QStringLiteral("2024-02-01"),
                                    QStringLiteral("--end"),   QStringLiteral("2024-02-29"),
                                    QStringLiteral("--pdf"),   QStringLiteral("$OUT/a.pdf")};
        // A period-dialog menu without --start and --end is refused.
        QTest::newRow("menu without its period")
            << QStringList{QStringLiteral("mnuOPDAuditReport")} + base +
                   QStringList{QStringLiteral("--pdf"), QStringLiteral("$OUT/a.pdf")}
            << 1 << "needs --start DAY";
        QTest::newRow("menu period ending before it starts")
            << QStringList{QStringLiteral("mnuOPDAuditReport")} + base +
                   QStringList{QStringLiteral("--start"), QStringLiteral("2024-03-01"),
                               QStringLiteral("--end"),   QStringLiteral("2024-02-29"),
                               QStringLiteral("--pdf"),   QStringLiteral("$OUT/a.pdf")}
            << 1 << "ends before it starts";
        // 2024 is a leap year, so February ends on the 29th and the 30th is refused.
        QTest::newRow("menu day that is not one")
            << QStringList{QStringLiteral("OPDLogbook")} + base +
                   QStringList{QStringLiteral("--date"), QStringLiteral("2024-02-30"),
                               QStringLiteral("--pdf"), QStringLiteral("$OUT/a.pdf")}
            << 1 << "--date \"2024-02-30\" is not a day";
        QTest::newRow("menu month that is not one")
            << QStringList{QStringLiteral("mnuMonthlyGender")} + base +
                   QStringList{QStringLiteral("--month"), QStringLiteral("2024-13"), QStringLiteral("--pdf"),
                               QStringLiteral("$OUT/a.pdf")}
            << 1 << "--month \"2024-13\" is not a month";
        // The code does not match any ICD-10 row, of which init adds only J189.
        QTest::newRow("index of an unknown code")
            << QStringList{QStringLiteral("mnuDisease")} + base + period +
                   QStringList{QStringLiteral("--code"), QStringLiteral("X99")}
            << 1 << "no ICD-10 code X99";
        QTest::newRow("index of an unknown doctor")
            << QStringList{QStringLiteral("mnuPhysician")} + base + period +
                   QStringList{QStringLiteral("--code"), QStringLiteral("D77")}
            << 1 << "no doctor D77";
        // The employee code does not match the fixture's employee.
        QTest::newRow("unknown employee") << QStringList{QStringLiteral("mnuOFWTrans")} + base + period +
                                                 QStringList{QStringLiteral("--user"), QStringLiteral("E999")}
                                          << 1 << "no employee E999";
        // A menu report takes its values from its dialog options, so --param is refused as a usage
        // error.
        QTest::newRow("template values for a menu report")
            << QStringList{QStringLiteral("mnuOFWTrans")} + base + period +
                   QStringList{QStringLiteral("--param"), QStringLiteral("x")}
            << 2 << "--param";
        // --set with a name the template does not declare is refused, and the name is echoed.
        QTest::newRow("unknown name")
            << QStringList{QStringLiteral("ListDoctors")} + base +
                   QStringList{QStringLiteral("--set"), QStringLiteral("Colour=red"), QStringLiteral("--pdf"),
                               QStringLiteral("$OUT/a.pdf")}
            << 1 << "Colour";
        // Positional values run start then end, so 02/29 followed by 02/01 ends before it starts.
        QTest::newRow("period ending before it starts")
            << QStringList{QStringLiteral("ReportOfActivities")} + base +
                   QStringList{QStringLiteral("--param"), QStringLiteral("02/29/2024"),
                               QStringLiteral("--param"), QStringLiteral("02/01/2024"),
                               QStringLiteral("--pdf"),   QStringLiteral("$OUT/a.pdf")}
            << 1 << "end is not before its start";
    }
    // Every case must also leave the output folder empty.
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(run(arguments), code);
        QVERIFY2(errors.contains(message), qPrintable(errors));
        QVERIFY(QDir(out->path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
};

QTEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
