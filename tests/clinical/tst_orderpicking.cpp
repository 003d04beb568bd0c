// Picking examinations from the nurse's check lists: every check of the chain (department clearance,
// closed account, pending and processed requests, already ordered, laboratory profiles) as a table of
// cases, the price by the window's own rate class, and lines told apart by department and code.
#include "OrderFixture.h"
#include "ScriptedMessages.h"
#include "clinical/ExamLists.h"

#include <QSet>
#include <QtTest>

using namespace opd::clinical;
using opd::app::Messages;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Registers ExamList with Qt's meta-type system, which addColumn<ExamList> and QFETCH need before
// a data table can carry an ExamList column.
Q_DECLARE_METATYPE(ExamList)

class TestOrderPicking : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Reset to defaults in each init(). checkChain and otherDepartments turn on
    // isAllowMultipleRequest or isAllowSearchRequestOtherDept before picking() is called, so the
    // new OrderPicking sees the changed settings.
    opd::app::SiteSettings settings;
    // Records every message in shown and replays answers queued with answer(). The tests require
    // its unexpected list to stay empty.
    ScriptedMessages messages;
    // The fields of answer are what the remarks step returns for each added line. asked collects
    // one "DEPT code" entry per time remarks were asked, as lineCarriesPriceAndRemarks compares.
    opd::test::ScriptedRemarks remarks;
    // Read by the clearance callback in picking(). A department counts as cleared only for the
    // visit orderVisitId.
    QSet<QString> clearedDepartments;

    // The database is rebuilt in every init(), so this connection is only valid between init() and
    // cleanup().
    opd::db::Connection& c() { return db->connection(); }

    // Builds the picker from the connection, settings, freshly built rules, scripted messages and
    // remarks, plus a clearance callback. setVisit runs before the picker is returned, so every
    // pick is checked against that visit, whose account state and rate class drive the chain.
    std::unique_ptr<OrderPicking> picking(const OrderVisit& visit = opd::test::orderVisit()) {
        auto p = std::make_unique<OrderPicking>(
            c(), settings, rules(), messages, remarks, [this](const QString& idNum, const QString& dept) {
                // The lambda captures this and reads clearedDepartments at each check, so a
                // department added after construction (as in otherDepartments) counts from the
                // next pick on.
                return idNum == opd::test::orderVisitId && clearedDepartments.contains(dept);
            });
        p->setVisit(visit);
        return p;
    }
    // Each call replaces the static rules with ones built by plainRules from the current settings,
    // so the rules reflect any flags set just before picking().
    const opd::charges::TimeRateRules& rules() {
        static std::unique_ptr<opd::charges::TimeRateRules> r;
        r = std::make_unique<opd::charges::TimeRateRules>(opd::test::plainRules(settings));
        return *r;
    }

    // The list item of an examination as the window lists it.
    QString item(ExamList list, const QString& code) {
        // Reloads the whole list on every call and matches the code with ExamLists::codeOf. It
        // returns an empty string when the code is not listed, as with the non-common laboratory
        // exam "0099".
        for (const QString& i : ExamLists::load(c(), list))
            if (ExamLists::codeOf(i) == code)
                return i;
        return {};
    }
    // Hands the picker the item text exactly as the window would list it, with the third argument
    // fixed at 0. checked=false is an un-tick.
    PickOutcome pick(OrderPicking& p, ExamList list, const QString& code, bool checked = true) {
        return p.pick(list, item(list, code), 0, checked);
    }

  private Q_SLOTS:
    // Runs before every test function and every data row, so log-book rows, billing dates and
    // orders from one row never reach the next. Scripted answers, asked remarks and cleared
    // departments are emptied too.
    void init() {
        db = std::make_unique<TestDatabase>();
        opd::test::fillOrderHospital(c());
        settings = {};
        messages = {};
        remarks.answer = {};
        remarks.asked.clear();
        clearedDepartments.clear();
    }
    void cleanup() { db.reset(); }

    // A list item is 59 characters: a 50-character description padded with blanks, then a
    // 5-character department field and the code. For the blood count that field is "LBH  ":
    // department LB with section H, as sectionOf reads it. An x-ray item with code 12 ends in "XR
    // 12".
    void listItemsKeepTheirColumns() {
        const QString lab = item(ExamList::Laboratory, QStringLiteral("0012"));
        QCOMPARE(lab.size(), 59);
        QCOMPARE(lab.left(50), QStringLiteral("Complete blood count").leftJustified(50, QLatin1Char(' ')));
        QCOMPARE(lab.mid(50), QStringLiteral("LBH  0012"));
        QCOMPARE(ExamLists::sectionOf(lab), QStringLiteral("H"));
        QCOMPARE(
            ExamLists::departmentItem(QStringLiteral("XR"), QStringLiteral("CHEST PA"), QStringLiteral("12"))
                .mid(50),
            QStringLiteral("XR   12"));
        // A long name is cut to 45 characters and followed by five blanks.
        QCOMPARE(ExamLists::descriptionPart(QString(60, QLatin1Char('A'))),
                 QStringLiteral("A") + QString(44, QLatin1Char('a')) + QString(5, QLatin1Char(' ')));
        // Only common examinations are listed; the other departments by code and name.
        QVERIFY(item(ExamList::Laboratory, QStringLiteral("0099")).isEmpty());
        // Each other department is listed as its code, " - ", then its name, and the comparison
        // fixes the order CT, NE, PT.
        QCOMPARE(ExamLists::loadOthers(c()),
                 (QStringList{QStringLiteral("CT - CT SCAN"), QStringLiteral("NE - NEUROLOGY"),
                              QStringLiteral("PT - PHYSICAL THERAPY")}));
    }

    // Each row names setup words that checkChain turns into database rows, settings or answers
    // before the pick under test. The expected message is matched as a prefix, and lines is the
    // order count after the pick, including lines the setup ordered.
    void checkChain_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<ExamList>("list");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("message"); // the beginning of the one message shown, "" for none
        QTest::addColumn<int>("lines");       // order lines afterwards

        const ExamList lb = ExamList::Laboratory, xr = ExamList::Xray, us = ExamList::Ultrasound;
        // Only this leading text is compared, since the full message goes on past the dots.
        const QString pending = QStringLiteral("The same exam had been requested at...");
        QTest::newRow("plain pick") << QStringList{} << lb << "0012" << true << "" << 1;
        // A request still without a status in the same department blocks the same examination.
        QTest::newRow("pending same exam")
            << QStringList{"pending LB 0012"} << lb << "0012" << false << pending << 0;
        // With multiple requests allowed, the pending check no longer refuses.
        QTest::newRow("pending, multiple requests allowed")
            << QStringList{"pending LB 0012", "multiple"} << lb << "0012" << true << "" << 1;
        // A status of a single blank counts as pending just like a missing status.
        QTest::newRow("pending with a blank status")
            << QStringList{"blank LB 0012"} << lb << "0012" << false << pending << 0;
        // Pending requests are matched per department: XR 0012 pending does not block LB 0012.
        QTest::newRow("pending in another department")
            << QStringList{"pending XR 0012"} << lb << "0012" << true << "" << 1;
        // A row with status R does not block.
        QTest::newRow("revoked is not pending")
            << QStringList{"revoked LB 0012"} << lb << "0012" << true << "" << 1;
        // A request processed a minute ago leads to a question, which is the one message shown.
        // Answering No refuses the pick, and Yes adds it, as the next row shows.
        QTest::newRow("processed today, repeat: no")
            << QStringList{"processed LB 0012", "answer No"} << lb << "0012" << false
            << "This Request has been PROCCESSED TODAY AT " << 0;
        QTest::newRow("processed today, repeat: yes")
            << QStringList{"processed LB 0012", "answer Yes"} << lb << "0012" << true
            << "This Request has been PROCCESSED TODAY AT " << 1;
        // The multiple-request setting skips the pending check but not the processed-today
        // question.
        QTest::newRow("processed today asked even with multiple requests")
            << QStringList{"processed XR 0013", "multiple", "answer No"} << xr << "0013" << false
            << "This Request has been PROCCESSED TODAY AT " << 0;
        // The setup's own LB 0012 line remains, hence 1 line, while the second pick is refused.
        QTest::newRow("already ordered") << QStringList{"order LB 0012"} << lb << "0012" << false
                                         << "Examination is already in the Orders List!" << 1;
        // The same code under another department is a different line, so both lines exist.
        QTest::newRow("same code, other department")
            << QStringList{"order LB 0012"} << xr << "0012" << true << "" << 2;
        QTest::newRow("closed account") << QStringList{"closed"} << lb << "0012" << false
                                        << "The patient's account has already been closed . " << 0;
        QTest::newRow("closed account, x-ray") << QStringList{"closed"} << xr << "0013" << false
                                               << "The patient's account has already been closed . " << 0;
        QTest::newRow("department cleared") << QStringList{"cleared LB"} << lb << "0012" << false
                                            << "Patient is already cleared by (Laboratory Department). " << 0;
        QTest::newRow("another department cleared")
            << QStringList{"cleared XR"} << lb << "0012" << true << "" << 1;
        QTest::newRow("ultrasound cleared") << QStringList{"cleared US"} << us << "0050" << false
                                            << "Patient is already cleared by (Ultrasound Department). " << 0;
        // A visit with priced=false is refused with OrderPicking::unpriced before anything else is
        // shown.
        QTest::newRow("visit whose account could not be checked")
            << QStringList{"unpriced"} << xr << "0013" << false << OrderPicking::unpriced << 0;
        // Ordered profile 0030 already covers member 0021, so the member is refused and the
        // profile stays the only line.
        QTest::newRow("member of an ordered profile")
            << QStringList{"order LB 0030"} << lb << "0021" << false
            << "This Exam CHOLESTEROL is included in this Profile(LIPID PROFILE)" << 1;
        // Profile 0030 takes over the ordered members 0020 and 0021 while 0012 stays: 3 − 2 + 1 =
        // 2 lines. Exactly one message is shown, even though two members are absorbed.
        QTest::newRow("profile over ordered members")
            << QStringList{"order LB 0020", "order LB 0021", "order LB 0012"} << lb << "0030" << true
            << "The Exam FASTING BLOOD SUGAR in the ORDER LIST is included in this Profile(LIPID PROFILE)"
            << 2;
    }
    // The setup words act on the database, settings and answers first. The picker is then built
    // and the setup orders are picked through it, so they pass the same chain. Messages and
    // remarks are cleared afterwards, so only the effects of the pick under test are checked.
    void checkChain() {
        QFETCH(QStringList, setup);
        QFETCH(ExamList, list);
        QFETCH(QString, code);
        QFETCH(bool, added);
        QFETCH(QString, message);
        QFETCH(int, lines);

        // The server's clock is used so processed and billing dates fall on the day the picker
        // compares against.
        const QDateTime today = c().serverNow();
        QStringList orders;
        OrderVisit visit = opd::test::orderVisit();
        // Each step is "keyword [department code]"; w[1] and w[2] exist only for keywords that
        // take them.
        for (const QString& step : setup) {
            const QStringList w = step.split(QLatin1Char(' '));
            if (w[0] == QLatin1String("pending"))
                opd::test::logBookRow(c(), w[1], w[2], {});
            else if (w[0] == QLatin1String("blank"))
                opd::test::logBookRow(c(), w[1], w[2], QStringLiteral(" "));
            else if (w[0] == QLatin1String("revoked"))
                opd::test::logBookRow(c(), w[1], w[2], QStringLiteral("R"));
            else if (w[0] == QLatin1String("processed"))
                opd::test::logBookRow(c(), w[1], w[2], QStringLiteral("P"), today.addSecs(-60));
            else if (w[0] == QLatin1String("multiple"))
                settings.isAllowMultipleRequest = true;
            else if (w[0] == QLatin1String("answer"))
                messages.answer(w[1] == QLatin1String("Yes") ? Messages::Answer::Yes : Messages::Answer::No);
            else if (w[0] == QLatin1String("closed"))
                c().execute(
                    QStringLiteral("UPDATE patient_data.tbOutPatient SET BillingDate = ? WHERE IDNum = ?"),
                    {today, opd::test::orderVisitId});
            else if (w[0] == QLatin1String("cleared"))
                clearedDepartments << w[1];
            else if (w[0] == QLatin1String("order"))
                orders << w[1] + QLatin1Char(' ') + w[2];
            else if (w[0] == QLatin1String("unpriced"))
                visit.priced = false;
        }
        // Built only after the setup loop, so it gets the changed settings and the unpriced visit.
        auto p = picking(visit);
        for (const QString& o : orders) {
            const QStringList w = o.split(QLatin1Char(' '));
            ExamList l;
            // Setup orders name only LB or XR; any department other than LB is mapped to the x-ray
            // list.
            QVERIFY(ExamLists::fromName(w[0] == QLatin1String("LB") ? QStringLiteral("lstListLaboratory")
                                                                    : QStringLiteral("lstListXray"),
                                        &l));
            // A refused setup order would break the row's premise, so the test stops here.
            QVERIFY(pick(*p, l, w[1]).added);
        }
        // Clears what the setup picks produced, so the counts below belong to the pick under test
        // alone.
        messages.shown.clear();
        remarks.asked.clear();
        // Covers the "already ordered" row, where the line exists even though the pick is refused.
        const bool orderedBefore = p->orders().contains(ExamLists::department(list), code);

        const PickOutcome out = pick(*p, list, code);
        QCOMPARE(out.added, added);
        // The item ends up ticked exactly when its line was added.
        QCOMPARE(out.checked, added);
        QCOMPARE(p->orders().size(), lines);
        QCOMPARE(p->orders().contains(ExamLists::department(list), code), added || orderedBefore);
        // Remarks are asked once for an added line and never for a refused one, so asking comes
        // after every check has passed.
        QCOMPARE(remarks.asked.size(), added ? 1 : 0);
        if (message.isEmpty()) {
            // On failure, the texts actually shown are printed, joined by '|'.
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        } else {
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY2(messages.last().text.startsWith(message), qPrintable(messages.last().text));
        }
        QVERIFY(messages.unexpected.isEmpty());
    }

    // Orders two members of profile 0030, then the profile itself.
    void profileTakesOverItsMembers() {
        auto p = picking();
        QVERIFY(pick(*p, ExamList::Laboratory, QStringLiteral("0020")).added);
        QVERIFY(pick(*p, ExamList::Laboratory, QStringLiteral("0021")).added);
        const PickOutcome out = pick(*p, ExamList::Laboratory, QStringLiteral("0030"));
        QVERIFY(out.added);
        // Both member lines are gone and handed back so that their items are un-ticked.
        QCOMPARE(out.uncheckedLines.size(), 2);
        QCOMPARE(out.uncheckedLines[0][StringColumn], item(ExamList::Laboratory, QStringLiteral("0020")));
        QCOMPARE(out.uncheckedLines[0][ListColumn], QStringLiteral("lstListLaboratory"));
        // The taken-over members are remembered separately from the order lines.
        QCOMPARE(p->profileMembers().size(), 2);
        // Removing the profile's line forgets its members: a member may be ordered again.
        p->removeLine(0);
        QVERIFY(p->profileMembers().isEmpty());
        // Member 0021 is accepted again because the profile's members were forgotten.
        QVERIFY(pick(*p, ExamList::Laboratory, QStringLiteral("0021")).added);
    }

    // Closing the account after ordering makes an un-tick refused: the item stays ticked, the line
    // stays, and closedMessage is shown.
    void refusedUntickKeepsTheLineTicked() {
        auto p = picking();
        QVERIFY(pick(*p, ExamList::Laboratory, QStringLiteral("0012")).added);
        c().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET BillingDate = ? WHERE IDNum = ?"),
                    {c().serverNow(), opd::test::orderVisitId});
        const PickOutcome out = pick(*p, ExamList::Laboratory, QStringLiteral("0012"), false);
        QVERIFY(out.checked);
        QVERIFY(!out.removed);
        QCOMPARE(p->orders().size(), 1);
        QCOMPARE(messages.last().text, OrderPicking::closedMessage);
    }

    // The un-tick matches department and code, so only the XR 0012 line goes and the LB line
    // stays.
    void uncheckingRemovesTheLineOfItsOwnDepartment() {
        auto p = picking();
        QVERIFY(pick(*p, ExamList::Laboratory, QStringLiteral("0012")).added);
        QVERIFY(pick(*p, ExamList::Xray, QStringLiteral("0012")).added);
        const PickOutcome out = pick(*p, ExamList::Xray, QStringLiteral("0012"), false);
        QVERIFY(out.removed);
        QCOMPARE(p->orders().size(), 1);
        QCOMPARE(p->orders().at(0).dept(), QStringLiteral("LB"));
    }

    // Each row gives the visit's rate class and account for orderVisit, and the amount expected on
    // the line. The VA row shows that a VA rate of 0 is used as the price rather than being
    // skipped.
    void lineCarriesPriceAndRemarks_data() {
        QTest::addColumn<QString>("rateClass");
        QTest::addColumn<QString>("account");
        QTest::addColumn<ExamList>("list");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("amount");
        QTest::newRow("rate A") << "A"
                                << "" << ExamList::Laboratory << "0012"
                                << "150.00";
        QTest::newRow("the window's class H") << "H"
                                              << "" << ExamList::Xray << "0013"
                                              << "450.00";
        QTest::newRow("VA rate of 0 replaces the list price") << "A"
                                                              << "VA1" << ExamList::Ultrasound << "0050"
                                                              << "0.00";
    }
    // Every remarks answer field is copied into its column. amPickup=true is stored as "1",
    // quantity starts at "1", and ListColumn holds the list's name.
    void lineCarriesPriceAndRemarks() {
        QFETCH(QString, rateClass);
        QFETCH(QString, account);
        QFETCH(ExamList, list);
        QFETCH(QString, code);
        QFETCH(QString, amount);
        remarks.answer.stat = QStringLiteral("Y");
        remarks.answer.remarks = QStringLiteral("FASTING SINCE 10 PM");
        remarks.answer.specimen = QStringLiteral("BLD");
        remarks.answer.amPickup = true;
        remarks.answer.procedureReason = QStringLiteral("R/O PNEUMONIA");
        auto p = picking(opd::test::orderVisit(rateClass, account));
        QVERIFY(pick(*p, list, code).added);
        const OrderLine& line = p->orders().at(0);
        QCOMPARE(line[AmountColumn], amount);
        QCOMPARE(line[QtyColumn], QStringLiteral("1"));
        QCOMPARE(line[StatColumn], QStringLiteral("Y"));
        QCOMPARE(line[RemarksColumn], QStringLiteral("FASTING SINCE 10 PM"));
        QCOMPARE(line[SpecimenColumn], QStringLiteral("BLD"));
        QCOMPARE(line[AmPickupColumn], QStringLiteral("1"));
        QCOMPARE(line[ProcedureReasonColumn], QStringLiteral("R/O PNEUMONIA"));
        QCOMPARE(line[ListColumn], ExamLists::listName(list));
        QCOMPARE(remarks.asked, QStringList{ExamLists::department(list) + QLatin1Char(' ') + code});
    }

    // Each other-department item is "CODE - NAME". The step expected for PT, NE, and CT with
    // searching allowed shows that the step is chosen per department and by the site setting.
    void otherDepartments_data() {
        QTest::addColumn<bool>("searchSwitch");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("step");
        QTest::newRow("pick window") << false << "PT - PHYSICAL THERAPY" << int(OtherDeptStep::PickWindow);
        QTest::newRow("other department window")
            << false << "NE - NEUROLOGY" << int(OtherDeptStep::OtherDepartment);
        QTest::newRow("request entry when the site searches")
            << true << "CT - CT SCAN" << int(OtherDeptStep::RequestEntry);
    }
    // After the first call, the department (the item's first two characters) is marked cleared, so
    // the same pick is then refused with the cleared message.
    void otherDepartments() {
        QFETCH(bool, searchSwitch);
        QFETCH(QString, item);
        QFETCH(int, step);
        settings.isAllowSearchRequestOtherDept = searchSwitch;
        auto p = picking();
        QCOMPARE(int(p->pickOtherDepartment(item, true)), step);
        clearedDepartments << item.left(2);
        QCOMPARE(int(p->pickOtherDepartment(item, true)), int(OtherDeptStep::Refused));
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Patient is already cleared by (")));
    }
};

// Runs the test object without a GUI application, since nothing here creates widgets.
QTEST_GUILESS_MAIN(TestOrderPicking)
#include "tst_orderpicking.moc"
