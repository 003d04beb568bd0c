// The audit of the out-patient desk, the medical examinee (PEME) reports and the OMP patient list, each
// opened through the period dialog with the catalogue's parameters on a small hospital whose visits,
// record changes, charges, examinees and company visits are known: the groups each list shows, its
// sub-totals and total, and its summary.
#include "ReportDesk.h"
#include "ReportFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "reports/Report.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportSession.h"
#include "reports/ui/frmReportPeriod.h"

#include <QDateEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>

using namespace opd::reports;
using opd::app::AppContext;
using opd::test::FakeCurrentUser;
using opd::test::ReportFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// What a list shows in its worksheet: the sub-total lines, the first total line, the summary table (the
// one with a share column) as "group=count" or "group=count/amount" pairs, whether the shares add up,
// and every text.
struct Listed {
    // First-cell text of every row styled as a sub-total, kept in the order the sheet lists them.
    QStringList subtotals;
    // First cell of the first row styled as a total; any later total row leaves it unchanged.
    QString total;
    // One entry per normal row found below a "% OF ALL" heading, built from the row's first cell,
    // its second cell and, when the table has an AMOUNT column, that amount.
    QStringList summary;
    // True when the share column of the summary rows sums to 100 within 0.05; with no summary rows
    // the sum is 0, so it stays false.
    bool sharesAddUp = false;
    // Every cell's text, headings included, one per line; the name checks search it as plain
    // substrings, so a name counts as shown if it occurs anywhere.
    QString allText;
};

// Reads the sheet in one pass. Column positions are learned from heading cells as they appear and
// stay in force for every later row, so only normal rows below a "% OF ALL" heading become summary
// pairs. Detail rows above that heading are never read this way, because the share column is still
// -1 when they pass.
Listed listed(const SheetDocument& sheet) {
    Listed l;
    // -1 until a heading names the column; a later heading row with the same caption moves it.
    int shareColumn = -1;
    int amountColumn = -1;
    double shares = 0;
    for (const auto& row : sheet.rows) {
        // Text is gathered before the empty-row check, so an empty row simply adds nothing.
        for (const SheetCell& cell : row)
            l.allText += cell.value.toString() + QLatin1Char('\n');
        if (row.empty())
            continue;
        const QString first = row[0].value.toString();
        if (row[0].style == SheetCell::Style::Subtotal)
            l.subtotals << first;
        // The isEmpty test is what keeps the first total line rather than the last.
        if (row[0].style == SheetCell::Style::Total && l.total.isEmpty())
            l.total = first;
        // Every row is searched for headings, not just the first, because the heading row can sit
        // anywhere in the sheet.
        for (size_t c = 0; c < row.size(); ++c)
            if (row[c].style == SheetCell::Style::Heading) {
                if (row[c].value.toString() == QLatin1String("% OF ALL"))
                    shareColumn = static_cast<int>(c);
                if (row[c].value.toString() == QLatin1String("AMOUNT"))
                    amountColumn = static_cast<int>(c);
            }
        // Skips rows before any share heading, rows not styled as normal (headings, sub-totals,
        // totals) and rows too short to reach the share column.
        if (shareColumn < 0 || row[0].style != SheetCell::Style::Normal ||
            static_cast<int>(row.size()) <= shareColumn)
            continue;
        // Column 1 is taken as the count. QString::arg(double) writes whole numbers without a
        // decimal part, so a count of 4 reads "REGISTERED=4".
        QString pair = QStringLiteral("%1=%2").arg(first).arg(row[1].value.toDouble());
        // The amount is appended only when an AMOUNT column lies between the count and the share,
        // giving e.g. "CHARGES POSTED=2/950"; a table without one gives plain "group=count".
        if (amountColumn > 1 && amountColumn < shareColumn)
            pair += QStringLiteral("/%1").arg(row[static_cast<size_t>(amountColumn)].value.toDouble());
        l.summary << pair;
        shares += row[static_cast<size_t>(shareColumn)].value.toDouble();
    }
    // The sheet's shares are rounded, hence the tolerance: three shares of 33.33 sum to 99.99 and
    // still pass.
    l.sharesAddUp = std::abs(shares - 100) < 0.05;
    return l;
}

