// Ordering by code without the widgets: a code or the first letters of a name looked up in the
// department's listing (a name is a prefix, never a pattern), priced by the visit's rate class, and the
// checks of a line as a table of cases: another department's code, the same examination twice, already
// in the orders, pending; the laboratory profiles; and "Accept" handing the lines to the orders.
#include "PickFixture.h"
#include "ScriptedMessages.h"
#include "app/EntryLines.h"
#include "clinical/RequestEntry.h"
#include "components/codesearch/CodeListing.h"

#include <QtTest>

using namespace opd::clinical;
using opd::app::EntryLines;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;
using opd::test::TestDesk;

// Each test builds a fresh database in init(); entry() then builds the rules, the desk and the
// RequestEntry for one department, so a test calls entry() before touching desk.
class TestRequestEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Default site settings, reset in init() because the object lives across tests.
    opd::app::SiteSettings settings;
    // Records every message RequestEntry shows; the tests compare its texts exactly, so an extra
    // message fails them.
    ScriptedMessages messages;
    std::unique_ptr<opd::charges::TimeRateRules> rules;
    std::unique_ptr<TestDesk> desk;
    // One "listing section typed" string per search call, used to prove that no search ran.
    QStringList searched;

    opd::db::Connection& c() { return db->connection(); }

    // The code search as a nurse uses it: a code is taken at once, a name opens the list and she picks its
    // first row.
    RequestEntry::Search search() {
        // Only when find() has no exact match does the prefix list run, limited to one row; an
        // empty list returns std::nullopt, leaving the line unfilled as in the ZZ row.
        return [this](const QString& typed,
                      const RequestListing& l) -> std::optional<opd::components::CodeRecord> {
            // arg(l.listing) fills %1, then the two-string arg() fills %2 with the section and %3
            // with the typed text.
            searched << QStringLiteral("%1 %2 %3").arg(l.listing).arg(l.sectionId, typed);
            const opd::components::CodeListing listing(c());
            if (auto found = listing.find(l.listing, typed, l.sectionId))
                return found;
            const auto rows = listing.list(l.listing, typed, l.sectionId, 1);
            if (rows.isEmpty())
                return std::nullopt;
            return rows.first();
        };
    }
    std::unique_ptr<RequestEntry> entry(const QString& dept, const QString& rateClass = QStringLiteral("A")) {
        // The rules are rebuilt before the desk, which is built on a reference to them.
        rules = std::make_unique<opd::charges::TimeRateRules>(opd::test::plainRules(settings));
        desk = std::make_unique<TestDesk>(c(), settings, *rules, messages);
        // The visit's rate class selects the price: under "H" the laboratory code 0012 costs
        // 180.00 in priceByRateClassAndSection.
        desk->picking().setVisit(opd::test::orderVisit(rateClass));
        // Scripted answers the desk gives when a line is filled; they reappear in the line's Stat,
        // Remarks and ProcedureReason cells and in the orders after accept.
        desk->answer.stat = QStringLiteral("Y");
        desk->answer.remarks = QStringLiteral("RUSH");
        desk->answer.procedureReason = QStringLiteral("COUGH");
        return std::make_unique<RequestEntry>(c(), settings, messages, *desk, dept, search());
    }
    static std::unique_ptr<EntryLines> lines() {
        QStringList headers;
        // The headers are blank; only their count, RequestColumnCount, matters.
        for (int i = 0; i < RequestColumnCount; ++i)
            headers << QString();
        auto l = std::make_unique<EntryLines>(headers);
        // A line counts as qualified only when code, description, quantity and amount are all
        // filled, which the tests check through isQualified().
        l->setCompleteRule(
            EntryLines::requireColumns({RequestCode, RequestDescription, RequestQty, RequestAmount}));
        return l;
    }
    static bool filled(RequestEntry::CodeOutcome outcome) { return outcome == RequestEntry::Filled; }
    // A minimal order line with only department, code and amount, enough for the duplicate and
    // profile checks.
    OrderLine orderOf(const QString& dept, const QString& code) {
        OrderLine o;
        o[DeptColumn] = dept;
        o[CodeColumn] = code;
        o[AmountColumn] = QStringLiteral("1.00");
        return o;
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        opd::test::fillPickHospital(c());
        // Names chosen so that "_" or "%" read as pattern characters would match: 'A_%' would also
        // match AXB VIEW, and '%B%' would match all three rows.
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA, RateH) "
                                   "VALUES ('0014', 'A_B VIEW', 500, "
                                   "550), ('0015', 'AXB VIEW', 600, 650), ('0016', '1BA VIEW', 700, 750)"));
        // These members outlive each test, so they are reset here.
        settings = {};
        messages = {};
        searched.clear();
    }
    void cleanup() {
        // The desk works on the connection and is released before the database.
        desk.reset();
        db.reset();
    }

    // Each department maps to a listing number and, for some, a section; WC, LR and NE share
    // listing 21 and are told apart only by their section.
    void listingOfEachDepartment_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<int>("listing");
        QTest::addColumn<QString>("section");
        QTest::newRow("laboratory") << "LB" << 18 << "";
        QTest::newRow("x-ray") << "XR" << 29 << "";
        QTest::newRow("ultrasound") << "US" << 27 << "";
        QTest::newRow("audiometry") << "AU" << 12 << "";
        QTest::newRow("nuclear") << "NU" << 20 << "";
        QTest::newRow("CT") << "CT" << 14 << "";
        QTest::newRow("heart station") << "HS" << 17 << "";
        QTest::newRow("physical therapy") << "PT" << 23 << "";
        QTest::newRow("pulmonary") << "PA" << 25 << "PA";
        QTest::newRow("women's centre") << "WC" << 21 << "WC";
        QTest::newRow("eye care") << "LR" << 21 << "LR";
        QTest::newRow("neurology") << "NE" << 21 << "NE";
    }
    void listingOfEachDepartment() {
        QFETCH(QString, dept);
        QFETCH(int, listing);
        QFETCH(QString, section);
        const RequestListing l = RequestEntry::listingOf(dept);
        QCOMPARE(l.listing, listing);
        QCOMPARE(l.sectionId, section);
        // Each department's code is found through its listing.
        const QString code = dept == QLatin1String("LB")   ? QStringLiteral("0012")
                             : dept == QLatin1String("XR") ? QStringLiteral("0013")
                             : dept == QLatin1String("US") ? QStringLiteral("0050")
                                                           : dept + QStringLiteral("01");
        auto e = entry(dept);
        auto l2 = lines();
        // entry(dept) searches that department's listing, so the department's own code is filled
        // with a description.
        QVERIFY(filled(e->enterCode(*l2, 0, code)));
        QCOMPARE(l2->cell(0, RequestCode), code);
        QVERIFY(!l2->cell(0, RequestDescription).isEmpty());
    }

    void enterCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>(
            "before"); // "line": 0013 on another line; "order XR"/"order LB": 0012 ordered
        QTest::addColumn<QString>("code"); // what the line holds afterwards ("" cleared or not filled)
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");

        QTest::newRow("code") << "0013"
                              << ""
                              << "0013"
                              << "400.00"
                              << "";
        // The trailing blank is dropped before the lookup, so the code is still matched exactly.
        QTest::newRow("code with a trailing blank") << "0013 "
                                                    << ""
                                                    << "0013"
                                                    << "400.00"
                                                    << "";
        // "SK" is no code, so the name search runs and its first row is 0013.
        QTest::newRow("first letters of the name") << "SK"
                                                   << ""
                                                   << "0013"
                                                   << "400.00"
                                                   << "";
        // A name prefix is compared as it is typed: "_" and "%" are letters like any other.
        QTest::newRow("underscore is a letter") << "A_"
                                                << ""
                                                << "0014"
                                                << "500.00"
                                                << "";
        // No name starts with the two characters "%B", so nothing is filled and no message is
        // shown.
        QTest::newRow("percent is a letter") << "%B"
                                             << ""
                                             << ""
                                             << ""
                                             << "";
        // No name begins with ZZ: nothing is filled, no message is shown, and the outcome is not
        // Refused.
        QTest::newRow("nothing begins so") << "ZZ"
                                           << ""
                                           << ""
                                           << ""
                                           << "";
        // CT01 belongs to CT, so the XR entry names the owning department and fills nothing; with
        // before empty, the outcome is not Refused either.
        QTest::newRow("another department's code")
            << "CT01"
            << ""
            << ""
            << "" << RequestEntry::otherDepartmentMessage("CT01", "CT SCAN");
        QTest::newRow("another department's code, no name")
            << "WC01"
            << ""
            << ""
            << "" << RequestEntry::otherDepartmentMessage("WC01", "WOMEN'S CENTER");
        QTest::newRow("same examination twice") << "0013"
                                                << "line"
                                                << ""
                                                << "" << RequestEntry::sameExamination;
        // An XR order for 0012 already exists, so 0012 typed in XR is refused.
        QTest::newRow("already in the orders") << "0012"
                                               << "order XR"
                                               << ""
                                               << "" << OrderPicking::alreadyOrdered;
        // The ordered 0012 belongs to LB, so XR's 0012 is filled at 300.00: orders are matched by
        // department and code together.
        QTest::newRow("same code of another department ordered") << "0012"
                                                                 << "order LB"
                                                                 << "0012"
                                                                 << "300.00"
                                                                 << "";
        // A log-book row for XR 0013 makes it pending; the message carries that row's request
        // time.
        QTest::newRow("pending")
            << "0013"
            << "pending"
            << ""
            << ""
            << "The same exam had been requested at...12/13/2026 08:30:00 AM   and it is Pending...";
    }
    void enterCode() {
        QFETCH(QString, typed);
        QFETCH(QString, before);
        QFETCH(QString, code);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        auto e = entry(QStringLiteral("XR"));
        auto l = lines();
        // The row typed into: 1 after the "line" setup, otherwise 0.
        int line = 0;
        if (before == QLatin1String("line")) {
            QVERIFY(filled(e->enterCode(*l, 0, QStringLiteral("0013"))));
            line = l->appendLine();
            desk->asked.clear();
        } else if (before.startsWith(QLatin1String("order "))) {
            // mid(6) drops "order " and leaves the department of the ordered 0012.
            desk->picking().addLine(orderOf(before.mid(6), QStringLiteral("0012")));
        } else if (before == QLatin1String("pending")) {
            opd::test::logBookRow(c(), QStringLiteral("XR"), QStringLiteral("0013"), QString());
        }
        const RequestEntry::CodeOutcome outcome = e->enterCode(*l, line, typed);
        const bool filled = outcome == RequestEntry::Filled;
        QCOMPARE(filled, !code.isEmpty());
        // Refused lines are cleared for the next try; a fruitless search keeps what was typed.
        QCOMPARE(outcome == RequestEntry::Refused, !filled && !before.isEmpty());
        QCOMPARE(l->cell(line, RequestCode), code);
        QCOMPARE(l->cell(line, RequestAmount), amount);
        // Exactly the expected message, or no message at all.
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (filled) {
            QCOMPARE(l->cell(line, RequestQty), QStringLiteral("1"));
            QCOMPARE(l->cell(line, RequestStat), QStringLiteral("Y"));
            QCOMPARE(l->cell(line, RequestRemarks), QStringLiteral("RUSH"));
            QCOMPARE(l->cell(line, RequestProcedureReason), QStringLiteral("COUGH"));
            // The desk is asked once per filled line, with the department and the code.
            QCOMPARE(desk->asked, QStringList{QStringLiteral("XR ") + code});
        } else {
            QVERIFY(desk->asked.isEmpty());
            // A refused line is cleared; a search that found nothing leaves the line as it was (empty here).
            QVERIFY(!l->isQualified(line));
        }
        if (before == QLatin1String("line"))
            QCOMPARE(l->cell(0, RequestCode), QStringLiteral("0013"));
    }

    void unpricedVisitOrdersNothing() {
        auto e = entry(QStringLiteral("XR"));
        OrderVisit visit = opd::test::orderVisit();
        visit.priced = false; // its account could not be checked
        desk->picking().setVisit(visit);
        auto l = lines();
        // An unpriced visit stops before any search: NotFound, the unpriced message, and searched
        // stays empty.
        QCOMPARE(e->enterCode(*l, 0, QStringLiteral("0013")), RequestEntry::NotFound);
        QVERIFY(!l->isQualified(0));
        QCOMPARE(messages.texts(), QStringList{OrderPicking::unpriced});
        QVERIFY(searched.isEmpty());
    }

    void priceByRateClassAndSection() {
        auto e = entry(QStringLiteral("LB"), QStringLiteral("H"));
        auto l = lines();
        QVERIFY(filled(e->enterCode(*l, 0, QStringLiteral("0012"))));
        // 0012 costs 180.00 under rate class H, and the section cell takes that class, H.
        QCOMPARE(l->cell(0, RequestAmount), QStringLiteral("180.00"));
        QCOMPARE(l->cell(0, RequestSection), QStringLiteral("H"));
        QCOMPARE(desk->asked, QStringList{QStringLiteral("LB 0012")});
        l->appendLine();
        QVERIFY(filled(e->enterCode(*l, 1, QStringLiteral("0040"))));
        // total() sums the amount cells: 180.00 for 0012 plus 90.00 for 0040 gives 270.00.
        QCOMPARE(RequestEntry::total(*l), QStringLiteral("270.00"));
    }

    void laboratoryProfiles() {
        auto e = entry(QStringLiteral("LB"));
        auto l = lines();
        // A member first, then its profile: the member's line gives way, the profile keeps its line.
        QVERIFY(filled(e->enterCode(*l, 0, QStringLiteral("0020"))));
        l->appendLine();
        desk->asked.clear();
        QVERIFY(filled(e->enterCode(*l, 1, QStringLiteral("0030"))));
        QCOMPARE(l->lineCount(), 1);
        QCOMPARE(l->cell(0, RequestCode), QStringLiteral("0030"));
        QCOMPARE(
            messages.last().text,
            QStringLiteral("The Exam FASTING BLOOD SUGAR in the ORDER LIST is included in this Profile(LIPID "
                           "PROFILE)"));
        // Entering the profile in place of its member did not ask the desk.
        QVERIFY(desk->asked.isEmpty());
        // The entry keeps both members of the profile to hand over on accept.
        QCOMPARE(e->profileMembers().size(), 2);
        // A member after its profile is refused and its line cleared.
        l->appendLine();
        QVERIFY(!filled(e->enterCode(*l, 1, QStringLiteral("0021"))));
        QVERIFY(!l->isQualified(1));
        QCOMPARE(messages.last().text,
                 QStringLiteral("This Exam CHOLESTEROL is included in this Profile(LIPID PROFILE)"));
        // Accept: the profile line and its members reach the orders.
        QCOMPARE(e->accept(*l), 1);
        QCOMPARE(desk->picking().orders().size(), 1);
        QCOMPARE(desk->picking().profileMembers().size(), 2);
        QCOMPARE(desk->picking().orderedProfileOf(QStringLiteral("0020"))->profileId, QStringLiteral("0030"));
    }

    void profileRemovesOrderedMembers() {
        auto e = entry(QStringLiteral("LB"));
        // A laboratory order of profile member 0021, marked through its list column.
        OrderLine member = orderOf(QStringLiteral("LB"), QStringLiteral("0021"));
        member[ListColumn] = QStringLiteral("lstListLaboratory");
        desk->picking().addLine(member);
        desk->picking().addLine(
            orderOf(QStringLiteral("XR"), QStringLiteral("0020"))); // not a laboratory line
        auto l = lines();
        QVERIFY(filled(e->enterCode(*l, 0, QStringLiteral("0030"))));
        QCOMPARE(desk->picking().orders().size(), 1);
        QCOMPARE(desk->picking().orders().at(0).dept(), QStringLiteral("XR"));
        // desk->removed holds the order line taken out, here the laboratory one.
        QCOMPARE(desk->removed.size(), 1);
        QCOMPARE(desk->removed.first()[ListColumn], QStringLiteral("lstListLaboratory"));
    }

    void acceptHandsEveryCodedLine() {
        auto e = entry(QStringLiteral("US"));
        // An LB order is already present, so the accepted US line is appended after it at index 1.
        desk->picking().addLine(orderOf(QStringLiteral("LB"), QStringLiteral("0012")));
        auto l = lines();
        QVERIFY(filled(e->enterCode(*l, 0, QStringLiteral("0050"))));
        l->appendLine(); // an empty line is skipped
        // Only the coded line is counted.
        QCOMPARE(e->accept(*l), 1);
        const OrderLines& orders = desk->picking().orders();
        QCOMPARE(orders.size(), 2);
        const OrderLine& o = orders.at(1);
        QCOMPARE(o[DeptColumn], QStringLiteral("US"));
        QCOMPARE(o[CodeColumn], QStringLiteral("0050"));
        QCOMPARE(o[DescriptionColumn], QStringLiteral("WHOLE ABDOMEN"));
        // 0050 costs 1500.00 under rate class A.
        QCOMPARE(o[AmountColumn], QStringLiteral("1500.00"));
        QCOMPARE(o[StatColumn], QStringLiteral("Y"));
        QCOMPARE(o[RemarksColumn], QStringLiteral("RUSH"));
        QCOMPARE(o[ProcedureReasonColumn], QStringLiteral("COUGH"));
        // Accepted lines go out with AmPickup "0" and empty List and String columns.
        QCOMPARE(o[AmPickupColumn], QStringLiteral("0"));
        QVERIFY(o[ListColumn].isEmpty());
        QVERIFY(o[StringColumn].isEmpty());
        // The desk registered at least one change from the accept.
        QVERIFY(desk->changes > 0);
    }
};

QTEST_MAIN(TestRequestEntry)
#include "tst_requestentry.moc"
