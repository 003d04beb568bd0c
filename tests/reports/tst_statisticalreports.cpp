// The report to the health department with its two sub-reports, the report of activities and the
// procedure that works out its rows, the service census and the monthly contribution: each opened
// through its own dialog with the catalogue's values on a small hospital whose March is known, and
// read back as the rows, groups and totals it shows.
#include "ReportDesk.h"
#include "ReportFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "db/DbError.h"
#include "db/procs/ReportOfActivities.h"
#include "reports/Report.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportSession.h"
#include "reports/ui/frmCensusReport.h"
#include "reports/ui/frmReportMonth.h"
#include "reports/ui/frmReportPeriod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QtTest>

using namespace opd::reports;
using opd::app::AppContext;
using opd::test::FakeCurrentUser;
using opd::test::ReportFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

const QDate march1(2024, 3, 1);
const QDate march31(2024, 3, 31);

QDateTime at(int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(2024, month, day), QTime(hour, minute));
}

QString cellText(const SheetCell& c) {
    if (c.kind == SheetCell::Kind::DateTime)
        return c.value.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm"));
    if (c.kind == SheetCell::Kind::Number && !c.value.isNull())
        return QString::number(c.value.toDouble(), 'f', 2)
            .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return c.value.toString();
}

// The rows of the worksheet's table whose first heading is `heading`, each as its cells joined by
// "|" (numbers without trailing zeros, empty cells at the end left out): group lines, rows, sub-totals and
// the total, up to the blank row that ends the table. Empty when there is no such table.
QStringList tableRows(const SheetDocument& sheet, const QString& heading) {
    QStringList rows;
    bool inside = false;
    for (const auto& row : sheet.rows) {
        if (!inside) {
            inside = !row.empty() && row[0].style == SheetCell::Style::Heading && cellText(row[0]) == heading;
            continue;
        }
        if (row.empty())
            break;
        QStringList cells;
        for (const SheetCell& c : row)
            cells << cellText(c);
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QString allText(const SheetDocument& sheet) {
    QString text;
    for (const auto& row : sheet.rows)
        for (const SheetCell& c : row)
            text += cellText(c) + QLatin1Char('\n');
    return text;
}

} // namespace

class TestStatisticalReports : public QObject, protected opd::test::ReportDesk {
    Q_OBJECT

    QList<ReportFixture::Visit> march;

    void execute(const QString& sql, const QVariantList& values = {}) {
        db->connection().execute(sql, values);
    }

    void setPatient(const QString& hospNum, const QVariant& birthDate) {
        execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = ? WHERE HospNum = ?"),
                {birthDate, hospNum});
    }
    void diagnose(const ReportFixture::Visit& v, const QString& code) {
        execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET DiagnosisID1 = ? WHERE IDNum = ?"),
                {code, v.idNum});
    }
    void charge(const ReportFixture::Visit& v, const QDateTime& when, const char* revenue, const char* item,
                double amount, const char* drcr, const char* slip) {
        execute(
            QStringLiteral("INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Amount, Quantity, "
                           "TransDate, RevenueID, DRCR, RefNum) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)"),
            {v.hospNum, v.idNum, QString::fromLatin1(item), amount, when, QString::fromLatin1(revenue),
             QString::fromLatin1(drcr), QString::fromLatin1(slip)});
    }
    void request(const ReportFixture::Visit& v, const QDateTime& when, const char* revenue,
                 const char* status, const QVariant& processed = {}) {
        execute(
            QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, HospNum, RevenueID, ItemID, "
                           "RecordStatus, TransDate, ProcessDate) VALUES (?, ?, ?, 'X1', ?, ?, ?)"),
            {v.idNum, v.hospNum, QString::fromLatin1(revenue), QString::fromLatin1(status), when,
             processed.isNull() ? QVariant(QMetaType(QMetaType::QDateTime)) : processed});
    }

    // March 2024 at the hospital: seven visits counted (ages from under one to over sixty, one without
    // a birth date), a revoked one, visits just before and after the month; charges of every payment
    // category with a credit and a discount; examinations requested, done and revoked.
    void makeMarch() {
        const QString pena = hospital->addPatient(QStringLiteral("PEÑA"), QStringLiteral("MA. \"LOURDES\""));
        const QString obrien =
            hospital->addPatient(QStringLiteral("O'BRIEN"), QStringLiteral("JOSÉ"), QStringLiteral("M"));
        const QString santos =
            hospital->addPatient(QStringLiteral("SANTOS"), QStringLiteral("PEDRO"), QStringLiteral("M"));
        const QString reyes = hospital->addPatient(QStringLiteral("REYES"), QStringLiteral("ANA"));
        const QString lim = hospital->addPatient(QStringLiteral("LIM"), QStringLiteral("ROSA"));
        const QString baby = hospital->addPatient(QStringLiteral("DELA CRUZ"), QStringLiteral("BABY BOY"),
                                                  QStringLiteral("M"));
        setPatient(obrien, QDateTime(QDate(2020, 3, 20), QTime(0, 0))); // 3 on March 5
        setPatient(santos, QDateTime(QDate(2010, 3, 7), QTime(0, 0)));  // 14 on the day of the visit
        setPatient(reyes, QDateTime(QDate(1950, 1, 1), QTime(0, 0)));
        setPatient(lim, QVariant(QMetaType(QMetaType::QDateTime)));
        setPatient(baby, QDateTime(QDate(2023, 9, 1), QTime(0, 0)));
        execute(QStringLiteral("INSERT INTO patient_data.tbMaster2 (HospNum, PhilHealthNum) VALUES (?, ?)"),
                {pena, QStringLiteral("12-345678901-2")});
        execute(QStringLiteral("UPDATE build_file.tbCoService SET Service = ? WHERE ServiceID = '03'"),
                {QStringLiteral("CIRUGÍA \"NIÑO\" O'BRIEN")});
        execute(
            QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company) VALUES ('C0001', ?)"),
            {QStringLiteral("SAN MIGUEL \"SMC\" CORP.")});

        const auto v1 = hospital->addVisit(pena, at(3, 4, 9), QStringLiteral("01"));
        const auto v2 = hospital->addVisit(pena, at(3, 10, 10), QStringLiteral("02"));
        const auto v3 =
            hospital->addVisit(obrien, at(3, 5, 8), QStringLiteral("01"), ReportFixture::hmoAccount);
        const auto revoked = hospital->addVisit(santos, at(3, 6, 8), QStringLiteral("03"), {}, true);
        const auto er = hospital->addVisit(santos, at(3, 7, 8), QStringLiteral("01"), {}, false, true);
        const auto before = hospital->addVisit(reyes, at(2, 28, 8), QStringLiteral("01"));
        const auto v5 =
            hospital->addVisit(reyes, at(3, 31, 23, 30), QStringLiteral("02"), QStringLiteral("C0001"));
        hospital->addVisit(reyes, at(4, 1, 0), QStringLiteral("03"));
        const auto v6 = hospital->addVisit(lim, at(3, 15, 9), QStringLiteral("03"));
        const auto v7 = hospital->addVisit(baby, at(3, 20, 9), QStringLiteral("02"));
        march = {v1, v2, v3, er, v5, v6, v7};
        execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET PatientTypeCombo = '1' WHERE IDNum = ?"),
                {v3.idNum});

        execute(QStringLiteral("INSERT INTO build_file.tbCoICD10 (ICDCode, Description) VALUES (?, ?)"),
                {QStringLiteral("J18.9"), QStringLiteral("PNEUMONIA, UNSPECIFIED")});
        execute(QStringLiteral("INSERT INTO build_file.tbCoICD10 (ICDCode, Description) VALUES (?, ?)"),
                {QStringLiteral("A09"), QStringLiteral("DIARRHOEA AND GASTROENTERITIS")});
        diagnose(v1, QStringLiteral("J18.9"));
        diagnose(v3, QStringLiteral(" j189"));
        diagnose(v2, QStringLiteral("A09"));
        diagnose(er, QStringLiteral("A09"));
        diagnose(v5, QStringLiteral("e119"));
        diagnose(revoked, QStringLiteral("J18.9"));

        charge(v1, at(3, 4, 9, 30), "LB", "CBC", 300, "D", "C1");
        charge(v1, at(3, 4, 9, 30), "LB", "FBS", 150, "D", "C1");
        charge(v1, at(3, 4, 9, 45), "DS", "", 50, "C", "C1"); // a discount
        charge(v3, at(3, 5, 8, 30), "XR", "CXR", 500, "D", "C2");
        charge(v3, at(3, 5, 8, 40), "LB", "CBC", 300, "D", "C3");
        charge(v3, at(3, 5, 9, 0), "LB", "CBC", 300, "C", "C3"); // returned
        charge(v2, at(3, 10, 10, 30), "XR", "CXR", 400, "D", "C4");
        charge(v5, at(3, 31, 23, 40), "LB", "CBC", 250, "D", "C6");
        charge(v6, at(3, 15, 9, 30), "LB", "FBS", 100, "D", "C8");
        charge(v1, at(2, 29, 23, 59), "LB", "CBC", 300, "D", "C0");
        charge(v5, at(4, 1, 0, 10), "XR", "CXR", 500, "D", "C7");

        request(v1, at(3, 4, 9, 10), "LB", "P", at(3, 4, 9, 40));
        request(v3, at(3, 5, 8, 20), "XR", "");
        request(v2, at(3, 10, 10, 20), "LB", "R");
        request(v1, at(3, 4, 9, 15), "PH", "");
        request(before, at(2, 28, 8, 30), "LB", "P", at(3, 1, 8, 0));
    }

    // Opens the entry's dialog for the period (the month of its start for a month dialog, the service
    // for the census) and presses its button; the report shown, or null.
    std::shared_ptr<Report> open(const CatalogueEntry& entry, const QDate& start, const QDate& end,
                                 const QString& service = {}) {
        shown.clear();
        if (entry.dialog == ReportDialog::Month) {
            frmReportMonth dialog(*context, session());
            dialog.setReportType(entry.reportType);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtpReportMonth"))->setDate(start);
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        } else if (entry.dialog == ReportDialog::Census) {
            frmCensusReport dialog(*context, session());
            dialog.findChild<QDateEdit*>(QStringLiteral("dtStartDate"))->setDate(start);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtEndDate"))->setDate(end);
            auto* choice = dialog.findChild<QComboBox*>(QStringLiteral("cboService"));
            choice->setCurrentIndex(choice->findText(service, Qt::MatchEndsWith));
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->click();
        } else {
            frmReportPeriod dialog(*context, session());
            dialog.setReportType(entry.reportType);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_0"))->setDate(start);
            dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_1"))->setDate(end);
            dialog.show();
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        }
        if (shown.size() != 1)
            return {};
        return shown.last().report;
    }

    const CatalogueEntry& entryOf(const char* menu) {
        const CatalogueEntry* entry = ReportCatalogue::findByMenu(QLatin1String(menu));
        if (!entry)
            qFatal("no catalogue entry for %s", menu);
        return *entry;
    }

    int activityRows(const QDate& start, const QDate& end) {
        return db->connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOPDReportOfActivities WHERE "
                                   "PeriodStart = ? AND PeriodEnd = ?"),
                    {start, end})
            .toInt();
    }

  private Q_SLOTS:
    void init() {
        openDesk();
        makeMarch();
    }
    void cleanup() { closeDesk(); }

    // Each report's tables as they show: rows most first (or in their own order), sub-totals and totals.
    void rowsAndTotals_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("rows");
        const auto list = [](const char* text) { return QString::fromUtf8(text).split(QLatin1Char(';')); };
        // Consultations: new male, new female, old male, old female, all, share.
        QTest::newRow("DOH, consultations by age")
            << "mnuMonthlyDOHRep"
            << "AGE GROUP"
            << list("UNDER 1|1|0|0|0|1|14.29;1 - 4|1|0|0|0|1|14.29;10 - 14|1|0|0|0|1|14.29;"
                    "20 - 44|0|1|0|1|2|28.57;60 AND OVER|0|0|0|1|1|14.29;AGE NOT KNOWN|0|1|0|0|1|14.29;"
                    "TOTAL CONSULTATIONS|3|2|0|2|7");
        // Services: visits served, services net of the returned one; the discount is no service.
        QTest::newRow("DOH, services rendered")
            << "mnuMonthlyDOHRep"
            << "DEPARTMENT" << list("LABORATORY|4|4|66.67;X-RAY|2|2|33.33;TOTAL SERVICES|6|6");
        // Causes: a code with or without its dot is one cause, printed with it; a code not in the list
        // is printed as written, with its dot.
        QTest::newRow("DOH, causes of consultation")
            << "mnuMonthlyDOHRep"
            << "ICD-10"
            << list("A09|DIARRHOEA AND GASTROENTERITIS|2|40;J18.9|PNEUMONIA, UNSPECIFIED|2|40;"
                    "E11.9|(CODE NOT IN THE ICD-10 LIST)|1|20;TOTAL OF THE TEN||5");
        // Income by payment category: personal, company, PhilHealth, HMO, total, share.
        QTest::newRow("contribution by department")
            << "mnuMonthlyContribution"
            << "DEPARTMENT"
            << list("X-RAY|0|0|400|500|900|54.55;LABORATORY|100|250|450|0|800|48.48;DS|0|0|-50|0|-50|-3.03;"
                    "TOTAL INCOME|100|250|800|500|1650");
        QTest::newRow("contribution by payment category")
            << "mnuMonthlyContribution"
            << "PAYMENT CATEGORY"
            << list("PHILHEALTH|800|48.48;HMO|500|30.3;COMPANY|250|15.15;PERSONAL|100|6.06;TOTAL|1650");
        // The activities the procedure worked out, section by section.
        QTest::newRow("activities")
            << "mnuReportOfActivities"
            << "ACTIVITY"
            << list("OUT-PATIENT VISITS;Registrations|7;New patients (first registration)|5;"
                    "Old patients (returning)|2;Emergency-room visits|1;Visits discharged|6;"
                    "Registrations revoked|1;"
                    "CONSULTATIONS BY SERVICE;INTERNAL MEDICINE|3;PEDIATRICS|3;CIRUGÍA \"NIÑO\" O'BRIEN|1;"
                    "CHARGES POSTED BY DEPARTMENT (SLIPS, NET AMOUNT);DS|0|-50;LABORATORY|4|800;X-RAY|2|900;"
                    "EXAMINATIONS REQUESTED;LABORATORY|1;X-RAY|1;"
                    "EXAMINATIONS DONE;LABORATORY|2");
        // One service's visits day by day, then the summary by day; @n stands for the n-th March
        // visit's numbers.
        QTest::newRow("service census, list")
            << "mnuService_Report"
            << "OPD #"
            << list("03/04/2024;@0|03/04/2024 09:00|PEÑA, MA. \"LOURDES\"|43|F|NEW|INTERNAL MEDICINE|"
                    "DOCTOR1, JOSE|PERSONAL;Sub-total, 03/04/2024: 1;"
                    "03/05/2024;@2|03/05/2024 08:00|O'BRIEN, JOSÉ|43|M|NEW|INTERNAL MEDICINE|DOCTOR1, JOSE|"
                    "MEDICARD HMO;Sub-total, 03/05/2024: 1;"
                    "03/07/2024;@3|03/07/2024 08:00|SANTOS, PEDRO|43|M|NEW|INTERNAL MEDICINE|DOCTOR1, JOSE|"
                    "PERSONAL;Sub-total, 03/07/2024: 1;TOTAL VISITS: 3");
        QTest::newRow("service census, summary")
            << "mnuService_Report"
            << "DAY" << list("2024-03-04|1|33.33;2024-03-05|1|33.33;2024-03-07|1|33.33;TOTAL|3");
    }
    void rowsAndTotals() {
        QFETCH(QString, menu);
        QFETCH(QString, heading);
        QFETCH(QStringList, rows);
        for (QString& row : rows)
            if (row.startsWith(QLatin1Char('@'))) {
                const ReportFixture::Visit& v = march.at(row.mid(1, 1).toInt());
                row = v.idNum + QLatin1Char('|') + v.hospNum + row.mid(2);
            }
        const CatalogueEntry& entry = entryOf(qPrintable(menu));
        const std::shared_ptr<Report> report =
            open(entry, march1, march31, QStringLiteral("INTERNAL MEDICINE"));
        QVERIFY2(report, qPrintable(messages.shown.isEmpty() ? QString() : messages.last().text));
        QCOMPARE(shown.last().caption, entry.caption);
        QCOMPARE(tableRows(report->sheet(), heading), rows);
        QVERIFY(report->pages().pageCount() >= 1);
    }

    // The DOH report's parts get their own part codes and the main report's period.
    void dohSubreportsTakeTheirParts() {
        const std::shared_ptr<Report> report = open(entryOf("mnuMonthlyDOHRep"), march1, march31);
        QVERIFY(report);
        QCOMPARE(report->parameters().value(QStringLiteral("Part")), QVariant(QStringLiteral("1")));
        for (const auto& [name, part] : {std::pair{"ServiceRendered", "2"}, {"CausesConsultation", "3"}}) {
            const ParameterValues& values = report->subreportParameters(QLatin1String(name));
            QCOMPARE(values.value(QStringLiteral("Part")), QVariant(QLatin1String(part)));
            QCOMPARE(values.value(QStringLiteral("StartDate")), QVariant(march1));
            QCOMPARE(values.value(QStringLiteral("EndDate")), QVariant(march31));
        }
        const QStringList texts = report->pages().allTexts();
        for (const char* title : {"I. CONSULTATIONS BY AGE GROUP AND SEX", "II. SERVICES RENDERED",
                                  "III. TEN LEADING CAUSES OF CONSULTATION"})
            QVERIFY2(texts.contains(QLatin1String(title)), title);
    }

    // A month without visits or charges says so in every table, and does not fail.
    void emptyMonthSaysSo_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("DOH") << "mnuMonthlyDOHRep"
                             << QStringList{
                                    QStringLiteral("There are no out-patient consultations in this period."),
                                    QStringLiteral("There are no services rendered in this period."),
                                    QStringLiteral("There are no diagnosed out-patient consultations "
                                                   "in this period.")};
        QTest::newRow("activities") << "mnuReportOfActivities"
                                    << QStringList{QStringLiteral(
                                           "There are no out-patient activities in this period.")};
        QTest::newRow("contribution")
            << "mnuMonthlyContribution"
            << QStringList{QStringLiteral("There are no posted charges in this month.")};
        QTest::newRow("service census")
            << "mnuService_Report"
            << QStringList{QStringLiteral("There are no out-patient visits of this census in this period.")};
    }
    void emptyMonthSaysSo() {
        QFETCH(QString, menu);
        QFETCH(QStringList, notes);
        const std::shared_ptr<Report> report = open(entryOf(qPrintable(menu)), QDate(2024, 1, 1),
                                                    QDate(2024, 1, 31), QStringLiteral("INTERNAL MEDICINE"));
        QVERIFY2(report, qPrintable(messages.shown.isEmpty() ? QString() : messages.last().text));
        const QString text = allText(report->sheet());
        for (const QString& note : notes)
            QVERIFY2(text.contains(note), qPrintable(note));
        QVERIFY(report->pages().pageCount() >= 1);
    }

    // Ten years at once: every visit of the hospital's history counted, the visits before and after
    // March included.
    void tenYearPeriod_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("row");
        QTest::newRow("DOH") << "mnuMonthlyDOHRep"
                             << "AGE GROUP"
                             << "TOTAL CONSULTATIONS|3|3|0|3|9";
        QTest::newRow("activities") << "mnuReportOfActivities"
                                    << "ACTIVITY"
                                    << "Registrations|9";
        QTest::newRow("service census") << "mnuService_Report"
                                        << "OPD #"
                                        << "TOTAL VISITS: 4";
    }
    void tenYearPeriod() {
        QFETCH(QString, menu);
        QFETCH(QString, heading);
        QFETCH(QString, row);
        const std::shared_ptr<Report> report = open(entryOf(qPrintable(menu)), QDate(2016, 1, 1),
                                                    QDate(2025, 12, 31), QStringLiteral("INTERNAL MEDICINE"));
        QVERIFY2(report, qPrintable(messages.shown.isEmpty() ? QString() : messages.last().text));
        const QStringList rows = tableRows(report->sheet(), heading);
        QVERIFY2(rows.contains(row), qPrintable(rows.join(QLatin1Char('\n'))));
    }

    // A period that ends before it starts is refused by each dialog, with nothing shown or worked out.
    void endBeforeStartIsRefused_data() {
        QTest::addColumn<QString>("menu");
        for (const char* menu : {"mnuMonthlyDOHRep", "mnuReportOfActivities", "mnuService_Report"})
            QTest::newRow(menu) << QString::fromLatin1(menu);
    }
    void endBeforeStartIsRefused() {
        QFETCH(QString, menu);
        const std::shared_ptr<Report> report =
            open(entryOf(qPrintable(menu)), march31, march1, QStringLiteral("INTERNAL MEDICINE"));
        QVERIFY(!report);
        QVERIFY(shown.isEmpty());
        QCOMPARE(messages.last().text, QStringLiteral("Invalid Report Period..."));
        QCOMPARE(activityRows(march31, march1), 0);
    }

    // The procedure keeps one set of rows per period: a second run replaces the first with what the
    // database holds now, other periods' rows stay, and a period ending before it starts is refused.
    void activitiesAreWorkedOutAgainForThePeriod() {
        using opd::db::patient_data::sp_AOPD_ReportOfActivities;
        opd::db::Connection& c = db->connection();
        const int first = sp_AOPD_ReportOfActivities(c, march1, march31);
        QCOMPARE(activityRows(march1, march31), first);
        // March 1 saw no visit, only the examination of a February request done.
        QCOMPARE(sp_AOPD_ReportOfActivities(c, march1, march1), 1);
        QCOMPARE(activityRows(march1, march1), 1);
        const QString quantity = QStringLiteral("SELECT Quantity FROM patient_data.tbOPDReportOfActivities "
                                                "WHERE PeriodStart = ? AND PeriodEnd = ? "
                                                "AND SectionNo = 1 AND Activity = 'Registrations'");
        QCOMPARE(c.scalar(quantity, {march1, march31}).toDouble(), 7.0);
        hospital->addVisit(march[0].hospNum, at(3, 12, 9), QStringLiteral("03"));
        QCOMPARE(sp_AOPD_ReportOfActivities(c, march1, march31), first);
        QCOMPARE(activityRows(march1, march31), first);
        QCOMPARE(c.scalar(quantity, {march1, march31}).toDouble(), 8.0);
        QCOMPARE(activityRows(march1, march1), 1);
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, sp_AOPD_ReportOfActivities(c, march31, march1));
        QCOMPARE(activityRows(march1, march31), first);
        // Rows worked out more than a week ago are let go by the next run; a day-old set stays.
        const auto workedOut = [&](const QDate& from, const QDate& to, int daysAgo) {
            c.execute(QStringLiteral("UPDATE patient_data.tbOPDReportOfActivities SET PreparedAt = ? WHERE "
                                     "PeriodStart = ? AND PeriodEnd = ?"),
                      {QDateTime::currentDateTime().addDays(-daysAgo), from, to});
        };
        workedOut(march1, march1, 8);
        workedOut(march1, march31, 1);
        sp_AOPD_ReportOfActivities(c, QDate(2024, 2, 1), QDate(2024, 2, 29));
        QCOMPARE(activityRows(march1, march1), 0);
        QCOMPARE(activityRows(march1, march31), first);
    }
};

QTEST_MAIN(TestStatisticalReports)
#include "tst_statisticalreports.moc"
