// The census and statistical reports of the Reports menu, each opened through its own dialog with the
// catalogue's parameters on a small hospital whose visits are known: the groups each report shows,
// their counts and shares, and its totals.
#include "ReportDesk.h"
#include "ReportFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "main/frmMain.h"
#include "reports/PieChart.h"
#include "reports/Report.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportLauncher.h"
#include "reports/ReportSession.h"
#include "reports/ui/InstallReports.h"
#include "reports/ui/frmReportDateold.h"
#include "reports/ui/frmReportMonth.h"
#include "reports/ui/frmReportPeriod.h"
#include "reports/ui/frmReportWithRevenue.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>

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

// The summary table of a report's worksheet: the last table with a share column, read into
// "group=count" pairs in the order shown, with its total and whether every share adds up.
struct Summary {
    // "group=count" pairs of the last summary table, in the order the sheet shows them.
    QStringList groups;
    // Count read from that table's total row; stays -1 when the table ends without one.
    double total = -1;
    // Starts true, so a sheet without a summary table passes the share check.
    bool sharesRight = true;
    QStringList subtotals; // the census list's sub-total lines
    QString totalLine;     // the census list's total line
    // Set only by a first cell beginning "There are no out-patient visits"; other empty texts
    // leave it false.
    bool emptyTextShown = false;
    // All cell texts, one per line, for the substring checks.
    QString allText;
};

// Every reading helper compares cell text through this one conversion.
QString cellText(const SheetCell& c) {
    return c.value.toString();
}

// Works in two passes. The first collects all text, the sub-total lines, the first visit total and
// the empty text, and records the last "% OF ALL" heading, since each later one overwrites it. The
// second reads the rows under that heading until an empty row, a total row or a row too short for
// the share column, then checks every share against its count.
Summary summarise(const SheetDocument& sheet) {
    Summary s;
    int headingRow = -1;
    int countColumn = -1;
    int shareColumn = -1;
    for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r) {
        const auto& row = sheet.rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            const SheetCell& cell = row[static_cast<size_t>(c)];
            s.allText += cellText(cell) + QLatin1Char('\n');
            if (cell.style == SheetCell::Style::Heading && cellText(cell) == QLatin1String("% OF ALL")) {
                headingRow = r;
                shareColumn = c;
            }
        }
        if (!row.empty() && row[0].style == SheetCell::Style::Subtotal)
            s.subtotals << cellText(row[0]);
        // Only a total line opening "TOTAL VISITS" is kept, so lines such as "TOTAL RECORDS" are
        // left to the allText checks.
        if (!row.empty() && row[0].style == SheetCell::Style::Total && s.totalLine.isEmpty() &&
            cellText(row[0]).startsWith(QLatin1String("TOTAL VISITS")))
            s.totalLine = cellText(row[0]);
        if (!row.empty() && cellText(row[0]).startsWith(QLatin1String("There are no out-patient visits")))
            s.emptyTextShown = true;
    }
    // Without a share heading only the text fields are filled: groups stay empty and total stays
    // -1.
    if (headingRow < 0)
        return s;
    const auto& headings = sheet.rows[static_cast<size_t>(headingRow)];
    // The count column is the last heading in the heading row that reads TOTAL or VISITS.
    for (int c = 0; c < static_cast<int>(headings.size()); ++c)
        if (cellText(headings[static_cast<size_t>(c)]) == QLatin1String("TOTAL") ||
            cellText(headings[static_cast<size_t>(c)]) == QLatin1String("VISITS"))
            countColumn = c;
    QList<double> counts;
    QList<double> shares;
    // Summary rows start just below the heading row.
    for (size_t r = static_cast<size_t>(headingRow) + 1; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        if (row.empty())
            break;
        // The total row ends the table and supplies the total from the count column.
        if (row[0].style == SheetCell::Style::Total) {
            s.total = row[static_cast<size_t>(countColumn)].value.toDouble();
            break;
        }
        if (static_cast<int>(row.size()) <= shareColumn)
            break;
        const double count = row[static_cast<size_t>(countColumn)].value.toDouble();
        s.groups << QStringLiteral("%1=%2").arg(cellText(row[0])).arg(count);
        counts << count;
        shares << row[static_cast<size_t>(shareColumn)].value.toDouble();
    }
    double sum = 0;
    for (double c : counts)
        sum += c;
    // Each share must equal its count over the sum of the listed counts, as a percent rounded to
    // two places. For counts 3 and 2, 3 × 10000 / 5 = 6000, rounded and divided by 100 is 60.00. A
    // table whose shares are of a larger whole than its listed rows does not match this rule.
    for (int i = 0; i < counts.size(); ++i)
        if (std::abs(shares[i] - std::round(counts[i] * 10000.0 / sum) / 100) > 0.005)
            s.sharesRight = false;
    return s;
}

// The figures of the worksheet row whose first cell reads `label`, or nothing.
QList<double> figuresOf(const SheetDocument& sheet, const QString& label) {
    // Only the first row with that label is read; each cell after the label becomes a double, and
    // a text cell gives 0.
    QList<double> figures;
    for (const auto& row : sheet.rows) {
        if (row.empty() || cellText(row[0]) != label)
            continue;
        for (size_t c = 1; c < row.size(); ++c)
            figures << row[c].value.toDouble();
        break;
    }
    return figures;
}

// A report over amounts: the last table with a share column read as "group=value" pairs of the named
// column, whether its shares add up to the whole, the "label=amount" of each sub-total line (its last
// figure), the first total line, and whether the report said it had nothing to show.
struct Amounts {
    // "group=value" pairs of the asked-for column below the last share heading.
    QStringList groups;
    bool sharesAddUp = false;
    // "label=figure" for each sub-total row, the figure being the row's rightmost number.
    QStringList subtotals;
    QString total;
    QString allText;
};

// Works like summarise but reads the column headed valueHeading instead of a count column, and
// checks only that the shares add to 100. The heading row used is the last with a "% OF ALL"
// heading, and valueColumn is looked up in that same row.
Amounts amounts(const SheetDocument& sheet, const QString& valueHeading) {
    Amounts a;
    // Scans from the right for the first number cell holding a value, so on a sub-total row with a
    // count and an amount it returns the amount; -1.0 when the row has no number.
    const auto lastFigure = [](const std::vector<SheetCell>& row) {
        for (auto c = row.rbegin(); c != row.rend(); ++c)
            if (c->kind == SheetCell::Kind::Number && !c->value.isNull())
                return c->value.toDouble();
        return -1.0;
    };
    int headingRow = -1;
    int valueColumn = -1;
    int shareColumn = -1;
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        for (const SheetCell& cell : row)
            a.allText += cellText(cell) + QLatin1Char('\n');
        if (row.empty())
            continue;
        if (row[0].style == SheetCell::Style::Subtotal)
            a.subtotals << QStringLiteral("%1=%2").arg(cellText(row[0])).arg(lastFigure(row));
        // First total line only, e.g. "TOTAL INCOME=1850". Both package-summary rows expect
        // "TOTAL=900" because the line's rightmost figure is its amount, whichever column is asked
        // for.
        if (row[0].style == SheetCell::Style::Total && a.total.isEmpty())
            a.total = QStringLiteral("%1=%2").arg(cellText(row[0])).arg(lastFigure(row));
        for (size_t c = 0; c < row.size(); ++c)
            if (row[c].style == SheetCell::Style::Heading && cellText(row[c]) == QLatin1String("% OF ALL")) {
                headingRow = static_cast<int>(r);
                shareColumn = static_cast<int>(c);
                for (size_t h = 0; h < row.size(); ++h)
                    if (cellText(row[h]) == valueHeading)
                        valueColumn = static_cast<int>(h);
            }
    }
    // Without a share heading, or without the asked-for column in its row, groups stay empty and
    // sharesAddUp stays false.
    if (headingRow < 0 || valueColumn < 0)
        return a;
    double shares = 0;
    for (size_t r = static_cast<size_t>(headingRow) + 1; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        // The table ends at an empty row, at its total row or at a row too short to hold a share.
        if (row.empty() || row[0].style == SheetCell::Style::Total ||
            static_cast<int>(row.size()) <= shareColumn)
            break;
        a.groups << QStringLiteral("%1=%2")
                        .arg(cellText(row[0]))
                        .arg(row[static_cast<size_t>(valueColumn)].value.toDouble());
        shares += row[static_cast<size_t>(shareColumn)].value.toDouble();
    }
    // The tolerance allows for the sheet's rounded shares.
    a.sharesAddUp = std::abs(shares - 100) < 0.05;
    return a;
}

} // namespace

