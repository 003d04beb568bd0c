// opd-admin price: the steps of an item's price for a visit, as a supervisor reads them to a patient,
// the same as the windows price it.
#include "TestDatabase.h"
#include "cli/CommandLine.h"
#include "cli/PriceCommand.h"
#include "db/Connection.h"

#include <QtTest>

using opd::cli::CommandLine;
using opd::test::TestDatabase;

// Runs the price command against a fresh test database and checks the steps it prints for item
// XR:0012, and the refusals it gives for bad input. Each row goes through run, which points the
// command at this test's database, captures both streams and returns the exit code with the output
// split into lines. init seeds the settings, holiday, price list, patient and two visits before
// each test function, and cleanup drops the database, so no test sees another's writes.
class TestPriceCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    void exec(const QString& sql, const QVariantList& params = {}) { db->connection().execute(sql, params); }

    // What one command run left behind: its exit code, its non-empty output lines and its whole
    // error text.
    struct Run {
        int code = 0;
        QStringList out;
        QString err;
    };
    // Both streams are flushed before their strings are read, because a QTextStream may still hold
    // text in its buffer. SkipEmptyParts drops the empty piece after the last newline, so a run
    // that prints nothing yields an empty list.
    Run run(QStringList arguments) {
        arguments << QStringLiteral("--database") << db->url().toString();
        QString out, err;
        QTextStream o(&out), e(&err);
        Run r;
        r.code = opd::cli::runPriceCommand(CommandLine(arguments), o, e);
        o.flush();
        e.flush();
        r.out = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        r.err = err;
        return r;
    }

  private Q_SLOTS:
    // Settings row 1 sets HolidayRate to 10 and every flag column to 1. Both visits share an
    // admission time that is not the seeded holiday, and only V2 has an international row, so V1
    // prices at the plain class rate.
    void init() {
        db = std::make_unique<TestDatabase>();
        exec(QStringLiteral("INSERT INTO patient_data.tbOPD_Settings (SettingID, HolidayRate, isAllowNewOPStatRate, "
                            "isPostChargeMarkUp, isAssesmentMarkUp, isAllowHolidayRate, IsAllowCheckIfInternational) "
                            "VALUES (1, 10, 1, 1, 1, 1, 1)"));
        exec(QStringLiteral("INSERT INTO build_file.tbCoHolidays (HolidayName, HolidayDate, isFixed, HolidayMonthDay) "
                            "VALUES ('RIZAL DAY', '2026-12-30', 0, '12-30')"));
        // RateA 300 is the class price every passing row starts from; RateF 250 never appears in
        // the expected lines.
        exec(QStringLiteral("INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA, RateF) VALUES "
                            "('0012', 'CHEST PA', 300, 250)"));
        exec(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES "
                            "('H1', 'SANTOS', 'ANA')"));
        exec(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES "
                            "('V1', 'H1', '2026-12-14 08:00:00'), ('V2', 'H1', '2026-12-14 08:00:00')"));
        exec(QStringLiteral("INSERT INTO patient_data.tbOPDInternational (IDNum, Nationality) VALUES "
                            "('V2', 'JAPANESE')"));
    }
    void cleanup() { db.reset(); }

    // Worked numbers: V2 adds 10%, so 300 becomes 330 and two units make 660. On the holiday the
    // markup comes first, 300 to 330, and the international step applies on top of it, 330 to 363.
    // V1 stays at 300.
    void stepsOfAPrice_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("lines");
        const QStringList item{QStringLiteral("--item"), QStringLiteral("XR:0012")};
        QTest::newRow("cash visit") << (QStringList{"--visit", "V1"} + item)
                                    << QStringList{"class price=300.00 RateA", "unit_price=300.00 amount=300.00"};
        QTest::newRow("international, two") << (QStringList{"--visit", "V2", "--quantity", "2"} + item)
                                             << QStringList{"class price=300.00 RateA",
                                                            "international price=330.00 percent=10",
                                                            "unit_price=330.00 amount=660.00"};
        QTest::newRow("on a holiday")
            << (QStringList{"--visit", "V2", "--at", "2026-12-30 10:00:00"} + item)
            << QStringList{"class price=300.00 RateA", "markup price=330.00 category=1 percent=10",
                           "international price=363.00 percent=10", "unit_price=363.00 amount=363.00"};
        // The same examination ordered from the nurse's window costs the same.
        QTest::newRow("ordered") << (QStringList{"--visit", "V2", "--path", "order"} + item)
                                 << QStringList{"class price=300.00 RateA",
                                                "international price=330.00 percent=10",
                                                "unit_price=330.00 amount=330.00"};
    }
    // The error text is compared first, so a failing row shows the command's message.
    void stepsOfAPrice() {
        QFETCH(QStringList, arguments);
        const Run r = run(arguments);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QTEST(r.out, "lines");
    }

    // Exit code 1 marks well-formed arguments naming a visit or item that is not found; 2 marks
    // arguments the command cannot accept.
    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no visit") << QStringList{"--visit", "V9", "--item", "XR:0012"} << 1 << "there is no visit V9";
        QTest::newRow("unknown item") << QStringList{"--visit", "V1", "--item", "XR:9999"} << 1
                                      << "XR:9999 is not in the price lists";
        QTest::newRow("bad quantity") << QStringList{"--visit", "V1", "--item", "XR:0012", "--quantity", "1/2"} << 2
                                      << "--quantity must be a number";
        QTest::newRow("bad path") << QStringList{"--visit", "V1", "--item", "XR:0012", "--path", "cashier"} << 2
                                  << "--path is one of";
        QTest::newRow("item without department") << QStringList{"--visit", "V1", "--item", "0012"} << 2
                                                 << "--item REVENUE:CODE are required";
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = run(arguments);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPriceCommand)
#include "tst_pricecommand.moc"
