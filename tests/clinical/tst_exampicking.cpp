// The departments' pick windows without their widgets: a tick in each of the eight examination windows and
// in the other-department window, as a table of cases (pending requests with and without several requests
// allowed, VA accounts, rate classes, what each department writes on its line), and the un-tick.
#include "PickFixture.h"
#include "ScriptedMessages.h"
#include "clinical/ExamLists.h"
#include "clinical/ExamPicking.h"

#include <QtTest>

using namespace opd::clinical;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;
using opd::test::TestDesk;

// Each test starts on a fresh database filled by fillPickHospital. start then builds the time-rate
// rules and the desk from the current settings and gives the desk a visit at a rate class.
// Anything a test changes in settings before start is therefore seen from the first pick.
class TestExamPicking : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Reset in init. ExamPicking reads it when a pick is made, as otherDepartment shows by
    // allowing several requests after the picking was built.
    opd::app::SiteSettings settings;
    ScriptedMessages messages;
    // Rebuilt by start from the settings of that moment; the desk is given a reference to it.
    std::unique_ptr<opd::charges::TimeRateRules> rules;
    std::unique_ptr<TestDesk> desk;

    opd::db::Connection& c() { return db->connection(); }

    // The desk's answers stand for what the nurse enters when the picking asks. STAT "Y", remarks
    // "FASTING" and reason "HEADACHE" are what tick expects to find on a line whose window keeps
    // them.
    void start(const QString& rateClass = QStringLiteral("A"), const QString& account = {}) {
        rules = std::make_unique<opd::charges::TimeRateRules>(opd::test::plainRules(settings));
        desk = std::make_unique<TestDesk>(c(), settings, *rules, messages);
        desk->picking().setVisit(opd::test::orderVisit(rateClass, account));
        desk->answer.stat = QStringLiteral("Y");
        desk->answer.remarks = QStringLiteral("FASTING");
        desk->answer.procedureReason = QStringLiteral("HEADACHE");
    }
    // Returns the list item whose parsed code equals code; an empty string means the window does
    // not list it, and tick checks for that before picking.
    QString itemOf(const PickWindowKind& kind, const QString& code) {
        for (const QString& item : PickWindows::load(c(), kind))
            if (ExamLists::codeOf(item) == code)
                return item;
        return {};
    }

  private Q_SLOTS:
    // Fresh database and hospital data per test; settings and messages go back to defaults so
    // switches and shown messages do not carry over.
    void init() {
        db = std::make_unique<TestDatabase>();
        opd::test::fillPickHospital(c());
        settings = {};
        messages = {};
    }
    // The desk goes first, before the database whose connection it was given.
    void cleanup() {
        desk.reset();
        db.reset();
    }

    // Each of the eight windows must list only its own department, with every code starting with
    // the department and the list in sorted order.
    void eachWindowListsItsDepartment() {
        QCOMPARE(PickWindows::kinds().size(), 8);
        for (const PickWindowKind& kind : PickWindows::kinds()) {
            const QStringList items = PickWindows::load(c(), kind);
            QVERIFY2(!items.isEmpty(), qPrintable(kind.dept));
            for (const QString& item : items) {
                QCOMPARE(ExamLists::deptOf(item), kind.dept);
                QVERIFY(ExamLists::codeOf(item).startsWith(kind.dept));
            }
            QVERIFY(std::is_sorted(items.begin(), items.end()));
        }
        // Services of other departments are kept apart by their department.
        const auto neurology = PickWindows::loadOther(c(), QStringLiteral("NE"));
        // Other-department items read "code - description", so the first item of NE is "NE01 - EEG
        // ROUTINE".
        QCOMPARE(neurology.size(), 2);
        QCOMPARE(neurology.first().text(), QStringLiteral("NE01 - EEG ROUTINE"));
    }

    // Each row ticks the department's code 01 for a visit at rate class H. ordered false means the
    // tick is refused, and an empty amount means the amount is not compared.
    void tick_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<bool>("multiple");       // isAllowMultipleRequest
        QTest::addColumn<QString>("pendingDept"); // a pending request of the same code in that department
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("stat");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("remarksDept"); // the department the remarks dialog was asked for

        // Plain ticks, by the visit's rate class H: each window writes its own line.
        QTest::newRow("PT") << "PT" << false << ""
                            << "" << true << "350.00"
                            << "Y"
                            << "HEADACHE"
                            << "";
        // CT asks for remarks with its department, so desk->asked holds "CT CT01". Windows with an
        // empty remarksDept ask with no department, which gives " PT01" for PT.
        QTest::newRow("CT") << "CT" << false << ""
                            << "" << true << "3100.00"
                            << "Y"
                            << "HEADACHE"
                            << "CT";
        QTest::newRow("PA") << "PA" << false << ""
                            << "" << true << "900.00"
                            << "Y"
                            << "HEADACHE"
                            << "";
        QTest::newRow("NU") << "NU" << false << ""
                            << "" << true << "2600.00"
                            << "Y"
                            << "HEADACHE"
                            << "";
        QTest::newRow("HS") << "HS" << false << ""
                            << "" << true << "450.00"
                            << "Y"
                            << "HEADACHE"
                            << "";
        // AU writes no STAT on its line although the desk answers "Y".
        QTest::newRow("AU: no STAT") << "AU" << false << ""
                                     << "" << true << "1050.00"
                                     << ""
                                     << "HEADACHE"
                                     << "";
        // WC, like CT, asks for remarks with its department.
        QTest::newRow("WC") << "WC" << false << ""
                            << "" << true << "550.00"
                            << "Y"
                            << "HEADACHE"
                            << "WC";
        // LR writes no procedure reason although the desk answers "HEADACHE".
        QTest::newRow("LR: no reason") << "LR" << false << ""
                                       << "" << true << "450.00"
                                       << "Y"
                                       << ""
                                       << "";
        // A pending request of the same examination refuses the tick...
        for (const char* d : {"PT", "CT", "PA", "NU", "HS", "AU", "WC", "LR"})
            QTest::addRow("%s pending", d) << d << false << d << "" << false << ""
                                           << ""
                                           << ""
                                           << "";
        // ... unless several requests are allowed, in the CT, physical-therapy and women's-centre windows
        // only.
        for (const char* d : {"PT", "CT", "WC"})
            QTest::addRow("%s pending, several allowed", d) << d << true << d << "" << true << ""
                                                            << ""
                                                            << ""
                                                            << "";
        // These five windows refuse a pending duplicate even when several requests are allowed.
        for (const char* d : {"PA", "NU", "HS", "AU", "LR"})
            QTest::addRow("%s pending, several allowed", d) << d << true << d << "" << false << ""
                                                            << ""
                                                            << ""
                                                            << "";
        // Physical therapy counts a pending request of the code in any department; the others do not.
        QTest::newRow("PT pending elsewhere") << "PT" << false << "XR"
                                              << "" << false << ""
                                              << ""
                                              << ""
                                              << "";
        // The same code pending under XR does not stop the CT window, which counts only its own
        // department; the amount is empty, so it is not compared.
        QTest::newRow("CT pending elsewhere") << "CT" << false << "XR"
                                              << "" << true << ""
                                              << ""
                                              << ""
                                              << "";
        // A VA account pays its VA rate in every department's window, as the charge window charges it.
        for (const char* d : {"PT", "CT", "PA", "HS", "AU", "LR", "NU", "WC"})
            QTest::addRow("%s VA", d) << d << false << ""
                                      << "VA1" << true << "111.00"
                                      << ""
                                      << ""
                                      << "";
    }
    // First a pending row for code is logged under pendingDept, then the window's item is ticked
    // at list index 3. A refused tick must leave no line, show exactly one "same exam" message and
    // ask no dialog. An ordered tick must write one complete line and show nothing.
    void tick() {
        QFETCH(QString, dept);
        QFETCH(bool, multiple);
        QFETCH(QString, pendingDept);
        QFETCH(QString, account);
        QFETCH(bool, ordered);
        QFETCH(QString, amount);
        QFETCH(QString, stat);
        QFETCH(QString, reason);
        QFETCH(QString, remarksDept);
        settings.isAllowMultipleRequest = multiple;
        // Each department's first code, e.g. "CT" gives "CT01".
        const QString code = dept + QStringLiteral("01");
        if (!pendingDept.isEmpty())
            opd::test::logBookRow(c(), pendingDept, code, QString());
        start(QStringLiteral("H"), account);
        const PickWindowKind& kind = *PickWindows::ofDepartment(dept);
        const QString item = itemOf(kind, code);
        QVERIFY(!item.isEmpty());
        ExamPicking picking(c(), settings, messages, *desk);

        // The index 3 passed here is what the line's IndexColumn must read as "3".
        const PickMark mark = picking.pick(kind, item, 3, true);
        QCOMPARE(mark.checked, ordered);
        QCOMPARE(mark.added, ordered);
        const OrderLines& orders = desk->picking().orders();
        if (!ordered) {
            QCOMPARE(orders.size(), 0);
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY(
                messages.last().text.startsWith(QStringLiteral("The same exam had been requested at...")));
            QVERIFY(desk->asked.isEmpty());
            return;
        }
        QCOMPARE(orders.size(), 1);
        const OrderLine& line = orders.at(0);
        QCOMPARE(line[DeptColumn], dept);
        QCOMPARE(line[CodeColumn], code);
        QCOMPARE(line[QtyColumn], QStringLiteral("1"));
        QCOMPARE(line[ListColumn], kind.list);
        QCOMPARE(line[StringColumn], item);
        QCOMPARE(line[IndexColumn], QStringLiteral("3"));
        QCOMPARE(line[RemarksColumn], QStringLiteral("FASTING"));
        if (!amount.isEmpty())
            QCOMPARE(line[AmountColumn], amount);
        // Only the plain rows give STAT, reason and remarks department; pending and VA rows leave
        // them empty, so they are not checked there.
        if (pendingDept.isEmpty() && account.isEmpty()) {
            QCOMPARE(line[StatColumn], stat);
            QCOMPARE(line[ProcedureReasonColumn], reason);
            QCOMPARE(desk->asked, QStringList{remarksDept + QLatin1Char(' ') + code});
        }
        QVERIFY(messages.shown.isEmpty());
    }

    // Ticks PT01 and PT02, ticks PT01 again as a reopened window would, then unticks it. Only
    // PT02's line may remain, and isOrdered must follow.
    void untickRemovesItsLineAndRetickAddsNoSecond() {
        start();
        const PickWindowKind& kind = *PickWindows::ofDepartment(QStringLiteral("PT"));
        ExamPicking picking(c(), settings, messages, *desk);
        const QString first = itemOf(kind, QStringLiteral("PT01"));
        const QString second = itemOf(kind, QStringLiteral("PT02"));
        QVERIFY(picking.pick(kind, first, 0, true).added);
        QVERIFY(picking.pick(kind, second, 1, true).added);
        // Ticked again (the window was closed and opened): the item is ordered, no second line.
        const PickMark again = picking.pick(kind, first, 0, true);
        QVERIFY(again.checked);
        QVERIFY(!again.added);
        QCOMPARE(desk->picking().orders().size(), 2);
        const PickMark off = picking.pick(kind, first, 0, false);
        QVERIFY(!off.checked);
        QVERIFY(off.removed);
        QCOMPARE(desk->picking().orders().size(), 1);
        QCOMPARE(desk->picking().orders().at(0)[CodeColumn], QStringLiteral("PT02"));
        QVERIFY(!picking.isOrdered(first));
        QVERIFY(picking.isOrdered(second));
    }

    // A CT01 line is added to the order directly, with no list item string. The CT01 tick is
    // refused on its department and code alone, the order keeps one line, and the nurse sees
    // alreadyOrdered.
    void examinationOrderedByCodeIsNotTickedTwice() {
        start();
        OrderLine byCode;
        byCode[DeptColumn] = QStringLiteral("CT");
        byCode[CodeColumn] = QStringLiteral("CT01");
        byCode[AmountColumn] = QStringLiteral("3000.00");
        desk->picking().addLine(byCode);
        const PickWindowKind& kind = *PickWindows::ofDepartment(QStringLiteral("CT"));
        ExamPicking picking(c(), settings, messages, *desk);
        const PickMark mark = picking.pick(kind, itemOf(kind, QStringLiteral("CT01")), 0, true);
        QVERIFY(!mark.checked);
        QCOMPARE(desk->picking().orders().size(), 1);
        QCOMPARE(messages.last().text, OrderPicking::alreadyOrdered);
    }

    // The same NE service gives different amounts at rate A and rate H, while a VA account at rate
    // A takes its VA rate.
    void otherDepartment_data() {
        QTest::addColumn<QString>("rateClass");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("amount");
        // The visit's rate class, as every other window prices the service; a VA account pays its VA rate.
        QTest::newRow("rate A") << "A"
                                << ""
                                << "3500.00";
        QTest::newRow("rate H") << "H"
                                << ""
                                << "3600.00";
        QTest::newRow("VA") << "A"
                            << "VA1"
                            << "111.00";
    }
    // pickOther writes the other-department list name, the item string and the description taken
    // from the item. Its remarks dialog is asked with the department, as "NE NE01".
    void otherDepartment() {
        QFETCH(QString, rateClass);
        QFETCH(QString, account);
        QFETCH(QString, amount);
        start(rateClass, account);
        ExamPicking picking(c(), settings, messages, *desk);
        const auto items = PickWindows::loadOther(c(), QStringLiteral("NE"));
        const PickMark mark = picking.pickOther(QStringLiteral("NE"), items.first(), 0, true);
        QVERIFY(mark.added);
        const OrderLine& line = desk->picking().orders().at(0);
        QCOMPARE(line[DeptColumn], QStringLiteral("NE"));
        QCOMPARE(line[CodeColumn], QStringLiteral("NE01"));
        QCOMPARE(line[DescriptionColumn], QStringLiteral("EEG ROUTINE"));
        QCOMPARE(line[AmountColumn], amount);
        QCOMPARE(line[ListColumn], PickWindows::otherList);
        QCOMPARE(line[StringColumn], QStringLiteral("NE01 - EEG ROUTINE"));
        QCOMPARE(desk->asked, QStringList{QStringLiteral("NE NE01")});
        // Pending now: the same service is refused at the next opening unless several requests are allowed.
        opd::test::logBookRow(c(), QStringLiteral("NE"), QStringLiteral("NE02"), QString());
        // NE02 is now pending, so the second item is refused. The same picking accepts it once
        // isAllowMultipleRequest is set, without being rebuilt.
        QVERIFY(!picking.pickOther(QStringLiteral("NE"), items.at(1), 1, true).checked);
        settings.isAllowMultipleRequest = true;
        QVERIFY(picking.pickOther(QStringLiteral("NE"), items.at(1), 1, true).added);
    }
};

// Full application main, unlike the GUI-less main of the visit tests.
QTEST_MAIN(TestExamPicking)
#include "tst_exampicking.moc"
