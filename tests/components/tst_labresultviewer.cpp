// The laboratory result viewer: the flags of values out of range, how ranges and numbers read, the
// results of a charge slip or of one request by section, and the window with its automatic printout.
#include "../clinical/ResultFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "components/labresults/LabResultInquiry.h"
#include "components/labresults/clsLabResultViewer.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using opd::components::clsLabResultViewer;
using opd::components::LabResultInquiry;
using opd::test::at;
using opd::test::ResultFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// The visit id used by every fixture row and given to the viewer.
const QString visit = QStringLiteral("V-L");

// One recorded call of the printer callback: the report name, its parameter values, and whether it
// went straight to the printer.
struct Printed {
    QString name;
    QVariantList values;
    bool direct;
};

} // namespace

class TestLabResultViewer : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Reset in init. cleanup fails the test if any message was shown that the script did not
    // expect.
    ScriptedMessages messages;

    // Collects the trimmed text of one column. Rows without an item in that column give an empty
    // string, so header rows keep their place in the list.
    QStringList column(QTableWidget* grid, int c) {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << (grid->item(r, c) ? grid->item(r, c)->text().trimmed() : QString());
        return texts;
    }

    // A visit with two charge slips; only the tests that read results make it.
    void withResults() {
        db = std::make_unique<TestDatabase>();
        ResultFixture f(db->connection());
        f.patient(QStringLiteral("P1"), QStringLiteral("PEÑA"), QStringLiteral("ANA"));
        f.visit(visit, QStringLiteral("P1"), at(2025, 3, 4, 8));
        f.labSection(QStringLiteral("1"), QStringLiteral("HEMATOLOGY"));
        f.labSection(QStringLiteral("2"), QStringLiteral("CLINICAL CHEMISTRY"));
        f.labSection(QStringLiteral("3"), QStringLiteral("SEROLOGY"));
        f.labExam(QStringLiteral("CBC"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("1"));
        f.labExam(QStringLiteral("FBS"), QStringLiteral("FASTING BLOOD SUGAR"), QStringLiteral("2"));
        f.labExam(QStringLiteral("HBS"), QStringLiteral("HBSAG"), QStringLiteral("3"));
        // labResult returns the id that labValue attaches values to. The arguments are the order,
        // the analyte, the text, the number, the unit, the low bound and the high bound.
        // Hemoglobin 98 is below 120, which gives L. WBC 12.5 is above 10, which gives H.
        // Platelets 250 lies within 150 to 400, which gives no flag.
        const qint64 cbc = f.labResult(visit, QStringLiteral("R-1"), QStringLiteral("CS-1"),
                                       QStringLiteral("CBC"), at(2025, 3, 4, 9));
        f.labValue(cbc, 1, QStringLiteral("HEMOGLOBIN"), QStringLiteral("98"), 98, QStringLiteral("g/L"), 120,
                   160);
        f.labValue(cbc, 2, QStringLiteral("WBC"), QStringLiteral("12.5"), 12.5, QStringLiteral("x10^9/L"), 5,
                   10);
        f.labValue(cbc, 3, QStringLiteral("PLATELETS"), QStringLiteral("250"), 250, QStringLiteral("x10^9/L"),
                   150, 400);
        // Glucose 5.1 lies within 3.9 to 6.1, so CS-1 shows it without a flag.
        const qint64 fbs = f.labResult(visit, QStringLiteral("R-2"), QStringLiteral("CS-1"),
                                       QStringLiteral("FBS"), at(2025, 3, 4, 9, 30));
        f.labValue(fbs, 1, QStringLiteral("GLUCOSE"), QStringLiteral("5.1"), 5.1, QStringLiteral("mmol/L"),
                   3.9, 6.1);
        // A result kept as one text: the examination, its result and normal value.
        f.labResult(visit, QStringLiteral("R-3"), QStringLiteral("CS-1"), QStringLiteral("HBS"),
                    at(2025, 3, 4, 10), QStringLiteral("NON-REACTIVE \"screen\""),
                    QStringLiteral("NON-REACTIVE"));
        // Another charge slip of the same visit.
        const qint64 later = f.labResult(visit, QStringLiteral("R-4"), QStringLiteral("CS-2"),
                                         QStringLiteral("FBS"), at(2025, 3, 5, 9));
        // Glucose 7.4 is above 6.1, which gives H. This row is only under CS-2 and request R-4.
        f.labValue(later, 1, QStringLiteral("GLUCOSE"), QStringLiteral("7.4"), 7.4, QStringLiteral("mmol/L"),
                   3.9, 6.1);
    }

  private Q_SLOTS:
    void init() { messages = ScriptedMessages(); }
    void cleanup() {
        // Joins the unexpected messages with '|' so the failure shows them all.
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        db.reset();
    }

    // Both bounds are inclusive: a value equal to either bound gets no flag. A missing bound
    // leaves that side unchecked. A null value gets no flag. Decimal strings are compared as
    // numbers, so "7.4000" is above "6.1000" and gets H.
    void flag_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("low");
        QTest::addColumn<QVariant>("high");
        QTest::addColumn<QString>("flag");
        const QVariant none;
        QTest::newRow("below") << QVariant(3.8) << QVariant(3.9) << QVariant(6.1) << "L";
        QTest::newRow("above") << QVariant(6.2) << QVariant(3.9) << QVariant(6.1) << "H";
        QTest::newRow("within") << QVariant(5) << QVariant(3.9) << QVariant(6.1) << "";
        QTest::newRow("on the low bound") << QVariant(3.9) << QVariant(3.9) << QVariant(6.1) << "";
        QTest::newRow("on the high bound") << QVariant(6.1) << QVariant(3.9) << QVariant(6.1) << "";
        QTest::newRow("upper bound only, above") << QVariant(250) << none << QVariant(200) << "H";
        QTest::newRow("upper bound only, low value") << QVariant(0) << none << QVariant(200) << "";
        QTest::newRow("lower bound only, below") << QVariant(0.9) << QVariant(1.0) << none << "L";
        QTest::newRow("no bounds") << QVariant(1000) << none << none << "";
        QTest::newRow("not a number") << none << QVariant(3.9) << QVariant(6.1) << "";
        QTest::newRow("decimal text as a server returns it")
            << QVariant(QStringLiteral("7.4000")) << QVariant(QStringLiteral("3.9000"))
            << QVariant(QStringLiteral("6.1000")) << "H";
    }
    void flag() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, low);
        QFETCH(QVariant, high);
        QFETCH(QString, flag);
        QCOMPARE(LabResultInquiry::flag(value, low, high), flag);
    }

    // Surrounding blanks are trimmed and a comma thousands separator is accepted ("1,250" reads as
    // 1250). A limit such as "<5", a word, a titre "1:160" and empty text give no value.
    void number_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "98" << true << 98.0;
        QTest::newRow("decimal") << " 5.1 " << true << 5.1;
        QTest::newRow("negative") << "-2.5" << true << -2.5;
        QTest::newRow("thousands") << "1,250" << true << 1250.0;
        QTest::newRow("below a limit") << "<5" << false << 0.0;
        QTest::newRow("a word") << "POSITIVE" << false << 0.0;
        QTest::newRow("a titre") << "1:160" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void number() {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const auto n = LabResultInquiry::number(text);
        QCOMPARE(n.has_value(), isNumber);
        // The value is only compared when the text was read as a number.
        if (n)
            QCOMPARE(*n, value);
    }

    // Bounds are shown without trailing zeros, so 6.10 reads "6.1". Only an upper bound reads "<
    // 200" and only a lower bound reads "> 40". With no bounds, the given text is shown unchanged.
    void range_data() {
        QTest::addColumn<QVariant>("low");
        QTest::addColumn<QVariant>("high");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QVariant none;
        QTest::newRow("both bounds") << QVariant(3.9) << QVariant(6.10) << ""
                                     << "3.9 - 6.1";
        QTest::newRow("upper only") << none << QVariant(200) << ""
                                    << "< 200";
        QTest::newRow("lower only") << QVariant(40) << none << ""
                                    << "> 40";
        QTest::newRow("a text") << none << none << "NON-REACTIVE"
                                << "NON-REACTIVE";
    }
    void range() {
        QFETCH(QVariant, low);
        QFETCH(QVariant, high);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(LabResultInquiry::range(low, high, text), shown);
    }

    // A charge slip's results by section and examination; a request's alone; values flagged from the
    // stored bounds on either backend.
    void load_data() {
        // Each expected line is one result joined with '|' in the column order noted below.
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QStringList>("lines"); // section | analyte | value | unit | range | flag
        // Expected for CS-1: sections in the order CLINICAL CHEMISTRY, HEMATOLOGY, SEROLOGY, and
        // analytes in their stored order within a section. R-4 is left out because it is under
        // CS-2. The text result keeps its quotes, has an empty unit, and its normal value is shown
        // as the range.
        QTest::newRow("charge slip") << "CS-1"
                                     << ""
                                     << QStringList{"CLINICAL CHEMISTRY|GLUCOSE|5.1|mmol/L|3.9 - 6.1|",
                                                    "HEMATOLOGY|HEMOGLOBIN|98|g/L|120 - 160|L",
                                                    "HEMATOLOGY|WBC|12.5|x10^9/L|5 - 10|H",
                                                    "HEMATOLOGY|PLATELETS|250|x10^9/L|150 - 400|",
                                                    "SEROLOGY|HBSAG|NON-REACTIVE \"screen\"||NON-REACTIVE|"};
        QTest::newRow("one request") << "CS-2"
                                     << "R-4"
                                     << QStringList{"CLINICAL CHEMISTRY|GLUCOSE|7.4|mmol/L|3.9 - 6.1|H"};
        // A request is only found under its own slip: R-4 asked for under CS-1 gives no lines.
        QTest::newRow("a request of another slip") << "CS-1"
                                                   << "R-4" << QStringList{};
        QTest::newRow("unknown slip") << "CS-404"
                                      << "" << QStringList{};
    }
    void load() {
        QFETCH(QString, slip);
        QFETCH(QString, request);
        QFETCH(QStringList, lines);
        withResults();
        QStringList got;
        // A temporary inquiry over the test connection. Every row's values must be read into got
        // before the loop ends.
        for (const auto& l : LabResultInquiry(db->connection()).load(visit, slip, request))
            got << QStringList{l.section, l.analyte, l.value, l.unit, l.range, l.flag}.join(QLatin1Char('|'));
        QCOMPARE(got, lines);
    }

    // Per examination the viewer prints at once, straight to the printer; per charge slip it only shows,
    // and "Print" prints through the viewer of reports.
    void windowAndPrinting() {
        withResults();
        clsLabResultViewer viewer(messages);
        QList<Printed> printed;
        // The printer callback only records each call, so no real printing happens in the test.
        viewer.setPrinter([&](const QString& name, const QVariantList& values, bool direct) {
            printed.append({name, values, direct});
        });
        // All inputs are set before Show_Results, which loads and prints when it is called.
        viewer.sqlconnection = &db->connection();
        viewer.IdNumber = visit;
        viewer.PatientName = QStringLiteral("PEÑA ,ANA");
        viewer.CSNumber = QStringLiteral("CS-1");
        viewer.RequestNum = QStringLiteral("R-1");
        viewer.AutoPrint = true;
        // A QPointer is used so that the check after closing can see the window delete itself.
        QPointer<QWidget> window = viewer.Show_Results();
        QVERIFY(window);
        // With a request and AutoPrint set, showing prints exactly once, straight to the printer,
        // with the parameters visit, slip and request.
        QCOMPARE(printed.size(), 1);
        QCOMPARE(printed[0].name, QStringLiteral("LaboratoryResult"));
        QCOMPARE(printed[0].values, (QVariantList{visit, QStringLiteral("CS-1"), QStringLiteral("R-1")}));
        QVERIFY(printed[0].direct);
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("grdResults"));
        QVERIFY(grid);
        // The rows are a section header, an examination header and then the analytes. The header
        // rows are blank in the flag column (2) and the range column (4).
        QCOMPARE(column(grid, 0),
                 (QStringList{"HEMATOLOGY", "COMPLETE BLOOD COUNT", "HEMOGLOBIN", "WBC", "PLATELETS"}));
        QCOMPARE(column(grid, 2), (QStringList{"", "", "L", "H", ""}));
        QCOMPARE(column(grid, 4), (QStringList{"", "", "120 - 160", "5 - 10", "150 - 400"}));
        // The flagged hemoglobin value (row 2) is drawn in a different color from the unflagged
        // platelets value (row 4).
        QVERIFY(grid->item(2, 1)->foreground().color() != grid->item(4, 1)->foreground().color());
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblPatientName"))->text(),
                 QStringLiteral("PEÑA ,ANA"));
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("lblNoResults"))->isHidden());
        window->close();
        // Waits for the deferred delete after close, which confirms the window is deleted on
        // close.
        QTRY_VERIFY(!window);

        // The view by slip alone, with AutoPrint off: showing prints nothing more, so the count
        // stays at 1.
        viewer.RequestNum.clear();
        viewer.AutoPrint = false;
        window = viewer.Show_Results();
        QCOMPARE(printed.size(), 1);
        auto* print = window->findChild<QPushButton*>(QStringLiteral("cmdPrint"));
        QVERIFY(print->isEnabled());
        // Print goes through the report viewer (not direct), with an empty request as the third
        // parameter.
        print->click();
        QCOMPARE(printed.size(), 2);
        QVERIFY(!printed[1].direct);
        QCOMPARE(printed[1].values, (QVariantList{visit, QStringLiteral("CS-1"), QString()}));
        window->close();
    }

    // A slip without results says so, leaves nothing to print and prints nothing by itself.
    void nothingToShow() {
        // Uses the full fixture, but asks for a slip that has no results.
        withResults();
        clsLabResultViewer viewer(messages);
        int printed = 0;
        viewer.setPrinter([&](const QString&, const QVariantList&, bool) { ++printed; });
        viewer.sqlconnection = &db->connection();
        viewer.IdNumber = visit;
        viewer.CSNumber = QStringLiteral("CS-404");
        viewer.AutoPrint = true;
        // The unique_ptr owns the window. Delete-on-close is cleared so that closing cannot free
        // it under the pointer.
        std::unique_ptr<QWidget> window(viewer.Show_Results());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // AutoPrint is set, yet nothing is printed because there are no results.
        QCOMPARE(printed, 0);
        QVERIFY(!window->findChild<QLabel*>(QStringLiteral("lblNoResults"))->isHidden());
        // The no-results label names the slip that was asked for.
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("lblNoResults"))
                    ->text()
                    .contains(QStringLiteral("CS-404")));
        QVERIFY(!window->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isEnabled());
    }
};

QTEST_MAIN(TestLabResultViewer)
#include "tst_labresultviewer.moc"