// Turns "A;B;" into {"A", "B"}; empty parts are dropped, so an empty string gives an empty list.
// Reading UTF-8 keeps the accented names intact.
QStringList list(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

// Each test function runs on a desk opened in init and filled by makeVisits, then closed in
// cleanup, so no test sees rows left by another.
class TestPeriodLists : public QObject, protected opd::test::ReportDesk {
    Q_OBJECT

    void execute(const QString& sql, const QVariantList& values) { db->connection().execute(sql, values); }

    // Builds a timestamp in the fixed test year; minutes default to zero.
    static QDateTime at(int month, int day, int hour, int minute = 0) {
        return QDateTime(QDate(2024, month, day), QTime(hour, minute));
    }

    // March 2024. PEÑA (a seafarer) and O'BRIEN are registered by E100 and E200, SANTOS's registration
    // by E100 is revoked, REYES came in February. E100 changes O'BRIEN's record; slips are posted for
    // PEÑA and O'BRIEN, and part of O'BRIEN's is credited back.
    void makeVisits() {
        // Names with an accent, a double quote and an apostrophe check that the lists print them
        // exactly as written.
        const QString pena = hospital->addPatient(QStringLiteral("PEÑA"), QStringLiteral("MA. \"LOURDES\""));
        const QString obrien =
            hospital->addPatient(QStringLiteral("O'BRIEN"), QStringLiteral("JOSÉ"), QStringLiteral("M"));
        const QString santos =
            hospital->addPatient(QStringLiteral("SANTOS"), QStringLiteral("PEDRO"), QStringLiteral("M"));
        const QString reyes = hospital->addPatient(QStringLiteral("REYES"), QStringLiteral("ANA"));
        // addVisit takes the patient, the time, a service code, an optional account and a flag;
        // the expected rows treat the flagged visit v3 as the one revoked registration.
        const auto v1 = hospital->addVisit(pena, at(3, 4, 9), QStringLiteral("01"));
        const auto v2 =
            hospital->addVisit(obrien, at(3, 5, 8), QStringLiteral("02"), ReportFixture::hmoAccount);
        const auto v3 = hospital->addVisit(santos, at(3, 6, 8), QStringLiteral("03"), {}, true);
        // v4 falls in the month before the period, so it and its slip C0 must stay out of every
        // list.
        const auto v4 = hospital->addVisit(reyes, at(2, 20, 8), QStringLiteral("01"));
        // v5 lies in the period but gets no user in the loop below, which is what puts it under
        // "(NO USER RECORDED)".
        const auto v5 = hospital->addVisit(santos, at(3, 12, 10), QStringLiteral("01"));
        // Trace of the audit: E100 owns v1's and v3's registrations, v3's revocation, the record
        // change and slip C1 (5); E200 owns v2's registration, slip C2 and its credit (3); v5
        // alone has no user (1); 9 in all.
        for (const auto& [visit, user] : {std::pair{v1, "E100"}, {v2, "E200"}, {v3, "E100"}, {v4, "E100"}})
            execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET UserID = ? WHERE IDNum = ?"),
                    {QString::fromLatin1(user), visit.idNum});
        // Only the first patient is a seafarer, so the OFW caption keeps just v1: one registration
        // and slip C1's two lines worth 300 + 150 = 450, both by E100.
        execute(QStringLiteral("INSERT INTO patient_data.tbMaster2 (HospNum, Occupation) VALUES (?, ?)"),
                {pena, QStringLiteral("Seafarer")});
        // The single record change, made by E100 on v2; its remark must appear in the audit text.
        execute(QStringLiteral("INSERT INTO patient_data.tbAdmpatientInfoupdate (Hospnum, IDNum, Transdate, "
                               "UserID, Remarks, Module) VALUES (?, ?, ?, 'E100', ?, 'OPD Registration')"),
                {obrien, v2.idNum, at(3, 5, 10), QStringLiteral("Registration edited")});
        struct Line {
            ReportFixture::Visit visit;
            QDateTime when;
            double amount;
            const char* drcr;
            const char* slip;
            const char* user;
        };
        // Slip C1 has two debit lines and counts as one posted slip of two lines; C2's debit of
        // 500 counts as posted (950 with C1) and its credit of 100 as cancelled (-100). C0 lies
        // before the period.
        for (const Line& l : QList<Line>{{v1, at(3, 4, 9, 30), 300, "D", "C1", "E100"},
                                         {v1, at(3, 4, 9, 30), 150, "D", "C1", "E100"},
                                         {v2, at(3, 5, 8, 30), 500, "D", "C2", "E200"},
                                         {v2, at(3, 5, 9, 0), 100, "C", "C2", "E200"},
                                         {v4, at(2, 20, 9, 0), 700, "D", "C0", "E100"}})
            execute(QStringLiteral("INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, "
                                   "Quantity, TransDate, RevenueID, DRCR, RefNum, UserID) "
                                   "VALUES (?, ?, 'CBC', ?, 1, ?, 'LB', ?, ?, ?)"),
                    {l.visit.hospNum, l.visit.idNum, l.amount, l.when, QString::fromLatin1(l.drcr),
                     QString::fromLatin1(l.slip), QString::fromLatin1(l.user)});

        // Examinees: two pre-employment and one post-employment examination in March (one of each
        // result), one on the revoked registration, and February's examinee whose result came out on
        // March 1st.
        execute(QStringLiteral(
                    "INSERT INTO build_file.tbCoCompany (AccountNum, Company, IsHMO) VALUES ('C0001', ?, 0)"),
                {QStringLiteral("ACME SHIPPING")});
        // One examinee row per visit; the release time is left invalid when no result has been
        // released.
        struct Examinee {
            ReportFixture::Visit visit;
            const char* number;
            const char* kind;
            const char* account;
            const char* employer;
            const char* result;
            QDateTime released;
        };
        // A default QDateTime is invalid, and the insert below turns that into a NULL release
        // date.
        const QDateTime notYet;
        // Within the period, by visit: PE-0002 (v1, fit), PE-0001 (v2, unfit) and PE-0003 (v5,
        // post-employment, pending) count; PE-0004 sits on the revoked v3 and PE-0000 on v4,
        // before the period. Only PE-0002 and PE-0000 have a release inside the period, which is
        // what the released list expects.
        for (const Examinee& e :
             QList<Examinee>{{v1, "PE-0002", "PRE", "C0001", "", "F", at(3, 8, 14)},
                             {v2, "PE-0001", "PRE", "", "OCEANIC MANNING", "U", at(4, 2, 9)},
                             {v5, "PE-0003", "POST", "C0001", "", "P", notYet},
                             {v3, "PE-0004", "PRE", "C0001", "", "F", notYet},
                             {v4, "PE-0000", "PRE", "", "OCEANIC MANNING", "F", at(3, 1, 9)}})
            execute(QStringLiteral(
                        "INSERT INTO patient_data.tbPEMEExaminee (IDNum, PENum, ExamKind, AccountNum, "
                        "Employer, Position, Result, ReleasedDate) VALUES (?, ?, ?, ?, ?, 'OILER', ?, ?)"),
                    {e.visit.idNum, QString::fromLatin1(e.number), QString::fromLatin1(e.kind),
                     *e.account ? QVariant(QString::fromLatin1(e.account)) : QVariant(),
                     QString::fromLatin1(e.employer), QString::fromLatin1(e.result),
                     e.released.isValid() ? QVariant(e.released) : QVariant()});
        // Company programme visits: two in March, one on the revoked registration, one in February.
        for (const auto& [visit, account] :
             {std::pair{v1, "C0001"}, {v2, "H0001"}, {v3, "C0001"}, {v4, "C0001"}})
            execute(QStringLiteral("INSERT INTO patient_data.tbOMPPatient (IDNum, AccountNum, EmployeeNo, "
                                   "Department, Purpose) VALUES (?, ?, 'E-77', 'ENGINE', 'ANNUAL CHECK-UP')"),
                    {visit.idNum, QString::fromLatin1(account)});
    }

    // Drives the period dialog as a user would: sets both date edits by object name, shows the
    // dialog and clicks OK. shown is cleared first, and a report comes back only when exactly one
    // entry was recorded; otherwise nullptr, and any message the dialog raised stays in messages.
    std::shared_ptr<Report> open(const CatalogueEntry& entry, const QDate& start, const QDate& end) {
        shown.clear();
        frmReportPeriod dialog(*context, session());
        dialog.setReportType(entry.reportType);
        dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_0"))->setDate(start);
        dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_1"))->setDate(end);
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        // The returned pointer shares ownership, so the report outlives the dialog destroyed on
        // return.
        return shown.size() == 1 ? shown.last().report : nullptr;
    }

  private Q_SLOTS:
    // QtTest calls init before every test function and every data row, so each row starts from the
    // same visits.
    void init() {
        openDesk();
        makeVisits();
    }
    void cleanup() { closeDesk(); }

    // One row of expected output per menu entry; each "names" text must occur somewhere in the
    // worksheet and each "notNamed" text nowhere, both checked as substrings.
    void groupsAndTotals_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("subtotals");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("summary");
        QTest::addColumn<QStringList>("names");    // shown
        QTest::addColumn<QStringList>("notNamed"); // not shown
        // Every transaction by the user who did it; amounts are net of the credit.
        QTest::newRow("audit") << "mnuOPDAuditReport"
                               << list("Sub-total, (NO USER RECORDED): 1;Sub-total, E100 - CRUZ, ROSA: 5;"
                                       "Sub-total, E200: 3")
                               << "TOTAL TRANSACTIONS: 9"
                               << list("REGISTERED=4/0;REVOKED=1/0;RECORD CHANGED=1/0;CHARGES POSTED=2/950;"
                                       "CHARGES CANCELLED=1/-100")
                               << list("PEÑA, MA. \"LOURDES\";O'BRIEN, JOSÉ;SLIP C2, 1 LINE(S);"
                                       "Registration edited;REGISTRATION REVOKED")
                               << list("SLIP C0");
        // The same template under the other caption: the seafarer's visits only.
        QTest::newRow("OFW transactions")
            << "mnuOFWTrans" << list("Sub-total, E100 - CRUZ, ROSA: 2") << "TOTAL TRANSACTIONS: 2"
            << list("REGISTERED=1/0;CHARGES POSTED=1/450") << list("PEÑA, MA. \"LOURDES\";SLIP C1, 2 LINE(S)")
            << list("O'BRIEN;SANTOS");
        // Grouped by examination kind: two pre-employment (PE-0001, PE-0002) and one
        // post-employment (PE-0003), with one examinee of each result.
        QTest::newRow("PEME by number")
            << "mnuByOPDNum" << list("Sub-total, PRE-EMPLOYMENT: 2;Sub-total, POST-EMPLOYMENT: 1")
            << "TOTAL EXAMINEES: 3" << list("FIT=1;UNFIT=1;PENDING=1")
            << list("PE-0001;PE-0002;PE-0003;OCEANIC MANNING;ACME SHIPPING") << list("PE-0004;PE-0000");
        // Grouped by the surname's first letter: O for v2, P for v1, S for v5; this list orders
        // its result summary differently from the by-number list.
        QTest::newRow("PEME by name")
            << "mnuNameofPatient" << list("Sub-total, O: 1;Sub-total, P: 1;Sub-total, S: 1")
            << "TOTAL EXAMINEES: 3" << list("FIT=1;PENDING=1;UNFIT=1") << list("O'BRIEN, JOSÉ;PE-0003")
            << list("PE-0004;REYES");
        // PE-0002 and PE-0003 carry account C0001 and group under that company's name; PE-0001 has
        // no account and groups under its employer text.
        QTest::newRow("PEME by company")
            << "mnuByCompany" << list("Sub-total, ACME SHIPPING: 2;Sub-total, OCEANIC MANNING: 1")
            << "TOTAL EXAMINEES: 3" << list("ACME SHIPPING=2;OCEANIC MANNING=1") << list("PE-0002;PE-0003")
            << list("PE-0004");
        // Released in March: February's examinee is, O'BRIEN's April release is not.
        QTest::newRow("PEME released")
            << "mnuNumberOfExaminee" << list("Sub-total, ACME SHIPPING: 1;Sub-total, OCEANIC MANNING: 1")
            << "TOTAL EXAMINEES: 2" << list("ACME SHIPPING=1;OCEANIC MANNING=1") << list("PE-0000;PE-0002")
            << list("PE-0001;PE-0003");
        // Only PE-0001 has result U, so it alone is listed.
        QTest::newRow("PEME unfit") << "mnuUnfitExaminee" << list("Sub-total, OCEANIC MANNING: 1")
                                    << "TOTAL EXAMINEES: 1" << list("OCEANIC MANNING=1") << list("PE-0001")
                                    << list("PE-0002;PE-0003");
        // v1 under company C0001 and v2 under the HMO account; v3 is revoked and v4 lies before
        // the period.
        QTest::newRow("OMP") << "menuOMP" << list("Sub-total, ACME SHIPPING: 1;Sub-total, MEDICARD HMO: 1")
                             << "TOTAL VISITS: 2" << list("ACME SHIPPING=1;MEDICARD HMO=1")
                             << list("PEÑA, MA. \"LOURDES\";O'BRIEN, JOSÉ;ANNUAL CHECK-UP")
                             << list("SANTOS;REYES");
    }
    // Opens the entry for the whole test month, checks that both ends of the period reached the
    // report's parameters, then compares what listed reads off the worksheet.
    void groupsAndTotals() {
        QFETCH(QString, menu);
        QFETCH(QStringList, subtotals);
        QFETCH(QString, total);
        QFETCH(QStringList, summary);
        QFETCH(QStringList, names);
        QFETCH(QStringList, notNamed);
        const CatalogueEntry* entry = ReportCatalogue::findByMenu(menu);
        QVERIFY(entry);
        const std::shared_ptr<Report> report = open(*entry, QDate(2024, 3, 1), QDate(2024, 3, 31));
        // On failure the text of the last message shown, if there is one, tells why no report
        // appeared.
        QVERIFY2(report, qPrintable(messages.shown.isEmpty() ? QString() : messages.last().text));
        QCOMPARE(shown.last().caption, entry->caption);
        QCOMPARE(report->parameters().value(QStringLiteral("StartDate")).toDate(), QDate(2024, 3, 1));
        QCOMPARE(report->parameters().value(QStringLiteral("EndDate")).toDate(), QDate(2024, 3, 31));
        const Listed l = listed(report->sheet());
        QCOMPARE(l.subtotals, subtotals);
        QCOMPARE(l.total, total);
        QCOMPARE(l.summary, summary);
        // Every row here has a summary table, so its shares must add up to 100.
        QVERIFY(l.sharesAddUp);
        for (const QString& name : names)
            QVERIFY2(l.allText.contains(name), qPrintable(name));
        for (const QString& name : notNamed)
            QVERIFY2(!l.allText.contains(name), qPrintable(name));
        // A worksheet alone is not enough: the report must also have laid out at least one printed
        // page.
        QVERIFY(!report->pages().pages.empty());
    }

    // The two audit entries share a template: each hands it the caption it is shown under.
    void auditEntriesTellTheTemplateTheirCaption() {
        // Each open clears shown, so the second entry's checks never see the first entry's report.
        for (const char* menu : {"mnuOFWTrans", "mnuOPDAuditReport"}) {
            const CatalogueEntry* entry = ReportCatalogue::findByMenu(QLatin1String(menu));
            QVERIFY(entry);
            const std::shared_ptr<Report> report = open(*entry, QDate(2024, 3, 1), QDate(2024, 3, 31));
            QVERIFY(report);
            // The two entries share a template, so this caption parameter is what tells their
            // reports apart.
            QCOMPARE(report->parameters().value(QStringLiteral("ReportCaption")).toString(), entry->caption);
            QCOMPARE(report->parameters().value(QStringLiteral("PreparedBy")).toString(),
                     context->currentUser->EmployeeName);
        }
    }

    // A period with nothing in it says so; a period of ten years is no trouble.
    void emptyPeriod_data() {
        // Expected empty-period text per entry; the four examinee lists after the by-number one
        // share one wording.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("text");
        QTest::newRow("audit") << "mnuOPDAuditReport"
                               << "There are no out-patient transactions in this period.";
        QTest::newRow("OFW") << "mnuOFWTrans"
                             << "There are no out-patient transactions in this period.";
        QTest::newRow("by number") << "mnuByOPDNum"
                                   << "There are no medical examinees in this period.";
        for (const char* menu :
             {"mnuNameofPatient", "mnuByCompany", "mnuNumberOfExaminee", "mnuUnfitExaminee"})
            QTest::newRow(menu) << menu << "There are no medical examinees of this report in this period.";
        QTest::newRow("OMP") << "menuOMP"
                             << "There are no OMP visits in this period.";
    }
    // A period a year before any fixture data must still give exactly one report, carrying the
    // empty text and no groups; a ten-year span around the data must give a non-empty summary.
    void emptyPeriod() {
        QFETCH(QString, menu);
        QFETCH(QString, text);
        const CatalogueEntry* entry = ReportCatalogue::findByMenu(menu);
        QVERIFY(entry);
        const std::shared_ptr<Report> report = open(*entry, QDate(2023, 1, 1), QDate(2023, 1, 31));
        QVERIFY(report);
        const Listed l = listed(report->sheet());
        QVERIFY2(l.allText.contains(text), qPrintable(l.allText));
        QVERIFY(l.subtotals.isEmpty());
        QVERIFY(l.summary.isEmpty());
        const std::shared_ptr<Report> decade = open(*entry, QDate(2016, 1, 1), QDate(2025, 12, 31));
        QVERIFY(decade);
        QVERIFY(!listed(decade->sheet()).summary.isEmpty());
    }
};

// QTEST_MAIN creates the application object and then runs the test functions in their declared
// order.
QTEST_MAIN(TestPeriodLists)
#include "tst_periodlists.moc"
