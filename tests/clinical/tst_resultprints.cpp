// The printouts of the results tabs and the laboratory viewer: each request the screens make, given to
// its template, prints the result it names (and no other) on this backend.
#include "ResultFixture.h"
#include "TestDatabase.h"
#include "app/GlobalValues.h"
#include "clinical/ClinicalVisit.h"
#include "clinical/ResultViews.h"
#include "reports/PageDocument.h"
#include "reports/Report.h"
#include "reports/TemplateReader.h"

#include <QCoreApplication>
#include <QtTest>

using opd::clinical::ClinicalVisit;
using opd::clinical::ReportRequest;
using opd::clinical::ResultDepartment;
using opd::clinical::ResultViews;
using opd::reports::Report;
using opd::reports::TemplateReader;
using opd::test::at;
using opd::test::ResultFixture;
using opd::test::TestDatabase;

namespace {

const QString visit = QStringLiteral("V-P");

// Matches a substring in any printed text, since a printed line may hold more text around the part
// sought.
bool anyContains(const QStringList& texts, const QString& part) {
    for (const QString& t : texts)
        if (t.contains(part))
            return true;
    return false;
}

} // namespace

class TestResultPrints : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // The template is read from the Reports folder beside the test executable, named after
    // request.templateName. The hospital information is set before the request's values are
    // assigned by position, and the texts of every page are returned.
    QStringList render(const ReportRequest& request) {
        Report r(TemplateReader::read(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") +
                                      request.templateName + QStringLiteral(".xml")),
                 db->connection());
        r.setInformation(QStringLiteral("HospitalName"), QStringLiteral("ST. NIÑO HOSPITAL"));
        r.setInformation(QStringLiteral("HospitalAddress"), QStringLiteral("1 RIZAL ST."));
        r.assignByPosition(request.values);
        return r.pages().allTexts();
    }

  private Q_SLOTS:
    // Three imaging results belong to one visit, two of them under department code 2 (X-1, X-2).
    // The two laboratory results share charge slip CS-1: R-1 on the 4th with hemoglobin 98 and R-2
    // on the 6th with 131, both against a range of 120 to 160.
    void init() {
        db = std::make_unique<TestDatabase>();
        ResultFixture f(db->connection());
        f.patient(QStringLiteral("P1"), QStringLiteral("PEÑA"), QStringLiteral("ANA"));
        f.visit(visit, QStringLiteral("P1"), at(2025, 3, 4, 8));
        f.doctor(QStringLiteral("D1"), QStringLiteral("CRUZ"), QStringLiteral("JOSE"), QString());
        f.doctor(QStringLiteral("D2"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"), QString());
        f.imaging(QStringLiteral("2"), visit, QStringLiteral("X-1"), QStringLiteral("CHEST PA"),
                  at(2025, 3, 4, 10), QStringLiteral("D1"), QStringLiteral("Clear \"lung\" fields."),
                  QStringLiteral("NORMAL CHEST"));
        f.imaging(QStringLiteral("2"), visit, QStringLiteral("X-2"), QStringLiteral("SKULL AP"),
                  at(2025, 3, 4, 11), QStringLiteral("D1"), QStringLiteral("Another film."),
                  QStringLiteral("INTACT SKULL"));
        f.imaging(QStringLiteral("3"), visit, QStringLiteral("U-1"), QStringLiteral("WHOLE ABDOMEN"),
                  at(2025, 3, 4, 12), QStringLiteral("D2"), QStringLiteral("Normal liver."),
                  QStringLiteral("FATTY"));
        f.heart(visit, QStringLiteral("H-1"), QStringLiteral("2D ECHO"), at(2025, 3, 4, 16),
                QStringLiteral("A"), QStringLiteral("D1"), QStringLiteral("D2"));
        f.labSection(QStringLiteral("1"), QStringLiteral("HEMATOLOGY"));
        f.labExam(QStringLiteral("CBC"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("1"));
        for (const auto& [request, day, hb] : {std::tuple{"R-1", 4, 98}, std::tuple{"R-2", 6, 131}}) {
            const qint64 id = f.labResult(visit, QLatin1String(request), QStringLiteral("CS-1"),
                                          QStringLiteral("CBC"), at(2025, 3, day, 9));
            f.labValue(id, 1, QStringLiteral("HEMOGLOBIN"), QString::number(hb), hb, QStringLiteral("g/L"),
                       120, 160, QStringLiteral("120 - 160"));
        }
    }
    void cleanup() { db.reset(); }

    // Each printout as the screens ask for it.
    void imagingResult() {
        // Only EmployeeCode is set on the global values; the imaging report is built from the
        // inquiry and these values.
        opd::app::GlobalValues g;
        g.EmployeeCode = QStringLiteral("N1");
        ResultViews views(db->connection());
        const auto inquiry = views.inquiry(ResultDepartment::Xray, QStringLiteral("X-1"));
        QVERIFY(inquiry);
        const QStringList texts =
            render(ResultViews::imagingReport(ResultDepartment::Xray, *inquiry, g, visit));
        // The patient prints as "PEÑA, ANA" and the reader as "DR. first last"; the quotes in the
        // findings must survive printing.
        for (const char* part : {"XRAY SECTION", "PEÑA, ANA", "CHEST PA", "Clear \"lung\" fields.",
                                 "NORMAL CHEST", "DR. JOSE CRUZ"})
            QVERIFY2(anyContains(texts, QString::fromUtf8(part)), part);
        // X-2 belongs to the same visit, so its absence shows that the printout is limited to the
        // one transaction number asked for.
        QVERIFY(!anyContains(texts, QStringLiteral("INTACT SKULL"))); // another film of the visit
        const auto us = views.inquiry(ResultDepartment::Ultrasound, QStringLiteral("U-1"));
        const QStringList usTexts =
            render(ResultViews::imagingReport(ResultDepartment::Ultrasound, *us, g, visit));
        QVERIFY(anyContains(usTexts, QStringLiteral("ULTRASOUND SECTION")));
        QVERIFY(anyContains(usTexts, QStringLiteral("DR. MARIA SANTOS")));
    }

    // Age 40 gives the adult report title and age 9 the paediatric one.
    void echocardiography_data() {
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("title");
        QTest::newRow("adult") << "40"
                               << "ECHOCARDIOGRAPHIC REPORT";
        QTest::newRow("child") << "9"
                               << "SECTION OF PEDIATRIC CARDIOLOGY";
    }
    void echocardiography() {
        QFETCH(QString, age);
        QFETCH(QString, title);
        ClinicalVisit v;
        v.patientName = QStringLiteral("PEÑA ,ANA");
        v.age = age;
        opd::app::GlobalValues g;
        g.HospitalAddress = QStringLiteral("1 RIZAL ST.");
        // The row gives the transaction, examination, two empty fields, form A, and doctor codes
        // D1 and D2.
        const auto request = ResultViews::echoReport({"H-1", "2D ECHO", "", "", "A", "D1", "D2"}, v, g);
        QVERIFY(request);
        const QStringList texts = render(*request);
        for (const QString& part :
             {title, QStringLiteral("PEÑA ,ANA"), QStringLiteral("Normal chamber sizes."),
              QStringLiteral("DR. MARIA SANTOS"), QStringLiteral("DR. JOSE CRUZ")})
            QVERIFY2(anyContains(texts, part), qPrintable(part));
    }

    // The viewer's printout of one request flags its low value; of the whole slip, both results.
    void laboratory() {
        // Exact matches on whole texts here: 98 is below the 120 to 160 range, so a separate "L"
        // text must be printed. 131 belongs to R-2 and must not be printed.
        const QStringList one =
            render({QStringLiteral("LaboratoryResult"), {visit, "CS-1", "R-1"}, {}, false});
        QVERIFY(one.contains(QStringLiteral("98")));
        QVERIFY(one.contains(QStringLiteral("L")));
        QVERIFY(!one.contains(QStringLiteral("131")));
        const QStringList all =
            render({QStringLiteral("LaboratoryResult"), {visit, "CS-1", QString()}, {}, false});
        QVERIFY(all.contains(QStringLiteral("98")) && all.contains(QStringLiteral("131")));
        QVERIFY(all.contains(QStringLiteral("120 - 160")));
        // The graph of examination CBC must show its long name and the later result, 131.
        const QStringList graph = render(ResultViews::labGraph(visit, QStringLiteral("CBC")));
        QVERIFY(anyContains(graph, QStringLiteral("COMPLETE BLOOD COUNT")));
        QVERIFY(graph.contains(QStringLiteral("131")));
    }
};

QTEST_MAIN(TestResultPrints)
#include "tst_resultprints.moc"
