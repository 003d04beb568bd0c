// opd-admin report: a template rendered to PDF or to a spreadsheet without a screen.
#include "OutputReaders.h"
#include "ReportFixture.h"
#include "TestDatabase.h"
#include "cli/ReportCommand.h"

#include <QTemporaryDir>
#include <QtTest>

using opd::test::ReportFixture;
using opd::test::TestDatabase;

class TestReportCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ReportFixture> hospital;
    std::unique_ptr<QTemporaryDir> out;
    QString output;
    QString errors;

    int run(QStringList arguments) {
        arguments.replaceInStrings(QStringLiteral("$DB"), db->url().toString());
        arguments.replaceInStrings(QStringLiteral("$OUT"), out->path());
        output.clear();
        errors.clear();
        QTextStream o(&output);
        QTextStream e(&errors);
        const int code = opd::cli::runReportCommand(opd::cli::CommandLine(arguments), o, e);
        o.flush();
        e.flush();
        return code;
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        hospital = std::make_unique<ReportFixture>(db->connection());
        out = std::make_unique<QTemporaryDir>();
        const QString patient = hospital->addPatient(QStringLiteral("REYES"), QStringLiteral("ANA"));
        hospital->addVisit(patient, QDateTime(QDate(2024, 2, 29), QTime(9, 0)), QStringLiteral("01"));
        hospital->addVisit(patient, QDateTime(QDate(2024, 2, 29), QTime(10, 0)), QStringLiteral("02"),
                           ReportFixture::hmoAccount);
    }
    void cleanup() {
        hospital.reset();
        db.reset();
        out.reset();
    }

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
        QCOMPARE(run({QStringLiteral("ReportOfActivities"), QStringLiteral("--database"),
                      QStringLiteral("$DB"), QStringLiteral("--param"), QStringLiteral("02/01/2024"),
                      QStringLiteral("--param"), QStringLiteral("02/29/2024"), QStringLiteral("--param"),
                      QStringLiteral("02/01/2024"), QStringLiteral("--param"), QStringLiteral("02/29/2024"),
                      QStringLiteral("--xlsx"), QStringLiteral("$OUT/activities.xlsx")}),
                 0);
        const opd::test::XlsxSheet sheet(out->filePath(QStringLiteral("activities.xlsx")));
        QVERIFY(sheet.valid);
        QVERIFY(!sheet.find(QStringLiteral("Registrations")).isEmpty());
        QVERIFY(!sheet.find(QStringLiteral("CONSULTATIONS BY SERVICE")).isEmpty());
        QVERIFY(sheet.find(QStringLiteral("There are no out-patient activities in this period.")).isEmpty());
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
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
        QTest::newRow("not a date") << QStringList{QStringLiteral("DailyOPDLogbook")} + base +
                                           QStringList{QStringLiteral("--param"), QStringLiteral("someday"),
                                                       QStringLiteral("--pdf"), QStringLiteral("$OUT/a.pdf")}
                                    << 1 << "ReportDate";
        QTest::newRow("unknown name")
            << QStringList{QStringLiteral("ListDoctors")} + base +
                   QStringList{QStringLiteral("--set"), QStringLiteral("Colour=red"), QStringLiteral("--pdf"),
                               QStringLiteral("$OUT/a.pdf")}
            << 1 << "Colour";
        QTest::newRow("period ending before it starts")
            << QStringList{QStringLiteral("ReportOfActivities")} + base +
                   QStringList{QStringLiteral("--param"), QStringLiteral("02/29/2024"),
                               QStringLiteral("--param"), QStringLiteral("02/01/2024"),
                               QStringLiteral("--pdf"),   QStringLiteral("$OUT/a.pdf")}
            << 1 << "end is not before its start";
    }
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
