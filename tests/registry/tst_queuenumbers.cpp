/*
 * Checks how QueueNumbers gives out the day's queue numbers against a fresh TestDatabase per test;
 * init creates it and cleanup drops it. addVisits seeds one patient and a run of visits through
 * RegistryFixture. The tests then check four things: numberFor assigns running numbers and hands
 * back the same number when asked again, existingNumber only reads, text pads to four digits, and
 * two threads on separate connections asking at once never share a number.
 */
#include "RegistryFixture.h"
#include "TestDatabase.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "registry/QueueNumbers.h"

#include <QSet>
#include <QThread>
#include <QtTest>

using opd::registry::QueueNumbers;
using opd::test::at;
using opd::test::RegistryFixture;
using opd::test::TestDatabase;

class TestQueueNumbers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Creates one patient numbered prefix + "P" and `count` visits numbered prefix1..prefixN, all
    // at the same hour. For example, "A" with 3 gives patient "AP" and visits "A1", "A2" and "A3";
    // distinct prefixes keep calls apart.
    void addVisits(const QString& prefix, int count) {
        RegistryFixture f(db->connection());
        f.patient(prefix + QStringLiteral("P"), QStringLiteral("REYES"), QStringLiteral("ANA"));
        for (int i = 1; i <= count; ++i)
            f.visit(QStringLiteral("%1%2").arg(prefix).arg(i), prefix + QStringLiteral("P"),
                    at(2025, 3, 1, 8));
    }

  private Q_SLOTS:
    // Each test function gets its own database, so numbers given in one test never carry into the
    // next.
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    // The day's numbers run from 1; a visit keeps its number when its slip is printed again.
    void numbersRunAndAreKept() {
        addVisits(QStringLiteral("V"), 3);
        QueueNumbers queue(db->connection());
        // existingNumber only reads, and 0 means no number yet; had it assigned one, V1 would not
        // get 1 below.
        QCOMPARE(queue.existingNumber(QStringLiteral("V1")), 0);
        QCOMPARE(queue.numberFor(QStringLiteral("V1")), 1);
        QCOMPARE(queue.numberFor(QStringLiteral("V2")), 2);
        // Asked again after V2, V1 keeps 1 rather than getting 3.
        QCOMPARE(queue.numberFor(QStringLiteral("V1")), 1);
        // Blanks around the visit number are trimmed, since the number given for " V3 " is found
        // again under "V3".
        QCOMPARE(queue.numberFor(QStringLiteral(" V3 ")), 3);
        QCOMPARE(queue.existingNumber(QStringLiteral("V3")), 3);
        // Three visits give three rows, so the repeated request for V1 added none.
        QCOMPARE(db->connection()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOPDQueueNumber"))
                     .toInt(),
                 3);
        // The day is the server's.
        QCOMPARE(db->connection()
                     .scalar(QStringLiteral(
                         "SELECT QueueDate FROM patient_data.tbOPDQueueNumber WHERE IDNum = 'V2'"))
                     .toString(),
                 db->connection().serverNow().date().toString(Qt::ISODate));
        // A number that is blank after trimming is refused with a DbError instead of being given a
        // queue number.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, queue.numberFor(QStringLiteral("  ")));
        // The failed call must leave no transaction open on the connection.
        QCOMPARE(db->connection().transactionDepth(), 0);
    }

    // The 10000 row shows that the padding widens past four digits and never cuts the number.
    void printedWithFourDigits_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << "0001";
        QTest::newRow("hundreds") << 305 << "0305";
        QTest::newRow("four digits") << 9999 << "9999";
        QTest::newRow("past four digits") << 10000 << "10000";
    }
    void printedWithFourDigits() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(QueueNumbers::text(number), text);
    }

    // Two desks give out numbers at the same moment, each for its own visits and both for the same
    // visits: no number is given twice, and a visit printed at both desks has one number.
    void twoDesksNeverShareANumber() {
        // Each desk numbers 15 visits of its own and, interleaved with its first 10, the same 10
        // shared "S" visits, so both threads ask for S1..S10 close together.
        constexpr int own = 15;
        constexpr int shared = 10;
        addVisits(QStringLiteral("A"), own);
        addVisits(QStringLiteral("B"), own);
        addVisits(QStringLiteral("S"), shared);
        // Each thread opens its own connection from this URL rather than using the fixture's
        // connection.
        const auto url = db->url();
        // One slot per desk, written only by that desk's thread and read only after both threads
        // are joined.
        QHash<QString, int> numbers[2];
        QString failures[2];
        auto desk = [&](int index, const QString& prefix) {
            // numbers, failures and url are taken by reference and outlive the threads because the
            // test waits for both; index and prefix are copied.
            return QThread::create([&, index, prefix] {
                try {
                    auto connection = opd::db::Connection::open(url);
                    QueueNumbers queue(*connection);
                    for (int i = 1; i <= own; ++i) {
                        const QString mine = QStringLiteral("%1%2").arg(prefix).arg(i);
                        numbers[index].insert(mine, queue.numberFor(mine));
                        if (i <= shared) {
                            const QString both = QStringLiteral("S%1").arg(i);
                            numbers[index].insert(both, queue.numberFor(both));
                        }
                    }
                } catch (const std::exception& e) {
                    // An exception cannot cross out of the thread to QTest, so its text is kept
                    // and reported after the join.
                    failures[index] = QString::fromUtf8(e.what());
                }
            });
        };
        std::unique_ptr<QThread> a(desk(0, QStringLiteral("A"))), b(desk(1, QStringLiteral("B")));
        a->start();
        b->start();
        // Two minutes per thread; a desk that never finishes fails the test here instead of
        // hanging it.
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(), qPrintable(failures[0] + failures[1]));

        for (int i = 1; i <= shared; ++i) {
            const QString both = QStringLiteral("S%1").arg(i);
            QCOMPARE(numbers[0].value(both), numbers[1].value(both));
        }
        // Merging by visit number gives 15 + 15 + 10 = 40 keys, because each shared visit
        // collapses into one key.
        QHash<QString, int> all = numbers[0];
        all.insert(numbers[1]);
        QCOMPARE(all.size(), 2 * own + shared);
        QSet<int> given;
        for (int n : std::as_const(all))
            given.insert(n);
        // As many distinct numbers as visits means no number went to two visits.
        QCOMPARE(given.size(), all.size());
        // What the table holds is what the desks were told.
        QueueNumbers queue(db->connection());
        // Reads the stored numbers back through this thread's connection and compares them with
        // what each desk was told.
        for (auto it = all.constBegin(); it != all.constEnd(); ++it)
            QCOMPARE(queue.existingNumber(it.key()), it.value());
    }
};

QTEST_MAIN(TestQueueNumbers)
#include "tst_queuenumbers.moc"
