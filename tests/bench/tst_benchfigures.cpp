// What opd-bench's write figures leave behind on a database that desks keep using.
#include "Bench.h"
#include "TestDatabase.h"
#include "components/registration/RegistrationService.h"
#include "db/DbError.h"

#include <QtTest>
#include <atomic>
#include <thread>

using opd::components::PatientRecord;
using opd::components::RegistrationService;
using opd::components::VisitRecord;
using opd::test::TestDatabase;

// Runs named figures from the opd-bench registry against a test database and checks what each
// leaves behind: the sample counts, the duplicate and lost counts that the concurrent figures
// report, and the live tables and counters they must not touch. registerOne registers one
// outpatient visit through RegistrationService; it is used both to seed a visit and as a
// concurrent desk on a connection of its own. Each test looks a figure up by name, runs it with a
// Context over the database URL and connection, and then queries that same connection.
class TestBenchFigures : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Each n gives a different first name and birth date, so the desk's registrations are distinct
    // patients.
    static RegistrationService::Result registerOne(opd::db::Connection& c, int n) {
        PatientRecord p;
        p.lastName = QStringLiteral("DESK");
        p.firstName = QStringLiteral("PATIENT %1").arg(n);
        p.sex = QStringLiteral("M");
        p.birthDate = QDate(1990, 1, 1).addDays(n);
        VisitRecord v;
        v.registrationType = 2;
        v.serviceIds = {QStringLiteral("S1")};
        v.userId = QStringLiteral("CLERK");
        return RegistrationService(c).registerVisit(p, v);
    }

  private Q_SLOTS:
    // Seeds service S1, which every registerOne visit asks for.
    void init() {
        db = std::make_unique<TestDatabase>();
        db->connection().execute(QStringLiteral(
            "INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES ('S1', 'MEDICINE')"));
    }
    void cleanup() { db.reset(); }

    // A desk registers while register.new is measured: every number stays unique afterwards and the
    // bench leaves no patient behind.
    void registerFigureNeverDisturbsADesk() {
        const auto figures = opd::bench::Registry::all();
        // Figures are found by name; a missing figure fails the test at the check that follows
        // instead of crashing.
        const auto figure = std::find_if(figures.begin(), figures.end(), [](const auto& f) {
            return f.name == QLatin1String("register.new");
        });
        QVERIFY(figure != figures.end());
        // The desk keeps registering from before the figure starts until after it ends.
        std::atomic<int> deskRegistrations{0};
        std::atomic<bool> stop{false};
        QString deskError;
        // The desk opens its own connection from the URL; any exception is kept as text and
        // reported after join.
        std::thread desk([&] {
            try {
                auto c = opd::db::Connection::open(db->url());
                // Stops only after stop is set and at least three registrations have been made.
                while (!stop.load() || deskRegistrations.load() < 3) {
                    registerOne(*c, deskRegistrations.load());
                    ++deskRegistrations;
                }
            } catch (const std::exception& e) {
                deskError = QString::fromUtf8(e.what());
            }
        });
        // The figure starts only once the desk has registered at least once, or has failed.
        while (deskRegistrations.load() == 0 && deskError.isEmpty())
            std::this_thread::yield();
        // 200 is the number of samples the figure takes, checked below.
        opd::bench::Context context{db->url(), db->connection(), 0, 0, 200};
        const auto measured = figure->run(context);
        // Set before join so the desk loop can end.
        stop = true;
        desk.join();
        QVERIFY2(deskError.isEmpty(), qPrintable(deskError));
        QVERIFY2(measured.skipped.isEmpty(), qPrintable(measured.skipped));
        QCOMPARE(int(measured.samplesMs.size()), 200);
        // The next registration gets fresh numbers.
        const auto next = registerOne(db->connection(), 99);
        // The counter still yields a hospital number after the figure has run.
        QVERIFY(!next.hospNum.isEmpty());
        auto& c = db->connection();
        // Rows equal the desk registrations plus the one just made, with as many distinct hospital
        // numbers, so no number was given twice and no bench patient remains.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")).toInt(),
                 deskRegistrations.load() + 1);
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT COUNT(DISTINCT HospNum) FROM patient_data.tbMaster")).toInt(),
            deskRegistrations.load() + 1);
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM patient_data.tbMaster WHERE LastName = 'BENCHMARK'"))
                     .toInt(),
                 0);
    }

    // The posting figures write on a scratch database only, and count what concurrent desks did: every
    // slip number once, every line written.
    void postingFiguresCountDuplicatesAndLostLines() {
        const auto figures = opd::bench::Registry::all();
        auto& c = db->connection();
        for (const char* name : {"post.slip20", "post.concurrent8"}) {
            const auto figure = std::find_if(figures.begin(), figures.end(),
                                             [&](const auto& f) { return f.name == QLatin1String(name); });
            QVERIFY2(figure != figures.end(), name);
            opd::bench::Context context{db->url(), c, 0, 0, 5};
            const auto measured = figure->run(context);
            QVERIFY2(measured.skipped.isEmpty(), qPrintable(measured.skipped));
            // post.slip20 runs as one desk; post.concurrent8 runs four desks on SQLite and eight
            // on other backends, each taking 5 samples.
            const int desks = QLatin1String(name) == QLatin1String("post.slip20")
                                  ? 1
                                  : (TestDatabase::backend() == opd::db::Backend::Sqlite ? 4 : 8);
            // With 8 desks that is 5 × 8 = 40 samples.
            QCOMPARE(int(measured.samplesMs.size()), 5 * desks);
            if (desks > 1)
                QVERIFY2(measured.extra.contains(QStringLiteral("slips=%1 ").arg(5 * desks)) &&
                             measured.extra.contains(QStringLiteral(" dup=0 lost=0 failed=0")),
                         qPrintable(measured.extra));
        }
        // The live posting table is still empty and the live slip counter reads 0, so the figures
        // wrote only to their scratch database.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillOPDailyOut")).toInt(), 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT ChargeSlip FROM patient_data.tbOPDChargeSlip")).toInt(), 0);
    }

    // The request figures also write on a scratch database only: every transaction number once, every
    // log-book line written.
    void orderFiguresCountDuplicatesAndLostLines() {
        const auto figures = opd::bench::Registry::all();
        auto& c = db->connection();
        for (const char* name : {"orders.save10", "orders.save10_direct", "orders.concurrent8"}) {
            const auto figure = std::find_if(figures.begin(), figures.end(),
                                             [&](const auto& f) { return f.name == QLatin1String(name); });
            QVERIFY2(figure != figures.end(), name);
            opd::bench::Context context{db->url(), c, 0, 0, 3};
            const auto measured = figure->run(context);
            QVERIFY2(measured.skipped.isEmpty(), qPrintable(measured.skipped));
            const bool concurrent = QLatin1String(name) == QLatin1String("orders.concurrent8");
            // Only orders.concurrent8 runs several desks, by the same four-or-eight rule as
            // posting.
            const int desks = !concurrent ? 1 : (TestDatabase::backend() == opd::db::Backend::Sqlite ? 4 : 8);
            QCOMPARE(int(measured.samplesMs.size()), 3 * desks);
            if (concurrent)
                QVERIFY2(measured.extra.contains(QStringLiteral("saves=%1 ").arg(3 * desks)) &&
                             measured.extra.contains(QStringLiteral(" dup=0 lost=0 failed=0")),
                         qPrintable(measured.extra));
        }
        // No log-book line is left and the live transaction counter still reads 0.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile")).toInt(), 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT TransNum FROM patient_data.tbAdmLastNumber")).toInt(), 0);
    }

    // The history figures measure 2,000 visits of their own and leave none of them behind.
    void historyFiguresLeaveNoVisit_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("history") << "history.load_2000_visits";
        QTest::newRow("clinical information") << "history.clinical_info_2000_visits";
    }
    void historyFiguresLeaveNoVisit() {
        QFETCH(QString, name);
        auto& c = db->connection();
        const auto visit = registerOne(c, 1);
        // An admission record I1 for the registered patient, plus one discharge instruction, gives
        // the history figures a visit with clinical data.
        c.execute(QStringLiteral(
                      "INSERT INTO patient_data.tbPatient (IDNum, HospNum, AdmDate) VALUES ('I1', ?, ?)"),
                  {visit.hospNum, QDateTime(QDate(2020, 1, 1), QTime(8, 0))});
        c.execute(QStringLiteral(
            "INSERT INTO station.tbNurseDischargeInstructions (IDNum, Instruction) VALUES ('I1', 'REST')"));
        const auto figures = opd::bench::Registry::all();
        const auto figure =
            std::find_if(figures.begin(), figures.end(), [&](const auto& f) { return f.name == name; });
        QVERIFY(figure != figures.end());
        // Three samples, matching the check below.
        opd::bench::Context context{db->url(), c, 1, 1, 3};
        const auto measured = figure->run(context);
        QVERIFY2(measured.skipped.isEmpty(), qPrintable(measured.skipped));
        QCOMPARE(int(measured.samplesMs.size()), 3);
        // One outpatient row remains, so none of the 2,000 visits the figure makes are left.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient")).toInt(), 1);
    }

    // The nurse's window's figure lists 50 requests of its own and leaves none of them behind.
    void clinicalOpenLeavesNoRequest() {
        auto& c = db->connection();
        registerOne(c, 1);
        const auto figures = opd::bench::Registry::all();
        const auto figure = std::find_if(figures.begin(), figures.end(), [](const auto& f) {
            return f.name == QLatin1String("clinical.open");
        });
        QVERIFY(figure != figures.end());
        opd::bench::Context context{db->url(), c, 1, 1, 3};
        const auto measured = figure->run(context);
        QVERIFY2(measured.skipped.isEmpty(), qPrintable(measured.skipped));
        QCOMPARE(int(measured.samplesMs.size()), 3);
        // No request made by the figure is left in the communication file.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile")).toInt(),
                 0);
    }
};

// A GUI-less main is enough because these tests use no widgets.
QTEST_GUILESS_MAIN(TestBenchFigures)
#include "tst_benchfigures.moc"
