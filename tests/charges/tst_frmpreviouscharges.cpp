// "Previous Charges" for the picked patient and the receivable charges for the picked visit: what they
// list, "No Patient selected." and "No Records found.", and re-printing and cancelling from them through
// the same routine as the charge entry (the result check and the stock returned included).
#include "FakeCurrentUser.h"
#include "PostingFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "charges/ChargeCancellation.h"
#include "charges/ui/frmPreviousCharges.h"
#include "reports/ReportSession.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace opd::charges;
using opd::app::AppContext;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;
using namespace opd::test::posting;
using Answer = opd::app::Messages::Answer;
using Kind = frmPreviousCharges::Kind;

// Declaring the enum as a metatype lets it serve as a QTest data column for addColumn and QFETCH.
Q_DECLARE_METATYPE(frmPreviousCharges::Kind)

class TestFrmPreviousCharges : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    QList<opd::reports::ViewerRequest> viewed;

    Connection& c() { return db->connection(); }
    // Reads a single value as a double; the tests use it for both counts and quantities.
    double value(const QString& sql) { return c().scalar(sql).toDouble(); }

    // A laboratory examination and a medicine on this visit, an X-ray on an earlier one.
    void postTwoVisits() {
        ChargePosting posting(c(), context->settings);
        posting.SaveCharges(slip({line(QStringLiteral("LB"), QStringLiteral("CBC"), QStringLiteral("300")),
                                  line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("10"),
                                       QStringLiteral("L1"), QStringLiteral("2"))}));
        PostingInput earlier =
            slip({line(QStringLiteral("XR"), QStringLiteral("CXR"), QStringLiteral("800"))});
        earlier.header.idNum = QStringLiteral("250009B");
        posting.SaveCharges(earlier);
    }

    // An empty visit ID makes Form_Load refuse with noPatient, and the function returns null.
    std::unique_ptr<frmPreviousCharges> open(Kind kind, const QString& idNum = QStringLiteral("260001B")) {
        auto form = std::make_unique<frmPreviousCharges>(*context, c(), kind);
        form->resize(1000, 600);
        if (!form->Form_Load(idNum, QStringLiteral("00000001")))
            return nullptr;
        form->show();
        return form;
    }
    QTableWidget* grid(frmPreviousCharges& f) {
        return f.findChild<QTableWidget*>(QStringLiteral("grdPrevious"));
    }
    QPushButton* button(frmPreviousCharges& f, const char* name) {
        return f.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Matches on the item in column 2. Unlike the charge list, reversal rows are not skipped, so
    // the first row with that item is picked.
    bool pick(frmPreviousCharges& f, const QString& item) {
        QTableWidget* g = grid(f);
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 2)->text() == item) {
                g->setCurrentCell(r, 1);
                return true;
            }
        return false;
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        context = std::make_unique<AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("E400"));
        user->showmain();
        context->currentUser = std::move(user);
        viewed.clear();
        opd::reports::ReportSession::of(*context).setViewer(
            [this](const opd::reports::ViewerRequest& r) { viewed << r; });
        fillHospital(c());
        // A second visit of patient 00000001, so the Previous kind has charges from more than one
        // visit to list.
        c().execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES "
                                   "('250009B', '00000001', '2025-06-01 08:00:00')"));
    }
    void cleanup() {
        context.reset();
        db.reset();
    }

    void kinds_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("rows");
        // Previous lists CBC, M1 and CXR across both visits, 3 rows. Receivable lists only visit
        // 260001B's CBC and M1, 2 rows.
        QTest::newRow("previous: every visit of the patient") << Kind::Previous << 3;
        QTest::newRow("receivable: the picked visit") << Kind::Receivable << 2;
    }
    void kinds() {
        QFETCH(Kind, kind);
        QFETCH(int, rows);
        // Without a picked visit nothing opens.
        QVERIFY(!open(kind, QString()));
        QCOMPARE(messages.last().text, frmPreviousCharges::noPatient);
        QCOMPARE(messages.last().caption, QStringLiteral("ERROR"));

        // A visit without charges says so.
        auto empty = open(kind);
        QVERIFY(empty);
        QVERIFY(empty->findChild<QLabel*>(QStringLiteral("lblNoRecords"))->isVisible());
        QVERIFY(!button(*empty, "cmdRevoke")->isEnabled());
        QVERIFY(!button(*empty, "cmdReprint")->isEnabled());
        // Both kinds carry the same window title.
        QCOMPARE(empty->windowTitle(), QStringLiteral("Previous Charges"));

        postTwoVisits();
        auto form = open(kind);
        QVERIFY(form);
        QCOMPARE(grid(*form)->rowCount(), rows);
        QVERIFY(!form->findChild<QLabel*>(QStringLiteral("lblNoRecords"))->isVisible());
        // The previous charges are a list: nothing there cancels or re-prints, not even a double-click
        // or Delete on a line.
        const bool receivable = kind == Kind::Receivable;
        // The revoke and reprint buttons are shown and enabled only for the Receivable kind.
        for (const char* name : {"cmdRevoke", "cmdReprint"}) {
            QCOMPARE(button(*form, name)->isVisible(), receivable);
            QCOMPARE(button(*form, name)->isEnabled(), receivable);
        }
        if (receivable)
            return;
        QTableWidget* g = grid(*form);
        // Counted before the attempts: a double-click, Delete or Return on any row must add no
        // message and write no cancellation.
        const auto told = messages.shown.size();
        for (int r = 0; r < g->rowCount(); ++r) {
            g->setCurrentCell(r, 1);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(r, 1)).center());
            QTest::keyClick(g, Qt::Key_Delete);
            QTest::keyClick(g, Qt::Key_Return);
        }
        QCOMPARE(messages.shown.size(), told);
        QVERIFY(messages.unexpected.isEmpty());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM station.tbChargeCancellation")), 0.0);
    }

    void resultOutIsRefusedAndStockComesBack() {
        const Kind kind = Kind::Receivable;
        postTwoVisits();
        // RequestStatus 'Y' marks the laboratory result as out, so the CBC must be refused.
        c().execute(QStringLiteral("UPDATE laboratory.tbLabMaster SET RequestStatus = 'Y'"));
        auto form = open(kind);
        QVERIFY(form);

        QVERIFY(pick(*form, QStringLiteral("CBC")));
        QTest::mouseClick(button(*form, "cmdRevoke"), Qt::LeftButton);
        QCOMPARE(messages.last().text, ChargeCancellation::withResult);
        // Nothing was queued, so an empty unexpected list proves no confirmation question was
        // asked for CBC.
        QVERIFY(messages.unexpected.isEmpty()); // refused before the question
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillOPDailyOut WHERE DRCR = 'C'")),
                 0.0);

        // The medicine goes back to the stock with a negative quantity.
        const int rows = grid(*form)->rowCount();
        QVERIFY(pick(*form, QStringLiteral("M1")));
        messages.answer(Answer::Yes);
        QTest::mouseClick(button(*form, "cmdRevoke"), Qt::LeftButton);
        QVERIFY(messages.unexpected.isEmpty());
        // The returning stock card row is the one with a negative amount, and it carries the 2
        // units as -2.
        QCOMPARE(value(QStringLiteral("SELECT Quantity FROM inventory.tbInvStockCard WHERE Amount < 0")),
                 -2.0);
        QCOMPARE(value(QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'M1'")),
                 100000.0);
        QCOMPARE(grid(*form)->rowCount(), rows + 1);
        // Exactly one cancellation record, for M1 under user E400: the refused CBC wrote none.
        QCOMPARE(
            value(QStringLiteral("SELECT COUNT(*) FROM station.tbChargeCancellation WHERE UserID = 'E400'")),
            1.0);
    }

    void reprintsTheSlipOfItsOwnVisit() {
        postTwoVisits();
        // Opened on the earlier visit, so the re-print must carry that visit's slip C2V and its ID
        // number.
        auto form = open(Kind::Receivable, QStringLiteral("250009B"));
        QVERIFY(form);
        QVERIFY(pick(*form, QStringLiteral("CXR")));
        QTest::mouseClick(button(*form, "cmdReprint"), Qt::LeftButton);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed[0].report->definition().name, QStringLiteral("ChargeSlipNew_Reprint"));
        QCOMPARE(viewed[0].report->parameters().value(QStringLiteral("RefNum")).toString(),
                 QStringLiteral("C2V"));
        QCOMPARE(viewed[0].report->parameters().value(QStringLiteral("IDNum")).toString(),
                 QStringLiteral("250009B"));
    }
};

QTEST_MAIN(TestFrmPreviousCharges)
#include "tst_frmpreviouscharges.moc"
