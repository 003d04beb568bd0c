// A patient's problem list across visits: problems recorded with who and when, an ICD-10 code of the
// list or none, corrected, resolved and made active again, and the entries the list refuses.
#include "ClinicalFixture.h"
#include "TestDatabase.h"
#include "clinical/PatientProblems.h"
#include "db/DbError.h"

#include <QtTest>

using opd::clinical::PatientProblems;
using opd::clinical::ProblemEntry;
using opd::test::at;
using opd::test::ClinicalFixture;
using opd::test::TestDatabase;

// Each test gets a fresh database in init() and drops it in cleanup(), so ids and rows never carry
// over from one test to the next.
class TestPatientProblems : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<PatientProblems> problems;
    // Server date, read once in init(); the expected recording date and the onset offsets in
    // refused() are taken from it rather than from the local clock.
    QDate today;

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        // Two patients, two visits of H1 and one employee are created; N2 and visit V9 are not
        // created here, yet the tests use them as a recorder and a visit.
        ClinicalFixture f(db->connection());
        f.patient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("LIZA"));
        f.patient(QStringLiteral("H2"), QStringLiteral("REYES"), QStringLiteral("MARK"));
        f.visit(QStringLiteral("V1"), QStringLiteral("H1"), at(2026, 3, 2, 8));
        f.visit(QStringLiteral("V2"), QStringLiteral("H1"), at(2026, 4, 2, 8));
        f.employee(QStringLiteral("N1"), QStringLiteral("GARCIA"), QStringLiteral("ROSA"));
        // Only E119 and I10 are in the ICD-10 table, so any other code, such as Z99.999 in
        // refused_data, is unknown.
        for (const auto& [code, title] : {std::pair{"E119", "Type 2 diabetes mellitus without complications"},
                                          std::pair{"I10", "Essential (primary) hypertension"}})
            db->connection().insertRow(QStringLiteral("build_file.tbCoICD10"),
                                       {{QStringLiteral("ICDCode"), QLatin1String(code)},
                                        {QStringLiteral("Description"), QLatin1String(title)}});
        problems = std::make_unique<PatientProblems>(db->connection());
        today = db->connection().serverNow().date();
    }
    // The service is released before the database whose connection it was built on.
    void cleanup() {
        problems.reset();
        db.reset();
    }

    void keptAcrossVisits() {
        // The code is typed in lower case with a dot and comes back as E119, so codes are stored
        // upper-cased and without the dot.
        const qint64 diabetes =
            problems->add(QStringLiteral("H1"), QStringLiteral("V1"),
                          {QStringLiteral("Type 2 diabetes"), QStringLiteral("e11.9"), QDate(2020, 5, 1)},
                          QStringLiteral("N1"));
        // Recorded by N2, who is not in the employee table; the add still succeeds and counts in
        // H1's list.
        problems->add(QStringLiteral("H1"), QStringLiteral("V2"), {QStringLiteral("Low back pain"), {}, {}},
                      QStringLiteral("N2"));
        // H2's problem on visit V9 must not show in H1's list, which therefore holds exactly the
        // two entries above.
        problems->add(QStringLiteral("H2"), QStringLiteral("V9"), {QStringLiteral("Asthma"), {}, {}},
                      QStringLiteral("N1"));

        // false asks for active problems only; both entries are active here.
        const auto list = problems->list(QStringLiteral("H1"), false);
        QCOMPARE(list.size(), 2);
        const auto p = problems->problem(diabetes);
        QVERIFY(p);
        QCOMPARE(p->icdCode, QStringLiteral("E119"));
        QCOMPARE(p->icdDescription, QStringLiteral("Type 2 diabetes mellitus without complications"));
        QCOMPARE(p->onset, QDate(2020, 5, 1));
        QCOMPARE(p->idNum, QStringLiteral("V1"));
        QCOMPARE(p->recordedBy, QStringLiteral("N1"));
        // The recorder's name is taken from the employee row and written as "LAST, FIRST".
        QCOMPARE(p->recordedByName, QStringLiteral("GARCIA, ROSA"));
        // Compared by date only, since the time part comes from the server clock at insert.
        QCOMPARE(p->recorded.date(), today);
        QVERIFY(p->active);
    }

    void resolveAndReactivate() {
        const qint64 id = problems->add(
            QStringLiteral("H1"), QStringLiteral("V1"),
            {QStringLiteral("Hypertension"), QStringLiteral("I10"), QDate(2024, 1, 1)}, QStringLiteral("N1"));
        // Resolving stores who did it and the resolved date; the entry then leaves the active list
        // but stays in the full one.
        QCOMPARE(problems->setActive(id, false, QStringLiteral("N2"), QDate(2025, 6, 30)),
                 PatientProblems::Outcome::Done);
        QVERIFY(problems->list(QStringLiteral("H1"), false).isEmpty());
        auto all = problems->list(QStringLiteral("H1"), true);
        QCOMPARE(all.size(), 1);
        QVERIFY(!all[0].active);
        QCOMPARE(all[0].resolved, QDate(2025, 6, 30));
        QCOMPARE(all[0].updatedBy, QStringLiteral("N2"));

        // While it is resolved, the same problem may be recorded anew; then it cannot be made active twice.
        problems->add(QStringLiteral("H1"), QStringLiteral("V2"), {QStringLiteral("hypertension"), {}, {}},
                      QStringLiteral("N1"));
        // Reactivating the resolved entry would give H1 two active hypertension entries, matched
        // regardless of case, so it throws DbError and the new entry stays the only active one.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, problems->setActive(id, true, QStringLiteral("N1")));
        QCOMPARE(problems->list(QStringLiteral("H1"), false).size(), 1);

        // A resolution dated 2023-01-01, before the 2024-01-01 onset, is also refused with
        // DbError.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 problems->setActive(id, false, QStringLiteral("N1"), QDate(2023, 1, 1)));
        // An id with no row yields Outcome::Gone rather than an exception.
        QCOMPARE(problems->setActive(99999, false, QStringLiteral("N1")), PatientProblems::Outcome::Gone);
    }

    void correct() {
        const qint64 id = problems->add(QStringLiteral("H1"), QStringLiteral("V1"),
                                        {QStringLiteral("Diabetis"), {}, {}}, QStringLiteral("N1"));
        // The misspelt text is replaced and E11.9 is stored as E119.
        QCOMPARE(problems->correct(id,
                                   {QStringLiteral("Diabetes"), QStringLiteral("E11.9"), QDate(2019, 2, 3)},
                                   QStringLiteral("N2")),
                 PatientProblems::Outcome::Done);
        const auto p = problems->problem(id);
        QCOMPARE(p->problem, QStringLiteral("Diabetes"));
        QCOMPARE(p->icdCode, QStringLiteral("E119"));
        QCOMPARE(p->recordedBy, QStringLiteral("N1")); // who recorded it stays; who corrected it is added
        QCOMPARE(p->updatedBy, QStringLiteral("N2"));
        // Corrected without a change of text, it does not collide with itself.
        QCOMPARE(problems->correct(id, {QStringLiteral("Diabetes"), QStringLiteral("E119"), {}},
                                   QStringLiteral("N2")),
                 PatientProblems::Outcome::Done);
        // An empty onset in a correction clears the stored onset instead of keeping the old one.
        QVERIFY(!problems->problem(id)->onset.isValid());
    }

    // Each row gives the entry's fields and the expected start of the refusal text; refused()
    // compares by prefix, so only the fixed opening words are listed.
    void refused_data() {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("onsetDays"); // from today; 0 none
        QTest::addColumn<QString>("message");
        QTest::newRow("no text") << "  "
                                 << "" << 0 << "Type the problem.";
        // 501 characters, one more than the 500 that refused() treats as the limit.
        QTest::newRow("too long") << QString(501, QLatin1Char('x')) << "" << 0 << "A problem is at most";
        QTest::newRow("unknown code") << "Cough"
                                      << "Z99.999" << 0 << "Z99.999 is not an ICD-10 code";
        QTest::newRow("onset tomorrow") << "Cough"
                                        << "" << 1 << "The onset cannot be after today.";
        // Differs from "Existing problem" only in case, so active entries are matched by text
        // regardless of case.
        QTest::newRow("same text active") << "existing PROBLEM"
                                          << "" << 0 << "The patient already has";
        // Different text but the same I10 code as the existing entry also counts as a duplicate.
        QTest::newRow("same code active") << "Other words"
                                          << "I10" << 0 << "The patient already has";
    }
    void refused() {
        QFETCH(QString, problem);
        QFETCH(QString, code);
        QFETCH(int, onsetDays);
        QFETCH(QString, message);
        // Every row runs against one active entry for H1, "Existing problem" coded I10, which the
        // two duplicate rows collide with.
        problems->add(QStringLiteral("H1"), QStringLiteral("V1"),
                      {QStringLiteral("Existing problem"), QStringLiteral("I10"), {}}, QStringLiteral("N1"));
        // onsetDays 1 gives tomorrow's date; 0 gives an invalid QDate, meaning no onset.
        const ProblemEntry entry{problem, code, onsetDays ? today.addDays(onsetDays) : QDate()};
        // refusal() returns the reason as text without writing anything; add() with the same entry
        // must then throw.
        const auto why = problems->refusal(QStringLiteral("H1"), entry);
        QVERIFY(why);
        QVERIFY2(why->startsWith(message), qPrintable(*why));
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, problems->add(QStringLiteral("H1"), QStringLiteral("V1"),
                                                                 entry, QStringLiteral("N1")));
        // Only the pre-existing entry is stored, so the refused add wrote nothing.
        QCOMPARE(problems->list(QStringLiteral("H1"), true).size(), 1);
        // Another patient may have it.
        if (!problem.trimmed().isEmpty() && problem.size() <= 500 && code != QLatin1String("Z99.999") &&
            !onsetDays)
            QVERIFY(!problems->refusal(QStringLiteral("H2"), entry));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; no widgets are created.
QTEST_GUILESS_MAIN(TestPatientProblems)
#include "tst_patientproblems.moc"
