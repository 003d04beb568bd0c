/*
 * Builds a seeded demo hospital once, in initTestCase, and checks it from many sides. The checks
 * cover repeatability (SHA-256 digests of the generated tables), the requested counts and the
 * counters, cross-table rules, minimum amounts of each kind of price-list and clinical data,
 * prices as at posting time, number formats, logins and menu rights. The shared database, summary
 * and progress are filled before any test runs, and the read-only tests depend on them. Tests that
 * need other seeds, formats or a missing file use their own fresh TestDatabase. secondRunIsRefused
 * runs against the shared database and must leave it unchanged. Most rule checks are data-driven:
 * each row is an SQL statement whose count must be zero or must reach a minimum.
 */
#include "TestDatabase.h"
#include "app/AccountChecks.h"
#include "app/Messages.h"
#include "app/PasswordHash.h"
#include "app/SiteSettings.h"
#include "charges/ChargeVisit.h"
#include "charges/PricingService.h"
#include "cli/DemoHospital.h"
#include "db/DbError.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Inventory.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using opd::cli::DemoHospital;
using opd::db::Connection;
using opd::db::DbError;
using opd::test::TestDatabase;

namespace {

// A fixed present for every generated hospital, so the data never depends on the clock. Visit
// times are checked against it: they must fall within the 366 days before it and include its own
// day, and slips must fall in its month and the month before.
const QDateTime referenceTime(QDate(2026, 3, 14), QTime(10, 30, 0));

// 400 patients and 1500 visits keep the tests quick, yet give the ratio checks something to work
// on: fewer than 40 confined patients and fewer than 300 ER visits. Callers change only the seed,
// or they override the counts themselves.
DemoHospital::Options smallHospital(quint64 seed) {
    DemoHospital::Options options;
    options.patients = 400;
    options.visits = 1500;
    options.seed = seed;
    options.referenceTime = referenceTime;
    return options;
}

// A digest of every row of a table, in key order, all columns as text.
QByteArray digest(Connection& c, const QString& table, const QString& key) {
    // Each value is hashed as its text plus a one-byte marker for NULL or not NULL, so a NULL and
    // a value with the same text form give different digests. A newline closes each row, so moving
    // values across row boundaries also changes the digest.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // table and key are pasted into the SQL text, so they come only from the fixed list below. The
    // ORDER BY gives a stable order, so the digest does not depend on the order in which the
    // database returns rows.
    const auto rows = c.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key));
    for (int i = 0; i < rows.size(); ++i) {
        for (const QVariant& value : rows.values(i)) {
            hash.addData(opd::db::ResultSet::toText(value).toUtf8());
            hash.addData(value.isNull() ? QByteArrayView("\x01") : QByteArrayView("\x02"));
        }
        hash.addData(QByteArrayView("\n"));
    }
    return hash.result().toHex();
}

// Tables the generator fills from the seed, each paired with columns giving a total row order.
// Some need several columns because no single one is unique there, for example stock per item and
// location.
const QList<QPair<QString, QString>> generatedTables = {
    {QStringLiteral("patient_data.tbMaster"), QStringLiteral("HospNum")},
    {QStringLiteral("patient_data.tbMaster2"), QStringLiteral("HospNum")},
    {QStringLiteral("patient_data.tbOutPatient"), QStringLiteral("IDNum")},
    {QStringLiteral("patient_data.tbOutPatientHistory"), QStringLiteral("HistoryID")},
    {QStringLiteral("station.tbNurseVitalSigns"), QStringLiteral("TransNum")},
    {QStringLiteral("billing.tbPatientBill"), QStringLiteral("BillID")},
    {QStringLiteral("build_file.tbCoDoctor"), QStringLiteral("DoctorID")},
    {QStringLiteral("inventory.tbInvMaster"), QStringLiteral("ItemID")},
    {QStringLiteral("inventory.tbinvent"), QStringLiteral("ItemID, LocationID")},
    {QStringLiteral("build_file.tbCoCompanyItemRate"), QStringLiteral("AccountNum, RevenueID, ItemID")},
    {QStringLiteral("build_file.tbCoDoctorBill"), QStringLiteral("DoctorID, Description")},
    {QStringLiteral("patient_data.tbPatient"), QStringLiteral("IDNum")},
    {QStringLiteral("station.tbNurseDischargeMedications"), QStringLiteral("MedicationID")},
};

} // namespace

class TestDemoHospital : public QObject {
    Q_OBJECT

    // One demo hospital shared by the tests that only read it.
    std::unique_ptr<TestDatabase> db;
    // What generate returned for seed 7; the count, login and ICD-10 tests compare the database
    // against it.
    DemoHospital::Summary summary;
    // Step names reported by generate's callback; only checked to be non-empty.
    QStringList progress;

    // Reads the first column of the first row as a 64-bit integer; params bind to the ?
    // placeholders. Every violation count and minimum goes through here.
    qint64 count(const QString& sql, const QVariantList& params = {}) {
        return db->connection().scalar(sql, params).toLongLong();
    }

  private Q_SLOTS:
    // Generates the seed-7 hospital every read-only test inspects, and records the summary and the
    // progress steps for later comparison.
    void initTestCase() {
        db = std::make_unique<TestDatabase>();
        DemoHospital demo(db->connection(), smallHospital(7));
        summary = demo.generate([this](const QString& step) { progress << step; });
    }
    void cleanupTestCase() { db.reset(); }

    // The same seed must reproduce every generated table digest for digest, and another seed must
    // change every one of them, so each listed table really draws on the seed. On failure,
    // QVERIFY2 names the table that did not change.
    void sameSeedGivesSameDataAndAnotherSeedOther() {
        TestDatabase same, other;
        DemoHospital(same.connection(), smallHospital(7)).generate();
        DemoHospital(other.connection(), smallHospital(8)).generate();
        for (const auto& [table, key] : generatedTables) {
            const QByteArray mine = digest(db->connection(), table, key);
            QCOMPARE(digest(same.connection(), table, key), mine);
            QVERIFY2(digest(other.connection(), table, key) != mine, qPrintable(table));
        }
    }

