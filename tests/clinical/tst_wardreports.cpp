// The reports of the nurse's window: each names a shipped template and gives it one value per field.
#include "app/GlobalValues.h"
#include "clinical/WardReports.h"
#include "reports/TemplateReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

using opd::clinical::ReportRequest;
using opd::clinical::WardReports;

// Each test builds a report request and checks it against the template file it names.
class TestWardReports : public QObject {
    Q_OBJECT

    static QString pathOf(const QString& name) {
        // Templates are read from a Reports folder beside the test executable, as the name plus
        // ".xml".
        return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports"))
            .filePath(name + QStringLiteral(".xml"));
    }

  private Q_SLOTS:
    // One row per ward report index, named by its caption, plus -1 for the statement of account;
    // the compare keeps captions and count in step.
    void eachReportFitsItsTemplate_data() {
        QTest::addColumn<int>("report");
        const QStringList captions = WardReports::captions();
        QCOMPARE(captions.size(), int(WardReports::count));
        for (int i = 0; i < WardReports::count; ++i)
            QTest::newRow(qPrintable(captions[i])) << i;
        QTest::newRow("statement of account") << -1;
    }
    void eachReportFitsItsTemplate() {
        QFETCH(int, report);
        opd::app::GlobalValues g;
        g.StationCode = QStringLiteral("OPD");
        g.HospitalName = QStringLiteral("SAN ROQUE");
        // The visit number is given with blanks and the day is a leap day, so trimming and the
        // date format are both tested.
        const ReportRequest r =
            report < 0 ? WardReports::statementOfAccount(g, QStringLiteral("V1"), QStringLiteral("ANA"))
                       : WardReports::ward(report, g, QStringLiteral(" V1 "), QDate(2024, 2, 29));
        const auto t = opd::reports::TemplateReader::read(pathOf(r.templateName));
        QCOMPARE(t->name, r.templateName);
        // The request must give exactly one value per template parameter.
        QCOMPARE(t->parameters.size(), r.values.size());
        // The visit's reports are given the trimmed number first; the day's reports the given day.
        const int id = t->parameterIndex(QStringLiteral("IDNum"));
        if (id >= 0)
            QCOMPARE(r.values[id].toString(), QStringLiteral("V1"));
        const int day = t->parameterIndex(QStringLiteral("ReportDate"));
        if (day >= 0)
            QCOMPARE(r.values[day].toString(), QStringLiteral("02/29/2024"));
        // The diet list is the only report with neither a visit number nor a day.
        QVERIFY(id >= 0 || day >= 0 || report == WardReports::DietList);
    }

    void captionsAndGroupTree() {
        opd::app::GlobalValues g;
        g.ModuleTitle = QStringLiteral("OPD Registration ");
        // The diet list's last value is the trimmed module title, then " - Diet List".
        QCOMPARE(WardReports::ward(WardReports::DietList, g, {}, {}).values.last().toString(),
                 QStringLiteral("OPD Registration - Diet List"));
        // Request orders are shown with a group tree; the census is not.
        QVERIFY(WardReports::ward(WardReports::RequestOrders, g, {}, {}).groupTree);
        QVERIFY(!WardReports::ward(WardReports::Census, g, {}, {}).groupTree);
        QCOMPARE(WardReports::ward(WardReports::Discharges, g, {}, {}).caption,
                 QStringLiteral("Discharged List"));
    }
};

QTEST_GUILESS_MAIN(TestWardReports)
#include "tst_wardreports.moc"
