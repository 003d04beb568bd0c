// The nurses' notes and the nursing profile of a visit: notes kept exactly as typed and found by
// their own key, profile codes stored in the group's order with the other places empty, allergies
// kept with the patient, and a failed save leaving nothing behind.
#include "ClinicalFixture.h"
#include "RefusedWrites.h"
#include "TestDatabase.h"
#include "clinical/NursingRecord.h"
#include "db/DbError.h"

#include <QtTest>

using opd::clinical::NurseProfile;
using opd::clinical::NurseShift;
using opd::clinical::NursingRecord;
using opd::test::at;
using opd::test::ClinicalFixture;
using opd::test::TestDatabase;

// Each test function gets a new database with one patient and two visits, and a new NursingRecord
// on it, because Qt Test runs init before and cleanup after every test function.
class TestNursingRecord : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<NursingRecord> record;

  private Q_SLOTS:
    // Patient H1 has visits V1 and V2 a week apart, so tests can tell what is kept per visit from
    // what the patient keeps.
    void init() {
        db = std::make_unique<TestDatabase>();
        ClinicalFixture f(db->connection());
        f.patient(QStringLiteral("H1"), QStringLiteral("PEÑA"), QStringLiteral("ANA"));
        f.visit(QStringLiteral("V1"), QStringLiteral("H1"), at(2026, 3, 2, 8));
        f.visit(QStringLiteral("V2"), QStringLiteral("H1"), at(2026, 3, 9, 8));
        record = std::make_unique<NursingRecord>(db->connection());
    }
    // The record goes first so it never outlives the database whose connection it was built on.
    void cleanup() {
        record.reset();
        db.reset();
    }

    void notes_data() {
        QTest::addColumn<QString>("text");
        QString longNote;
        // The phrase is appended until the string reaches 10000 characters, usually passing it,
        // and truncate then cuts it to exactly 10000.
        while (longNote.size() < 10000)
            longNote += QStringLiteral("Pt's temp \"38.5\" at 2PM; Sto. Niño ward; ");
        longNote.truncate(10000);
        QTest::newRow("10,000 characters with quotes and Ñ") << longNote;
        // Text shaped like an SQL statement must come back as the note itself, character for
        // character.
        QTest::newRow("hostile text") << QStringLiteral("'; DROP TABLE station.tbNurseNotes; --");
        // Leading blanks, a tab, a line break and trailing blanks must all survive, so saving may
        // not trim the note.
        QTest::newRow("lines and blanks") << QStringLiteral("  first line\n\tsecond line  ");
    }
    // The id returned by saveNote is the only key used to fetch the note; shift and user come back
    // as passed, and the last argument is not checked here.
    void notes() {
        QFETCH(QString, text);
        const qint64 id = record->saveNote(QStringLiteral("V1"), text, QStringLiteral("3PM - 11PM"),
                                           QStringLiteral("N1"), QStringLiteral("OPD"));
        const auto note = record->note(QStringLiteral("V1"), id);
        QVERIFY(note);
        QCOMPARE(note->text, text);
        QCOMPARE(note->text.size(), text.size());
        QCOMPARE(note->shift, QStringLiteral("3PM - 11PM"));
        QCOMPARE(note->userId, QStringLiteral("N1"));
        QVERIFY(!record->note(QStringLiteral("V2"), id)); // another visit's note is not shown here
    }

    // Two notes on one visit: the list puts the later save first, and each id still fetches its
    // own text.
    void clickedNoteIsTheOneShown() {
        const qint64 first =
            record->saveNote(QStringLiteral("V1"), QStringLiteral("first note"), QStringLiteral("7AM - 3PM"),
                             QStringLiteral("N1"), QStringLiteral("OPD"));
        const qint64 second =
            record->saveNote(QStringLiteral("V1"), QStringLiteral("second note"), QStringLiteral("11PM - 7AM"),
                             QStringLiteral("N2"), QStringLiteral("OPD"));
        const auto list = record->notes(QStringLiteral("V1"));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].id, second); // newest first
        QCOMPARE(record->note(QStringLiteral("V1"), first)->text, QStringLiteral("first note"));
        QCOMPARE(record->note(QStringLiteral("V1"), second)->text, QStringLiteral("second note"));
    }

    // The message column holds only the start of the expected error text, matched with startsWith.
    void refusedNotes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << "No Data to Save?";
        QTest::newRow("blanks") << QStringLiteral("   \n ") << "No Data to Save?";
        // One character past NursingRecord::maxNoteLength, so the limit itself is what refuses it.
        QTest::newRow("too long") << QString(NursingRecord::maxNoteLength + 1, QLatin1Char('x'))
                                  << "A note is at most";
    }
    // saveNote must throw DbError with the row's message, and V1 must then have no notes, so a
    // refused note leaves no row.
    void refusedNotes() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            record->saveNote(QStringLiteral("V1"), text, QStringLiteral("7AM - 3PM"), QStringLiteral("N1"),
                             QStringLiteral("OPD"));
            QFAIL("the note was saved");
        } catch (const opd::db::DbError& e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
        QVERIFY(record->notes(QStringLiteral("V1")).isEmpty());
    }

    // The station's own shifts: two of twelve hours, a retired one not offered, one that does not say
    // when it starts offered last.
    void shiftsOfTheStation_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("shift");
        // 6:00 and 17:59 are the first and last minutes of the day shift; 18:00 opens the night
        // shift.
        QTest::newRow("6 AM") << QTime(6, 0) << "DAY 6A-6P";
        QTest::newRow("5:59 PM") << QTime(17, 59) << "DAY 6A-6P";
        QTest::newRow("6 PM") << QTime(18, 0) << "NIGHT 6P-6A";
        // 5:59 AM belongs to the night shift that started at 18:00 the evening before, so shiftAt
        // has to handle a span crossing midnight.
        QTest::newRow("5:59 AM, the night before") << QTime(5, 59) << "NIGHT 6P-6A";
    }
    // Only the three shifts inserted here are active; the one with no start time must be listed
    // last.
    void shiftsOfTheStation() {
        QFETCH(QTime, time);
        QFETCH(QString, shift);
        auto& c = db->connection();
        // Retires every shift already present; the expected list of exactly three names shows rows
        // with Status '0' are not returned.
        c.execute(QStringLiteral("UPDATE station.tbNurseShifts SET Status = '0'"));
        const QString insert = QStringLiteral(
            "INSERT INTO station.tbNurseShifts (Shift, StartTime, Status) VALUES (?, ?, ?)");
        c.execute(insert, {QStringLiteral("ON CALL"), QVariant(), QStringLiteral("1")});
        c.execute(insert, {QStringLiteral("NIGHT 6P-6A"), QStringLiteral("18:00"), QStringLiteral("1")});
        c.execute(insert, {QStringLiteral("DAY 6A-6P"), QStringLiteral("6:00"), QStringLiteral("1")});
        const QList<NurseShift> shifts = record->shifts();
        QStringList names;
        for (const NurseShift& s : shifts)
            names << s.name;
        QCOMPARE(names, (QStringList{QStringLiteral("DAY 6A-6P"), QStringLiteral("NIGHT 6P-6A"),
                                     QStringLiteral("ON CALL")}));
        // shiftAt is static and works only on the list it is given, here the one just read.
        QCOMPARE(NursingRecord::shiftAt(shifts, time), shift);
    }

    // A new station starts with the usual three shifts of eight hours.
    void usualShifts_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("shift");
        // 7:00 and 14:59 bound the first shift, 15:00 opens the second and 23:00 the third, which
        // still holds at 6:59 AM.
        QTest::newRow("7 AM") << QTime(7, 0) << "7AM - 3PM";
        QTest::newRow("2:59 PM") << QTime(14, 59) << "7AM - 3PM";
        QTest::newRow("3 PM") << QTime(15, 0) << "3PM - 11PM";
        QTest::newRow("11 PM") << QTime(23, 0) << "11PM - 7AM";
        QTest::newRow("6:59 AM") << QTime(6, 59) << "11PM - 7AM";
    }
    void usualShifts() {
        QFETCH(QTime, time);
        QFETCH(QString, shift);
        QCOMPARE(NursingRecord::shiftAt(record->shifts(), time), shift);
    }

    // Codes given out of order are stored in a fixed order: M1, F2 land as Allergy1 F2 and
    // Allergy2 M1, and 12, 1 as PH1 1 and PH2 12.
    void profileKeepsPlacesInOrder() {
        NurseProfile p;
        p.codes[NurseProfile::Allergies] = QStringList{QStringLiteral("M1"), QStringLiteral("F2")};
        p.codes[NurseProfile::PastHistory] = QStringList{QStringLiteral("12"), QStringLiteral("1")};
        p.codes[NurseProfile::SocialHistory] = QStringList{QStringLiteral("3")};
        p.texts[NurseProfile::BriefHistory] = QStringLiteral("Cough for 3 days; \"dry\"; O'NEIL's Ñ");
        p.texts[NurseProfile::Neurological] = QStringLiteral("Alert, oriented");
        record->saveProfile(QStringLiteral("H1"), QStringLiteral("V1"), p, QStringLiteral("N1"));

        // Allergies are stored under the hospital number, not under the visit.
        const auto allergy = db->connection().query(
            QStringLiteral("SELECT * FROM patient_data.tbPatientAllergy WHERE HospNum = 'H1'"));
        QCOMPARE(allergy.first().text(QStringLiteral("Allergy1")), QStringLiteral("F2"));
        QCOMPARE(allergy.first().text(QStringLiteral("Allergy2")), QStringLiteral("M1"));
        // The three unused places read back empty; QCOMPARE treats a null and an empty QString as
        // equal.
        for (const char* empty : {"Allergy3", "Allergy4", "Allergy5"})
            QCOMPARE(allergy.first().text(QLatin1String(empty)), QString());
        const auto row = db->connection().query(QStringLiteral("SELECT * FROM station.tbNurseProfile"));
        QCOMPARE(row.first().text(QStringLiteral("PH1")), QStringLiteral("1"));
        QCOMPARE(row.first().text(QStringLiteral("PH2")), QStringLiteral("12"));
        QCOMPARE(row.first().text(QStringLiteral("PSH1")), QStringLiteral("3"));

        const NurseProfile loaded = record->profile(QStringLiteral("H1"), QStringLiteral("V1"));
        QCOMPARE(loaded.codes[NurseProfile::Allergies],
                 (QStringList{QStringLiteral("F2"), QStringLiteral("M1")}));
        QCOMPARE(loaded.codes[NurseProfile::PastHistory],
                 (QStringList{QStringLiteral("1"), QStringLiteral("12")}));
        QCOMPARE(loaded.texts[NurseProfile::BriefHistory], p.texts[NurseProfile::BriefHistory]);
        QCOMPARE(loaded.texts[NurseProfile::Neurological], QStringLiteral("Alert, oriented"));

        // Allergies are the patient's: the next visit has them, not the visit's history.
        const NurseProfile next = record->profile(QStringLiteral("H1"), QStringLiteral("V2"));
        // V2 has no profile row of its own, yet gets H1's two allergies; its history and texts
        // stay empty.
        QCOMPARE(next.codes[NurseProfile::Allergies].size(), 2);
        QVERIFY(next.codes[NurseProfile::PastHistory].isEmpty());
        QVERIFY(next.texts[NurseProfile::BriefHistory].isEmpty());

        // Saved again, the rows are replaced, not repeated.
        p.codes[NurseProfile::Allergies].clear();
        record->saveProfile(QStringLiteral("H1"), QStringLiteral("V1"), p, QStringLiteral("N2"));
        // An empty allergy list on the second save empties the patient's stored allergies instead
        // of keeping the earlier two.
        QVERIFY(record->profile(QStringLiteral("H1"), QStringLiteral("V1"))
                    .codes[NurseProfile::Allergies]
                    .isEmpty());
        // Still one row in station.tbNurseProfile after two saves of the same visit.
        QCOMPARE(
            db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseProfile")).toInt(),
            1);
    }

    // A row written straight into the table: PH1 19 and FH1 9 are dropped on loading, leaving past
    // history with only 2 and family history empty.
    void unknownCodesIgnored() {
        db->connection().insertRow(QStringLiteral("station.tbNurseProfile"),
                                   {{QStringLiteral("Hospnum"), QStringLiteral("H1")},
                                    {QStringLiteral("IDNum"), QStringLiteral("V1")},
                                    {QStringLiteral("PH1"), QStringLiteral("19")},
                                    {QStringLiteral("PH2"), QStringLiteral("2")},
                                    {QStringLiteral("FH1"), QStringLiteral("9")}});
        const NurseProfile p = record->profile(QStringLiteral("H1"), QStringLiteral("V1"));
        QCOMPARE(p.codes[NurseProfile::PastHistory], QStringList{QStringLiteral("2")});
        QVERIFY(p.codes[NurseProfile::FamilyHistory].isEmpty());
    }

    // The first six codes of the first group, one more than the five allergy places; the group
    // needs at least six codes, and the refused save must leave the allergy table empty.
    void overTheLimitRefused() {
        NurseProfile p;
        p.codes[NurseProfile::Allergies] = NursingRecord::groups()[0].codes.mid(0, 6);
        QVERIFY_THROWS_EXCEPTION(
            opd::db::DbError,
            record->saveProfile(QStringLiteral("H1"), QStringLiteral("V1"), p, QStringLiteral("N1")));
        QVERIFY(
            db->connection().query(QStringLiteral("SELECT 1 FROM patient_data.tbPatientAllergy")).isEmpty());
    }

    // The condition 1 = 1 makes every write to station.tbNurseProfile fail; the allergy row saved
    // in the same call must not remain either.
    void failedProfileTakesAllergiesBack() {
        opd::test::refuseWrites(db->connection(), QStringLiteral("station"), QStringLiteral("tbNurseProfile"),
                                QStringLiteral("1 = 1"));
        NurseProfile p;
        p.codes[NurseProfile::Allergies] = QStringList{QStringLiteral("F1")};
        QVERIFY_THROWS_EXCEPTION(
            opd::db::DbError,
            record->saveProfile(QStringLiteral("H1"), QStringLiteral("V1"), p, QStringLiteral("N1")));
        QVERIFY(
            db->connection().query(QStringLiteral("SELECT 1 FROM patient_data.tbPatientAllergy")).isEmpty());
    }
};

// Runs without a GUI application, since no widget is used.
QTEST_GUILESS_MAIN(TestNursingRecord)
#include "tst_nursingrecord.moc"