    void countsAreAsAsked() {
        const auto options = smallHospital(7);
        QCOMPARE(summary.patients, options.patients);
        QCOMPARE(summary.visits, options.visits);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")),
                 qint64(options.patients));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient")),
                 qint64(options.visits));
        // Only checks that the callback was called at least once; the step texts are not
        // inspected.
        QVERIFY(!progress.isEmpty());
        // The counters continue where the demo stopped.
        const auto counterRows = db->connection().query(QStringLiteral(
            "SELECT HospNum, OPDIDNum, ERNum FROM patient_data.tbAdmNewLastNumber WHERE CounterID = 1"));
        // Counter row 1 holds the last numbers issued. With numbering from 1, 400 patients leave
        // HospNum at 400 and 1500 visits leave OPDIDNum at 1500.
        const auto counters = counterRows.first();
        QCOMPARE(counters.integer(QStringLiteral("HospNum")), qint64(options.patients));
        QCOMPARE(counters.integer(QStringLiteral("OPDIDNum")), qint64(options.visits));
        const qint64 er =
            count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE ERNum IS NOT NULL"));
        // Without this, an ERNum counter of 0 would match a count of 0 and prove nothing.
        QVERIFY(er > 0);
        QCOMPARE(counters.integer(QStringLiteral("ERNum")), er);
        // MAX(HospNum) read as a number must be 400, so under the default format hospital numbers
        // are plain numbers ending at the patient count.
        QCOMPARE(count(QStringLiteral("SELECT MAX(HospNum) FROM patient_data.tbMaster")),
                 qint64(options.patients));
    }

    // Each statement counts rows that break a rule of the demo data; none may.
    void dataHangsTogether_data() {
        // Rows whose statements count breaks of a rule; dataHangsTogether requires each count to
        // be 0. The LEFT JOIN ... IS NULL pattern finds rows whose referenced row is missing.
        QTest::addColumn<QString>("violations");
        QTest::newRow("visit of no patient")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient v LEFT JOIN patient_data.tbMaster m "
               "ON m.HospNum = v.HospNum WHERE m.HospNum IS NULL";
        QTest::newRow("visit of an unknown service")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient v LEFT JOIN build_file.tbCoService s "
               "ON s.ServiceID = v.ServiceID1 WHERE s.ServiceID IS NULL";
        QTest::newRow("visit of an unknown doctor")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient v LEFT JOIN build_file.tbCoDoctor d "
               "ON d.DoctorID = v.DoctorID1 WHERE d.DoctorID IS NULL";
        QTest::newRow("doctor of another service")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient v JOIN build_file.tbCoDoctor d "
               "ON d.DoctorID = v.DoctorID1 WHERE d.ServiceID <> v.ServiceID1";
        QTest::newRow("unknown registration type")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient v LEFT JOIN build_file.tbCoRegistrationType r "
               "ON r.Code = v.RegistrationType WHERE r.Code IS NULL";
        // Two date orders in one row: discharge not before admission, and billing not before
        // discharge. Comparisons with NULL are unknown, so open visits do not count as breaks.
        QTest::newRow("discharged before admitted") << "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE "
                                                       "DcrDate < AdmDate OR BillingDate < DcrDate";
        QTest::newRow("billed without discharge") << "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE "
                                                     "BillingDate IS NOT NULL AND DcrDate IS NULL";
        QTest::newRow("revoked and discharged")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE OPDStatus = 'R' AND DcrDate IS NOT NULL";
        // Open visits may only be A or R, discharged ones only E, A, M or D, so A is the one
        // status allowed both ways. A discharged visit must also carry a classification.
        QTest::newRow("open visit with a status other than A or R")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE DcrDate IS NULL AND OPDStatus NOT IN "
               "('A', 'R')";
        QTest::newRow("discharged visit without its category and classification")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE DcrDate IS NOT NULL AND "
               "(OPDStatus NOT IN ('E', 'A', 'M', 'D') OR OPClassification IS NULL)";
        QTest::newRow("referred without a reason")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE OPClassification = '7' AND "
               "(ReasonOfReferral IS NULL OR ReferredFrom IS NULL)";
        // Also rejects patients born after their registration date, not only visits before it.
        QTest::newRow("visit before the patient was registered")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient v JOIN patient_data.tbMaster m "
               "ON m.HospNum = v.HospNum WHERE v.AdmDate < m.CreatedDate OR m.BirthDate > m.CreatedDate";
        // A patient's account is either the patient's own hospital number or an existing company
        // account; the next row requires every visit to use that same account.
        QTest::newRow("account neither the patient's own nor a company")
            << "SELECT COUNT(*) FROM patient_data.tbMaster m LEFT JOIN build_file.tbCoCompany c "
               "ON c.AccountNum = m.AccountNum WHERE m.AccountNum <> m.HospNum AND c.AccountNum IS NULL";
        QTest::newRow("visit account other than the patient's")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient v JOIN patient_data.tbMaster m "
               "ON m.HospNum = v.HospNum WHERE v.AccountNum <> m.AccountNum";
        QTest::newRow("address not in the address table")
            << "SELECT COUNT(*) FROM patient_data.tbMaster m LEFT JOIN build_file.tbCoAddress a "
               "ON a.Town = m.Town AND a.Province = m.Province AND a.ZipCode = m.ZipCode WHERE a.Town IS "
               "NULL";
        QTest::newRow("vital signs of no visit")
            << "SELECT COUNT(*) FROM station.tbNurseVitalSigns s LEFT JOIN patient_data.tbOutPatient v "
               "ON v.IDNum = s.Idnum WHERE v.IDNum IS NULL";
        QTest::newRow("bill of another patient's visit")
            << "SELECT COUNT(*) FROM billing.tbPatientBill b LEFT JOIN patient_data.tbOutPatient v "
               "ON v.IDNum = b.IDNum AND v.HospNum = b.HospNum WHERE v.IDNum IS NULL";
        QTest::newRow("paid more than billed")
            << "SELECT COUNT(*) FROM billing.tbPatientBill WHERE AmountPaid > Amount OR AmountPaid < 0";
        QTest::newRow("card of no patient")
            << "SELECT COUNT(*) FROM billing.tbCardHeader h LEFT JOIN patient_data.tbMaster m "
               "ON m.HospNum = h.HospNum AND m.CardNumber = h.CardNumber WHERE m.HospNum IS NULL";
        // Ages ending in " mos" count as 0 years and others are cast to an integer; all must lie
        // from 0 to 95. The following row requires a visit's age never to be the bare "0", so
        // infants' ages are in months.
        QTest::newRow("age outside 0 to 95")
            << "SELECT COUNT(*) FROM patient_data.tbMaster WHERE CASE WHEN Age LIKE '% mos' THEN 0 "
               "ELSE CAST(Age AS INTEGER) END NOT BETWEEN 0 AND 95";
        QTest::newRow("infant's age not in months")
            << "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE Age = '0'";
        QTest::newRow("position 2 of the registration types is not On-Site")
            << "SELECT COUNT(*) FROM build_file.tbCoRegistrationType WHERE Code = 2 AND Name <> 'On-Site'";
        // Only PH and CS may have a non-empty LocationID. The next row then requires every stock
        // row to be for a known item at one of those locations.
        QTest::newRow("department keeping stock other than the pharmacy and the central supply")
            << "SELECT COUNT(*) FROM build_file.tbCoRevenueCode WHERE COALESCE(LocationID, '') <> '' "
               "AND RevenueID NOT IN ('PH', 'CS')";
        QTest::newRow("stock of no item or at no stock location")
            << "SELECT COUNT(*) FROM inventory.tbinvent i LEFT JOIN inventory.tbInvMaster m ON m.ItemID = "
               "i.ItemID "
               "LEFT JOIN build_file.tbCoRevenueCode r ON r.LocationID = i.LocationID WHERE m.ItemID IS NULL "
               "OR r.RevenueID IS NULL";
        // Cost must be positive, and both selling prices must be at least the cost.
        QTest::newRow("selling price below cost")
            << "SELECT COUNT(*) FROM inventory.tbInvMaster WHERE SellingPriceOut < ListCost "
               "OR SellingPriceIn < ListCost OR ListCost <= 0";
        QTest::newRow("laboratory examination of no section")
            << "SELECT COUNT(*) FROM build_file.tbCoLabExam e LEFT JOIN build_file.tbCoLabSection s "
               "ON s.LabSectionID = e.LabSectionID WHERE s.LabSectionID IS NULL";
        QTest::newRow("specimen of no examination or unknown")
            << "SELECT COUNT(*) FROM build_file.tbCoLabSpecimenExam x LEFT JOIN build_file.tbCoLabExam e "
               "ON e.LabExamID = x.LabExamID LEFT JOIN build_file.tbCoLabSpecimen s ON s.SpecimenID = "
               "x.SpecimenID "
               "WHERE e.LabExamID IS NULL OR s.SpecimenID IS NULL";
        QTest::newRow("billing row of an unknown laboratory examination")
            << "SELECT COUNT(*) FROM billing.tbBillExamListing b LEFT JOIN build_file.tbCoLabExam e "
               "ON e.LabExamID = b.ItemID WHERE b.RevenueID = 'LB' AND e.LabExamID IS NULL";
        // Runs the other way from the rows above: every X-ray examination must have its own
        // billing listing row under XR.
        QTest::newRow("examination without a billing row")
            << "SELECT COUNT(*) FROM build_file.tbCoXrayExam x LEFT JOIN billing.tbBillExamListing b "
               "ON b.RevenueID = 'XR' AND b.ItemID = x.XRayExamID WHERE b.ItemID IS NULL";
        QTest::newRow("service of an unknown department")
            << "SELECT COUNT(*) FROM build_file.tbCoOtherRevenue o LEFT JOIN build_file.tbCoRevenueCode r "
               "ON r.RevenueID = o.OtherSectionID WHERE r.RevenueID IS NULL";
        QTest::newRow("stocked package component that is not in stock there")
            << "SELECT COUNT(*) FROM build_file.tbCoPackageItems p LEFT JOIN inventory.tbinvent i "
               "ON i.ItemID = p.ItemID AND i.LocationID = p.LocationID WHERE p.LocationID IS NOT NULL "
               "AND i.ItemID IS NULL";
        // For laboratory items, a company's RateA may not exceed the examination's own RateA.
        QTest::newRow("company rate above the walk-in rate")
            << "SELECT COUNT(*) FROM build_file.tbCoCompanyItemRate r JOIN build_file.tbCoLabExam e "
               "ON r.RevenueID = 'LB' AND e.LabExamID = r.ItemID WHERE r.RateA > e.RateA";
        QTest::newRow("doctor without fees")
            << "SELECT COUNT(*) FROM build_file.tbCoDoctor d WHERE NOT EXISTS (SELECT 1 FROM "
               "build_file.tbCoDoctorBill f WHERE f.DoctorID = d.DoctorID)";
        // Each generic code must name a generic name that at least one medicine ('D') carries. The
        // next row keeps generic codes apart from item codes.
        QTest::newRow("generic code of a generic name no medicine has")
            << "SELECT COUNT(*) FROM inventory.tbInvGeneric g WHERE NOT EXISTS (SELECT 1 FROM "
               "inventory.tbInvMaster m WHERE m.GenericName = g.GenericName AND m.DrugsORCSR = 'D')";
        QTest::newRow("generic code that is also an item code")
            << "SELECT COUNT(*) FROM inventory.tbInvGeneric g JOIN inventory.tbInvMaster m ON m.ItemID = "
               "g.GenericID";
        // VA rates with an empty RevenueID belong to the pharmacy and must match a stock row of
        // that item at their location.
        QTest::newRow("pharmacy VA rate of an item the pharmacy does not keep")
            << "SELECT COUNT(*) FROM patient_data.tbVARate v WHERE v.RevenueID = '' AND NOT EXISTS (SELECT 1 "
               "FROM inventory.tbinvent i WHERE i.ItemID = v.ItemID AND i.LocationID = v.LocationID)";
        QTest::newRow("doctor's fee of no doctor")
            << "SELECT COUNT(*) FROM build_file.tbCoDoctorBill f LEFT JOIN build_file.tbCoDoctor d "
               "ON d.DoctorID = f.DoctorID WHERE d.DoctorID IS NULL";
    }
    // The same zero-count rules for confinements, checked by confinementsHangTogether right below.
    void confinementsHangTogether_data() {
        QTest::addColumn<QString>("violations");
        QTest::newRow("confinement of no patient")
            << "SELECT COUNT(*) FROM patient_data.tbPatient a LEFT JOIN patient_data.tbMaster m "
               "ON m.HospNum = a.HospNum WHERE m.HospNum IS NULL";
        QTest::newRow("admitted before registered")
            << "SELECT COUNT(*) FROM patient_data.tbPatient a JOIN patient_data.tbMaster m "
               "ON m.HospNum = a.HospNum WHERE a.AdmDate < m.CreatedDate";
        // A discharge at the very moment of admission also counts as a break. Confinements without
        // a DcrDate pass.
        QTest::newRow("discharged before admitted")
            << "SELECT COUNT(*) FROM patient_data.tbPatient WHERE DcrDate <= AdmDate";
        QTest::newRow("instructions of no discharged confinement")
            << "SELECT COUNT(*) FROM station.tbNurseDischargeInstructions i LEFT JOIN "
               "patient_data.tbPatient a ON a.IDNum = i.IDNum WHERE a.DcrDate IS NULL";
        QTest::newRow("medicines of no discharged confinement")
            << "SELECT COUNT(*) FROM station.tbNurseDischargeMedications d LEFT JOIN "
               "patient_data.tbPatient a ON a.IDNum = d.IDNum WHERE a.DcrDate IS NULL";
    }
    void confinementsHangTogether() {
        QFETCH(QString, violations);
        QCOMPARE(count(violations), 0);
    }

    // Some patients were confined, a few more than once; most discharges have records, not all.
    void confinementsAreThere() {
        // Confined patients must exist but number fewer than a tenth of the patients (under 40 for
        // 400). More confinement rows than distinct patients shows that someone was confined more
        // than once.
        const qint64 confined =
            count(QStringLiteral("SELECT COUNT(DISTINCT HospNum) FROM patient_data.tbPatient"));
        QVERIFY(confined > 0);
        QVERIFY(confined < summary.patients / 10);
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbPatient")) > confined);
        // %1 is either empty or NOT, so the same query counts discharged confinements with and
        // without discharge instructions or medications; both counts must be positive.
        const QString withRecords = QStringLiteral(
            "SELECT COUNT(*) FROM patient_data.tbPatient a WHERE a.DcrDate IS NOT NULL AND %1 ("
            "EXISTS (SELECT 1 FROM station.tbNurseDischargeInstructions i WHERE i.IDNum = a.IDNum) OR EXISTS "
            "(SELECT 1 FROM "
            "station.tbNurseDischargeMedications d WHERE d.IDNum = a.IDNum))");
        QVERIFY(count(withRecords.arg(QString())) > 0);
        QVERIFY(count(withRecords.arg(QStringLiteral("NOT"))) > 0);
    }

    // Charges were posted on the latest visits, and some lines cancelled again, each exactly once and
    // with its reversal beside it.
    void chargesWithSomeCancelled() {
        // At least one charge was posted as a debit.
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillOPDailyOut WHERE DRCR = 'D'")) > 0);
        const qint64 cancelled = count(QStringLiteral("SELECT COUNT(*) FROM station.tbChargeCancellation"));
        QVERIFY(cancelled > 0);
        // Distinct LineKeys equal to the row count means no line was cancelled twice.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT LineKey) FROM station.tbChargeCancellation")),
                 cancelled);
        // Each cancellation leaves exactly one reversal: either a credit slip row for an item or a
        // negative stock-card movement. Their sum must equal the number of cancellations.
        QCOMPARE(
            count(QStringLiteral(
                "SELECT COUNT(*) FROM billing.tbBillOPDailyOut WHERE DRCR = 'C' AND ItemID <> ''")) +
                count(QStringLiteral("SELECT COUNT(*) FROM inventory.tbInvStockCard WHERE Quantity < 0")),
            cancelled);
        // Reversals and issues together never drive any stock below zero.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM inventory.tbinvent WHERE OnHand < 0")), 0);
    }

    // The slips run from the first day of the month before the demo's present to the present, on
    // visits of every account kind, and a month's income report has slips to show.
    void chargesSpanTwoMonthsOfEveryAccountKind() {
        // The date text comes from the dialect, so the SQL works on each backend. substr 1 to 7 of
        // that text is the year and month, and exactly two of them must appear.
        const QString day = db->connection().dialect().dateText(QStringLiteral("TransDate"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT substr(%1, 1, 7)) FROM billing.tbBillOPDailyOut WHERE "
                                      "DRCR = 'D'")
                           .arg(day)),
                 2);
        // More than 20 distinct posting days, so the slips are spread over the span rather than
        // bunched together.
        QVERIFY(count(QStringLiteral("SELECT COUNT(DISTINCT %1) FROM billing.tbBillOPDailyOut WHERE DRCR = 'D'")
                          .arg(day)) > 20);
        // Some slips come before the first of the reference month, so the earlier month is really
        // covered.
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillOPDailyOut WHERE TransDate < ?"),
                      {QDateTime(QDate(2026, 3, 1), QTime(0, 0))}) > 0);
        // Each statement finds charges, or holders, for one kind of account; each must find at
        // least one, and the failure message is the statement itself.
        for (const char* kind :
             {"SELECT COUNT(*) FROM patient_data.tbOutPatient o JOIN billing.tbBillOPDailyOut b ON b.IDNum = o.IDNum "
              "WHERE o.AccountNum = 'V0001'",
              "SELECT COUNT(*) FROM patient_data.tbOPDCompanyTag t JOIN billing.tbBillOPDailyOut b ON b.IDNum = t.IDNum",
              "SELECT COUNT(*) FROM patient_data.tbOutPatient o JOIN billing.tbBillOPDailyOut b ON b.IDNum = o.IDNum "
              "WHERE o.Tamblor = 1",
              "SELECT COUNT(*) FROM patient_data.tbOPDInternational i JOIN billing.tbBillOPDailyOut b ON b.IDNum = "
              "i.IDNum",
              "SELECT COUNT(*) FROM patient_data.tbOutPatient o JOIN billing.tbBillOPDailyOut b ON b.IDNum = o.IDNum "
              "WHERE o.AccountNum IN (SELECT AccountNum FROM build_file.tbCoCompanyItemRate)",
              "SELECT COUNT(*) FROM patient_data.tbDiscountHolder h"})
            QVERIFY2(count(QString::fromLatin1(kind)) > 0, kind);
        // The validation switch stays on, as a site runs it: every slip passed it.
        QCOMPARE(count(QStringLiteral("SELECT isAllowValidationOnChargingEntries FROM patient_data.tbOPD_Settings")), 1);
    }

    // Every examination the demo charged costs what the pricing service gives its visit at the moment
    // it was posted: the stored amount is the one a supervisor's price query explains.
    void chargesArePricedAsAtTheirMoment() {
        // Loads the site, module and rate switches the way the application does before pricing.
        Connection& c = db->connection();
        opd::app::SiteSettings settings;
        opd::app::SiteSettingsLoader loader(c);
        settings.ClientName = loader.loadSiteSwitches(settings);
        loader.loadModuleSwitches(settings);
        loader.loadRateSwitches(settings);
        // Answers every prompt with its default, so no check stops to wait for a user.
        struct Silent : opd::app::Messages {
            Answer show(const Message& m) override { return m.defaultAnswer; }
        } messages;
        opd::app::AccountChecks checks(c, messages);
        // Every debit slip row with an item, plus every radiology charge, together with the
        // patient of its visit.
        const auto rows = c.query(QStringLiteral(
            "SELECT b.IDNum, o.HospNum, b.RevenueID, b.ItemID, b.Quantity, b.Amount, b.TransDate FROM "
            "billing.tbBillOPDailyOut b JOIN patient_data.tbOutPatient o ON o.IDNum = b.IDNum WHERE b.DRCR = 'D' "
            "AND b.ItemID <> '' UNION ALL SELECT r.IDNum, r.HospNum, r.RevenueID, r.ItemID, r.Quantity, r.Amount, "
            "r.TransDate FROM radiology.tbRadioOutCharge r"));
        // More than 50 rows, so the loop below is not vacuous.
        QVERIFY(rows.size() > 50);
        QSet<QString> revenues;
        for (const auto r : rows) {
            const QString idNum = r.text(QStringLiteral("IDNum"));
            // The visit is reloaded as charge entry would load it, giving the pricing basis that
            // quote uses.
            const auto visit = opd::charges::ChargeVisit::load(c, settings, checks, idNum, r.text(QStringLiteral("HospNum")));
            QVERIFY(visit);
            const QDateTime at = r.value(QStringLiteral("TransDate")).toDateTime();
            // The rules are rebuilt for each row from database sources as at that row's TransDate,
            // so time-dependent rates apply as at posting rather than at test time.
            const opd::charges::TimeRateRules rules(settings, opd::charges::TimeRateRules::databaseSourcesAt(c, at));
            const opd::charges::PricingService service(c, settings, rules);
            const auto quote = service.quote(r.text(QStringLiteral("RevenueID")), r.text(QStringLiteral("ItemID")),
                                             visit->pricing, opd::charges::PricePath::Charge, rules.moment());
            QVERIFY(quote);
            const auto quantity = opd::app::Quantity::fromDb(r.value(QStringLiteral("Quantity")));
            // On a mismatch the message shows visit, item, moment, stored and priced amounts and
            // the quote's explanation, line by line.
            QVERIFY2(quote->amount(quantity) == opd::app::Money::fromDb(r.value(QStringLiteral("Amount"))),
                     qPrintable(idNum + QLatin1Char(' ') + r.text(QStringLiteral("ItemID")) + QLatin1Char(' ') +
                                at.toString(Qt::ISODate) + QStringLiteral(": stored ") +
                                r.text(QStringLiteral("Amount")) + QStringLiteral(", priced ") +
                                quote->amount(quantity).plain() + QLatin1Char('\n') +
                                quote->explanation().join(QLatin1Char('\n'))));
            revenues << r.text(QStringLiteral("RevenueID"));
        }
        // The priced rows must cover laboratory and imaging, and nothing else.
        QCOMPARE(revenues, (QSet<QString>{QStringLiteral("LB"), QStringLiteral("XR")}));
    }

    void dataHangsTogether() {
        QFETCH(QString, violations);
        QCOMPARE(count(violations), 0);
    }

    // Rules for nurse requests and department results, checked by requestsHangTogether. Each
    // statement counts breaks and must return 0.
    void requestsHangTogether_data() {
        QTest::addColumn<QString>("violations");
        QTest::newRow("request of no visit")
            << "SELECT COUNT(*) FROM station.tbNurseCommunicationFile n LEFT JOIN patient_data.tbOutPatient "
               "o "
               "ON o.IDNum = n.IDNum WHERE o.IDNum IS NULL OR o.HospNum <> n.HospNum";
        QTest::newRow("requested before the visit")
            << "SELECT COUNT(*) FROM station.tbNurseCommunicationFile n JOIN patient_data.tbOutPatient o "
               "ON o.IDNum = n.IDNum WHERE n.TransDate < o.AdmDate";
        QTest::newRow("processed before requested")
            << "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE ProcessDate < TransDate";
        QTest::newRow("resulted before processed")
            << "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE ResultDate < ProcessDate";
        // A request with an empty or NULL RecordStatus is pending and may carry neither a process
        // date nor a result date.
        QTest::newRow("pending yet processed")
            << "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE COALESCE(RecordStatus, '') = '' "
               "AND (ProcessDate IS NOT NULL OR ResultDate IS NOT NULL)";
        // Request numbers may not exceed the highest number kept in tbAdmLastNumber, so later
        // requests cannot collide with them.
        QTest::newRow("transaction number past the counter")
            << "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE TransNum > "
               "(SELECT MAX(TransNum) FROM patient_data.tbAdmLastNumber)";
        // Every laboratory result must match an LB request of the same visit with status C and the
        // same result date.
        QTest::newRow("laboratory result of no resulted request")
            << "SELECT COUNT(*) FROM laboratory.tbLabResult r LEFT JOIN station.tbNurseCommunicationFile n "
               "ON n.RequestNum = r.RequestNum AND n.IDNum = r.IDNum AND n.RevenueID = 'LB' AND "
               "n.RecordStatus = 'C' "
               "AND n.ResultDate = r.ResultDate WHERE n.RequestNum IS NULL";
        // Only RadioType 2 and 3 results are tied to a resulted request here.
        QTest::newRow("imaging result of no resulted request")
            << "SELECT COUNT(*) FROM radiology.tbRadioResult r LEFT JOIN station.tbNurseCommunicationFile n "
               "ON n.RequestNum = r.TransNum AND n.IDNum = r.IDNum AND n.RecordStatus = 'C' "
               "WHERE r.RadioType IN ('2', '3') AND n.RequestNum IS NULL";
        QTest::newRow("departmental result of no visit")
            << "SELECT COUNT(*) FROM (SELECT IDNum, HospNum FROM radiology.tbRadioResult UNION ALL "
               "SELECT IDNum, HospNum FROM cardio.tbHrtResult UNION ALL SELECT IDNum, HospNum FROM "
               "clinical_area.tbPTResult UNION ALL SELECT IDNum, HospNum FROM clinical_area.tbPulmoResult) x "
               "LEFT JOIN patient_data.tbOutPatient o ON o.IDNum = x.IDNum AND o.HospNum = x.HospNum "
               "WHERE o.IDNum IS NULL";
        QTest::newRow("result read before it was taken")
            << "SELECT COUNT(*) FROM (SELECT TransDate, ResultDate FROM radiology.tbRadioResult UNION ALL "
               "SELECT TransDate, ResultDate FROM cardio.tbHrtResult UNION ALL SELECT TransDate, ResultDate "
               "FROM clinical_area.tbPulmoResult) x WHERE x.ResultDate < x.TransDate";
        QTest::newRow("laboratory value of no result")
            << "SELECT COUNT(*) FROM laboratory.tbLabResultValue v LEFT JOIN laboratory.tbLabResult r "
               "ON r.ResultID = v.ResultID WHERE r.ResultID IS NULL";
        // A value with a range must have its number, so the range checks in
        // resultsInEveryDepartment can compare them.
        QTest::newRow("numeric value without its number")
            << "SELECT COUNT(*) FROM laboratory.tbLabResultValue WHERE (LowValue IS NOT NULL OR HighValue IS "
               "NOT "
               "NULL) AND NumericValue IS NULL";
        QTest::newRow("ward record of no visit")
            << "SELECT COUNT(*) FROM patient_data.tbPatient2 w LEFT JOIN patient_data.tbOutPatient o "
               "ON o.IDNum = w.IDNum WHERE o.IDNum IS NULL";
    }
    void requestsHangTogether() {
        QFETCH(QString, violations);
        QCOMPARE(count(violations), 0);
    }

    // The nurse's window finds requests in every state: pending, processed, resulted and cancelled.
    void requestsInEveryState() {
        // The empty string also covers NULL, through the COALESCE; each of the four states must
        // occur at least once.
        for (const char* status : {"", "P", "C", "R"})
            QVERIFY2(count(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile"
                                          " WHERE COALESCE(RecordStatus, '') = ?"),
                           {QString::fromLatin1(status)}) > 0,
                     status);
    }

    // Every results tab has something to show, and the laboratory viewer has values to flag both ways.
    void resultsInEveryDepartment_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("ct scan") << "SELECT COUNT(*) FROM radiology.tbRadioResult WHERE RadioType = '1'";
        QTest::newRow("x-ray") << "SELECT COUNT(*) FROM radiology.tbRadioResult WHERE RadioType = '2'";
        QTest::newRow("ultrasound") << "SELECT COUNT(*) FROM radiology.tbRadioResult WHERE RadioType = '3'";
        QTest::newRow("nuclear medicine")
            << "SELECT COUNT(*) FROM radiology.tbRadioResult WHERE RadioType = '7'";
        QTest::newRow("pulmonary") << "SELECT COUNT(*) FROM clinical_area.tbPulmoResult";
        QTest::newRow("echocardiography") << "SELECT COUNT(*) FROM cardio.tbHrtResult WHERE Form = 'A'";
        QTest::newRow("rehabilitation") << "SELECT COUNT(*) FROM clinical_area.tbPTResult";
        // Values above, below and within their range, and text-only values, must each exist, so
        // every way of flagging has a case.
        QTest::newRow("laboratory value above its range")
            << "SELECT COUNT(*) FROM laboratory.tbLabResultValue WHERE NumericValue > HighValue";
        QTest::newRow("laboratory value below its range")
            << "SELECT COUNT(*) FROM laboratory.tbLabResultValue WHERE NumericValue < LowValue";
        QTest::newRow("laboratory value within its range")
            << "SELECT COUNT(*) FROM laboratory.tbLabResultValue WHERE NumericValue BETWEEN LowValue AND "
               "HighValue";
        QTest::newRow("laboratory text value") << "SELECT COUNT(*) FROM laboratory.tbLabResultValue WHERE "
                                                  "NumericValue IS NULL AND ResultValue <> ''";
    }
    void resultsInEveryDepartment() {
        QFETCH(QString, sql);
        QVERIFY(count(sql) > 0);
    }

    // The price lists: how much of each the demo hospital has at least.
    void priceLists_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("minimum");
        QTest::newRow("laboratory examinations") << "SELECT COUNT(*) FROM build_file.tbCoLabExam" << 80;
        QTest::newRow("laboratory sections in use")
            << "SELECT COUNT(DISTINCT LabSectionID) FROM build_file.tbCoLabExam" << 6;
        QTest::newRow("chemistry and hormones marked up by themselves")
            << "SELECT COUNT(*) FROM build_file.tbCoLabExam WHERE Automarkup = 'Y' AND LabSectionID IN ('2', "
               "'H')"
            << 30;
        QTest::newRow("examinations with a choice of specimens")
            << "SELECT COUNT(*) FROM (SELECT LabExamID FROM build_file.tbCoLabSpecimenExam GROUP BY "
               "LabExamID "
               "HAVING COUNT(*) > 1) AS several"
            << 3;
        // Table names are pasted into the SQL; each of these eight examination tables needs at
        // least 5 rows.
        for (const auto& [department, table] : {std::pair{"X-ray", "tbCoXrayExam"},
                                                {"ultrasound", "tbCoUltraExam"},
                                                {"CT", "tbCoCTExam"},
                                                {"heart station", "tbCoHSExam"},
                                                {"nuclear medicine", "tbCoNuclearExam"},
                                                {"therapy", "tbCoPTExam"},
                                                {"pulmonary", "tbCoRTSExam"},
                                                {"audiometry", "tbCoAudioExam"}})
            QTest::addRow("%s examinations", department)
                << QStringLiteral("SELECT COUNT(*) FROM build_file.%1").arg(QLatin1String(table)) << 5;
        for (const char* department : {"EY", "WC", "MI", "MM", "LR", "OP", "PK"})
            QTest::addRow("services of %s", department)
                << QStringLiteral(
                       "SELECT COUNT(*) FROM build_file.tbCoOtherRevenue WHERE OtherSectionID = '%1'")
                       .arg(QLatin1String(department))
                << 5;
        // Every department ordered from a window of its own fills that window.
        for (const auto& [department, from] :
             {std::pair{"PT", "tbCoPTExam WHERE Status = 'A'"},
              {"CT", "tbCoCTExam WHERE Status = 'A'"},
              {"PA", "tbCoRTSExam WHERE Status = 'A' AND OtherSectionID = 'PA'"},
              {"NU", "tbCoNuclearExam WHERE Status = 'A'"},
              {"HS", "tbCoHSExam WHERE Status = 'A'"},
              {"AU", "tbCoAudioExam WHERE Status = 'A'"},
              {"WC", "tbCoOtherRevenue WHERE Status = 'A' AND OtherSectionID = 'WC'"},
              {"LR", "tbCoOtherRevenue WHERE Status = 'A' AND OtherSectionID = 'LR'"},
              {"NE", "tbCoOtherRevenue WHERE Status = 'A' AND OtherSectionID = 'NE'"}})
            QTest::addRow("a full pick window of %s", department)
                << QStringLiteral("SELECT COUNT(*) FROM build_file.%1").arg(QLatin1String(from)) << 20;
        QTest::newRow("other departments on the nurse's list")
            << "SELECT COUNT(*) FROM station.tbNurseOtherExams WHERE RevenueID IN ('EY', 'MI', 'MM')" << 3;
        QTest::newRow("items without a price for a rate class")
            << "SELECT COUNT(*) FROM build_file.tbCoLabExam WHERE RateSA IS NULL OR RateI IS NULL" << 5;
        QTest::newRow("open-rate services")
            << "SELECT COUNT(*) FROM billing.tbBillExamListing WHERE FixRate = 'N'" << 1;
        QTest::newRow("medicines") << "SELECT COUNT(*) FROM inventory.tbInvMaster WHERE DrugsORCSR = 'D'"
                                   << 1500;
        QTest::newRow("supplies") << "SELECT COUNT(*) FROM inventory.tbInvMaster WHERE DrugsORCSR = 'S'"
                                  << 300;
        QTest::newRow("stock locations in use")
            << "SELECT COUNT(DISTINCT LocationID) FROM inventory.tbinvent" << 2;
        QTest::newRow("items kept in both locations")
            << "SELECT COUNT(*) FROM (SELECT ItemID FROM inventory.tbinvent GROUP BY ItemID HAVING COUNT(*) "
               "= 2) "
               "AS both_places"
            << 100;
        QTest::newRow("items out of stock")
            << "SELECT COUNT(*) FROM inventory.tbinvent WHERE OnHand = 0" << 10;
        QTest::newRow("packages with stocked components")
            << "SELECT COUNT(DISTINCT PackageID) FROM build_file.tbCoPackageItems WHERE LocationID IS NOT "
               "NULL"
            << 5;
        QTest::newRow("package department")
            << "SELECT COUNT(*) FROM build_file.tbCoRevenueCode WHERE Ispackage = 1" << 1;
        QTest::newRow("accounts with their own rates")
            << "SELECT COUNT(DISTINCT AccountNum) FROM build_file.tbCoCompanyItemRate" << 3;
        QTest::newRow("VA rates") << "SELECT COUNT(*) FROM patient_data.tbVARate" << 50;
        QTest::newRow("generic medicines by code") << "SELECT COUNT(*) FROM inventory.tbInvGeneric" << 100;
        QTest::newRow("VA rates of the pharmacy's medicines")
            << "SELECT COUNT(*) FROM patient_data.tbVARate WHERE RevenueID = ''" << 100;
        QTest::newRow("discount rates") << "SELECT COUNT(*) FROM build_file.tbCoDiscountRates" << 50;
        QTest::newRow("fixed holidays")
            << "SELECT COUNT(*) FROM build_file.tbCoHolidays WHERE isFixed = 1" << 10;
        QTest::newRow("dated holidays")
            << "SELECT COUNT(*) FROM build_file.tbCoHolidays WHERE isFixed = 0" << 3;
        QTest::newRow("mark-up percentages") << "SELECT COUNT(*) FROM patient_data.tbOPD_Settings WHERE "
                                                "HolidayRate > 0 AND AfterFivePmRate > 0 "
                                                "AND WeekendRate > 0 AND MaxMarkupRate > 0"
                                             << 1;
        QTest::newRow("patient-card setting")
            << "SELECT COUNT(*) FROM billing.tbCardSettings WHERE PointsValue > 0" << 1;
    }
    void priceLists() {
        QFETCH(QString, sql);
        QFETCH(int, minimum);
        const qint64 found = count(sql);
        // On failure the message shows the found count against the minimum.
        QVERIFY2(found >= minimum, qPrintable(QStringLiteral("%1 < %2").arg(found).arg(minimum)));
    }

    // The demo's price lists answer the look-ups of charge entry.
    void priceListsAnswerLookUps() {
        Connection& c = db->connection();
        // A catalogue search for "C", limited to 20, must fill the page, and every description
        // must start with C.
        const auto page = opd::db::build_file::global_SearchCatalogue(c, QStringLiteral("C"), 20);
        QCOMPARE(page.size(), 20);
        for (const auto row : page)
            QVERIFY2(row.text(QStringLiteral("Description")).startsWith(QLatin1Char('C')),
                     qPrintable(row.text(QStringLiteral("Description"))));
        // Section 18 searched for "COMPLETE BLOOD" must find exactly one examination, with RateA
        // 350.0.
        const auto cbc =
            opd::db::build_file::global_SearchExam(c, 18, QStringLiteral("COMPLETE BLOOD"), {}, 5);
        QCOMPARE(cbc.size(), 1);
        QCOMPARE(cbc.first().number(QStringLiteral("RateA")), 350.0);
        QCOMPARE(opd::db::build_file::Check_If_Package(c, QStringLiteral("PK"), QStringLiteral("PK0001"))
                     .isEmpty(),
                 false);
        // At least 5 drugs matching "PARACETAMOL TAB" at location "21". The first one's code must
        // then find exactly one drug, whose outpatient price is above its inpatient price.
        const auto drugs = opd::db::inventory::ShowList(
            c, QStringLiteral("PARACETAMOL TAB"), QStringLiteral("21"), opd::db::inventory::drugs, false, 50);
        QVERIFY(drugs.size() >= 5);
        const QString code = drugs.first().text(QStringLiteral("DrugCode"));
        const auto found = opd::db::inventory::SearchDrug(c, code, QStringLiteral("21"));
        QCOMPARE(found.size(), 1);
        QVERIFY(found.first().number(QStringLiteral("SellingPriceOut")) >
                found.first().number(QStringLiteral("SellingPriceIn")));
    }

    // Admission numbers are year, a running number and "B", unique and without gaps; clinic visits
    // lie within clinic hours of the year before the reference time.
    void visitNumbersAndTimes() {
        // Two digits for the admission year modulo 100, at least six running digits, then B;
        // hospital numbers are exactly eight digits.
        static const QRegularExpression idFormat(QStringLiteral("^(\\d{2})(\\d{6,})B$"));
        static const QRegularExpression hospFormat(QStringLiteral("^\\d{8}$"));
        const auto rows = db->connection().query(
            QStringLiteral("SELECT IDNum, HospNum, AdmDate, ERNum FROM patient_data.tbOutPatient"));
        QSet<qint64> sequences;
        int today = 0, er = 0;
        for (const auto row : rows) {
            const QString id = row.text(QStringLiteral("IDNum"));
            const auto match = idFormat.match(id);
            QVERIFY2(match.hasMatch(), qPrintable(id));
            QVERIFY2(hospFormat.match(row.text(QStringLiteral("HospNum"))).hasMatch(), qPrintable(id));
            const QDateTime admitted = row.dateTime(QStringLiteral("AdmDate"));
            QCOMPARE(match.captured(1).toInt(), admitted.date().year() % 100);
            sequences.insert(match.captured(2).toLongLong());
            // Admitted within the 366 days up to and including the reference time.
            QVERIFY2(admitted <= referenceTime && admitted > referenceTime.addDays(-366), qPrintable(id));
            if (row.text(QStringLiteral("ERNum")).isEmpty()) {
                // Visits without an ER number must start from 7:00 up to, but not including,
                // 19:00; visits with one start with "ER" and may fall at any hour.
                QVERIFY2(admitted.time() >= QTime(7, 0) && admitted.time() < QTime(19, 0), qPrintable(id));
            } else {
                QVERIFY(row.text(QStringLiteral("ERNum")).startsWith(QLatin1String("ER")));
                ++er;
            }
            today += admitted.date() == referenceTime.date() ? 1 : 0;
        }
        // As many distinct running numbers as visits, from 1 up to the visit count, so the numbers
        // are unique and have no gaps.
        QCOMPARE(sequences.size(), rows.size());
        QCOMPARE(*std::min_element(sequences.begin(), sequences.end()), qint64(1));
        QCOMPARE(*std::max_element(sequences.begin(), sequences.end()), qint64(rows.size()));
        // Some ER visits, but fewer than a fifth of all visits (under 300 of 1500), and at least
        // one visit on the reference day.
        QVERIFY(er > 0 && er < rows.size() / 5);
        QVERIFY(today > 0);
    }

    // Numbers take the formats the site keeps beside its counters, and continue from the counters.
    void numbersFollowTheSiteFormats() {
        TestDatabase fresh;
        auto& c = fresh.connection();
        // Counters start at 41, 9 and 0, with custom formats, so generated numbers must continue
        // from them in those formats.
        c.execute(QStringLiteral(
                      "UPDATE patient_data.tbAdmNewLastNumber SET HospNum = 41, OPDIDNum = 9, ERNum = 0, "
                      "HospNumFormat = ?, IDNumFormat = ?, ERNumFormat = ? WHERE CounterID = 1"),
                  {QStringLiteral("P{yyyy}-{seq:5}"), QStringLiteral("OP{yy}{mm}{seq}"),
                   QStringLiteral("E-{seq:3}")});
        auto options = smallHospital(3);
        options.patients = 30;
        options.visits = 200;
        DemoHospital(c, options).generate();
        static const QRegularExpression hospFormat(QStringLiteral("^P(\\d{4})-(\\d{5})$"));
        const auto patients = c.query(
            QStringLiteral("SELECT HospNum, CreatedDate FROM patient_data.tbMaster ORDER BY HospNum"));
        QCOMPARE(patients.size(), 30);
        // Patients come back ordered by number text, year first, so the running part must run from
        // 42 to 71 with years not falling. Each year must be that patient's CreatedDate year.
        for (int i = 0; i < patients.size(); ++i) {
            const auto m = hospFormat.match(patients.row(i).text(QStringLiteral("HospNum")));
            QVERIFY2(m.hasMatch(), qPrintable(patients.row(i).text(QStringLiteral("HospNum"))));
            QCOMPARE(m.captured(1).toInt(), patients.row(i).date(QStringLiteral("CreatedDate")).year());
            QCOMPARE(m.captured(2).toInt(), 42 + i);
        }
        const auto visits =
            c.query(QStringLiteral("SELECT IDNum, AdmDate, ERNum FROM patient_data.tbOutPatient"));
        QSet<QString> numbers;
        for (const auto row : visits) {
            const QDate admitted = row.date(QStringLiteral("AdmDate"));
            const QString id = row.text(QStringLiteral("IDNum"));
            // Visit numbers are "OP", then the admission's two-digit year and month, then the
            // unpadded running number. mid(6) drops those first six characters.
            QVERIFY2(id.startsWith(admitted.toString(QStringLiteral("'OP'yyMM"))), qPrintable(id));
            numbers.insert(id.mid(6));
            QVERIFY(row.isNull(QStringLiteral("ERNum")) ||
                    row.text(QStringLiteral("ERNum")).startsWith(QLatin1String("E-")));
        }
        // 200 distinct numbers from 10 to 209, continuing from the counter at 9, and the counter
        // is left at 209.
        QCOMPARE(numbers.size(), 200);
        QVERIFY(numbers.contains(QStringLiteral("10")) && numbers.contains(QStringLiteral("209")));
        QCOMPARE(c.scalar(QStringLiteral("SELECT OPDIDNum FROM patient_data.tbAdmNewLastNumber")).toInt(),
                 209);
    }

    void demoLoginsVerify() {
        // Four demo logins. Each keeps no plain password, belongs to department "18" and has one
        // master row. Its hash does not contain the password, and it verifies the password but not
        // the password with an extra character.
        QCOMPARE(summary.logins.size(), 4);
        for (const auto& login : summary.logins) {
            const auto rows =
                db->connection().query(QStringLiteral("SELECT Password, PasswordHash, DepartmentID "
                                                      "FROM password.tbPasswordMain WHERE EmployeeID = ?"),
                                       {login.employeeId});
            const auto row = rows.first();
            QVERIFY2(row.isNull(QStringLiteral("Password")), qPrintable(login.employeeId));
            QCOMPARE(row.text(QStringLiteral("DepartmentID")), QStringLiteral("18"));
            const QString hash = row.text(QStringLiteral("PasswordHash"));
            QVERIFY(!hash.contains(login.password));
            QVERIFY2(opd::app::PasswordHash::verify(hash, login.password), qPrintable(login.employeeId));
            QVERIFY(!opd::app::PasswordHash::verify(hash, login.password + QLatin1Char('x')));
            QCOMPARE(
                count(QStringLiteral("SELECT COUNT(*) FROM password.tbPasswordMaster WHERE EmployeeID = ?"),
                      {login.employeeId}),
                qint64(1));
        }
    }

    void rights_data() {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("granted");
        // ADMIN must be granted every menu from 1 to 95. The other rows sample one granted and one
        // refused menu per role.
        for (int menu = 1; menu <= 95; ++menu)
            QTest::addRow("ADMIN %d", menu) << "ADMIN" << menu << true;
        QTest::newRow("clerk registers") << "CLERK" << 62 << true;
        QTest::newRow("clerk prints reports") << "CLERK" << 33 << true;
        QTest::newRow("clerk has no settings") << "CLERK" << 61 << false;
        QTest::newRow("nurse takes vital signs") << "NURSE" << 73 << true;
        QTest::newRow("nurse does not register") << "NURSE" << 62 << false;
        QTest::newRow("cashier assesses") << "CASHIER" << 55 << true;
        QTest::newRow("cashier sends no requests") << "CASHIER" << 70 << false;
    }
    void rights() {
        QFETCH(QString, employee);
        QFETCH(int, menu);
        QFETCH(bool, granted);
        const auto rows = db->connection().query(
            QStringLiteral(
                "SELECT Status FROM patient_data.tbOPDUserSetting WHERE EmployeeID = ? AND menuid = ?"),
            {employee, QString::number(menu)});
        // Exactly one rights row per employee and menu. Status is stored as the text "True" or
        // "False".
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().text(QStringLiteral("Status")),
                 granted ? QStringLiteral("True") : QStringLiteral("False"));
    }

    void secondRunIsRefused() {
        // The shared database already has patients, so generate must throw a DbError saying so.
        // The visit count must stay the same and no transaction may be left open.
        const qint64 visits = count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient"));
        try {
            DemoHospital(db->connection(), smallHospital(9)).generate();
            QFAIL("a database with patients must be refused");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(QLatin1String("already holds")), qPrintable(e.message()));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient")), visits);
        QCOMPARE(db->connection().transactionDepth(), 0);
    }

    void icd10TableHoldsTheFile() {
        DemoHospital demo(db->connection(), smallHospital(7));
        // Reads the file the demo loads: a header, then three tab-separated fields per line.
        QFile file(demo.icd10File());
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&file);
        QCOMPARE(in.readLine(), QStringLiteral("code\tdescription\tbillable"));
        QHash<QString, QPair<QString, bool>> sample;
        int lines = 0;
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 3);
            if (lines++ % 997 == 0)
                sample.insert(QString(fields[0]).remove(QLatin1Char('.')),
                              {fields[1], fields[2] == QLatin1String("1")});
        }
        // The line count without the header must equal both the summary count and the table's row
        // count.
        QCOMPARE(summary.icd10Codes, lines);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoICD10")), qint64(lines));
        for (auto it = sample.cbegin(); it != sample.cend(); ++it) {
            const auto rows = db->connection().query(
                QStringLiteral("SELECT Description, Billable FROM build_file.tbCoICD10 WHERE ICDCode = ?"),
                {it.key()});
            const auto row = rows.first();
            QCOMPARE(row.text(QStringLiteral("Description")), it.value().first);
            QCOMPARE(row.flag(QStringLiteral("Billable")), it.value().second);
        }
    }

    void missingCodeListWritesNothing() {
        TestDatabase fresh;
        QTemporaryDir empty;
        auto options = smallHospital(7);
        // An empty data folder means the ICD-10 file is missing. The error must name the file, and
        // neither hospital info nor services may be left behind.
        options.dataFolder = empty.path();
        try {
            DemoHospital(fresh.connection(), options).generate();
            QFAIL("a missing ICD-10 list must be reported");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(DemoHospital::icd10FileName), qPrintable(e.message()));
        }
        QCOMPARE(fresh.connection()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbHospitalInfo"))
                     .toInt(),
                 0);
        QCOMPARE(
            fresh.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoService")).toInt(),
            0);
    }
};

QTEST_GUILESS_MAIN(TestDemoHospital)
#include "tst_demohospital.moc"
