// The report engine on the database: every shipped template on this backend, the reports' rows,
// groups, totals and pages, sub-reports, and the PDF and spreadsheet files read back.
#include "OutputReaders.h"
#include "ReportFixture.h"
#include "TestDatabase.h"
#include "reports/Report.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportError.h"
#include "reports/ReportPreparations.h"
#include "reports/TemplateReader.h"
#include "reports/TextMeasure.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace opd::reports;
using opd::test::ReportFixture;
using opd::test::TestDatabase;

namespace {

// Every test builds its rows around this day. One day before is 2024-02-28 and one day after is
// 2024-03-01, so the edge visits in busyDay fall on both sides of a month boundary.
const QDate reportDay(2024, 2, 29);

// Builds the path from the executable's folder, so the templates must be deployed beside the test
// binary. For example, "DailyOPDLogbook" becomes <appdir>/Reports/DailyOPDLogbook.xml.
QString templatePath(const QString& name) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") + name +
           QStringLiteral(".xml");
}

// Minute and second default to zero, so at(reportDay, 9) is 09:00:00 on the report day.
// at(reportDay, 23, 59, 59) is the last second of that day.
QDateTime at(const QDate& day, int hour, int minute = 0, int second = 0) {
    return QDateTime(day, QTime(hour, minute, second));
}

// Counts entries equal to the whole text, not entries that merely contain it. Page checks use this
// where a text must appear exactly n times. The cast narrows the list's size type to int so
// QCOMPARE compares like with like.
int countOf(const QStringList& texts, const QString& text) {
    return static_cast<int>(texts.count(text));
}

// Substring search over the list. It returns false for an empty list and stops at the first entry
// that holds the part.
bool anyContains(const QStringList& texts, const QString& part) {
    for (const QString& t : texts)
        if (t.contains(part))
            return true;
    return false;
}

} // namespace

