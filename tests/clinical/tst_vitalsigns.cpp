// The rules of a vital-signs reading, and the readings of a visit as the station keeps them: added,
// corrected and deleted as one unit each, with the delete's line in the station's log.
#include "ClinicalFixture.h"
#include "RefusedWrites.h"
#include "TestDatabase.h"
#include "clinical/VitalSigns.h"
#include "db/DbError.h"

#include <QtTest>

using opd::clinical::bloodPressureText;
using opd::clinical::HeightWeight;
using opd::clinical::splitBloodPressure;
using opd::clinical::VitalCheck;
using opd::clinical::VitalEntry;
using opd::clinical::VitalField;
using opd::clinical::VitalSignRules;
using opd::clinical::VitalSigns;
using opd::test::at;
using opd::test::ClinicalFixture;
using opd::test::TestDatabase;

// Declaring both enums as metatypes lets QTest::addColumn and QFETCH carry them in the data rows
// of value_data and value.
Q_DECLARE_METATYPE(VitalField)
Q_DECLARE_METATYPE(VitalCheck::Kind)

namespace {

// Every visit made in init and every time in reading() is placed from this one instant, and
// checkEntry is judged against it as the admission time.
const QDateTime admitted = at(2026, 3, 2, 8, 0);

// Arguments run systolic, diastolic, temperature, pulse, respiration, oxygen; any left out stays
// an empty string, which the rules read as an unfilled box.
VitalEntry reading(const QString& sys, const QString& dia, const QString& temp, const QString& pulse = {},
                   const QString& resp = {}, const QString& o2 = {}) {
    // Start is 1800 s (30 min) after admission and end 2100 s (35 min), so a plain reading neither
    // starts before admission nor ends before it starts.
    return {sys, dia, temp, pulse, resp, o2, admitted.addSecs(1800), admitted.addSecs(2100)};
}

} // namespace

