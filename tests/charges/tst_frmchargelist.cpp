// The charge window's "List of Charges Entered": re-printing a posted slip on the re-print templates and
// cancelling a posted line by its buttons and by a double-click, through the one cancellation routine.
#include "FakeCurrentUser.h"
#include "PostingFixture.h"
#include "ScriptedMessages.h"
#include "ScriptedPickers.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "charges/ChargeCancellation.h"
#include "charges/ui/frmCharge.h"
#include "reports/ReportSession.h"

#include <QPushButton>
#include <QTableWidget>
#include "MoneyValues.h"

#include <QtTest>

using namespace opd::charges;
using opd::app::AppContext;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::ScriptedPickers;
using opd::test::TestDatabase;
using namespace opd::test::posting;
using Answer = opd::app::Messages::Answer;

// Each slot runs on a fresh TestDatabase that init creates and cleanup drops. Reports are captured
// in viewed instead of being shown, and scripted messages answer every question, so the whole form
// runs without a person at the screen.
class TestFrmChargeList : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<ScriptedPickers> pickers;
    // init replaces the ReportSession viewer with a lambda that appends here, so each report the
    // form asks to show becomes one entry, with its caption, definition and parameters.
    QList<opd::reports::ViewerRequest> viewed;

    Connection& c() { return db->connection(); }
    // The condition is pasted after WHERE as raw SQL, so "1 = 1" counts every row in
    // billing.tbBillOPDailyOut.
    int count(const QString& where) {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillOPDailyOut WHERE ") + where)
            .toInt();
    }

    // Posts one slip through ChargePosting, with an OR line S1 at 100 and a PH medicine line M1,
    // and returns the slip number SaveCharges gives back. With a rate, a SENIOR CITIZEN discount
    // of that percent is attached, so post(10) gives a 10 percent credit.
    QString post(std::optional<double> discountRate = std::nullopt) {
        PostingInput in = slip({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("100")),
                                line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("10"),
                                     QStringLiteral("L1"), QStringLiteral("2"))});
        if (discountRate)
            in.discount = SlipDiscount{QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"),
                                       opd::test::percentOf(*discountRate), {}};
        return ChargePosting(c(), context->settings).SaveCharges(in);
    }

    // The department search always answers with an empty optional. A null result means Form_Load
    // refused the visit, which each test checks with QVERIFY before going on. The form is sized
    // and shown so the grid has real geometry for the clicks the tests make at cell positions.
    std::unique_ptr<frmCharge> open() {
        ChargeDialogs dialogs;
        dialogs.pickers = pickers;
        dialogs.departmentSearch = [](const QString&, const QString&) { return std::optional<QString>(); };
        auto form = std::make_unique<frmCharge>(*context, c(), dialogs);
        form->resize(1300, 700);
        if (!form->Form_Load(QStringLiteral("260001B"), QStringLiteral("00000001")))
            return nullptr;
        form->show();
        return form;
    }
    // Found by object name, so renaming the grid makes this null and the tests crash rather than
    // fail.
    QTableWidget* list(frmCharge& form) {
        return form.findChild<QTableWidget*>(QStringLiteral("mshflexList"));
    }
    // As the tests use them, cmdOption_0 is re-print and cmdOption_1 is cancel.
    QPushButton* option(frmCharge& form, int n) {
        return form.findChild<QPushButton*>(QStringLiteral("cmdOption_%1").arg(n));
    }
    // Picks the listed row of an item that is a charge, not its reversal.
    int pick(frmCharge& form, const QString& item) {
        QTableWidget* l = list(form);
        for (int r = 0; r < l->rowCount(); ++r)
            if (l->item(r, 2)->text() == item && !l->item(r, 5)->text().startsWith(QLatin1Char('-'))) {
                l->setCurrentCell(r, 1);
                return r;
            }
        return -1;
    }

  private Q_SLOTS:
    // The messages are reset so that scripted answers and shown texts never carry over from the
    // previous test. Pickers are rebuilt on the new connection, and fillHospital seeds the
    // reference data that post() and the form read.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        context = std::make_unique<AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("E300"));
        user->showmain();
        context->currentUser = std::move(user);
        pickers = std::make_shared<ScriptedPickers>(c());
        viewed.clear();
        opd::reports::ReportSession::of(*context).setViewer(
            [this](const opd::reports::ViewerRequest& r) { viewed << r; });
        fillHospital(c());
    }
    // The pickers and the context are released before the database whose connection they were
    // built on.
    void cleanup() {
        pickers.reset();
        context.reset();
        db.reset();
    }

    // With nothing posted the list is empty, so neither re-print nor cancel has a row to act on.
    void noChargesLeavesBothButtonsOff() {
        auto form = open();
        QVERIFY(form);
        QVERIFY(!option(*form, 0)->isEnabled());
        QVERIFY(!option(*form, 1)->isEnabled());
    }

    void reprintUsesTheReprintTemplates_data() {
        QTest::addColumn<bool>("discounted");
        QTest::addColumn<QString>("templateName");
        // The plain slip must use the _Reprint template, while a slip with a credit keeps
        // ChargeSlipNewDiscount.
        QTest::newRow("plain slip") << false << "ChargeSlipNew_Reprint";
        QTest::newRow("slip with a credit") << true << "ChargeSlipNewDiscount";
    }
    void reprintUsesTheReprintTemplates() {
        QFETCH(bool, discounted);
        QFETCH(QString, templateName);
        const QString number = discounted ? post(10) : post();
        auto form = open();
        QVERIFY(form);
        QVERIFY(pick(*form, QStringLiteral("S1")) >= 0);
        QVERIFY(option(*form, 0)->isEnabled());
        QTest::mouseClick(option(*form, 0), Qt::LeftButton);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed[0].caption, QStringLiteral("Print ChargeSlip"));
        QCOMPARE(viewed[0].report->definition().name, templateName);
        QCOMPARE(viewed[0].report->parameters().value(QStringLiteral("RefNum")).toString(), number);
        // Posting writes 1 row, or 2 with the discount, so any other total means the re-print
        // itself wrote to the daily table.
        QCOMPARE(count(QStringLiteral("1 = 1")), discounted ? 2 : 1); // a re-print writes nothing
    }

    void cancelAsksThenReversesAndListsAgain() {
        post();
        auto form = open();
        QVERIFY(form);
        // Taken before any cancel, so later checks measure only the reversal rows each cancel
        // adds.
        const int rows = list(*form)->rowCount();

        // "No" leaves everything as it was.
        QVERIFY(pick(*form, QStringLiteral("S1")) >= 0);
        // Queued for the confirmation the cancel asks. Answering No must write no credit row.
        messages.answer(Answer::No);
        QTest::mouseClick(option(*form, 1), Qt::LeftButton);
        QCOMPARE(messages.last().text, ChargeCancellation::question);
        QCOMPARE(count(QStringLiteral("DRCR = 'C'")), 0);

        messages.answer(Answer::Yes);
        QTest::mouseClick(option(*form, 1), Qt::LeftButton);
        // Empty unexpected means every message shown had an answer queued for it, so nothing
        // beyond the confirmation appeared.
        QVERIFY(messages.unexpected.isEmpty());
        // The reversal is a credit ('C') for the same item, written under the logged-in user E300.
        QCOMPARE(count(QStringLiteral("DRCR = 'C' AND ItemID = 'S1' AND UserID = 'E300'")), 1);
        QCOMPARE(list(*form)->rowCount(), rows + 1); // the reversal is listed

        // The medicine by a double-click: its stock goes back.
        const int medicine = pick(*form, QStringLiteral("M1"));
        QVERIFY(medicine >= 0);
        messages.answer(Answer::Yes);
        QTableWidget* l = list(*form);
        // Scrolling first keeps the cell's rectangle inside the viewport; otherwise the click
        // point could fall outside the grid.
        l->scrollToItem(l->item(medicine, 1));
        const QPoint at = l->visualItemRect(l->item(medicine, 1)).center();
        // The click makes the row current before the double-click cancels it.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        // An empty queue proves the double-click asked the question and used up the Yes.
        QVERIFY(messages.answers.isEmpty());
        QVERIFY(messages.unexpected.isEmpty());
        // The two units of M1 are back, so the on-hand level is the one expected after the return.
        QCOMPARE(c().scalar(QStringLiteral("SELECT OnHand FROM inventory.tbinvent WHERE ItemID = 'M1'"))
                     .toDouble(),
                 100000.0);
        // One reversal from the button and one from the double-click, so two rows more than
        // before.
        QCOMPARE(list(*form)->rowCount(), rows + 2);
    }

    void cancelledLineIsRefusedWithoutAsking() {
        post();
        auto form = open();
        QVERIFY(form);
        pick(*form, QStringLiteral("S1"));
        messages.answer(Answer::Yes);
        QTest::mouseClick(option(*form, 1), Qt::LeftButton);
        // Counts the messages after the first, accepted cancel, so the next step can see exactly
        // what the second attempt shows.
        const int asked = messages.shown.size();

        // pick skips the reversal row and selects the original S1 charge again.
        pick(*form, QStringLiteral("S1"));
        QTest::mouseClick(option(*form, 1), Qt::LeftButton);
        // Exactly one new message, the refusal, and no confirmation question before it.
        QCOMPARE(messages.shown.size(), asked + 1);
        QCOMPARE(messages.last().text, ChargeCancellation::alreadyCancelled);
        QCOMPARE(messages.last().caption, QStringLiteral("MESSAGE"));
        QVERIFY(messages.unexpected.isEmpty());
        // Still only the first reversal; the refused attempt wrote no credit.
        QCOMPARE(count(QStringLiteral("DRCR = 'C'")), 1);
    }
};

QTEST_MAIN(TestFrmChargeList)
#include "tst_frmchargelist.moc"
