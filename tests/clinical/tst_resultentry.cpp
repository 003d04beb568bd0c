// A visit's result: the rules a result must meet, the save and load round trip, a failure in the
// middle of the save, the service limits by sex and age, and the laboratory results laid out by date.
#include "../registry/RegistryFixture.h"
#include "TestDatabase.h"
#include "clinical/ResultEntry.h"
#include "clinical/clsLaboratoryTabular.h"
#include "db/DbError.h"

#include <QtTest>

using opd::clinical::clsLaboratoryTabular;
using opd::clinical::LabResultRow;
using opd::clinical::ResultEntry;
using opd::clinical::ServiceCheck;
using opd::clinical::VisitResult;
using opd::test::at;
using opd::test::RegistryFixture;
using opd::test::TestDatabase;

Q_DECLARE_METATYPE(VisitResult)

namespace {

// Both constants are shared by the fixture in init and by fullResult, so every saved result points
// at the patient and visit that init creates.
const QString hospNum = QStringLiteral("00000021");
const QString visit = QStringLiteral("V-21");

// A result with two services, three doctors, three diagnoses and every text.
VisitResult fullResult() {
    // The slots are filled with gaps on purpose: services sit at indexes 0 and 2 with 1 empty,
    // doctors at 0, 1 and 3, and diagnosis slot 2 is blank. Doctor slot 3 repeats D1 from slot 0,
    // yet the "complete" row expects no refusal, so only a repeat among the first three doctor
    // slots is refused.
    VisitResult r;
    r.hospNum = hospNum;
    r.idNum = visit;
    r.serviceCodes[0] = QStringLiteral("1");
    r.serviceNames[0] = QStringLiteral("MEDICINE");
    r.serviceStart[0] = at(2025, 3, 4, 9);
    r.serviceEnd[0] = at(2025, 3, 4, 10, 30);
    r.serviceCodes[2] = QStringLiteral("14");
    r.serviceNames[2] = QStringLiteral("PEDIATRICS");
    r.serviceStart[2] = at(2025, 3, 4, 11);
    r.serviceEnd[2] = at(2025, 3, 5, 8);
    r.doctorCodes[0] = QStringLiteral("D1");
    r.doctorNames[0] = QStringLiteral("CRUZ, ANA");
    r.doctorCodes[1] = QStringLiteral("D2");
    r.doctorNames[1] = QStringLiteral("SANTOS, BEN");
    r.doctorCodes[3] = QStringLiteral("D1");
    r.doctorNames[3] = QStringLiteral("CRUZ, ANA");
    r.diagnosisCodes = {QStringLiteral("J209"), QStringLiteral("R509"), QString(), QStringLiteral("A09")};
    r.causes = {QStringLiteral("C1"), QString(), QStringLiteral("C3")};
    r.admDiagnosis = {QStringLiteral("Fever for 3 days"), at(2025, 3, 4, 9), at(2025, 3, 4, 9, 15)};
    r.findings = {QStringLiteral("Acute bronchitis"), at(2025, 3, 4, 10), at(2025, 3, 4, 10, 5)};
    r.medication = {QStringLiteral("Paracetamol 500 mg"), at(2025, 3, 4, 10, 6), at(2025, 3, 4, 10, 7)};
    r.remarks = {QStringLiteral("Return in a week"), at(2025, 3, 4, 10, 8), at(2025, 3, 4, 10, 9)};
    // Each profile field gets its own text, so a field that is dropped or swapped with another
    // shows up in compareResults.
    for (int k = 0; k < VisitResult::profileFields; ++k)
        r.profile[k] = QStringLiteral("profile %1").arg(k);
    return r;
}

} // namespace

class TestResultEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Compares the result field by field but skips hospNum and idNum, so a failure names the field
    // that differs.
    void compareResults(const VisitResult& a, const VisitResult& b) {
        QCOMPARE(a.serviceCodes, b.serviceCodes);
        QCOMPARE(a.serviceNames, b.serviceNames);
        QCOMPARE(a.serviceStart, b.serviceStart);
        QCOMPARE(a.serviceEnd, b.serviceEnd);
        QCOMPARE(a.doctorCodes, b.doctorCodes);
        QCOMPARE(a.doctorNames, b.doctorNames);
        QCOMPARE(a.diagnosisCodes, b.diagnosisCodes);
        QCOMPARE(a.causes, b.causes);
        // Pointer pairs let the same three checks run on each of the four timed texts without
        // copying them.
        for (auto [x, y] : {std::pair{&a.admDiagnosis, &b.admDiagnosis}, std::pair{&a.findings, &b.findings},
                            std::pair{&a.medication, &b.medication}, std::pair{&a.remarks, &b.remarks}}) {
            QCOMPARE(x->text, y->text);
            QCOMPARE(x->start, y->start);
            QCOMPARE(x->end, y->end);
        }
        QCOMPARE(a.profile, b.profile);
    }
    // Binds visit as the only parameter, so the SQL passed in must hold exactly one placeholder,
    // for IDNum.
    QString one(const QString& sql) { return db->connection().scalar(sql, {visit}).toString(); }

  private Q_SLOTS:
    // Each test starts on a fresh database holding one patient, one visit, services 1 and 14 and
    // doctors D1 and D2, which are the codes fullResult uses.
    void init() {
        db = std::make_unique<TestDatabase>();
        auto& c = db->connection();
        RegistryFixture fixture(c);
        fixture.patient(hospNum, QStringLiteral("REYES"), QStringLiteral("MARIA"));
        fixture.visit(visit, hospNum, at(2025, 3, 4, 8));
        fixture.service(QStringLiteral("1"), QStringLiteral("MEDICINE"));
        fixture.service(QStringLiteral("14"), QStringLiteral("PEDIATRICS"));
        // The doctors are inserted straight into tbCoDoctor; their codes must match the doctor
        // codes in fullResult.
        for (const auto& [id, last, first] :
             {std::tuple{"D1", "CRUZ", "ANA"}, std::tuple{"D2", "SANTOS", "BEN"}})
            c.insertRow(QStringLiteral("build_file.tbCoDoctor"),
                        {{QStringLiteral("DoctorID"), QLatin1String(id)},
                         {QStringLiteral("LastName"), QLatin1String(last)},
                         {QStringLiteral("FirstName"), QLatin1String(first)}});
    }
    // Dropping the database here keeps rows written by one test from reaching the next.
    void cleanup() { db.reset(); }

    // Each row pairs a result with the refusal text that check must return; an empty refusal means
    // the result is accepted.
    void rules_data() {
        QTest::addColumn<VisitResult>("result");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("complete") << fullResult() << QString();
        VisitResult r = fullResult();
        // Service index 2 now ends one second before its 11:00 start, so the end is 10:59:59. The
        // message numbers services from 1 (index 2 is "service 3") and writes times as MM/dd/yyyy
        // hh:mm:ss.
        r.serviceEnd[2] = r.serviceStart[2].addSecs(-1);
        QTest::newRow("service ends before it starts")
            << r
            << QStringLiteral("The end of service 3 (03/04/2025 10:59:59) comes before its start (03/04/2025 "
                              "11:00:00).");
        r = fullResult();
        r.serviceEnd[2] = QDateTime();
        QTest::newRow("service without its end")
            << r << QStringLiteral("Service 3 needs its start and end date and time.");
        r = fullResult();
        // Slot 2 now carries code 1, the same as slot 0.
        r.serviceCodes[2] = QStringLiteral("1");
        QTest::newRow("same service twice")
            << r << QStringLiteral("Selected Services is already assigned to the patient");
        r = fullResult();
        // D2 is already in slot 1, so slot 2 repeats a doctor within the first three slots.
        r.doctorCodes[2] = QStringLiteral("D2");
        QTest::newRow("same doctor among the first three")
            << r << QStringLiteral("Selected Doctor is already assigned to the patient");
        r = fullResult();
        // "j20.9" differs from slot 0's "J209" only in case and the dot, yet it is refused as a
        // repeat. The message writes the code as J20.9 and names Diagnosis ID 1, so diagnosis IDs
        // count from 1.
        r.diagnosisCodes[3] = QStringLiteral("j20.9");
        QTest::newRow("same code twice, spelt otherwise")
            << r << QStringLiteral("ICD Code J20.9 is already entered as Diagnosis ID 1.");
        r = fullResult();
        r.remarks.end = r.remarks.start.addSecs(-60);
        QTest::newRow("remarks end before they start")
            << r << QStringLiteral("The end time of Remarks comes before its start time.");
        r = fullResult();
        // The text is only spaces and its end comes before its start, yet no refusal is expected:
        // time order is checked only for texts that are not blank.
        r.remarks = {QStringLiteral("  "), at(2025, 3, 4, 10), at(2025, 3, 4, 9)};
        QTest::newRow("blank text: its times do not count") << r << QString();
    }
    // Each row first checks the refusal text from check, then has save do the same. A refused save
    // must throw DbError and leave ServiceID1 of the visit empty; COALESCE turns NULL into an
    // empty string, so this shows that nothing was written.
    void rules() {
        QFETCH(VisitResult, result);
        QFETCH(QString, refusal);
        QCOMPARE(ResultEntry::check(result), refusal);
        ResultEntry entry(db->connection());
        if (refusal.isEmpty()) {
            entry.save(result);
        } else {
            QVERIFY_THROWS_EXCEPTION(opd::db::DbError, entry.save(result));
            QCOMPARE(one(QStringLiteral(
                         "SELECT COALESCE(ServiceID1, '') FROM patient_data.tbOutPatient WHERE IDNum = ?")),
                     QString());
        }
    }

    // Everything saved comes back; long texts with quotes and backslashes survive on both backends.
    void roundTrip() {
        ResultEntry entry(db->connection());
        VisitResult saved = fullResult();
        // The piece is 29 characters, so 400 copies make 11600, which left() cuts to exactly
        // 10000.
        const QString longText = QStringLiteral("O'Brien said \"it's \\n fine\"; ").repeated(400).left(10000);
        QCOMPARE(longText.size(), 10000);
        saved.findings.text = longText;
        saved.profile[0] = longText;
        saved.admDiagnosis.text = longText;
        entry.save(saved);
        // Every line of fullResult has its times stored, so the fallback time given to load must
        // not appear anywhere in the loaded result.
        const auto loaded = entry.load(visit, at(2030, 1, 1, 0));
        QVERIFY(loaded);
        compareResults(*loaded, saved);
        // Saving again updates the same rows.
        saved.remarks.text = QStringLiteral("Second save");
        // A second save of the same visit must update rows in place. The count below shows that
        // tbOutPatientHistory still has one row for the visit.
        entry.save(saved);
        // Dereferences without checking, so this relies on load finding the visit that was just
        // saved.
        QCOMPARE(entry.load(visit, QDateTime())->remarks.text, QStringLiteral("Second save"));
        QCOMPARE(db->connection()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatientHistory "
                                            "WHERE IDNum = ?"),
                             {visit})
                     .toInt(),
                 1);
    }

    // Empty lines and blank texts keep no date-times; unstored ones load as the time given.
    void emptyLinesKeepNoTimes() {
        ResultEntry entry(db->connection());
        VisitResult r = fullResult();
        // A service slot whose name is empty is stored with no start time. The column names count
        // from 1, so index 2 is ServDateStart3.
        r.serviceNames[2].clear(); // a code without its name is no line
        // Clearing the text alone is enough for MedicationsDateTime to be stored as NULL.
        r.medication.text.clear();
        entry.save(r);
        QVERIFY(db->connection()
                    .scalar(QStringLiteral(
                                "SELECT ServDateStart3 FROM patient_data.tbOutPatient WHERE IDNum = ?"),
                            {visit})
                    .isNull());
        QVERIFY(
            db->connection()
                .scalar(
                    QStringLiteral(
                        "SELECT MedicationsDateTime FROM patient_data.tbOutPatientHistory WHERE IDNum = ?"),
                    {visit})
                .isNull());
        const QDateTime now = at(2031, 5, 6, 7);
        // Nulls a stored time behind the entry's back, giving a line that is present but has no
        // end time.
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET ServDateEnd1 = NULL WHERE IDNum = ?"),
            {visit});
        // Service 0's missing end loads as now. Service 2's code gets its name back from the
        // service list, so it counts as a line and its NULL start also loads as now. Medication
        // has no text, so its start stays invalid.
        const auto loaded = entry.load(visit, now);
        QCOMPARE(loaded->serviceEnd[0], now);
        QCOMPARE(loaded->serviceStart[2], now); // the code has its name again from the service list
        QVERIFY(!loaded->medication.start.isValid());
    }

    // No result was ever saved, yet load still returns the visit with hospNum filled from it and
    // blank texts. An unknown visit number returns an empty value.
    void visitWithoutHistoryLoads() {
        const auto loaded = ResultEntry(db->connection()).load(visit, at(2030, 1, 1, 0));
        QVERIFY(loaded);
        QCOMPARE(loaded->hospNum, hospNum);
        QVERIFY(loaded->admDiagnosis.text.isEmpty());
        QVERIFY(!ResultEntry(db->connection()).load(QStringLiteral("NOPE"), QDateTime()));
    }

    // The remarks' date-time cannot be written: nothing of the save is left behind.
    void failureMidSaveChangesNothing() {
        // The first save has no remarks, so RemarksDateTime is NULL. The trigger fires only when
        // an update makes that column non-NULL, which means only the second save fails, and it
        // fails partway through.
        auto& c = db->connection();
        ResultEntry entry(c);
        VisitResult first = fullResult();
        first.remarks = {};
        entry.save(first);
        // SQLite can raise from inside the trigger body, while PostgreSQL needs a plpgsql trigger
        // function, created first, that the trigger then calls.
        if (TestDatabase::backend() == opd::db::Backend::Sqlite) {
            c.execute(
                QStringLiteral("CREATE TRIGGER patient_data.fail_remarks BEFORE UPDATE OF RemarksDateTime ON "
                               "tbOutPatient WHEN NEW.RemarksDateTime IS NOT NULL BEGIN "
                               "SELECT RAISE(ABORT, 'injected failure'); END"));
        } else {
            c.execute(QStringLiteral(
                "CREATE FUNCTION patient_data.fail_remarks() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION 'injected failure'; END $$"));
            c.execute(QStringLiteral(
                "CREATE TRIGGER fail_remarks BEFORE UPDATE OF RemarksDateTime ON "
                "patient_data.tbOutPatient FOR EACH ROW WHEN (NEW.RemarksDateTime IS NOT NULL) "
                "EXECUTE FUNCTION patient_data.fail_remarks()"));
        }
        // The second result swaps the two service codes and changes a text and a profile field, so
        // any write that survived the failed save would make the comparison below fail.
        VisitResult second = fullResult();
        second.serviceCodes[0] = QStringLiteral("14");
        second.serviceCodes[2] = QStringLiteral("1");
        second.admDiagnosis.text = QStringLiteral("changed");
        second.profile[3] = QStringLiteral("changed");
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, entry.save(second));
        // After the throw no transaction may be left open, and the load that follows must show
        // exactly what the first save stored.
        QCOMPARE(c.transactionDepth(), 0);
        compareResults(*entry.load(visit, QDateTime()), first);
    }

    // Code, sex and age are passed as strings, and the verdict as an int so it can sit in a data
    // column. Code 9 and code 16 are refused for a male. Code 16 for a female is accepted at 15
    // and up and asks at 14. Code 13 is accepted only at age 0, code 14 up to 15 and refused at
    // 16, and code 1 is always accepted.
    void serviceLimits_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("age");
        QTest::addColumn<int>("verdict");
        QTest::newRow("male, 9") << "9"
                                 << "M"
                                 << "30" << int(ServiceCheck::Refused);
        QTest::newRow("male, 16") << "16"
                                  << "M"
                                  << "30" << int(ServiceCheck::Refused);
        QTest::newRow("female, 16, adult") << "16"
                                           << "F"
                                           << "30" << int(ServiceCheck::Accepted);
        QTest::newRow("female, 16, aged 15") << "16"
                                             << "F"
                                             << "15" << int(ServiceCheck::Accepted);
        QTest::newRow("female, 16, aged 14") << "16"
                                             << "F"
                                             << "14" << int(ServiceCheck::Ask);
        QTest::newRow("newborn, aged 1") << "13"
                                         << "F"
                                         << "1" << int(ServiceCheck::Refused);
        QTest::newRow("newborn, aged 0") << "13"
                                         << "F"
                                         << "0" << int(ServiceCheck::Accepted);
        QTest::newRow("pediatrics, aged 15") << "14"
                                             << "M"
                                             << "15" << int(ServiceCheck::Accepted);
        QTest::newRow("pediatrics, aged 16") << "14"
                                             << "M"
                                             << "16" << int(ServiceCheck::Refused);
        QTest::newRow("other") << "1"
                               << "M"
                               << "70" << int(ServiceCheck::Accepted);
    }
    void serviceLimits() {
        QFETCH(QString, code);
        QFETCH(QString, sex);
        QFETCH(QString, age);
        QFETCH(int, verdict);
        const ServiceCheck check = ResultEntry::CheckServiceForPatient(code, sex, age);
        QCOMPARE(int(check.verdict), verdict);
        // Both Refused and Ask carry a message; only Accepted has none.
        QCOMPARE(check.message.isEmpty(), verdict == int(ServiceCheck::Accepted));
    }

    // Every row is measured against 15 June 2025. A birthday that falls today counts as reached,
    // giving 25, while one tomorrow gives 24. A string that is not a date, or a birth date after
    // today, gives 0 rather than a negative age.
    void ageFromBirthDate_data() {
        QTest::addColumn<QString>("born");
        QTest::addColumn<int>("age");
        QTest::newRow("birthday today") << "06/15/2000" << 25;
        QTest::newRow("birthday tomorrow") << "06/16/2000" << 24;
        QTest::newRow("not a date") << "__/__/____" << 0;
        QTest::newRow("after today") << "06/16/2025" << 0;
    }
    void ageFromBirthDate() {
        QFETCH(QString, born);
        QFETCH(int, age);
        QCOMPARE(ResultEntry::AgeFromBirthDate(born, QDate(2025, 6, 15)), age);
    }

    // Two sections of one examination each: both examinations show their results under their dates.
    void tabularKeepsFirstResultOfEverySection() {
        // Each row holds section, examination, normal values, result, result date-time and
        // examination code.
        const QList<LabResultRow> rows{
            {"CHEMISTRY", "GLUCOSE", "70-110", "95", at(2025, 3, 4, 9), "G1"},
            {"HEMATOLOGY", "HEMOGLOBIN", "120-160", "130", at(2025, 3, 6, 9), "H1"},
            {"HEMATOLOGY", "HEMOGLOBIN", "120-160", "128", at(2025, 3, 6, 15), "H1"},
        };
        // The 3 asks for three day columns counting from 03/04/25, so the header has 2 + 3 + 1 = 6
        // entries, the last one being the code column with no title. 03/05 appears even though it
        // has no result.
        const auto l = clsLaboratoryTabular::layout(rows, 3, QDate(2025, 3, 4));
        QCOMPARE(l.header, (QStringList{"             EXAMINATION", "NORMAL VALUES", "03/04/25", "03/05/25",
                                        "03/06/25", ""}));
        // Each section gets a heading line with nothing in its other columns. The examination name
        // ends in a space. The two hemoglobin results from the same day are joined as "130, 128"
        // in the order of the rows.
        QCOMPARE(l.lines, (QList<QStringList>{{"CHEMISTRY", "", "", "", "", ""},
                                              {"GLUCOSE ", "70-110", "95", "", "", "G1"},
                                              {"HEMATOLOGY", "", "", "", "", ""},
                                              {"HEMOGLOBIN ", "120-160", "", "", "130, 128", "H1"}}));
        QCOMPARE(l.widths[3], 0); // no result on 03/05
        QVERIFY(l.widths[2] > 0 && l.widths[4] > 0);
        QCOMPARE(l.widths[5], 0); // the examination code
        // With no rows and no days the header has 2 + 0 + 1 = 3 entries, and two lines are still
        // laid out.
        const auto none = clsLaboratoryTabular::layout({}, 0, QDate());
        QCOMPARE(none.lines.size(), 2);
        QCOMPARE(none.header.size(), 3);
    }

    // The visit's results read from the database, by section and examination.
    void tabularFromDatabase() {
        auto& c = db->connection();
        c.insertRow(QStringLiteral("build_file.tbCoLabSection"),
                    {{QStringLiteral("LabSectionID"), QStringLiteral("CH")},
                     {QStringLiteral("LabSection"), QStringLiteral("CHEMISTRY")}});
        c.insertRow(QStringLiteral("build_file.tbCoLabExam"),
                    {{QStringLiteral("LabExamID"), QStringLiteral("G1")},
                     {QStringLiteral("LabExam"), QStringLiteral("GLUCOSE")},
                     {QStringLiteral("LabSectionID"), QStringLiteral("CH")}});
        // Two glucose results, on 4 and 5 March, for the same examination.
        for (const auto& [result, day] : {std::pair{"95", 4}, std::pair{"101", 5}})
            c.insertRow(QStringLiteral("laboratory.tbLabResult"),
                        {{QStringLiteral("IDNum"), visit},
                         {QStringLiteral("LabExamID"), QStringLiteral("G1")},
                         {QStringLiteral("NormalValue"), QStringLiteral("70-110")},
                         {QStringLiteral("Result"), QLatin1String(result)},
                         {QStringLiteral("ResultDate"), at(2025, 3, day, 9)}});
        clsLaboratoryTabular tabular;
        // The trailing space is still matched, so load must trim the number.
        tabular.AdmissionNumber = visit + QLatin1Char(' ');
        const auto l = tabular.load(c);
        // Only two day columns appear (2 + 2 + 1 = 5 columns), so load sizes the day range from
        // the dates of the results it finds.
        QCOMPARE(l.lines, (QList<QStringList>{{"CHEMISTRY", "", "", "", ""},
                                              {"GLUCOSE ", "70-110", "95", "101", "G1"}}));
    }
};

QTEST_MAIN(TestResultEntry)
#include "tst_resultentry.moc"