// Each test function runs on a desk opened in init and filled with the visits, charges and
// assessments below, then closed in cleanup.
class TestReportCatalogue : public QObject, protected opd::test::ReportDesk {
    Q_OBJECT

    void execute(const QString& sql, const QVariantList& values) { db->connection().execute(sql, values); }

    // March 2024: five visits counted, one revoked, one before and one after the month.
    void makeVisits() {
        // Eight visits, five of them counted in the test month: both visits of the first patient,
        // v3 under the HMO account, the male patient's visit on the 7th, and the visit half an
        // hour before the month ends. The flagged visit on the 6th is revoked; the visit on the
        // last day of the month before and the one at midnight after the month stay out.
        const QString pena = hospital->addPatient(QStringLiteral("PEÑA"), QStringLiteral("MA. \"LOURDES\""));
        const QString obrien =
            hospital->addPatient(QStringLiteral("O'BRIEN"), QStringLiteral("JOSÉ"), QStringLiteral("M"));
        const QString santos =
            hospital->addPatient(QStringLiteral("SANTOS"), QStringLiteral("PEDRO"), QStringLiteral("M"));
        const QString reyes = hospital->addPatient(QStringLiteral("REYES"), QStringLiteral("ANA"));
        // Timestamps in the fixed test year; minutes default to zero.
        const auto at = [](int month, int day, int hour, int minute = 0) {
            return QDateTime(QDate(2024, month, day), QTime(hour, minute));
        };
        // Service code "01" groups as INTERNAL MEDICINE and "02" as PEDIATRICS in the expected
        // rows, which gives 3 and 2 for the counted visits.
        const auto v1 = hospital->addVisit(pena, at(3, 4, 9), QStringLiteral("01"));
        const auto v2 = hospital->addVisit(pena, at(3, 10, 10), QStringLiteral("02"));
        const auto v3 =
            hospital->addVisit(obrien, at(3, 5, 8), QStringLiteral("01"), ReportFixture::hmoAccount);
        // The revoked HMO visit, under service 03; among the census lists only the revoked list
        // counts it, as SURGERY.
        hospital->addVisit(santos, at(3, 6, 8), QStringLiteral("03"), ReportFixture::hmoAccount, true);
        // The in-period visit of the patient whose province, town and occupation are set below; it
        // is the single demography and OFW exception.
        hospital->addVisit(santos, at(3, 7, 8), QStringLiteral("01"), {}, false, true);
        hospital->addVisit(reyes, at(2, 28, 8), QStringLiteral("01"));
        // 23:30 on the last day is still inside the period while midnight after it is not, so the
        // end date covers its whole day and no more.
        hospital->addVisit(reyes, at(3, 31, 23, 30), QStringLiteral("02"));
        hospital->addVisit(reyes, at(4, 1, 0), QStringLiteral("03"));
        // Of all the visits, only the HMO visit gets PatientTypeCombo '1'.
        execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET PatientTypeCombo = '1' WHERE IDNum = ?"),
                {v3.idNum});
        // Descriptions for the two codes; a code with no row here, as in the top-ten test, prints
        // with nothing after its dash.
        execute(QStringLiteral("INSERT INTO build_file.tbCoICD10 (ICDCode, Description) VALUES (?, ?)"),
                {QStringLiteral("J18.9"), QStringLiteral("PNEUMONIA, UNSPECIFIED")});
        execute(QStringLiteral("INSERT INTO build_file.tbCoICD10 (ICDCode, Description) VALUES (?, ?)"),
                {QStringLiteral("A09"), QStringLiteral("DIARRHOEA AND GASTROENTERITIS")});
        // Two visits with J18.9 and one with A09; the other two counted visits have no diagnosis,
        // hence "(NO DIAGNOSIS)=2".
        for (const auto& [visit, code] : {std::pair{v1, "J18.9"}, {v3, "J18.9"}, {v2, "A09"}})
            execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET DiagnosisID1 = ? WHERE IDNum = ?"),
                    {QString::fromLatin1(code), visit.idNum});
        // Padded lower-case complaint, expected as "COUGH=1", so the report trims and upper-cases
        // it; the other four counted visits show as FEVER.
        execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET ChiefComplaint = ? WHERE IDNum = ?"),
                {QStringLiteral("  cough "), v2.idNum});
        // Classifications "1" and "2" on v1 and v2 put one visit in each of two named locations;
        // the three other counted visits fall under "(NO LOCATION)".
        execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET OPClassification = ? WHERE IDNum = ?"),
                {QStringLiteral("1"), v1.idNum});
        execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET OPClassification = ? WHERE IDNum = ?"),
                {QStringLiteral("2"), v2.idNum});
        // A number for the first patient puts both her visits, one per service, in the PhilHealth
        // census; the last patient's number of spaces does not count as one.
        execute(QStringLiteral("INSERT INTO patient_data.tbMaster2 (HospNum, PhilHealthNum) VALUES (?, ?)"),
                {pena, QStringLiteral("12-345678901-2")});
        execute(QStringLiteral("INSERT INTO patient_data.tbMaster2 (HospNum, PhilHealthNum, Occupation) "
                               "VALUES (?, ?, ?)"),
                {reyes, QStringLiteral("  "), QStringLiteral("TEACHER")});
        // Padded lower-case town, expected as "RIZAL - ANTIPOLO"; the four other counted visits
        // group as PASIG.
        execute(QStringLiteral("UPDATE patient_data.tbMaster SET Province = ?, Town = ? WHERE HospNum = ?"),
                {QStringLiteral("Rizal"), QStringLiteral(" antipolo "), santos});
        // The only seafarer; his one counted visit is the OFW list's single row.
        execute(QStringLiteral("INSERT INTO patient_data.tbMaster2 (HospNum, Occupation) VALUES (?, ?)"),
                {santos, QStringLiteral("Seafarer")});
        // The charges and assessments hang on the same visits and use the same timestamp helper.
        makeChargesAndAssessments(v1, v2, v3, at);
    }

    // Charges posted in March: a laboratory test credited back, two packages (one wholly credited),
    // and charges just outside the month; cash assessments paid, partly paid, pending and revoked.
    template <typename At>
    void makeChargesAndAssessments(const ReportFixture::Visit& v1, const ReportFixture::Visit& v2,
                                   const ReportFixture::Visit& v3, const At& at) {
        // Both packages belong to the laboratory revenue.
        for (const auto& [id, name] : {std::pair{"PK1", "EXECUTIVE CHECK-UP"}, {"PK2", "PRE-EMPLOYMENT"}})
            execute(
                QStringLiteral("INSERT INTO build_file.tbCoAdmPackage (PackageID, PackageName, RevenueID) "
                               "VALUES (?, ?, 'LB')"),
                {QString::fromLatin1(id), QString::fromLatin1(name)});
        struct Line {
            ReportFixture::Visit visit;
            QDateTime when;
            const char* revenue;
            const char* item;
            double amount;
            const char* drcr;
            const char* slip;
            const char* package;
        };
        // Laboratory nets to 300 + 150 + (300 − 300) + 250 + (100 − 100) + 250 = 950 and x-ray to
        // 500 + 400 = 900, 1850 in all; C0, a minute before the period, and C7, at midnight after
        // it, stay out. PK1 nets 250 + 400 + 250 = 900 over two slips; PK2 nets 0.
        const QList<Line> lines = {
            {v1, at(3, 4, 9, 30), "LB", "CBC", 300, "D", "C1", ""},
            {v1, at(3, 4, 9, 30), "LB", "FBS", 150, "D", "C1", ""},
            {v3, at(3, 5, 8, 30), "XR", "CXR", 500, "D", "C2", ""},
            {v3, at(3, 5, 8, 40), "LB", "CBC", 300, "D", "C3", ""},
            {v3, at(3, 5, 9, 0), "LB", "CBC", 300, "C", "C3", ""},
            {v2, at(3, 10, 10, 30), "LB", "CBC", 250, "D", "C4", "PK1"},
            {v2, at(3, 10, 10, 30), "XR", "CXR", 400, "D", "C4", "PK1"},
            {v3, at(3, 5, 9, 30), "LB", "FBS", 100, "D", "C5", "PK2"},
            {v3, at(3, 5, 9, 45), "LB", "FBS", 100, "C", "C5", "PK2"},
            {v3, at(3, 31, 23, 30), "LB", "CBC", 250, "D", "C6", "PK1"},
            {v1, at(2, 29, 23, 59), "LB", "CBC", 300, "D", "C0", ""},
            {v1, at(4, 1, 0), "XR", "CXR", 500, "D", "C7", "PK1"},
        };
        // Each description is the item code followed by " TEST".
        for (const Line& l : lines)
            execute(
                QStringLiteral("INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Description, "
                               "Amount, Quantity, TransDate, RevenueID, DRCR, RefNum, PackageID) "
                               "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                {l.visit.hospNum, l.visit.idNum, QString::fromLatin1(l.item),
                 QString::fromLatin1(l.item) + QStringLiteral(" TEST"), l.amount, l.when,
                 QString::fromLatin1(l.revenue), QString::fromLatin1(l.drcr), QString::fromLatin1(l.slip),
                 QString::fromLatin1(l.package)});
        struct Assessed {
            ReportFixture::Visit visit;
            QDateTime when;
            const char* number;
            const char* department;
            double amount;
            double discount;
            const char* status;
        };
        // By slip: A1 is wholly paid, A4 has one of its two lines paid, A2 and A6 are unpaid, A3
        // is revoked, and A5 lies before the period. Laboratory sums A1's 450 less its 30 discount
        // plus A4's 300 to 720, x-ray 500 + 250 to 750; the revoked A3 is counted in the summary
        // but not in those sums, so 1470 over 4 slips.
        const QList<Assessed> assessed = {
            {v1, at(3, 4, 9, 40), "A1", "LB", 300, 0, "P"}, {v1, at(3, 4, 9, 40), "A1", "LB", 150, 30, "P"},
            {v3, at(3, 5, 8, 35), "A2", "XR", 500, 0, ""},  {v2, at(3, 10, 10, 40), "A3", "LB", 300, 0, "R"},
            {v1, at(3, 6, 9, 0), "A4", "LB", 200, 0, "P"},  {v1, at(3, 6, 9, 0), "A4", "LB", 100, 0, ""},
            {v3, at(3, 7, 9, 0), "A6", "XR", 250, 0, ""},   {v1, at(2, 29, 9, 0), "A5", "LB", 100, 0, "P"},
        };
        // The department code is written as both DepartmentID and RevenueID.
        for (const Assessed& a : assessed)
            execute(QStringLiteral(
                        "INSERT INTO billing.tbCashAssessment (AssessNum, IDNum, HospNum, DepartmentID, "
                        "RevenueID, ItemID, Quantity, Amount, DiscountAmount, RecordStatus, TransDate) "
                        "VALUES (?, ?, ?, ?, ?, 'X1', 1, ?, ?, ?, ?)"),
                    {QString::fromLatin1(a.number), a.visit.idNum, a.visit.hospNum,
                     QString::fromLatin1(a.department), QString::fromLatin1(a.department), a.amount,
                     a.discount, QString::fromLatin1(a.status), a.when});
    }

    // Opens the entry's dialog for the period (or the month of its start) and presses OK.
    std::shared_ptr<Report> open(const CatalogueEntry& entry, const QDate& start, const QDate& end,
                                 const QString& revenue = {}) {
        // Opens whichever dialog the entry names. The Date dialog takes only start and reports
        // through its cmdOptions_0 button; the Month dialog takes the month of start; the revenue
        // dialog also chooses revenue by its text. findText gives -1 for text not in the list, and
        // setCurrentIndex(-1) leaves nothing chosen, which is what an empty revenue does.
        shown.clear();
        if (entry.dialog == ReportDialog::Date) {
            frmReportDateold dialog(*context, session());
            dialog.setReportType(entry.reportType);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtpReportDate"))->setDate(start);
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOptions_0"))->click();
        } else if (entry.dialog == ReportDialog::WithRevenue) {
            frmReportWithRevenue dialog(*context, session());
            dialog.setReportType(entry.reportType);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_0"))->setDate(start);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_1"))->setDate(end);
            auto* choice = dialog.findChild<QComboBox*>(QStringLiteral("cboRevenue"));
            choice->setCurrentIndex(choice->findText(revenue));
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        } else if (entry.dialog == ReportDialog::Month) {
            frmReportMonth dialog(*context, session());
            dialog.setReportType(entry.reportType);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtpReportMonth"))->setDate(start);
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        } else {
            frmReportPeriod dialog(*context, session());
            dialog.setReportType(entry.reportType);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_0"))->setDate(start);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_1"))->setDate(end);
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        }
        // Anything but exactly one recorded report, none or a message instead, gives an empty
        // pointer.
        if (shown.size() != 1)
            return {};
        return shown.last().report;
    }

  private Q_SLOTS:
    // QtTest calls init before every test function and every data row, so each starts from the
    // same rows.
    void init() {
        openDesk();
        makeVisits();
    }
    void cleanup() { closeDesk(); }

    // Every report of the Reports menu, from the catalogue: the dialog's heading is the menu entry's
    // own title and the printed report carries it, while the viewer keeps the caption its menu gives
    // it (the Monthly DOH Report's viewer says "QUARTERLY DOH REPORT"). An ICD-10 code is printed
    // with its dot however it was stored, and a report writes all its dates one way.
    void everyMenuEntryCarriesItsTitle_data() {
        // One row per catalogue entry, named by its menu.
        QTest::addColumn<int>("index");
        for (int i = 0; i < ReportCatalogue::entries().size(); ++i)
            QTest::newRow(qPrintable(ReportCatalogue::entries()[i].menu)) << i;
    }
    void everyMenuEntryCarriesItsTitle() {
        QFETCH(int, index);
        // Checks three things for each entry: the menu text's words are among the title's, the
        // dialog heading and the printed pages carry the title, and the printed text keeps dotted
        // ICD codes and at most one date style.
        const CatalogueEntry& entry = ReportCatalogue::entries()[index];
        // One visit's diagnosis stored without its dot, as a code list without dots keeps it.
        execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET DiagnosisID1 = 'J189' "
                               "WHERE DiagnosisID1 = 'J18.9' AND IDNum = (SELECT MIN(IDNum) FROM "
                               "patient_data.tbOutPatient WHERE DiagnosisID1 = 'J18.9')"),
                {});
        // Reduces a caption to comparable words: "&&" stands for a literal ampersand and survives,
        // while any other '&' is a mnemonic marker and is dropped. The text is then upper-cased
        // and split on anything outside A–Z and 0–9, so accented letters split words too.
        const auto words = [](QString text) {
            text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
            text.replace(QChar(1), QLatin1Char('&'));
            QStringList list;
            for (const QString& w :
                 text.toUpper().split(QRegularExpression(QStringLiteral("[^A-Z0-9]+")), Qt::SkipEmptyParts)) {
                QString single; // letters written twice count once ("Sumary" is "Summary")
                for (const QChar c : w)
                    if (single.isEmpty() || single.back() != c)
                        single += c;
                list << single;
            }
            return list;
        };
        opd::mainwindow::frmMain main(*context);
        QAction* action = main.action(entry.menu);
        QVERIFY2(action, qPrintable(entry.menu));
        const QStringList titleWords = words(entry.title);
        // The menu text may have fewer words than the title, but never a word the title lacks.
        for (const QString& w : words(action->text()))
            QVERIFY2(titleWords.contains(w),
                     qPrintable(entry.title + QStringLiteral(" / ") + action->text()));

        const QDate start(2024, 3, 1);
        const QDate end(2024, 3, 31);
        std::shared_ptr<Report> report;
        switch (entry.dialog) {
        case ReportDialog::Date:
        case ReportDialog::Period:
        case ReportDialog::Month:
        case ReportDialog::WithRevenue: {
            // The heading, then the report through the dialog's own OK.
            std::unique_ptr<QDialog> dialog;
            // The dialog is built here only to read its heading; its type follows entry.dialog.
            if (entry.dialog == ReportDialog::Date) {
                auto* d = new frmReportDateold(*context, session());
                d->setReportType(entry.reportType);
                dialog.reset(d);
            } else if (entry.dialog == ReportDialog::Period) {
                auto* d = new frmReportPeriod(*context, session());
                d->setReportType(entry.reportType);
                dialog.reset(d);
            } else if (entry.dialog == ReportDialog::Month) {
                auto* d = new frmReportMonth(*context, session());
                d->setReportType(entry.reportType);
                dialog.reset(d);
            } else {
                auto* d = new frmReportWithRevenue(*context, session());
                d->setReportType(entry.reportType);
                dialog.reset(d);
            }
            auto* heading = dialog->findChild<QLabel*>(QStringLiteral("lblReportTitle"));
            QVERIFY(heading);
            QCOMPARE(heading->text(), entry.title);
            // The heading dialog is destroyed before open builds a fresh one of its own.
            dialog.reset();
            // The Date dialog gets the 4th, a day with a visit, charges and assessments;
            // LABORATORY matters only to the revenue dialog.
            report = open(entry, entry.dialog == ReportDialog::Date ? QDate(2024, 3, 4) : start, end,
                          QStringLiteral("LABORATORY"));
            break;
        }
        default: {
            // Other dialog kinds are launched directly with the inputs their dialogs would
            // collect; the Service and Physician types take a service or a doctor as their code
            // and description instead of a diagnosis.
            ReportInputs inputs;
            inputs.start = start;
            inputs.end = end;
            inputs.service = QStringLiteral("01 - INTERNAL MEDICINE");
            inputs.code = QStringLiteral("J18.9");
            inputs.description = QStringLiteral("J18.9-PNEUMONIA, UNSPECIFIED");
            if (entry.reportType == QLatin1String("Service")) {
                inputs.code = QStringLiteral("01");
                inputs.description = QStringLiteral("01-INTERNAL MEDICINE");
            } else if (entry.reportType == QLatin1String("Physician")) {
                inputs.code = QStringLiteral("D1");
                inputs.description = QStringLiteral("DOCTOR1, JOSE");
            }
            shown.clear();
            ReportLauncher launcher(session(), *context);
            launcher.prepare(entry, inputs);
            launcher.show(entry);
            QCOMPARE(shown.size(), 1);
            report = shown.last().report;
            break;
        }
        }
        QVERIFY2(report, qPrintable(entry.menu));
        QCOMPARE(shown.last().caption, entry.caption);
        const PageDocument& pages = report->pages();
        // The title is expected in upper case, both as the page document's title and among the
        // first page's texts.
        QCOMPARE(pages.title, entry.title.toUpper());
        QVERIFY2(pages.texts(0).contains(entry.title.toUpper()),
                 qPrintable(pages.texts(0).join(QLatin1Char('|'))));

        const QString text = pages.allTexts().join(QLatin1Char('\n'));
        // The dotless code stored above must never be printed as stored.
        QVERIFY2(!text.contains(QStringLiteral("J189")), qPrintable(entry.menu));
        static const QStringList diagnosed = {
            QStringLiteral("ReportDiagnosis"), QStringLiteral("rptTop10CausesofConsultation"),
            QStringLiteral("OPDMonthlyDOHRepor"), QStringLiteral("DiseaseIndex")};
        // Only these templates print diagnoses, so only they must show the dotted code.
        if (diagnosed.contains(entry.templateName))
            QVERIFY2(text.contains(QStringLiteral("J18.9")), qPrintable(text));

        // Each pattern stands for one date style, and word boundaries keep them apart: a date
        // written with two, two and four digits matches only the first, since the four-digit year
        // leaves no boundary after its first two digits.
        static const QList<std::pair<QString, QRegularExpression>> styles = {
            {QStringLiteral("MM/dd/yyyy"), QRegularExpression(QStringLiteral("\\b\\d{2}/\\d{2}/\\d{4}\\b"))},
            {QStringLiteral("Month d, yyyy"),
             QRegularExpression(QStringLiteral("\\b(January|February|March|April|May|June|July|August|"
                                               "September|October|November|December) \\d{1,2}, \\d{4}\\b"))},
            {QStringLiteral("yyyy-MM-dd"), QRegularExpression(QStringLiteral("\\b\\d{4}-\\d{2}-\\d{2}\\b"))},
            {QStringLiteral("yyyy/MM/dd"), QRegularExpression(QStringLiteral("\\b\\d{4}/\\d{2}/\\d{2}\\b"))},
            {QStringLiteral("d/M/yy"), QRegularExpression(QStringLiteral("\\b\\d{1,2}/\\d{1,2}/\\d{2}\\b"))}};
        QStringList used;
        for (const auto& [name, pattern] : styles)
            if (pattern.match(text).hasMatch())
                used << name;
        // A report may print no date at all, but never in two styles.
        QVERIFY2(used.size() <= 1, qPrintable(used.join(QStringLiteral(", "))));
    }

    void groupsAndTotals_data() {
        QTest::addColumn<QString>("menu");
        // Statistics rows expect no sub-totals; census rows expect one per group.
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("subtotals");
        const auto list = [](const char* text) {
            return QString::fromUtf8(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        };
        // Statistics: the groups most frequent first unless their order is their own.
        QTest::newRow("gender") << "mnuMonthlyGender" << list("FEMALE=3;MALE=2") << QStringList();
        QTest::newRow("services") << "mnuMonthlyServices" << list("INTERNAL MEDICINE=3;PEDIATRICS=2")
                                  << QStringList();
        QTest::newRow("census by service")
            << "MnuDailyCensusByService" << list("INTERNAL MEDICINE=3;PEDIATRICS=2") << QStringList();
        QTest::newRow("doctors") << "mnuMonthlyDoctors" << list("DOCTOR1, JOSE=3;DOCTOR3, JOSE=2")
                                 << QStringList();
        // The one counted HMO visit against four personal ones; the revoked HMO visit counts in
        // neither.
        QTest::newRow("payment category")
            << "mnuMonthlyPaymentCategory" << list("HMO=1;PERSONAL=4") << QStringList();
        QTest::newRow("patient type")
            << "mnuReportByPatientType" << list("HMO=1;PERSONAL=4") << QStringList();
        // The two undiagnosed counted visits form a group of their own next to the two coded ones.
        QTest::newRow("diagnosis") << "mnuMonthlyDiagnosis"
                                   << list("(NO DIAGNOSIS)=2;J18.9 - PNEUMONIA, UNSPECIFIED=2;"
                                           "A09 - DIARRHOEA AND GASTROENTERITIS=1")
                                   << QStringList();
        QTest::newRow("chief complaints")
            << "mnuMonthlyChiefComplaints" << list("FEVER=4;COUGH=1") << QStringList();
        QTest::newRow("demography") << "mnuSummaryOfDemography" << list("PASIG=4;RIZAL - ANTIPOLO=1")
                                    << QStringList();
        QTest::newRow("HMO and company") << "mnuReportHMOCompany" << list("MEDICARD HMO=1") << QStringList();
        // Census lists: every visit under its group, with sub-totals, then the summary.
        QTest::newRow("with PhilHealth") << "mnuCensusWithPHIC" << list("INTERNAL MEDICINE=1;PEDIATRICS=1")
                                         << list("Sub-total, INTERNAL MEDICINE: 1;Sub-total, PEDIATRICS: 1");
        QTest::newRow("company") << "mnuCensusCompany" << list("INTERNAL MEDICINE=1")
                                 << list("Sub-total, INTERNAL MEDICINE: 1");
        QTest::newRow("personal") << "mnuCensusPersonal" << list("INTERNAL MEDICINE=2;PEDIATRICS=2")
                                  << list("Sub-total, INTERNAL MEDICINE: 2;Sub-total, PEDIATRICS: 2");
        QTest::newRow("consultations") << "mnuConsultation" << list("INTERNAL MEDICINE=3;PEDIATRICS=2")
                                       << list("Sub-total, INTERNAL MEDICINE: 3;Sub-total, PEDIATRICS: 2");
        QTest::newRow("walk-in") << "mnuOPDConsultation" << list("INTERNAL MEDICINE=2;PEDIATRICS=2")
                                 << list("Sub-total, INTERNAL MEDICINE: 2;Sub-total, PEDIATRICS: 2");
        QTest::newRow("location") << "mnuOPDLocationCensus"
                                  << list("(NO LOCATION)=3;GENERAL OPD=1;SPECIALTY CLINIC=1")
                                  << list("Sub-total, (NO LOCATION): 3;Sub-total, GENERAL OPD: 1;"
                                          "Sub-total, SPECIALTY CLINIC: 1");
        QTest::newRow("women's care") << "mnuWomensCareCensus" << list("INTERNAL MEDICINE=1;PEDIATRICS=2")
                                      << list("Sub-total, INTERNAL MEDICINE: 1;Sub-total, PEDIATRICS: 2");
        QTest::newRow("OFW") << "mnuOFWPatient" << list("INTERNAL MEDICINE=1")
                             << list("Sub-total, INTERNAL MEDICINE: 1");
        QTest::newRow("physician index")
            << "mnuMonthlyPhysicianIndex" << list("DOCTOR1, JOSE=3;DOCTOR3, JOSE=2")
            << list("Sub-total, DOCTOR1, JOSE: 3;Sub-total, DOCTOR3, JOSE: 2");
        // One group per visit day; the summary and the sub-total lines write the day in different
        // forms.
        QTest::newRow("logbook")
            << "mnuMonthlyOPDLogbook"
            << list("2024-03-04=1;2024-03-05=1;2024-03-07=1;2024-03-10=1;2024-03-31=1")
            << list("Sub-total, 03/04/2024: 1;Sub-total, 03/05/2024: 1;Sub-total, 03/07/2024: 1;"
                    "Sub-total, 03/10/2024: 1;Sub-total, 03/31/2024: 1");
        // Only the revoked registration, under the service it was made to.
        QTest::newRow("HMO/LOA monitoring")
            << "mnuHMOLOAMonitoring" << list("MEDICARD HMO=1") << QStringList();
        // The single revoked registration, grouped under its service.
        QTest::newRow("revoked") << "mnuRevokedRegistrations" << list("SURGERY=1")
                                 << list("Sub-total, SURGERY: 1");
        // The diagnosed visits by primary ICD-10 code, most first; undiagnosed visits are not causes.
        QTest::newRow("causes of consultation")
            << "mnu_CausesofConsultation"
            << list("J18.9 - PNEUMONIA, UNSPECIFIED=2;A09 - DIARRHOEA AND GASTROENTERITIS=1")
            << QStringList();
    }
    // Opens each entry for the test month, checks the parameters its template receives, then reads
    // its summary table and census lines.
    void groupsAndTotals() {
        QFETCH(QString, menu);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, subtotals);
        const CatalogueEntry* entry = ReportCatalogue::findByMenu(menu);
        QVERIFY(entry);
        const std::shared_ptr<Report> report = open(*entry, QDate(2024, 3, 1), QDate(2024, 3, 31));
        QVERIFY2(report, qPrintable(messages.shown.isEmpty() ? QString() : messages.last().text));
        QCOMPARE(shown.last().caption, entry->caption);
        // The catalogue's values land in the template's parameters of the same meaning.
        const ParameterValues& values = report->parameters();
        QCOMPARE(values.value(QStringLiteral("StartDate")).toDate(), QDate(2024, 3, 1));
        QCOMPARE(values.value(QStringLiteral("EndDate")).toDate(), QDate(2024, 3, 31));
        // Entries listing "address" must pass the fixture's hospital address; entries listing
        // "user" also pass the hospital name and the current user as preparer.
        if (entry->parameters.contains(QStringLiteral("address")))
            QCOMPARE(values.value(QStringLiteral("HospitalAddress")).toString(),
                     ReportFixture::hospitalAddress);
        if (entry->parameters.contains(QStringLiteral("user"))) {
            QCOMPARE(values.value(QStringLiteral("HospitalName")).toString(), ReportFixture::hospitalName);
            QCOMPARE(values.value(QStringLiteral("HospitalAddress")).toString(),
                     ReportFixture::hospitalAddress);
            QCOMPARE(values.value(QStringLiteral("PreparedBy")).toString(),
                     context->currentUser->EmployeeName);
        }

        const Summary s = summarise(report->sheet());
        QCOMPARE(s.groups, groups);
        // The expected total is the sum of the groups' counts, e.g. 3 + 2 = 5 for services, so the
        // summary's total row must agree with its own rows.
        double total = 0;
        for (const QString& g : groups)
            total += g.section(QLatin1Char('='), -1).toDouble();
        QCOMPARE(s.total, total);
        QVERIFY(s.sharesRight);
        QCOMPARE(s.subtotals, subtotals);
        if (!subtotals.isEmpty()) {
            // QString::arg(double) writes 5 as "5", which matches "TOTAL VISITS: 5".
            QCOMPARE(s.totalLine, QStringLiteral("TOTAL VISITS: %1").arg(total));
            // Names with quotes and accents come through as they were written.
            if (menu != QLatin1String("mnuCensusCompany") && menu != QLatin1String("mnuOFWPatient") &&
                menu != QLatin1String("mnuRevokedRegistrations"))
                QVERIFY(s.allText.contains(QStringLiteral("PEÑA, MA. \"LOURDES\"")));
        }
        QVERIFY(!report->pages().pages.empty());
    }

    // The patient-type census draws its groups as a pie with a legend of counts and shares.
    void patientTypeCensusDrawsAPie() {
        const CatalogueEntry* entry = ReportCatalogue::findByMenu(QStringLiteral("mnuReportByPatientType"));
        QVERIFY(entry);
        const std::shared_ptr<Report> report = open(*entry, QDate(2024, 3, 1), QDate(2024, 3, 31));
        QVERIFY(report);
        QStringList texts;
        QList<QImage> images;
        // Gathers every text and image item of every page from the item variants.
        for (const Page& page : report->pages().pages)
            for (const PageItem& item : page.items) {
                if (const auto* t = std::get_if<PageText>(&item))
                    texts << t->text;
                if (const auto* i = std::get_if<PageImage>(&item))
                    images << i->image;
            }
        QVERIFY2(texts.contains(QStringLiteral("HMO: 1 (20.0%)")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("PERSONAL: 4 (80.0%)")));
        // The logo and the pie; the pie's centre a little right of twelve o'clock is the first slice.
        QCOMPARE(images.size(), 2);
        const QImage& pie = images.last();
        // The point is a twentieth of the width right of centre and a quarter of the height down:
        // on a 200 × 200 image, pixel (110, 50). Its colour must be the first colour pieSlices
        // gives a lone HMO group.
        QCOMPARE(pie.pixelColor(pie.width() / 2 + pie.width() / 20, pie.height() / 4),
                 pieSlices({QStringLiteral("HMO")}, {1}).first().colour);
    }

    // A code written with or without its dot, in either case, is one cause; more than ten causes show
    // the ten most frequent, each with its share of every diagnosed visit.
    void causesOfConsultationCountTheTopTenCodes() {
        // A new patient gets eleven visits, one a day from the 12th, each with its own code B00 to
        // B10 and no description.
        const QString lim = hospital->addPatient(QStringLiteral("LIM"), QStringLiteral("ROSA"));
        // hospital->all[2] is the third visit added, the HMO visit with J18.9; stored as " j189"
        // it must still join that code's group, keeping it at 2.
        execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET DiagnosisID1 = ? WHERE IDNum = ?"),
                {QStringLiteral(" j189"), hospital->all[2].idNum});
        for (int i = 0; i < 11; ++i) {
            const auto v =
                hospital->addVisit(lim, QDateTime(QDate(2024, 3, 12 + i), QTime(9, 0)), QStringLiteral("01"));
            // arg(i, 2, 10, '0') pads the number to two digits, giving B00 through B10.
            execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET DiagnosisID1 = ? WHERE IDNum = ?"),
                    {QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0')), v.idNum});
        }
        const CatalogueEntry* entry = ReportCatalogue::findByMenu(QStringLiteral("mnu_CausesofConsultation"));
        QVERIFY(entry);
        const std::shared_ptr<Report> report = open(*entry, QDate(2024, 3, 1), QDate(2024, 3, 31));
        QVERIFY(report);
        const Summary s = summarise(report->sheet());
        // Thirteen causes are cut to ten: J18.9 with 2, A09 with 1, then eight of the single
        // codes; the expected last row, B07 with nothing after its dash, has no description row.
        QCOMPARE(s.groups.size(), 10);
        QCOMPARE(s.groups.first(), QStringLiteral("J18.9 - PNEUMONIA, UNSPECIFIED=2"));
        QCOMPARE(s.groups.at(1), QStringLiteral("A09 - DIARRHOEA AND GASTROENTERITIS=1"));
        QCOMPARE(s.groups.last(), QStringLiteral("B07 - =1"));
        QCOMPARE(s.total, 11.0); // 2 + 1 + eight of the eleven single causes
        // 14 diagnosed visits in all: the pneumonia's share is 2 of 14.
        QVERIFY(s.allText.contains(QStringLiteral("14.29")));
    }

    // Records of one person under two numbers, names compared without case and surrounding spaces, are
    // listed when one of them was made in the period; a namesake born on another day is not.
    void duplicateRecordsListTheSetsMadeInThePeriod() {
        // Sets a record's creation time, at ten o'clock on the given day.
        const auto made = [this](const QString& hospNum, const QDate& day) {
            execute(QStringLiteral("UPDATE patient_data.tbMaster SET CreatedDate = ? WHERE HospNum = ?"),
                    {QDateTime(day, QTime(10, 0)), hospNum});
        };
        // Every existing record is dated years before the period, so only records added below can
        // make a set new.
        for (const ReportFixture::Visit& v : hospital->all)
            made(v.hospNum, QDate(2020, 1, 6));
        // The same name with stray spaces and a lower-case first name, made in the period: with
        // the first patient's record it forms the one set listed, 2 records.
        const QString pena =
            hospital->addPatient(QStringLiteral("PEÑA "), QStringLiteral(" ma. \"lourdes\""));
        made(pena, QDate(2024, 3, 15));
        // A duplicate made the year before: absent from this period, listed when that year is
        // asked for.
        const QString reyes = hospital->addPatient(QStringLiteral("REYES"), QStringLiteral("ANA"));
        made(reyes, QDate(2023, 6, 1));
        // Shares an existing patient's name and is made in the period, but its different birth
        // date keeps it out of every set.
        const QString santos = hospital->addPatient(QStringLiteral("SANTOS"), QStringLiteral("PEDRO"));
        made(santos, QDate(2024, 3, 20));
        execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = ? WHERE HospNum = ?"),
                {QDateTime(QDate(1990, 2, 1), QTime(0, 0)), santos});
        const CatalogueEntry* entry =
            ReportCatalogue::findByMenu(QStringLiteral("mnuDuplicateRecordsReport"));
        QVERIFY(entry);
        const std::shared_ptr<Report> report = open(*entry, QDate(2024, 3, 1), QDate(2024, 3, 31));
        QVERIFY2(report, qPrintable(messages.shown.isEmpty() ? QString() : messages.last().text));
        QCOMPARE(shown.last().caption, entry->caption);
        const Summary s = summarise(report->sheet());
        // The sub-total carries the name as first stored and the birth date the two records share.
        QCOMPARE(s.subtotals,
                 QStringList{QStringLiteral("Sub-total, PEÑA, MA. \"LOURDES\" (1980-05-17): 2")});
        QVERIFY(s.allText.contains(QStringLiteral("TOTAL RECORDS: 2")));
        QVERIFY(s.allText.contains(pena));
        QVERIFY(s.allText.contains(hospital->all.first().hospNum));
        QVERIFY(!s.allText.contains(reyes));
        QVERIFY(!s.allText.contains(santos));
        // The set made three years before is there when its period is asked for.
        const std::shared_ptr<Report> older = open(*entry, QDate(2023, 1, 1), QDate(2023, 12, 31));
        QVERIFY(older);
        QVERIFY(summarise(older->sheet()).allText.contains(reyes));
        // A year in which no set was made gives the empty text.
        const std::shared_ptr<Report> none = open(*entry, QDate(2022, 1, 1), QDate(2022, 12, 31));
        QVERIFY(none);
        QVERIFY(summarise(none->sheet())
                    .allText.contains(
                        QStringLiteral("There are no duplicate patient records made in this period.")));
    }

    // Two HMOs: the summary counts each one's visits, letters, approvals and missing letters and sums the
    // charges net of credits; the day's monitoring lists the letters the user entered that day.
    void hmoLettersOfAuthority() {
        execute(QStringLiteral(
                    "INSERT INTO build_file.tbCoCompany (AccountNum, Company, IsHMO) VALUES (?, ?, 1)"),
                {QStringLiteral("H0002"), QStringLiteral("INTELLICARE HMO")});
        // all[2] is the HMO visit, all[5] belongs to the last patient and all[0] to the first.
        const ReportFixture::Visit medicard = hospital->all[2];
        const QString reyes = hospital->all[5].hospNum;
        const QString pena = hospital->all[0].hospNum;
        const QDate day(2024, 3, 5);
        // The second HMO gets two visits on the same day, only the first of which will have a
        // letter.
        const auto intellicare = hospital->addVisit(reyes, QDateTime(day, QTime(10, 0)), QStringLiteral("02"),
                                                    QStringLiteral("H0002"));
        hospital->addVisit(pena, QDateTime(day, QTime(11, 0)), QStringLiteral("02"), QStringLiteral("H0002"));
        // Each letter is entered 1200 seconds, 20 minutes, after its visit's admission, so it
        // falls on the visit's day.
        const auto letter = [this](const ReportFixture::Visit& v, const QString& loa, const QString& approval,
                                   const QString& user) {
            execute(QStringLiteral("INSERT INTO patient_data.tbOpdHMOLOA (IDNum, LOANum, ApprovalNo, UserID, "
                                   "TransDate) VALUES (?, ?, ?, ?, ?)"),
                    {v.idNum, loa, approval, user, v.admitted.addSecs(1200)});
        };
        // The first letter is approved and entered by the fixture's employee, the second has no
        // approval and is entered by E200; the daily list, given that employee as UserCode, shows
        // only the first.
        letter(medicard, QStringLiteral("LOA-1"), QStringLiteral("AP-9"), ReportFixture::employee);
        letter(intellicare, QStringLiteral("LOA-2"), QString(), QStringLiteral("E200"));
        const auto charge = [this](const ReportFixture::Visit& v, double amount, const char* drcr) {
            execute(
                QStringLiteral("INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, Amount, Quantity, "
                               "TransDate, RevenueID, DRCR, RefNum) VALUES (?, ?, ?, 1, ?, 'LB', ?, 'CS1')"),
                {v.hospNum, v.idNum, amount, v.admitted.addSecs(1800), QString::fromLatin1(drcr)});
        };
        // The shared fixture's own charges of this visit are set aside: the figures below are this test's.
        execute(QStringLiteral("DELETE FROM billing.tbBillOPDailyOut WHERE IDNum = ?"), {medicard.idNum});
        // Net charges of the HMO visit: 500 + 250 − 100 = 650; the second HMO's visit has 300.
        charge(medicard, 500, "D");
        charge(medicard, 250, "D");
        charge(medicard, 100, "C");
        charge(intellicare, 300, "D");

        const CatalogueEntry* summary = ReportCatalogue::findByMenu(QStringLiteral("mnuHMOLOAMonitoring"));
        QVERIFY(summary);
        const std::shared_ptr<Report> month = open(*summary, QDate(2024, 3, 1), QDate(2024, 3, 31));
        QVERIFY2(month, qPrintable(messages.shown.isEmpty() ? QString() : messages.last().text));
        QCOMPARE(shown.last().caption, summary->caption);
        // Visits, with a letter, approved, no letter yet, net charges, share.
        QCOMPARE(figuresOf(month->sheet(), QStringLiteral("INTELLICARE HMO")),
                 (QList<double>{2, 1, 0, 1, 300, 66.67}));
        // Shares are of visits, not of charges: 1 of 3 visits is 33.33 although 650 is more than
        // two thirds of 950.
        QCOMPARE(figuresOf(month->sheet(), ReportFixture::hmoName), (QList<double>{1, 1, 1, 0, 650, 33.33}));
        // mid(0, 5) drops the share from the total row's figures.
        QCOMPARE(figuresOf(month->sheet(), QStringLiteral("TOTAL")).mid(0, 5),
                 (QList<double>{3, 2, 1, 1, 950}));

        const CatalogueEntry* daily = ReportCatalogue::findByMenu(QStringLiteral("mnuLOATransactions"));
        QVERIFY(daily);
        // A one-day period on the letters' day.
        const std::shared_ptr<Report> today = open(*daily, day, day);
        QVERIFY2(today, qPrintable(messages.shown.isEmpty() ? QString() : messages.last().text));
        QCOMPARE(shown.last().caption, daily->caption);
        QCOMPARE(today->parameters().value(QStringLiteral("UserCode")).toString(), ReportFixture::employee);
        const Summary s = summarise(today->sheet());
        QCOMPARE(s.subtotals, QStringList{QStringLiteral("Sub-total, MEDICARD HMO: 1")});
        QVERIFY(s.allText.contains(QStringLiteral("LOA-1")));
        QVERIFY(s.allText.contains(QStringLiteral("O'BRIEN, JOSÉ")));
        QVERIFY(!s.allText.contains(QStringLiteral("LOA-2")));
        QVERIFY(s.allText.contains(QStringLiteral("TOTAL LOA: 1")));
        // The following day has no letter, so the daily list gives its empty text.
        const std::shared_ptr<Report> nextDay = open(*daily, day.addDays(1), day.addDays(1));
        QVERIFY(nextDay);
        QVERIFY(
            summarise(nextDay->sheet())
                .allText.contains(QStringLiteral("There are no letters of authority entered on this day.")));
    }

    // The reports over charges and cash assessments: their groups, sub-totals and totals, credits taken
    // off what was charged, only the chosen department when one is chosen.
    void amountsByGroup_data() {
        // valueHeading names the summary column whose figures become the groups; namesListed says
        // whether the first patient's name must appear among the detail lines.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("valueHeading");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("subtotals");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("namesListed");
        const auto list = [](const char* text) {
            return QString::fromUtf8(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        };
        // With every department chosen, both revenue groups appear; choosing one department leaves
        // only its group and total.
        QTest::newRow("income summary, every department")
            << "mnuIncomeSummarized"
            << "(ALL DEPARTMENTS)"
            << "NET" << list("LABORATORY=950;X-RAY=900")
            << list("Sub-total, LABORATORY=950;Sub-total, X-RAY=900") << "TOTAL INCOME=1850" << false;
        QTest::newRow("income summary, laboratory")
            << "mnuIncomeSummarized"
            << "LABORATORY"
            << "NET" << list("LABORATORY=950") << list("Sub-total, LABORATORY=950") << "TOTAL INCOME=950"
            << false;
        QTest::newRow("income detailed, every department")
            << "mnuIncomeDetailed"
            << "(ALL DEPARTMENTS)"
            << "NET" << list("LABORATORY=950;X-RAY=900")
            << list("Sub-total, LABORATORY=950;Sub-total, X-RAY=900") << "TOTAL INCOME=1850" << true;
        QTest::newRow("income detailed, x-ray")
            << "mnuIncomeDetailed"
            << "X-RAY"
            << "NET" << list("X-RAY=900") << list("Sub-total, X-RAY=900") << "TOTAL INCOME=900" << false;
        QTest::newRow("package summary, amounts") << "mnuPackageSummarized"
                                                  << ""
                                                  << "NET" << list("EXECUTIVE CHECK-UP=900;PRE-EMPLOYMENT=0")
                                                  << QStringList() << "TOTAL=900" << false;
        // Two slips took PK1; PK2's only slip was wholly credited and counts as availed 0 times.
        QTest::newRow("package summary, times availed")
            << "mnuPackageSummarized"
            << ""
            << "AVAILED" << list("EXECUTIVE CHECK-UP=2;PRE-EMPLOYMENT=0") << QStringList() << "TOTAL=900"
            << false;
        // The detailed list counts slips: PK1's two and PK2's one, 3 in all, with the same net
        // amount of 900.
        QTest::newRow("package detailed")
            << "mnuPackageDetailed"
            << ""
            << "NET" << list("EXECUTIVE CHECK-UP=900;PRE-EMPLOYMENT=0")
            << list("Sub-total, EXECUTIVE CHECK-UP: 2=900;Sub-total, PRE-EMPLOYMENT: 1=0") << "TOTAL: 3=900"
            << true;
        // Status groups count slips, revoked ones included; the department sub-totals count only
        // the slips not revoked, with their net amounts.
        QTest::newRow("cash assessment census")
            << "mnuCashAssessment"
            << ""
            << "SLIPS" << list("PAID=1;PART PAID=1;PENDING=2;REVOKED=1")
            << list("Sub-total, LABORATORY: 2=720;Sub-total, X-RAY: 2=750") << "TOTAL SLIPS: 4=1470" << true;
    }
    // Opens each entry for the test month with its revenue choice, compares the amounts read off
    // the sheet, then checks that a month with nothing posted or assessed gives an empty report.
    void amountsByGroup() {
        QFETCH(QString, menu);
        QFETCH(QString, revenue);
        QFETCH(QString, valueHeading);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, subtotals);
        QFETCH(QString, total);
        QFETCH(bool, namesListed);
        const CatalogueEntry* entry = ReportCatalogue::findByMenu(menu);
        QVERIFY(entry);
        const std::shared_ptr<Report> report = open(*entry, QDate(2024, 3, 1), QDate(2024, 3, 31), revenue);
        QVERIFY2(report, qPrintable(messages.shown.isEmpty() ? QString() : messages.last().text));
        QCOMPARE(shown.last().caption, entry->caption);
        const Amounts a = amounts(report->sheet(), valueHeading);
        QCOMPARE(a.groups, groups);
        QVERIFY(a.sharesAddUp);
        QCOMPARE(a.subtotals, subtotals);
        QCOMPARE(a.total, total);
        if (namesListed)
            QVERIFY(a.allText.contains(QStringLiteral("PEÑA, MA. \"LOURDES\"")));
        QVERIFY(!report->pages().pages.empty());

        // A month with nothing posted or assessed says so.
        const std::shared_ptr<Report> empty = open(*entry, QDate(2024, 1, 1), QDate(2024, 1, 31), revenue);
        QVERIFY(empty);
        const Amounts none = amounts(empty->sheet(), valueHeading);
        QVERIFY(none.groups.isEmpty());
        // Only the common opening "There are no " is checked, since each report words the rest its
        // own way.
        QVERIFY(none.allText.contains(QLatin1String("There are no ")));
    }

    // A credit of an item returns its quantity; a credit without an item (a discount) only takes off
    // its amount.
    void incomeQuantitiesNetOfReturns() {
        const ReportFixture::Visit& visit = hospital->all.first();
        // A credit of 50 with an empty item, in a department of its own, DS, within the period.
        execute(QStringLiteral(
                    "INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, "
                    "TransDate, RevenueID, DRCR, RefNum) VALUES (?, ?, '', 50, 1, ?, 'DS', 'C', 'C1')"),
                {visit.hospNum, visit.idNum, QDateTime(QDate(2024, 3, 4), QTime(9, 45))});
        const CatalogueEntry* entry = ReportCatalogue::findByMenu(QStringLiteral("mnuIncomeSummarized"));
        QVERIFY(entry);
        const std::shared_ptr<Report> report =
            open(*entry, QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("(ALL DEPARTMENTS)"));
        QVERIFY(report);
        QStringList subtotals;
        // Column 2 holds the quantity and column 5 the net amount of each department's sub-total:
        // laboratory's six debit lines less its two returned items give 4, x-ray gives 2, and the
        // item-less credit in DS gives 0 and −50.
        for (const auto& row : report->sheet().rows)
            if (row.size() > 5 && row[0].style == SheetCell::Style::Subtotal)
                subtotals << QStringLiteral("%1: %2 / %3")
                                 .arg(cellText(row[0]))
                                 .arg(row[2].value.toDouble())
                                 .arg(row[5].value.toDouble());
        QCOMPARE(subtotals, QStringList({QStringLiteral("Sub-total, DS: 0 / -50"),
                                         QStringLiteral("Sub-total, LABORATORY: 4 / 950"),
                                         QStringLiteral("Sub-total, X-RAY: 2 / 900")}));
    }

    // A period without visits says so, in every report, and a period of ten years is no trouble.
    void emptyAndLongPeriods_data() {
        // The reports that should fall back to the out-patient empty text when a period holds no
        // visits.
        QTest::addColumn<QString>("menu");
        for (const char* menu :
             {"mnuMonthlyGender",         "mnuMonthlyServices",        "MnuDailyCensusByService",
              "mnuMonthlyDoctors",        "mnuMonthlyPaymentCategory", "mnuReportByPatientType",
              "mnuMonthlyDiagnosis",      "mnuMonthlyChiefComplaints", "mnuReportHMOCompany",
              "mnuCensusWithPHIC",        "mnuCensusCompany",          "mnuCensusPersonal",
              "mnuConsultation",          "mnuOPDConsultation",        "mnuOPDLocationCensus",
              "mnuSummaryOfDemography",   "mnuWomensCareCensus",       "mnuOFWPatient",
              "mnuMonthlyPhysicianIndex", "mnuMonthlyOPDLogbook",      "mnuRevokedRegistrations",
              "mnu_CausesofConsultation", "mnuHMOLOAMonitoring"})
            QTest::newRow(menu) << QString::fromLatin1(menu);
    }
    // The fixture has no visit in the period opened first, so each report must still come back,
    // with the empty text and no groups.
    void emptyAndLongPeriods() {
        QFETCH(QString, menu);
        const CatalogueEntry* entry = ReportCatalogue::findByMenu(menu);
        QVERIFY(entry);
        const std::shared_ptr<Report> empty = open(*entry, QDate(2024, 1, 1), QDate(2024, 1, 31));
        QVERIFY(empty);
        const Summary none = summarise(empty->sheet());
        QVERIFY(none.emptyTextShown);
        QVERIFY(none.groups.isEmpty());
        // Only the period dialogs take a ten-year span; the others choose a day or a month.
        if (entry->dialog == ReportDialog::Period) {
            const std::shared_ptr<Report> decade = open(*entry, QDate(2016, 1, 1), QDate(2025, 12, 31));
            QVERIFY(decade);
            QVERIFY(!summarise(decade->sheet()).groups.isEmpty());
        }
    }
};

// QTEST_MAIN creates the application object and then runs the test functions in their declared
// order.
QTEST_MAIN(TestReportCatalogue)
#include "tst_reportcatalogue.moc"