// Qt runs init before each test slot and cleanup after it, so every slot, and every data row of a
// data-driven slot, gets its own fresh database and VitalSigns.
class TestVitalSigns : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Built on db's connection in init; cleanup drops it before db so it never outlives that
    // connection.
    std::unique_ptr<VitalSigns> vitals;

    // Counts the log rows of every station, not only OPD's; failedDeleteLeavesAll needs it to be 0
    // after a refused delete.
    qint64 logRows() {
        return db->connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbStationLogs"))
            .toLongLong();
    }

  private Q_SLOTS:
    // The rows pin the edges of each band: systolic 200 is taken but 201 asks, diastolic 150 is
    // taken but 151 asks, pulse 49 and 111 both ask while 72 is taken.
    void value_data() {
        QTest::addColumn<VitalField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<VitalCheck::Kind>("expected");
        // Short aliases keep each row on one line.
        const auto ok = VitalCheck::Kind::Accept, ask = VitalCheck::Kind::Confirm,
                   no = VitalCheck::Kind::Refuse;
        const auto sys = VitalField::Systolic, dia = VitalField::Diastolic, temp = VitalField::Temperature;
        // At the level of one box, empty is accepted; whether the whole reading is empty is
        // checkEntry's rule, tested in entry_data.
        QTest::newRow("empty box") << sys << "" << ok;
        // The blanks around the number must not make it fail.
        QTest::newRow("systolic 120") << sys << " 120 " << ok;
        QTest::newRow("systolic 200") << sys << "200" << ok;
        QTest::newRow("systolic 201 asks") << sys << "201" << ask;
        QTest::newRow("systolic 69 asks") << sys << "69" << ask;
        // The box takes a bare number; the stored "120/" form is refused here.
        QTest::newRow("systolic 120/ refused") << sys << "120/" << no;
        QTest::newRow("systolic abc refused") << sys << "abc" << no;
        // Three tiers: far enough out of range is refused outright instead of asked, as 400 is
        // while 201 only asks.
        QTest::newRow("systolic 400 refused") << sys << "400" << no;
        QTest::newRow("diastolic 150") << dia << "150" << ok;
        QTest::newRow("diastolic 151 asks") << dia << "151" << ask;
        QTest::newRow("diastolic 49 asks") << dia << "49" << ask;
        QTest::newRow("temperature 37") << temp << "37" << ok;
        QTest::newRow("temperature 38.5") << temp << "38.5" << ok;
        // 36.5 asks under the default lower bound; hypothermiaThresholdOfTheWindow shows the same
        // value accepted with a lower bound passed in.
        QTest::newRow("temperature 36.5 asks") << temp << "36.5" << ask;
        QTest::newRow("temperature 42.1 asks") << temp << "42.1" << ask;
        QTest::newRow("temperature 60 refused") << temp << "60" << no;
        QTest::newRow("temperature 20 refused") << temp << "20" << no;
        // A Fahrenheit figure falls above the refused bound (60 refused, 42.1 only asks), so it
        // cannot slip through as a Celsius one.
        QTest::newRow("temperature 98.6 in Fahrenheit refused") << temp << "98.6" << no;
        // Only a point is taken as the decimal separator.
        QTest::newRow("temperature 37,5 refused") << temp << "37,5" << no;
        QTest::newRow("pulse 72") << VitalField::PulseRate << "72" << ok;
        QTest::newRow("pulse 111 asks") << VitalField::PulseRate << "111" << ask;
        QTest::newRow("pulse 49 asks") << VitalField::PulseRate << "49" << ask;
        QTest::newRow("respiration 101 asks") << VitalField::RespRate << "101" << ask;
        QTest::newRow("respiration 18") << VitalField::RespRate << "18" << ok;
        QTest::newRow("oxygen 98") << VitalField::O2Sat << "98" << ok;
        // Saturation above 100 is refused, not asked.
        QTest::newRow("oxygen 101 refused") << VitalField::O2Sat << "101" << no;
        QTest::newRow("height 170.5") << VitalField::Height << "170.5" << ok;
        QTest::newRow("height 17a refused") << VitalField::Height << "17a" << no;
        QTest::newRow("weight 154") << VitalField::Weight << "154" << ok;
        // A zero weight is refused rather than accepted as empty.
        QTest::newRow("weight 0 refused") << VitalField::Weight << "0" << no;
    }
    // Besides the kind, every check must name the field it judged and carry a message exactly when
    // it does not accept: Accept has an empty message, Confirm and Refuse always have text.
    void value() {
        QFETCH(VitalField, field);
        QFETCH(QString, text);
        QFETCH(VitalCheck::Kind, expected);
        const VitalCheck check = VitalSignRules::checkValue(field, text);
        QCOMPARE(check.kind, expected);
        QCOMPARE(check.field, field);
        QCOMPARE(check.message.isEmpty(), expected == VitalCheck::Kind::Accept);
    }

    // The third argument of checkValue replaces the lower temperature bound: with
    // hypothermiaTemperature, 36.5, which asks by default, is accepted, while 34.9 still asks.
    void hypothermiaThresholdOfTheWindow() {
        const double low = VitalSignRules::hypothermiaTemperature;
        QCOMPARE(VitalSignRules::checkValue(VitalField::Temperature, QStringLiteral("36.5"), low).kind,
                 VitalCheck::Kind::Accept);
        QCOMPARE(VitalSignRules::checkValue(VitalField::Temperature, QStringLiteral("34.9"), low).kind,
                 VitalCheck::Kind::Confirm);
    }

    void entry_data() {
        QTest::addColumn<VitalEntry>("entry");
        QTest::addColumn<QString>("outcome"); // "" taken; "ask:<fields>"; or the refusal's start
        // Starts 60 s before admission, so it breaks only the start rule.
        VitalEntry early = reading(QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("37"));
        early.start = admitted.addSecs(-60);
        // Ends one second before its start, with every value in range.
        VitalEntry backwards = reading(QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("37"));
        backwards.end = backwards.start.addSecs(-1);
        QTest::newRow("complete reading") << reading("120", "80", "37.2", "72", "18", "98") << "";
        // A temperature alone is a whole reading.
        QTest::newRow("temperature alone") << reading("", "", "37.2") << "";
        // Oxygen alone counts as an empty reading, the same text as a reading with nothing in it.
        QTest::newRow("oxygen alone refused")
            << reading("", "", "", "", "", "98") << VitalSignRules::emptyEntryText;
        QTest::newRow("nothing refused") << reading("", "", "") << VitalSignRules::emptyEntryText;
        QTest::newRow("systolic alone, felt at the pulse") << reading("120", "", "") << "";
        // A diastolic needs a systolic beside it, while a systolic alone is taken.
        QTest::newRow("diastolic alone refused")
            << reading("", "80", "") << "A blood pressure needs its systolic value";
        // Both values are within their own ranges; only their order is refused.
        QTest::newRow("systolic below diastolic")
            << reading("80", "90", "") << VitalSignRules::invalidEntryText;
        QTest::newRow("abc refused") << reading("abc", "80", "") << "The systolic pressure must be";
        QTest::newRow("fever of 60 refused")
            << reading("", "", "60") << "The temperature of 60 cannot be right";
        QTest::newRow("before admission refused") << early << "The reading cannot start before";
        QTest::newRow("ends before it starts") << backwards << "The reading cannot end before it starts.";
        // The numbers are the int of each asking field, here the systolic of 201 and the pulse of
        // 120, joined in the order checkEntry lists them.
        QTest::newRow("high pressure and fast pulse ask") << reading("201", "80", "37", "120") << "ask:0,3";
        // A refusal drops the questions: the systolic of 201 would ask, yet the only check
        // returned is the pulse refusal.
        QTest::newRow("refusal wins over a question")
            << reading("201", "80", "37", "abc") << "The pulse rate";
    }
    void entry() {
        QFETCH(VitalEntry, entry);
        QFETCH(QString, outcome);
        const QList<VitalCheck> checks = VitalSignRules::checkEntry(entry, admitted);
        if (outcome.isEmpty()) {
            // value(0) gives a default check when the list is empty, so the failure message never
            // reads past the end.
            QVERIFY2(checks.isEmpty(), qPrintable(checks.value(0).message));
        } else if (outcome.startsWith(QLatin1String("ask:"))) {
            QStringList fields;
            for (const VitalCheck& c : checks) {
                QCOMPARE(c.kind, VitalCheck::Kind::Confirm);
                // Every question ends with the shared confirmText the window asks with.
                QVERIFY(c.message.endsWith(VitalSignRules::confirmText));
                fields << QString::number(int(c.field));
            }
            // mid(4) drops the "ask:" prefix before comparing the field list.
            QCOMPARE(fields.join(QLatin1Char(',')), outcome.mid(4));
        } else {
            // A refusal stands alone: exactly one check, of kind Refuse.
            QCOMPARE(checks.size(), 1);
            QCOMPARE(checks.first().kind, VitalCheck::Kind::Refuse);
            // startsWith lets a row give only the fixed opening of messages that go on with the
            // value, such as "The temperature of 60 cannot be right".
            QVERIFY2(checks.first().message.startsWith(outcome), qPrintable(checks.first().message));
        }
    }

    // A systolic of "0" or empty leaves the diastolic as nullopt, while "120" with or without a
    // slash clears it to empty; "0/" still yields systolic "0".
    void pressureText_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("systolic");
        QTest::addColumn<QString>("diastolic"); // "-": the box is left as it was
        QTest::newRow("both") << "120/80"
                              << "120"
                              << "80";
        QTest::newRow("systolic only") << "120/"
                                       << "120"
                                       << "";
        QTest::newRow("zero and slash") << "0/"
                                        << "0"
                                        << "-";
        QTest::newRow("zero") << "0"
                              << "0"
                              << "-";
        QTest::newRow("slash") << "/"
                               << ""
                               << "-";
        QTest::newRow("empty") << ""
                               << ""
                               << "-";
        QTest::newRow("no slash") << "120"
                                  << "120"
                                  << "";
        QTest::newRow("blanks") << " 110 / 70 "
                                << "110"
                                << "70";
    }
    void pressureText() {
        QFETCH(QString, stored);
        QFETCH(QString, systolic);
        QFETCH(QString, diastolic);
        const auto parts = splitBloodPressure(stored);
        QCOMPARE(parts.systolic, systolic);
        // value_or maps nullopt onto the row's "-" marker, so one compare covers both a cleared
        // and an untouched box.
        QCOMPARE(parts.diastolic.value_or(QStringLiteral("-")), diastolic);
        // Round trip: joining the expected parts and splitting again gives back the same systolic;
        // rows that leave the diastolic untouched or have no systolic are skipped.
        if (diastolic != QLatin1String("-") && !systolic.isEmpty())
            QCOMPARE(splitBloodPressure(bloodPressureText(systolic, diastolic)).systolic, systolic);
        // Each part is trimmed before the join, and two empty parts still give "/"; these two
        // checks do not depend on the row.
        QCOMPARE(bloodPressureText(QStringLiteral(" 120 "), QStringLiteral("80 ")), QStringLiteral("120/80"));
        QCOMPARE(bloodPressureText({}, {}), QStringLiteral("/"));
    }

    // Patient H1 has visits V1 and V2 at the same admission, but only V1 gets an outpatient
    // history row, the table the height and weight writes go to, so heightWeight of V2 stays
    // empty.
    void init() {
        db = std::make_unique<TestDatabase>();
        ClinicalFixture f(db->connection());
        f.patient(QStringLiteral("H1"), QStringLiteral("DELA CRUZ"), QStringLiteral("ANA"));
        f.visit(QStringLiteral("V1"), QStringLiteral("H1"), admitted);
        f.visit(QStringLiteral("V2"), QStringLiteral("H1"), admitted);
        db->connection().insertRow(QStringLiteral("patient_data.tbOutPatientHistory"),
                                   {{QStringLiteral("IDNum"), QStringLiteral("V1")},
                                    {QStringLiteral("HospNum"), QStringLiteral("H1")},
                                    {QStringLiteral("Transdate"), admitted}});
        vitals = std::make_unique<VitalSigns>(db->connection());
    }
    // vitals goes first because it works through db's connection.
    void cleanup() {
        vitals.reset();
        db.reset();
    }

    void addListAndCorrect() {
        const qint64 first =
            vitals->add(QStringLiteral("V1"), reading("120", "80", "37.2", "72", "18", "98"),
                        QStringLiteral("N1"), HeightWeight{QStringLiteral("170.5"), QStringLiteral("154")});
        // Starts an hour after the default start and ends at the same instant; a reading of no
        // length is taken.
        VitalEntry later = reading("130", "85", "38");
        later.start = later.start.addSecs(3600);
        later.end = later.start;
        const qint64 second = vitals->add(QStringLiteral("V1"), later, QStringLiteral("N2"), std::nullopt);
        // A reading of V2 that readings("V1") must leave out.
        vitals->add(QStringLiteral("V2"), reading("110", "70", "37"), QStringLiteral("N1"), std::nullopt);

        const auto list = vitals->readings(QStringLiteral("V1"));
        QCOMPARE(list.size(), 2);
        // readings lists newest start first, while readingsInOrder lists oldest first.
        QCOMPARE(list[0].transNum, second); // newest first
        // The two pressure values come back joined as one text.
        QCOMPARE(list[1].bp, QStringLiteral("120/80"));
        QCOMPARE(list[1].o2Sat, QStringLiteral("98"));
        QCOMPARE(list[1].encoder, QStringLiteral("N1"));
        QCOMPARE(list[1].start, admitted.addSecs(1800));
        QCOMPARE(list[1].end, admitted.addSecs(2100));
        QCOMPARE(vitals->readingsInOrder(QStringLiteral("V1")).first().transNum, first);
        // The second add passed no height and weight, and the values of the first add are still
        // there.
        QCOMPARE(vitals->heightWeight(QStringLiteral("V1"))->height, QStringLiteral("170.5"));
        QCOMPARE(vitals->heightWeight(QStringLiteral("V1"))->weight, QStringLiteral("154"));
        QVERIFY(!vitals->heightWeight(QStringLiteral("V2")));

        // correct replaces the whole reading: the pulse not given comes back empty, the encoder
        // becomes the corrector N3, and height and weight are overwritten.
        QCOMPARE(vitals->correct(QStringLiteral("V1"), first, reading("125", "82", "37.4"),
                                 QStringLiteral("N3"),
                                 HeightWeight{QStringLiteral("171"), QStringLiteral("150")}),
                 VitalSigns::Outcome::Done);
        const auto corrected = vitals->reading(QStringLiteral("V1"), first);
        QVERIFY(corrected);
        QCOMPARE(corrected->bp, QStringLiteral("125/82"));
        QCOMPARE(corrected->encoder, QStringLiteral("N3"));
        QCOMPARE(corrected->pulseRate, QString());
        QCOMPARE(vitals->heightWeight(QStringLiteral("V1"))->height, QStringLiteral("171"));
        // A reading of another visit is not this visit's to correct.
        QVERIFY(!vitals->reading(QStringLiteral("V2"), first));
    }

    // A row written straight into the table, with only visit, time and a pressure of "0/", and no
    // end time.
    void endOfARowWrittenElsewhere() {
        db->connection().insertRow(QStringLiteral("station.tbNurseVitalSigns"),
                                   {{QStringLiteral("Idnum"), QStringLiteral("V1")},
                                    {QStringLiteral("TransDate"), admitted.addSecs(600)},
                                    {QStringLiteral("BP"), QStringLiteral("0/")}});
        const auto list = vitals->readings(QStringLiteral("V1"));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].end, admitted.addSecs(600)); // no end: the start
    }

    void deleteLogsOnce() {
        const qint64 n =
            vitals->add(QStringLiteral("V1"), reading("120", "80", "37"), QStringLiteral("N1"), std::nullopt);
        // A second connection to the same database plays another desk that still lists the same
        // reading.
        auto other = db->openAnother();
        VitalSigns otherDesk(*other);
        // The first delete writes the log line, with its own user and host.
        QCOMPARE(otherDesk.remove(QStringLiteral("V1"), n, QStringLiteral("N2"), QStringLiteral("DESK2")),
                 VitalSigns::Outcome::Done);
        // This desk still lists the reading and deletes it too: told, not logged twice.
        QCOMPARE(vitals->remove(QStringLiteral("V1"), n, QStringLiteral("N1"), QStringLiteral("DESK1")),
                 VitalSigns::Outcome::Gone);
        // Correcting a reading another desk deleted reports Gone too, rather than writing it back.
        QCOMPARE(vitals->correct(QStringLiteral("V1"), n, reading("120", "80", "37"), QStringLiteral("N1"),
                                 std::nullopt),
                 VitalSigns::Outcome::Gone);
        // One log line in all: Remarks carries the reading's number, and StationID is "OPD" though
        // remove is given no station.
        const auto log = db->connection().query(
            QStringLiteral("SELECT Idnum, Remarks, UserID, Hostname, StationID FROM station.tbStationLogs"));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().text(QStringLiteral("Remarks")),
                 QStringLiteral("DELETE VITAL SIGNS: %1").arg(n));
        QCOMPARE(log.first().text(QStringLiteral("UserID")), QStringLiteral("N2"));
        QCOMPARE(log.first().text(QStringLiteral("Hostname")), QStringLiteral("DESK2"));
        QCOMPARE(log.first().text(QStringLiteral("StationID")), QStringLiteral("OPD"));
        QVERIFY(vitals->readings(QStringLiteral("V1")).isEmpty());
    }

    // "1 = 1" refuses every log insert, so the delete must throw DbError and be taken back: the
    // reading stays and no log row is left.
    void failedDeleteLeavesAll() {
        const qint64 n =
            vitals->add(QStringLiteral("V1"), reading("120", "80", "37"), QStringLiteral("N1"), std::nullopt);
        opd::test::refuseWrites(db->connection(), QStringLiteral("station"), QStringLiteral("tbStationLogs"),
                                QStringLiteral("1 = 1"));
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, vitals->remove(QStringLiteral("V1"), n,
                                                                  QStringLiteral("N1"), QStringLiteral("D")));
        QCOMPARE(vitals->readings(QStringLiteral("V1")).size(), 1);
        QCOMPARE(logRows(), 0);
    }

    // Only a height of '999' is refused, so the add throws on the history update, and the reading
    // written before it in the same call must be gone as well.
    void failedSizeUpdateTakesTheReadingBack() {
        opd::test::refuseWrites(db->connection(), QStringLiteral("patient_data"),
                                QStringLiteral("tbOutPatientHistory"), QStringLiteral("NEW.Height = '999'"));
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 vitals->add(QStringLiteral("V1"), reading("120", "80", "37"),
                                             QStringLiteral("N1"),
                                             HeightWeight{QStringLiteral("999"), QStringLiteral("1")}));
        QVERIFY(vitals->readings(QStringLiteral("V1")).isEmpty());
    }

    // A visit with no reading is not complete, one with pressure, temperature, pulse and
    // respiration is, and deleting that reading makes it incomplete again.
    void completenessFollowsTheReadings() {
        QVERIFY(!vitals->isComplete(QStringLiteral("V1")));
        const qint64 n = vitals->add(QStringLiteral("V1"), reading("120", "80", "37", "72", "18"),
                                     QStringLiteral("N1"), std::nullopt);
        QVERIFY(vitals->isComplete(QStringLiteral("V1")));
        vitals->remove(QStringLiteral("V1"), n, QStringLiteral("N1"), QStringLiteral("D"));
        QVERIFY(!vitals->isComplete(QStringLiteral("V1")));
    }
};

// Runs the tests with a QCoreApplication; the .moc include is needed because the Q_OBJECT class
// sits in this .cpp.
QTEST_GUILESS_MAIN(TestVitalSigns)
#include "tst_vitalsigns.moc"