// Each test slot runs against its own database and fixture, made in init and dropped in cleanup.
// No rows carry over between tests or between data rows.
class TestReportEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // The fixture writes through the database's connection, so it is made after the database and
    // destroyed before it.
    std::unique_ptr<ReportFixture> hospital;

    // Shared setup for most tests. It reads the template file, binds the report to the test
    // connection and sets the hospital name and address from the fixture. It then assigns the
    // given values to the template's parameters by position. Some callers pass reportDay as a
    // QDate and others as an MM/dd/yyyy string.
    std::unique_ptr<Report> report(const QString& name, const QVariantList& values) {
        auto r = std::make_unique<Report>(TemplateReader::read(templatePath(name)), db->connection());
        r->setInformation(QStringLiteral("HospitalName"), ReportFixture::hospitalName);
        r->setInformation(QStringLiteral("HospitalAddress"), ReportFixture::hospitalAddress);
        // Values are matched by position, so each call site must list them in the order the
        // template declares its parameters. An empty list leaves every parameter unassigned.
        r->assignByPosition(values);
        return r;
    }

    // A day of the clinic: visits in each service, at the day's edges, and the visits the day's
    // reports must leave out.
    void busyDay(int perService) {
        // Three services, written "01", "02" and "03" by the "0%1" format. Each gets perService
        // patients named PATIENT<service><three-digit index>; for example, service 2 and index 7
        // give PATIENT2007.
        for (int s = 1; s <= 3; ++s)
            for (int i = 0; i < perService; ++i) {
                const QString patient =
                    hospital->addPatient(QStringLiteral("PATIENT%1%2").arg(s).arg(i, 3, 10, QLatin1Char('0')),
                                         QStringLiteral("ANA"));
                // Hour 8 + i % 9 and minute i % 60 keep every visit between 08:00 and 16:59 of the
                // report day. For example, i = 39 gives 11:39 and i = 9 gives 08:09, so these
                // visits never reach the day's edges.
                hospital->addVisit(patient, at(reportDay, 8 + i % 9, i % 60), QStringLiteral("0%1").arg(s));
            }
        // One patient carries all the edge cases, so the main patients' counts stay predictable.
        // The third argument sets this patient's sex to "M".
        const QString edge =
            hospital->addPatient(QStringLiteral("EDGE"), QStringLiteral("BEN"), QStringLiteral("M"));
        // The first second and the last second of the report day, which the day's reports must
        // still count.
        hospital->addVisit(edge, at(reportDay, 0, 0, 0), QStringLiteral("01"));
        hospital->addVisit(edge, at(reportDay, 23, 59, 59), QStringLiteral("02"));
        // The last second before the day and the first second after it, which must fall outside
        // any filter on the report day.
        hospital->addVisit(edge, at(reportDay.addDays(-1), 23, 59, 59), QStringLiteral("01"));
        hospital->addVisit(edge, at(reportDay.addDays(1), 0, 0, 0), QStringLiteral("01"));
        // Whether the revoked and emergency-room visits are expected in a report is decided by the
        // fixture's visitsOn, which the tests compare against. It is not decided here.
        hospital->addVisit(edge, at(reportDay, 10), QStringLiteral("01"), {}, true);        // revoked
        hospital->addVisit(edge, at(reportDay, 11), QStringLiteral("03"), {}, false, true); // emergency room
    }

  private Q_SLOTS:
    // QtTest calls this before every test function and before every data row, so each row starts
    // from an empty, freshly built database.
    void init() {
        db = std::make_unique<TestDatabase>();
        hospital = std::make_unique<ReportFixture>(db->connection());
    }
    // Order matters: the fixture holds the database's connection, so it goes first.
    void cleanup() {
        hospital.reset();
        db.reset();
    }

    // Every template's SQL runs on this backend with its parameters bound, and every data set finds
    // the rows made for it.
    void everyTemplateRunsOnThisBackend_data() {
        // One row per template file in the deployed Reports folder.
        QTest::addColumn<QString>("name");
        // Row names keep the file name, while the value drops only the last suffix. So
        // "CertificateOutPatient_NoHeading.xml" yields "CertificateOutPatient_NoHeading", and
        // templatePath adds ".xml" back.
        const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports"));
        // Files starting with "_" are shapes that reports share, not reports.
        for (const QString& file : folder.entryList({QStringLiteral("*.xml")}))
            if (!file.startsWith(QLatin1Char('_')))
                QTest::newRow(qPrintable(file)) << QFileInfo(file).completeBaseName();
    }
    // Seeds at least one row of each kind some template reads, then fills each template with
    // parameters looked up by name. It asserts that every data set of the report and of its
    // sub-reports has rows, that paging gives at least one page and that the sheet export has
    // rows.
    void everyTemplateRunsOnThisBackend() {
        QFETCH(QString, name);
        // The main patient: one visit 30 days back, on the first day of the period passed below,
        // and one on the report day under the fixture's HMO account.
        const QString patient = hospital->addPatient(QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"));
        // Only the row this creates matters; the returned value is never read, hence the Q_UNUSED
        // below.
        const auto earlier = hospital->addVisit(patient, at(reportDay.addDays(-30), 9), QStringLiteral("02"));
        const auto visit =
            hospital->addVisit(patient, at(reportDay, 9), QStringLiteral("01"), ReportFixture::hmoAccount);
        // A second patient whose 10:00 visit in service 03 gets the ward and occupational-medicine
        // rows.
        const QString newcomer =
            hospital->addPatient(QStringLiteral("SANTOS"), QStringLiteral("JOSE"), QStringLiteral("M"));
        const auto underCare = hospital->addVisit(newcomer, at(reportDay, 10), QStringLiteral("03"));
        // History and vitals on the main visit give the data sheet, certificate and history-based
        // data sets their rows.
        hospital->addHistory(visit, QStringLiteral("FEVER"), QStringLiteral("DENGUE FEVER"),
                             QStringLiteral("PARACETAMOL"));
        hospital->addVitals(visit, QStringLiteral("120/80"), QStringLiteral("38.5"));
        // A charge slip posted for the visit.
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, TransDate, "
                "RevenueID, DRCR, RefNum, PackageID) VALUES (?, ?, 'CBC', 300, 1, ?, 'LB', 'D', 'C1V', "
                "'PK1')"),
            {patient, visit.idNum, at(reportDay, 9)});
        // An examination requested for the visit from the laboratory.
        db->connection().execute(
            QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, HospNum, RevenueID, ItemID, "
                           "Description, Amount, TransNum, RequestNum, TransDate) VALUES (?, ?, 'LB', 'CBC', "
                           "'COMPLETE BLOOD COUNT', 300, 1, '1-1', ?)"),
            {visit.idNum, patient, at(reportDay, 9)});
        // The discharge sheet reads the confinement named by the same number.
        hospital->addConfinement(patient, visit.idNum, at(reportDay.addDays(-60), 8));
        // The ward reports: the visit's ward record, a request a department processed, medicines and
        // supplies from the stock card, and a discharge order sent on the day.
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbPatient2 (IDNum, DietID, PatientsMed) VALUES (?, 'D1', 1)"),
            {underCare.idNum});
        // Clears DcrDate on the visit that has the tbPatient2 ward record, whatever value addVisit
        // stored in it.
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET DcrDate = NULL WHERE IDNum = ?"),
            {underCare.idNum});
        // A second nurse-communication row for the same visit, this one with status 'P', processed
        // 20 minutes after its request (09:10 to 09:30) by the fixture's employee.
        db->connection().execute(
            QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, HospNum, RevenueID, ItemID, "
                           "Description, RecordStatus, TransDate, ProcessDate, ProcessBy) "
                           "VALUES (?, ?, 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 'P', ?, ?, ?)"),
            {visit.idNum, patient, at(reportDay, 9, 10), at(reportDay, 9, 30), ReportFixture::employee});
        // Two stock-card rows that differ only in RevenueID. fromLatin1 turns each char literal
        // into the QString that is bound.
        for (const char* dept : {"PH", "CS"})
            db->connection().execute(
                QStringLiteral(
                    "INSERT INTO inventory.tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                    "Quantity, Amount, LocationID, RevenueID) VALUES (?, ?, 'I1', ?, 'C2V', 2, 50, 'L1', ?)"),
                {patient, visit.idNum, at(reportDay, 9, 20), QString::fromLatin1(dept)});
        // A discharge notice at 15:00 on the report day, with status 'F' and the same final
        // diagnosis as the history row.
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO station.tbNurseDischargeNotice (IDNum, UserID, NoticeDate, FinalDiagnosis, "
                "RecordStatus) VALUES (?, ?, ?, 'DENGUE FEVER', 'F')"),
            {visit.idNum, ReportFixture::employee, at(reportDay, 15)});
        // Silences the unused-variable warning for the earlier visit.
        Q_UNUSED(earlier);
        // Gives the visit the ICD code that the ICDCode parameter below asks for.
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET DiagnosisID1 = 'J18.9' WHERE IDNum = ?"),
            {visit.idNum});
        // A paid cash assessment of the visit and the credit memo of its line, for their slips.
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO billing.tbCashAssessment (AssessmentID, AssessNum, IDNum, HospNum, "
                "DepartmentID, RevenueID, ItemID, Description, Quantity, Amount, RecordStatus, TransDate) "
                "VALUES (9001, 'A1', ?, ?, 'LB', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 300, 'P', ?)"),
            {visit.idNum, patient, at(reportDay, 9, 15)});
        // The credit memo is linked to the assessment by both AssessNum 'A1' and AssessmentID 9001
        // from the insert above. CMNum and PaymentRef match the parameters below. It has no bound
        // values.
        db->connection().execute(
            QStringLiteral("INSERT INTO billing.tbCashCMAdvise (CMNum, AssessNum, AssessmentID, ItemID, "
                           "RevenueID, PaymentRef, PatientName, UnitAmount, Quantity, Amount) "
                           "VALUES ('CM1', 'A1', 9001, 'CBC', 'LB', 'OR1', 'DELA CRUZ, JUAN', 300, 1, 300)"));
        // A letter of authority entered on the day, a registration revoked in the period, and the same
        // patient registered twice under two hospital numbers (both records made in the period).
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbOpdHMOLOA (IDNum, LOANum, ApprovalNo, UserID, TransDate) "
                "VALUES (?, 'LOA-1', 'AP-1', ?, ?)"),
            {visit.idNum, ReportFixture::employee, at(reportDay, 10)});
        // The revoked registration: a third visit of the main patient at 11:00, with the fifth
        // argument set.
        hospital->addVisit(patient, at(reportDay, 11), QStringLiteral("01"), {}, true);
        // Each pass calls addPatient inside the bound values, so two new TWICE ANA records with
        // distinct hospital numbers are made. Each has CreatedDate moved to 08:00 on the report
        // day, inside the period.
        for (int i = 0; i < 2; ++i)
            db->connection().execute(
                QStringLiteral("UPDATE patient_data.tbMaster SET CreatedDate = ? WHERE HospNum = ?"),
                {at(reportDay, 8), hospital->addPatient(QStringLiteral("TWICE"), QStringLiteral("ANA"))});
        // An overseas worker, for the census of overseas workers.
        db->connection().execute(
            QStringLiteral("INSERT INTO patient_data.tbMaster2 (HospNum, Occupation) VALUES (?, 'SEAFARER')"),
            {patient});
        // The departments' results of the visit: an X-ray, an echocardiography and a laboratory value.
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO radiology.tbRadioResult (RadioType, TransNum, IDNum, HospNum, ExamName, "
                "TransDate, ResultDate, RadiologistID, Findings, Impression) VALUES ('2', 'X-1', ?, ?, "
                "'CHEST PA', ?, ?, 'D1', 'Clear lung fields.', 'Normal chest.')"),
            {visit.idNum, patient, at(reportDay, 9, 40), at(reportDay, 11)});
        // An echocardiography result under request RQ-1, the same number the lab result and the
        // RequestNum parameter use.
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO cardio.tbHrtResult (RequestNum, IDNum, HospNum, ExamName, TransDate, "
                "ResultDate, Form, AttendingDoctorID, CardiologistID, Findings, Impression) VALUES "
                "('RQ-1', ?, ?, '2D ECHO', ?, ?, 'A', 'D1', 'D1', 'Normal chambers.', 'Normal study.')"),
            {visit.idNum, patient, at(reportDay, 9, 45), at(reportDay, 12)});
        // insertRow returns the value of the named key column, ResultID, which the value row below
        // needs as its foreign key.
        const QVariant labResult =
            db->connection().insertRow(QStringLiteral("laboratory.tbLabResult"),
                                       {{QStringLiteral("IDNum"), visit.idNum},
                                        {QStringLiteral("RequestNum"), QStringLiteral("RQ-1")},
                                        {QStringLiteral("Reference"), QStringLiteral("CS-1")},
                                        {QStringLiteral("LabExamID"), QStringLiteral("CBC")},
                                        {QStringLiteral("ResultDate"), at(reportDay, 13)}},
                                       QStringLiteral("ResultID"));
        // A hemoglobin of 98 g/L against a 120 to 160 range, so the value lies below its low
        // bound.
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO laboratory.tbLabResultValue (ResultID, LineNo, Analyte, ResultValue, "
                "NumericValue, Unit, LowValue, HighValue) VALUES (?, 1, 'HEMOGLOBIN', '98', 98, 'g/L', "
                "120, 160)"),
            {labResult});
        // A medical examinee, and a visit under a company's occupational medicine programme.
        db->connection().execute(
            QStringLiteral("INSERT INTO patient_data.tbPEMEExaminee (IDNum, PENum, Employer, Result, "
                           "ReleasedDate) VALUES (?, 'PE-1', 'ACME SHIPPING', 'U', ?)"),
            {visit.idNum, at(reportDay, 16)});
        // The occupational-medicine row ties the second patient's visit to the same HMO account as
        // the main visit.
        db->connection().execute(
            QStringLiteral("INSERT INTO patient_data.tbOMPPatient (IDNum, AccountNum) VALUES (?, ?)"),
            {underCare.idNum, ReportFixture::hmoAccount});
        // Values for every parameter name a template may declare, chosen to match the rows made
        // above. Dates are MM/dd/yyyy strings; the period runs from 01/30/2024 (30 days back) to
        // 02/29/2024. For example, RefNum C1V picks the charge slip, TransNum X-1 the X-ray and
        // CSNumber CS-1 the lab result's Reference.
        const QHash<QString, QVariant> byName = {
            {QStringLiteral("ReportDate"), reportDay.toString(QStringLiteral("MM/dd/yyyy"))},
            {QStringLiteral("StartDate"), reportDay.addDays(-30).toString(QStringLiteral("MM/dd/yyyy"))},
            {QStringLiteral("EndDate"), reportDay.toString(QStringLiteral("MM/dd/yyyy"))},
            {QStringLiteral("PeriodStart"), reportDay.addDays(-30).toString(QStringLiteral("MM/dd/yyyy"))},
            {QStringLiteral("PeriodEnd"), reportDay.toString(QStringLiteral("MM/dd/yyyy"))},
            {QStringLiteral("DoctorCode"), QStringLiteral("D1")},
            {QStringLiteral("ServiceCode"), QStringLiteral("01")},
            {QStringLiteral("ICDCode"), QStringLiteral("J18.9")},
            {QStringLiteral("PatientGroup"), QStringLiteral("3")},
            {QStringLiteral("IDNum"), visit.idNum},
            {QStringLiteral("HospNum"), patient},
            {QStringLiteral("HospNumber"), patient},
            {QStringLiteral("HighlightIDNum"), visit.idNum},
            {QStringLiteral("EmployeeCode"), ReportFixture::employee},
            {QStringLiteral("UserCode"), ReportFixture::employee},
            {QStringLiteral("RefNum"), QStringLiteral("C1V")},
            {QStringLiteral("StationCode"), QStringLiteral("OPD")},
            {QStringLiteral("AssessNum"), QStringLiteral("A1")},
            {QStringLiteral("RevenueID"), QStringLiteral("LB")},
            {QStringLiteral("CMNum"), QStringLiteral("CM1")},
            {QStringLiteral("PaymentRef"), QStringLiteral("OR1")},
            {QStringLiteral("RadioType"), QStringLiteral("2")},
            {QStringLiteral("TransNum"), QStringLiteral("X-1")},
            {QStringLiteral("RequestNum"), QStringLiteral("RQ-1")},
            {QStringLiteral("CSNumber"), QStringLiteral("CS-1")},
            {QStringLiteral("LabExamID"), QStringLiteral("CBC")},
        };
        // A report whose rows a procedure works out has them worked out for the period first.
        for (const CatalogueEntry& e : ReportCatalogue::entries())
            if (e.templateName == name && !e.preparation.isEmpty())
                ReportPreparations::run(e.preparation, db->connection(), reportDay.addDays(-30), reportDay);
        // Built directly, not through report(), so no hospital information is set and parameters
        // are assigned by name rather than by position.
        Report r(TemplateReader::read(templatePath(name)), db->connection());
        // A parameter name absent from the map gets the literal "TEXT". Any data set that filters
        // on such a parameter must still find rows for the check below to pass.
        for (const ParameterField& f : r.definition().parameters)
            r.assignByName(f.name, byName.value(f.name, QStringLiteral("TEXT")));
        // Data sets are looked up by the names the template gives them. The message of each failed
        // check names the empty set.
        const FilledReport& filled = r.filled();
        for (const DataSet& d : filled.report->datasets)
            QVERIFY2(!filled.data.set(d.name).isEmpty(), qPrintable(d.name));
        // Sub-reports are checked the same way, each against its own filled data.
        for (const auto& sub : filled.subreports)
            for (const DataSet& d : sub->report->datasets)
                QVERIFY2(!sub->data.set(d.name).isEmpty(), qPrintable(d.name));
        // Paging and the sheet export both run on the filled data, so these also catch templates
        // that fill but cannot be laid out.
        QVERIFY(r.pages().pageCount() >= 1);
        QVERIFY(!r.sheet().rows.empty());
    }

    void logbookListsTheDayByService() {
        // Four patients in each of the three services, plus the edge patient's visits.
        busyDay(4);
        auto r =
            report(QStringLiteral("DailyOPDLogbook"), {reportDay.toString(QStringLiteral("MM/dd/yyyy"))});
        // The second argument is false here and true in the census tests; which visits it keeps is
        // the fixture's rule, and the report must agree with it.
        const auto expected = hospital->visitsOn(reportDay, false);
        const auto& rows = r->filled().data.set(QStringLiteral("visits"));
        QStringList listed;
        // Collects visit numbers only, so the comparison ignores the report's own order and
        // grouping.
        for (int i = 0; i < rows.size(); ++i)
            listed << rows.row(i).text(QStringLiteral("IDNum"));
        QStringList wanted;
        for (const auto& v : expected)
            wanted << v.idNum;
        // Both lists are sorted so that only membership is compared, not the order rows come out
        // in.
        listed.sort();
        wanted.sort();
        QCOMPARE(listed, wanted);

        // Texts from all pages together; with four patients per service the checks do not depend
        // on where page breaks fall.
        const QStringList texts = r->pages().allTexts();
        for (int s = 1; s <= 3; ++s) {
            // The service name is looked up by "1", "2" or "3", while visits were stored as "01"
            // to "03". toInt below turns "02" into 2 for the per-service count.
            const QString service = hospital->serviceName(QString::number(s));
            int inService = 0;
            for (const auto& v : expected)
                inService += v.service.toInt() == s ? 1 : 0;
            // countOf matches whole texts, so the name must occur exactly twice, and a third copy
            // anywhere in the report fails the check.
            QCOMPARE(countOf(texts, service), 1 + 1); // group heading and chart bar label
            QVERIFY(texts.contains(QStringLiteral("Consultations in %1: %2").arg(service).arg(inService)));
        }
        // The grand total must equal the fixture's count of the day's visits.
        QVERIFY(texts.contains(QStringLiteral("TOTAL CONSULTATIONS: %1").arg(expected.size())));
        QVERIFY(texts.contains(QStringLiteral("DAILY OPD LOGBOOK")));
        // The day heading uses the long day name. For the report day this reads "Thursday,
        // 02/29/2024" with English day names.
        QVERIFY(texts.contains(reportDay.toString(QStringLiteral("dddd, MM/dd/yyyy"))));
    }

    // A table that runs over several pages repeats its headings and its group on each, and every
    // page has the page header and "Page n of m".
    void headingsRepeatOnEveryPage() {
        // 40 patients per service, 120 visits plus the edge patient's, so the logbook spans at
        // least three pages.
        busyDay(40);
        auto r = report(QStringLiteral("DailyOPDLogbook"), {reportDay});
        const PageDocument& doc = r->pages();
        QVERIFY(doc.pageCount() >= 3);
        int rows = 0;
        // Per-page checks: the page header and the page number once each, and the column headings
        // wherever rows are listed.
        for (int p = 0; p < doc.pageCount(); ++p) {
            const QStringList texts = doc.texts(p);
            QCOMPARE(countOf(texts, ReportFixture::hospitalName), 1);
            QCOMPARE(countOf(texts, QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount())), 1);
            // The test counts each whole "FEVER" text as one listed row. The last page must repeat
            // the column headings only if it still holds rows, so a last page with only totals
            // passes.
            if (p + 1 < doc.pageCount() || anyContains(texts, QStringLiteral("FEVER")))
                QCOMPARE(countOf(texts, QStringLiteral("PATIENT NAME")), 1);
            // Middle pages must carry the group's "(continued)" heading. The first page and the
            // last page are not checked for it.
            if (p > 0 && p + 1 < doc.pageCount())
                QVERIFY(anyContains(texts, QStringLiteral("(continued)")));
            rows += countOf(texts, QStringLiteral("FEVER"));
        }
        // Rows summed over all pages equal the day's visits, so none is lost or printed twice at a
        // page break.
        QCOMPARE(rows, static_cast<int>(hospital->visitsOn(reportDay, false).size()));
        // Three outline entries, the same number as the services the visits were spread over.
        QCOMPARE(doc.outline.size(), 3);
    }

    void censusByPatientGroup_data() {
        // Group codes "1", "2" and "3", each with the heading its page must show.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("heading");
        QTest::newRow("personal") << "1"
                                  << "PERSONAL";
        QTest::newRow("with company") << "2"
                                      << "WITH COMPANY";
        QTest::newRow("all") << "3"
                             << "ALL PATIENTS";
    }
    void censusByPatientGroup() {
        QFETCH(QString, group);
        QFETCH(QString, heading);
        // A returning patient, seen 10 days earlier, so today's visit is not a first visit.
        const QString returning = hospital->addPatient(QStringLiteral("REYES"), QStringLiteral("LIZA"));
        hospital->addVisit(returning, at(reportDay.addDays(-10), 9), QStringLiteral("01"));
        hospital->addVisit(returning, at(reportDay, 9), QStringLiteral("01"));
        // An HMO member seen twice today in different services. Both visits carry an account that
        // differs from the hospital number.
        const QString member = hospital->addPatient(QStringLiteral("GARCIA"), QStringLiteral("TONI"));
        hospital->addVisit(member, at(reportDay, 10), QStringLiteral("02"), ReportFixture::hmoAccount);
        hospital->addVisit(member, at(reportDay, 14), QStringLiteral("03"), ReportFixture::hmoAccount);
        // A walk-in with one ordinary visit and one revoked visit on the same day.
        const QString walkIn =
            hospital->addPatient(QStringLiteral("LIM"), QStringLiteral("ROY"), QStringLiteral("M"));
        hospital->addVisit(walkIn, at(reportDay, 11), QStringLiteral("02"));
        hospital->addVisit(walkIn, at(reportDay, 12), QStringLiteral("02"), {}, true);

        // Positional values: the day as a string, the group code, hospital name, address and the
        // name for "Prepared by".
        auto r = report(QStringLiteral("DailyCensusReport"),
                        {reportDay.toString(QStringLiteral("MM/dd/yyyy")), group, ReportFixture::hospitalName,
                         ReportFixture::hospitalAddress, ReportFixture::employeeName});
        // A visit is personal when its account is the patient's own hospital number. Group 3 takes
        // every visit, group 1 only personal visits and group 2 only the others. For example, the
        // member's HMO visits are kept for groups 2 and 3.
        QMap<QString, QString> expected; // id -> NEW/OLD
        for (const auto& v : hospital->visitsOn(reportDay, true)) {
            const bool personal = v.account == v.hospNum;
            if (group == QLatin1String("3") || (group == QLatin1String("1")) == personal)
                expected.insert(v.idNum,
                                hospital->isFirstVisit(v) ? QStringLiteral("NEW") : QStringLiteral("OLD"));
        }
        // Keyed by visit number like the expected map, so QMap equality compares both the set of
        // visits and each one's NEW or OLD mark.
        QMap<QString, QString> listed;
        const auto& rows = r->filled().data.set(QStringLiteral("patients"));
        for (int i = 0; i < rows.size(); ++i)
            listed.insert(rows.row(i).text(QStringLiteral("IDNum")),
                          rows.row(i).text(QStringLiteral("PatientType")));
        QCOMPARE(listed, expected);

        // Only the first page is read; the data here is small enough that heading and totals share
        // it.
        const QStringList texts = r->pages().texts(0);
        QVERIFY(texts.contains(heading));
        QVERIFY(texts.contains(QStringLiteral("TOTAL PATIENTS: %1").arg(expected.size())));
        // The summary's total of new patients, a sum of the summary rows.
        QVERIFY(texts.contains(
            QString::number(static_cast<int>(expected.values().count(QStringLiteral("NEW"))))));
        // The fifth positional value must reach the footer text.
        QVERIFY(texts.contains(QStringLiteral("Prepared by: %1").arg(ReportFixture::employeeName)));
    }

    void newPatientsAreFirstConsultations() {
        // Two patients per service, each with a single visit, so every one of them is new.
        busyDay(2);
        // This patient's first visit was 40 days earlier, so today's visit is excluded, and the
        // name, printed last name first, must not appear.
        const QString returning = hospital->addPatient(QStringLiteral("OLDTIMER"), QStringLiteral("AL"));
        hospital->addVisit(returning, at(reportDay.addDays(-40), 9), QStringLiteral("01"));
        hospital->addVisit(returning, at(reportDay, 9), QStringLiteral("01"));
        // The day is passed as a QDate here, unlike the string in the census test.
        auto r = report(QStringLiteral("DailyCensusNewPatient"),
                        {reportDay, ReportFixture::hospitalName, ReportFixture::hospitalAddress,
                         ReportFixture::employeeName});
        // Expected are only the day's visits that the fixture counts as first visits.
        QStringList expected;
        for (const auto& v : hospital->visitsOn(reportDay, true))
            if (hospital->isFirstVisit(v))
                expected << v.idNum;
        QStringList listed;
        const auto& rows = r->filled().data.set(QStringLiteral("patients"));
        for (int i = 0; i < rows.size(); ++i)
            listed << rows.row(i).text(QStringLiteral("IDNum"));
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
        QVERIFY(!r->pages().allTexts().contains(QStringLiteral("OLDTIMER, AL")));
    }

    // The sub-report takes the main report's values through its links unless it is given its own.
    void subreportParameters() {
        // Ana has two visits five days apart and Ben has one, so a link to the wrong patient would
        // show up as a wrong list.
        const QString ana = hospital->addPatient(QStringLiteral("ANA"), QStringLiteral("LOU"));
        const auto first = hospital->addVisit(ana, at(reportDay.addDays(-5), 9), QStringLiteral("01"));
        const auto second = hospital->addVisit(ana, at(reportDay, 9), QStringLiteral("02"));
        const QString ben =
            hospital->addPatient(QStringLiteral("BEN"), QStringLiteral("TOY"), QStringLiteral("M"));
        const auto bens = hospital->addVisit(ben, at(reportDay, 10), QStringLiteral("03"));

        // The third value, the first visit's number, names the consultation that must print in
        // bold.
        auto r = report(QStringLiteral("PreviousConsultations"), {ana, ana, first.idNum});
        // Goes through filled() on every call, so after assignSubreport the lambda sees the
        // sub-report's data filled again.
        auto consultations = [&] {
            QStringList ids;
            const auto& set = r->filled()
                                  .subreports.value(QStringLiteral("Consultations"))
                                  ->data.set(QStringLiteral("consultations"));
            for (int i = 0; i < set.size(); ++i)
                ids << set.row(i).text(QStringLiteral("IDNum"));
            return ids;
        };
        // Newest first: today's visit precedes the one from five days earlier.
        QCOMPARE(consultations(), (QStringList{second.idNum, first.idNum})); // newest first
        // The picked consultation is printed in bold, the other not.
        bool firstBold = false, secondBold = false;
        // Only the first page's texts are scanned; both visit numbers are expected there.
        for (const auto& item : r->pages().pages[0].items)
            if (const auto* t = std::get_if<PageText>(&item)) {
                firstBold |= t->text == first.idNum && t->style.bold;
                secondBold |= t->text == second.idNum && t->style.bold;
            }
        QVERIFY(firstBold);
        QVERIFY(!secondBold);

        // Giving the sub-report its own value replaces the linked one: it now lists Ben's single
        // visit.
        r->assignSubreport(QStringLiteral("Consultations"), {ben});
        QCOMPARE(consultations(), QStringList{bens.idNum});
        // The main report's own data set still holds Ana; only the sub-report changed.
        QCOMPARE(r->filled().data.set(QStringLiteral("patient")).row(0).text(QStringLiteral("HospNum")), ana);
        // An unknown sub-report name is reported as a ReportError rather than ignored.
        QVERIFY_THROWS_EXCEPTION(ReportError, r->assignSubreport(QStringLiteral("Nope"), {ben}));
    }

    void dataSheetHasBarcodeLogoAndRecords() {
        const QString patient = hospital->addPatient(QStringLiteral("DIZON"), QStringLiteral("CARLA"));
        const auto visit = hospital->addVisit(patient, at(reportDay, 9), QStringLiteral("01"));
        hospital->addVitals(visit, QStringLiteral("130/90"), QStringLiteral("37.8"));
        hospital->addHistory(visit, QStringLiteral("URTI"), QStringLiteral("ACUTE BRONCHITIS"),
                             QStringLiteral("AMOXICILLIN"));
        auto r = report(QStringLiteral("DataSheet"),
                        {visit.idNum, ReportFixture::hospitalName, ReportFixture::hospitalAddress});
        // A solid red logo, so it shows as one image item on the page.
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::red);
        r->setLogo(logo);
        const Page& page = r->pages().pages[0];
        int bars = 0;
        int images = 0;
        // Barcode bars are counted as boxes filled with black. Images are counted separately and
        // must come only from the logo.
        for (const auto& item : page.items) {
            if (const auto* b = std::get_if<PageBox>(&item))
                bars += b->fill == QColor(Qt::black) ? 1 : 0;
            images += std::holds_alternative<PageImage>(item) ? 1 : 0;
        }
        // More than 20 black boxes shows that the visit number was drawn as a barcode.
        QVERIFY(bars > 20);
        QCOMPARE(images, 1);
        const QStringList texts = r->pages().texts(0);
        // Each expected text must be a whole entry, so a heading cut short to fit its cell fails
        // the check.
        for (const QString& expected :
             {visit.idNum, QStringLiteral("DIZON, CARLA"), QStringLiteral("130/90"), QStringLiteral("37.8"),
              QStringLiteral("ACUTE BRONCHITIS"), QStringLiteral("AMOXICILLIN"),
              // Every heading whole, none cut short.
              QStringLiteral("INITIAL DIAGNOSIS"), QStringLiteral("FINAL DIAGNOSIS / FINDINGS"),
              QStringLiteral("MEDICATIONS"), QStringLiteral("HT (CM)"), QStringLiteral("WT (KG)")})
            QVERIFY2(texts.contains(expected), qPrintable(expected));
    }

    // Paper with a printed letterhead gets no hospital heading and no logo.
    void certificateWithAndWithoutHeading_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("heading");
        // Each row names a template and whether the hospital name and logo must appear.
        QTest::newRow("plain paper") << "CertificateOutPatient" << true;
        QTest::newRow("letterhead") << "CertificateOutPatient_NoHeading" << false;
    }
    void certificateWithAndWithoutHeading() {
        QFETCH(QString, name);
        QFETCH(bool, heading);
        const QString patient = hospital->addPatient(QStringLiteral("YAP"), QStringLiteral("LENA"));
        const auto visit = hospital->addVisit(patient, at(reportDay, 9), QStringLiteral("01"));
        hospital->addHistory(visit, QStringLiteral("COUGH"), QStringLiteral("PNEUMONIA"),
                             QStringLiteral("AZITHROMYCIN"));
        // Positional values: visit number, the employee's code and the hospital address.
        auto r = report(name, {visit.idNum, ReportFixture::employee, ReportFixture::hospitalAddress});
        // A logo is set in both cases; only the plain-paper template may draw it.
        r->setLogo(QImage(20, 20, QImage::Format_RGB32));
        const QStringList texts = r->pages().texts(0);
        QCOMPARE(texts.contains(ReportFixture::hospitalName), heading);
        bool logo = false;
        for (const auto& item : r->pages().pages[0].items)
            logo |= std::holds_alternative<PageImage>(item);
        QCOMPARE(logo, heading);
        QVERIFY(texts.contains(QStringLiteral("MEDICAL CERTIFICATE")));
        QVERIFY(texts.contains(QStringLiteral("PNEUMONIA")));
        // The patient's name sits inside the certificate's sentence, first name first, so a
        // substring match is used.
        QVERIFY(anyContains(texts, QStringLiteral("LENA YAP")));
        // The employee's code was passed, yet the footer must show the employee's name.
        QVERIFY(texts.contains(QStringLiteral("Prepared by: %1").arg(ReportFixture::employeeName)));
    }

    // The certificate's sentence leaves out what the patient lacks, and says an infant's age in months.
    void certificateSentence_data() {
        // Age is stored as text, as the certificate receives it.
        QTest::addColumn<QString>("age");
        QTest::addColumn<bool>("address");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("adult with address")
            << "43" << true << "LENA YAP, 43 years old, female, of KAPITOLYO, PASIG, Hospital No.";
        QTest::newRow("no address") << "43" << false << "LENA YAP, 43 years old, female, Hospital No.";
        // "5 mos" must read "5 months old", "1 mos" the singular "1 month old", and an empty age
        // drops the age phrase with its comma.
        QTest::newRow("infant") << "5 mos" << false << "LENA YAP, 5 months old, female, Hospital No.";
        QTest::newRow("one month") << "1 mos" << false << "LENA YAP, 1 month old, female, Hospital No.";
        QTest::newRow("no age") << "" << false << "LENA YAP, female, Hospital No.";
    }
    void certificateSentence() {
        QFETCH(QString, age);
        QFETCH(bool, address);
        QFETCH(QString, sentence);
        const QString patient = hospital->addPatient(QStringLiteral("YAP"), QStringLiteral("LENA"));
        const auto visit = hospital->addVisit(patient, at(reportDay, 9), QStringLiteral("01"));
        // Overwrites the visit's age with the row's text.
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET Age = ? WHERE IDNum = ?"),
            {age, visit.idNum});
        // Town is set to NULL and Barangay to an empty string, so both kinds of blank value must
        // be left out of the sentence.
        if (!address)
            db->connection().execute(
                QStringLiteral(
                    "UPDATE patient_data.tbMaster SET Town = NULL, Barangay = '' WHERE HospNum = ?"),
                {patient});
        // Both certificate templates must build the same sentence.
        for (const char* name : {"CertificateOutPatient", "CertificateOutPatient_NoHeading"}) {
            auto r = report(QString::fromLatin1(name),
                            {visit.idNum, ReportFixture::employee, ReportFixture::hospitalAddress});
            // Joining all texts with spaces and simplifying whitespace lets a sentence wrapped
            // over several text items still match as one string.
            const QString text = r->pages().allTexts().join(QLatin1Char(' ')).simplified();
            QVERIFY2(text.contains(sentence), qPrintable(text));
            // An omitted part must take its comma with it.
            QVERIFY(!text.contains(QLatin1String(", ,")));
            // Would appear if a month age such as "5 mos" were printed with "years old" after it.
            QVERIFY(!text.contains(QLatin1String("mos years")));
        }
    }

    // Each visit once, whatever the number of its history rows, with its first diagnosis and its last
    // findings; a revoked registration is listed too, marked as such.
    void previousConsultationsListEachVisitOnce() {
        const QString ana = hospital->addPatient(QStringLiteral("ANA"), QStringLiteral("LOU"));
        const auto first = hospital->addVisit(ana, at(reportDay.addDays(-5), 9), QStringLiteral("01"));
        // A revoked visit three days back, newer than the first visit.
        const auto revoked =
            hospital->addVisit(ana, at(reportDay.addDays(-3), 9), QStringLiteral("01"), {}, true);
        // The earlier history row: initial diagnosis COUGH, empty findings.
        hospital->addHistory(first, QStringLiteral("COUGH"), QStringLiteral(""), QStringLiteral("A"));
        // A second history row two hours (7200 s) later with findings PNEUMONIA. The list must
        // take COUGH from the earlier row and PNEUMONIA from the later one, and still show the
        // visit once.
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbOutPatientHistory (IDNum, HospNum, AdmDiagnosis, Findings, "
                "Transdate) VALUES (?, ?, ?, ?, ?)"),
            {first.idNum, ana, QStringLiteral("FEVER"), QStringLiteral("PNEUMONIA"),
             first.admitted.addSecs(7200)});
        // The third value is empty, so no consultation is picked for bold.
        auto r = report(QStringLiteral("PreviousConsultations"), {ana, ana, QString()});
        const auto& set = r->filled()
                              .subreports.value(QStringLiteral("Consultations"))
                              ->data.set(QStringLiteral("consultations"));
        // Two rows: the two history rows of the first visit collapse into one, and the revoked
        // visit has a row of its own.
        QCOMPARE(set.size(), 2);
        QCOMPARE(set.row(0).text(QStringLiteral("IDNum")), revoked.idNum); // newest first
        QCOMPARE(set.row(0).text(QStringLiteral("Status")), QStringLiteral("REVOKED"));
        QCOMPARE(set.row(1).text(QStringLiteral("IDNum")), first.idNum);
        // An ordinary visit has an empty Status; only the revoked one is marked.
        QCOMPARE(set.row(1).text(QStringLiteral("Status")), QString());
        QCOMPARE(set.row(1).text(QStringLiteral("InitialDiagnosis")), QStringLiteral("COUGH"));
        QCOMPARE(set.row(1).text(QStringLiteral("FinalDiagnosis")), QStringLiteral("PNEUMONIA"));
        QVERIFY(r->pages().allTexts().contains(QStringLiteral("REVOKED")));
    }

    // A chart that a page can hold is never split from its title, wherever the page ends.
    void chartStaysWithItsTitle() {
        // Eight one-row selects, joined below with UNION ALL into the chart's data set of eight
        // bars.
        QStringList rows;
        for (int i = 1; i <= 8; ++i)
            rows << QStringLiteral("SELECT 'SERVICE %1' AS Name, %1 AS N").arg(i);
        // 26 runs, from 150 mm to 250 mm in 4 mm steps. Letter paper is 279.4 mm tall, so the
        // chart starts at many different heights near the page end.
        for (int spacer = 150; spacer <= 250; spacer += 4) {
            // Both .arg calls fill placeholders in turn: %1 takes the joined SQL and %2 the spacer
            // height in mm.
            const QString xml =
                QStringLiteral(
                    "<report name=\"T\" paper=\"Letter\" orientation=\"portrait\" margin=\"10\">"
                    "<dataset name=\"bars\"><![CDATA[%1]]></dataset>"
                    "<body><spacer height=\"%2\"/>"
                    "<chart dataset=\"bars\" title=\"Visits by service\" category=\"Name\" value=\"N\"/>"
                    "</body></report>")
                    .arg(rows.join(QStringLiteral(" UNION ALL ")))
                    .arg(spacer);
            // The template is parsed from memory, so each run needs no file on disk.
            Report r(TemplateReader::parse(xml.toUtf8(), QStringLiteral("T.xml")), db->connection());
            const PageDocument& doc = r.pages();
            // Finds the page whose texts include the chart title; every bar label must be on that
            // page.
            int titlePage = -1;
            for (int p = 0; p < doc.pageCount(); ++p)
                if (doc.texts(p).contains(QStringLiteral("Visits by service")))
                    titlePage = p;
            QVERIFY(titlePage >= 0);
            const QStringList texts = doc.texts(titlePage);
            for (int i = 1; i <= 8; ++i)
                QVERIFY2(
                    texts.contains(QStringLiteral("SERVICE %1").arg(i)),
                    qPrintable(
                        QStringLiteral("spacer %1 mm: bar %2 is not with the title").arg(spacer).arg(i)));
        }
    }

    // On receipt paper the hospital's heading is set smaller to fit on its line, the logo stands
    // above it, and a footer without text takes no room and draws no rule.
    void narrowPaperHeading() {
        // A name long enough that the default heading size does not fit 72 mm of width.
        const QString longName = QStringLiteral("OUR LADY OF PERPETUAL HELP MEDICAL CENTER");
        // 80 by 60 mm paper with 4 mm margins. The footer is given with an empty right text, and a
        // 200 mm spacer forces the last line onto a later page.
        const QString xml =
            QStringLiteral("<report name=\"T\" paper=\"80x60\" margin=\"4\"><footer right=\"\"/>"
                           "<body><spacer height=\"200\"/><text>LAST LINE</text></body></report>");
        Report r(TemplateReader::parse(xml.toUtf8(), QStringLiteral("T.xml")), db->connection());
        r.setInformation(QStringLiteral("HospitalName"), longName);
        r.setInformation(QStringLiteral("HospitalAddress"), QStringLiteral("12 RIZAL AVENUE, PASIG CITY"));
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::green);
        r.setLogo(logo);
        const PageDocument& doc = r.pages();
        // Page sizes are in points: 80 mm is 226.77 pt, which converts back to 80 mm.
        QCOMPARE(qRound(doc.pageSize.width() * 25.4 / 72), 80);
        // Content width is the page width less two 4 mm margins: 8 mm is 22.68 pt, leaving about
        // 204.1 pt.
        const double contentWidth = doc.pageSize.width() - 2 * 4 * 72 / 25.4;
        const PageText* name = nullptr;
        const PageImage* image = nullptr;
        int rules = 0;
        for (const auto& item : doc.pages.at(0).items) {
            // Keeps the text item holding the hospital name; the if-initializer limits the pointer
            // to this check.
            if (const auto* t = std::get_if<PageText>(&item); t && t->text == longName)
                name = t;
            if (const auto* i = std::get_if<PageImage>(&item))
                image = i;
            // Every drawn rule is counted, so a rule from the empty footer would make the count
            // two.
            rules += std::holds_alternative<PageLine>(item) ? 1 : 0;
        }
        QVERIFY(name && image);
        // The heading must have been set below 14 points to fit.
        QVERIFY(name->style.size < 14);
        TextMeasure measure;
        // Measured with the same style the page uses, allowing 0.01 pt for rounding.
        QVERIFY(measure.width(longName, name->style) <= contentWidth + 0.01);
        // Page y grows downward, so the logo's bottom at or above the name's top puts the logo
        // above the heading.
        QVERIFY(image->rect.bottom() <= name->rect.top());
        QCOMPARE(rules, 1); // the heading's rule only
        // The spacer runs to the bottom of the page: with no footer the body has the page to its margin.
        const QStringList lastPage = doc.texts(doc.pageCount() - 1);
        // The text after the spacer must still be printed, on the last page.
        QVERIFY(lastPage.contains(QStringLiteral("LAST LINE")));
        // With an empty footer no "Page n of m" text is produced on any page.
        QVERIFY(!doc.allTexts().join(QLatin1Char(' ')).contains(QLatin1String("Page ")));
    }

    void pdfHasThePagesAndTexts() {
        // Enough visits for several pages, so both the first and last pages of the file are
        // checked.
        busyDay(40);
        auto r = report(QStringLiteral("DailyOPDLogbook"), {reportDay});
        // The temporary folder and the exported file are removed when out leaves scope.
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("logbook.pdf"));
        r->exportPdf(file);
        const int pages = r->pages().pageCount();
        // The page count read back from the file must equal the laid-out document's.
        QCOMPARE(opd::test::pdfPages(file), pages);
        // The reader numbers pages from 1, so the last page is read as pageCount().
        const QString first = opd::test::pdfPageText(file, 1);
        QVERIFY(first.contains(ReportFixture::hospitalName));
        QVERIFY(first.contains(QStringLiteral("DAILY OPD LOGBOOK")));
        QVERIFY(first.contains(QStringLiteral("PATIENT NAME")));
        QVERIFY(first.contains(QStringLiteral("Page 1 of %1").arg(pages)));
        const QString last = opd::test::pdfPageText(file, pages);
        // One .arg value replaces both %1 markers, giving for example "Page 4 of 4".
        QVERIFY(last.contains(QStringLiteral("Page %1 of %1").arg(pages)));
        QVERIFY(last.contains(
            QStringLiteral("TOTAL CONSULTATIONS: %1").arg(hospital->visitsOn(reportDay, false).size())));
    }

    void xlsxHoldsTypedCells() {
        // A male patient whose visit at 09:30 gives a time with minutes to check below.
        const QString patient =
            hospital->addPatient(QStringLiteral("TAN"), QStringLiteral("RICO"), QStringLiteral("M"));
        const auto visit = hospital->addVisit(patient, at(reportDay, 9, 30), QStringLiteral("01"));
        // A second patient in service 02, so the census totals two.
        hospital->addVisit(hospital->addPatient(QStringLiteral("UY"), QStringLiteral("EVA")),
                           at(reportDay, 10), QStringLiteral("02"));
        // Group "3" lists every visit of the day.
        auto r = report(QStringLiteral("DailyCensusReport"),
                        {reportDay, QStringLiteral("3"), ReportFixture::hospitalName,
                         ReportFixture::hospitalAddress, ReportFixture::employeeName});
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("census.xlsx"));
        r->exportXlsx(file);
        // The sheet is read back from the written file, not from the report's memory.
        const opd::test::XlsxSheet sheet(file);
        QVERIFY(sheet.valid);
        QCOMPARE(sheet.cell(QStringLiteral("A1")).value, ReportFixture::hospitalName);
        // find returns a cell reference such as "A7"; row() takes its number, so the columns below
        // are read on the visit's row.
        const QString idCell = sheet.find(visit.idNum);
        QVERIFY(!idCell.isEmpty());
        const QString row = QString::number(opd::test::XlsxSheet::row(idCell));
        // OPD # text, AGE a number, TIME IN a date-time number with a date format.
        QVERIFY(sheet.cell(QStringLiteral("A") + row).type != QLatin1String("n"));
        // The age must be a numeric cell; 43 is the age the fixture's patient carries.
        QCOMPARE(sheet.cell(QStringLiteral("D") + row).type, QStringLiteral("n"));
        QCOMPARE(sheet.cell(QStringLiteral("D") + row).value.toDouble(), 43.0);
        const auto timeIn = sheet.cell(QStringLiteral("I") + row);
        QCOMPARE(timeIn.type, QStringLiteral("n"));
        QVERIFY(timeIn.isDate);
        // Spreadsheet days count from 1899-12-30; the fraction is the time of day.
        const double serial = QDate(1899, 12, 30).daysTo(reportDay) + (9 * 60 + 30) / 1440.0;
        // Compared in whole minutes: both sides round to 45351 × 1440 + 570 = 65306010. Floating
        // error under half a minute does not fail the test.
        QCOMPARE(qRound(timeIn.value.toDouble() * 1440), qRound(serial * 1440));
        // The total line is one text cell.
        QVERIFY(!sheet.find(QStringLiteral("TOTAL PATIENTS: 2")).isEmpty());
        // The summary's total row sums as numbers.
        const QString total = sheet.find(QStringLiteral("TOTAL"), QStringLiteral("A"));
        QVERIFY(!total.isEmpty());
        const QString totalRow = QString::number(opd::test::XlsxSheet::row(total));
        QCOMPARE(sheet.cell(QStringLiteral("D") + totalRow).type, QStringLiteral("n"));
        // The summary total is stored as the number 2, one for each visit, not as text.
        QCOMPARE(sheet.cell(QStringLiteral("D") + totalRow).value.toDouble(), 2.0);
    }

    // Nothing is written, and the message names the file and why.
    void outputThatCannotBeWritten_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<QString>("why");
        // One row makes the temporary folder unwritable; the other points at a subfolder that was
        // never created.
        QTest::newRow("folder without permission") << true << "permission";
        QTest::newRow("no such folder") << false << "does not exist";
    }
    void outputThatCannotBeWritten() {
        QFETCH(bool, readOnlyFolder);
        QFETCH(QString, why);
        // geteuid() of 0 means the superuser, whom folder permissions do not stop, so the export
        // would succeed and the row is skipped.
        if (readOnlyFolder && ::geteuid() == 0)
            QSKIP("the superuser may write in any folder");
        QTemporaryDir out;
        // Either the temporary folder itself or a path below it that does not exist.
        const QString folder = readOnlyFolder ? out.path() : out.filePath(QStringLiteral("missing"));
        // Owner read and execute only, no write. QVERIFY stops the row if the permissions could
        // not be set.
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // A report with no parameters; only the write matters here.
        auto r = report(QStringLiteral("ListDoctors"), {});
        // Each format must fail the same way for the same folder.
        for (const QString& name : {QStringLiteral("a.pdf"), QStringLiteral("a.xlsx")}) {
            const QString file = QDir(folder).filePath(name);
            QString error;
            try {
                if (name.endsWith(QLatin1String("pdf")))
                    r->exportPdf(file);
                else
                    r->exportXlsx(file);
            } catch (const ReportError& e) {
                error = e.message();
            }
            // If no exception was thrown, error stays empty and the check fails. The message must
            // hold the path in native separators and the reason text.
            QVERIFY2(error.contains(QDir::toNativeSeparators(file)) && error.contains(why),
                     qPrintable(error));
        }
        // Write permission is restored so QTemporaryDir can delete the folder when out leaves
        // scope.
        QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The listing includes hidden entries, so neither a partial export nor a hidden temporary
        // file may be left behind.
        QVERIFY(QDir(out.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
};

// Creates the application object that applicationDirPath in templatePath relies on, then runs
// every private slot as a test.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
