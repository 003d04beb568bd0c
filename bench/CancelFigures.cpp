// Cancelling posted charges and listing a patient's previous charges. cancel.concurrent8: several desks,
// each on its own connection, cancel the same 100 posted lines at once on a scratch database of the
// measured server; every line must be reversed exactly once (double=0, missing=0). previous.list: the
// previous charges of a patient with 300 earlier slips, written inside a transaction that is rolled back.
#include "Bench.h"
#include "Desks.h"

#include "app/SiteSettings.h"
#include "charges/ChargeCancellation.h"
#include "charges/ChargePosting.h"
#include "db/DbError.h"
#include "db/procs/Station.h"

#include <QHash>
#include <atomic>

namespace opd::bench {

namespace {

// 100 lines are posted as 100/5 = 20 slips.
constexpr int cancelLines = 100;
constexpr int linesPerSlip = 5;
constexpr int earlierSlips = 300;
constexpr int listSamples = 20;

// One department per line of a slip. The "PH" line charges stock item M1 at location L1; the other
// lines use item codes "I<n>".
const char* const departments[] = {"OR", "LB", "XR", "PH", "HS"};

// Adds the pharmacy revenue code at L1 and stock of M1 with 1e9 on hand, so twenty slips never
// exhaust it. Also adds patient C0000001 and visit CV1, which postLines charges.
void fillScratch(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, LocationID, "
                             "StockCardRevenueID) VALUES ('PH', 'PHARMACY', 'L1', 'PH')"));
    c.execute(
        QStringLiteral("INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('L1', 'MAIN')"));
    c.execute(
        QStringLiteral("INSERT INTO inventory.tbInvMaster (ItemID, ItemName) VALUES ('M1', 'PARACETAMOL')"));
    c.execute(QStringLiteral(
        "INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES ('M1', 'L1', 1e9)"));
    c.execute(
        QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName) VALUES ('C0000001', 'BENCH')"));
    c.execute(
        QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?)"),
        {QStringLiteral("CV1"), QStringLiteral("C0000001"), QDateTime::currentDateTime()});
}

// Twenty slips of five lines of mixed departments, every other one with a discount.
void postLines(db::Connection& c) {
    app::SiteSettings settings;
    charges::ChargePosting posting(c, settings);
    for (int s = 0; s < cancelLines / linesPerSlip; ++s) {
        charges::PostingInput in;
        in.header.hospNum = QStringLiteral("C0000001");
        in.header.idNum = QStringLiteral("CV1");
        in.header.roomId = QStringLiteral("OPD");
        in.header.doctorId = QStringLiteral("0");
        in.header.stationCode = QStringLiteral("OPD");
        in.header.employeeCode = QStringLiteral("BENCH");
        for (int i = 0; i < linesPerSlip; ++i) {
            const QString dept = QString::fromLatin1(departments[i]);
            charges::ChargeLine l;
            l[charges::LineNumber] = QString::number(i + 1);
            l[charges::RevenueColumn] = dept;
            l[charges::ItemColumn] =
                dept == QLatin1String("PH") ? QStringLiteral("M1") : QStringLiteral("I%1").arg(i);
            l[charges::DescriptionColumn] = QStringLiteral("BENCH ITEM %1").arg(i);
            l[charges::QuantityColumn] = QStringLiteral("2");
            l[charges::UnitPriceColumn] = QStringLiteral("50.00");
            l[charges::AmountColumn] = QStringLiteral("100.00");
            l[charges::LocationColumn] = dept == QLatin1String("PH") ? QStringLiteral("L1") : QString();
            in.lines << l;
        }
        // A blank line closes each slip's list of lines.
        in.lines << charges::ChargeLine{};
        // Even slips (0, 2, …, 18) carry a 20% senior citizen discount, so 10 of the 20 slips are
        // discounted.
        if (s % 2 == 0)
            in.discount = charges::SlipDiscount{QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"),
                                                app::Percent::whole(20), {QStringLiteral("SC-0001"), true}};
        posting.SaveCharges(in);
    }
}

// Posts the lines on a scratch database, then lets every desk try to cancel every line. Reversals
// are counted afterwards from the rows.
Measurement cancelConcurrent(Context& context) {
    const int desks = context.url.backend == db::Backend::Sqlite ? 4 : 8;
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    db::Connection& c = scratch->connection();
    fillScratch(c);
    postLines(c);
    const db::ResultSet rows = db::station::Opd_List_AllCharges(c, QStringLiteral("C0000001"),
                                                                QStringLiteral("CV1"), QStringLiteral("OPD"));
    QList<charges::PostedCharge> lines;
    // Credit rows are left out, so lines holds only the debit lines to be cancelled.
    for (int i = 0; i < rows.size(); ++i) {
        const charges::PostedCharge p = charges::PostedCharge::fromListRow(rows, i);
        if (!p.isCredit())
            lines << p;
    }

    // Atomic because the desks' callbacks update them at the same time.
    std::atomic<int> cancelled{0}, refused{0};
    const DeskRun run =
        runDesks(desks, scratch->url(), [&](int which, db::Connection& own, const DeskRecord& record) {
            charges::ChargeCancellation cancellation(own);
            const charges::CancelDesk at{QStringLiteral("DESK%1").arg(which), QStringLiteral("OPD"),
                                         QStringLiteral("OPD")};
            // Each desk starts elsewhere in the list and goes round it: every line meets several desks.
            for (int i = 0; i < lines.size(); ++i) {
                const charges::PostedCharge& line = lines[(i + which * 13) % lines.size()];
                const double ms = timeMs([&] {
                    try {
                        // Only CancellationRefused is caught here and counted. Any other exception
                        // leaves the lambda.
                        cancellation.CancelCharge(line, at);
                        ++cancelled;
                    } catch (const charges::CancellationRefused&) {
                        ++refused;
                    }
                });
                // A cancellation yields no number, so only the time is recorded.
                record(QString(), ms);
            }
        });

    // Reversals per original line, counted from the rows themselves (not from the desks' answers).
    QHash<QString, int> reversals;
    // Every original starts at zero, so a line nobody reversed shows up as missing.
    for (const charges::PostedCharge& p : lines)
        reversals.insert(p.refNum + QLatin1Char('|') + p.itemId, 0);
    const db::ResultSet after = db::station::Opd_List_AllCharges(
        c, QStringLiteral("C0000001"), QStringLiteral("CV1"), QStringLiteral("OPD"));
    for (int i = 0; i < after.size(); ++i) {
        const charges::PostedCharge p = charges::PostedCharge::fromListRow(after, i);
        // Credit rows with an item are reversals of the line keyed by refNum and itemId. Item-less
        // credit rows are left to discountLeft.
        if (p.isCredit() && !p.itemId.isEmpty())
            ++reversals[p.refNum + QLatin1Char('|') + p.itemId];
    }
    // These count lines, not extra reversals: a line reversed three times adds 1 to doubled.
    int doubled = 0, missing = 0;
    for (int n : reversals) {
        doubled += n > 1 ? 1 : 0;
        missing += n == 0 ? 1 : 0;
    }
    // Sums the item-less credit rows still in the daily table, reported as discount_left.
    const double discountLeft =
        c.scalar(
             QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM billing.tbBillOPDailyOut WHERE DRCR = 'C' "
                            "AND ItemID = ''"))
            .toDouble();
    Measurement m;
    m.samplesMs = run.samplesMs;
    // failed is the number of desk failures, not of refusals.
    m.extra =
        QStringLiteral("desks=%1 lines=%2 cancelled=%3 refused=%4 double=%5 missing=%6 discount_left=%7 "
                       "failed=%8")
            .arg(desks)
            .arg(lines.size())
            .arg(cancelled.load())
            .arg(refused.load())
            .arg(doubled)
            .arg(missing)
            .arg(discountLeft, 0, 'f', 2)
            .arg(run.failures.size());
    if (!run.failures.isEmpty())
        context.note(QStringLiteral("a desk stopped: %1").arg(run.failures.first()));
    return m;
}

// Runs on the measured database, using its first patient by HospNum. With no patient the figure is
// skipped.
Measurement previousList(Context& context) {
    db::Connection& c = context.connection;
    const QString hospNum =
        c.scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbMaster ORDER BY HospNum LIMIT 1"))
            .toString();
    if (hospNum.isEmpty())
        return Measurement::skip(QStringLiteral("the database holds no patient"));
    db::TransactionGuard sandbox(c); // never committed
    // Slips are three days apart: slip 10 falls 30 days after the first, slip 299 falls 897 days
    // after.
    const QDateTime first = QDateTime(QDate(2020, 1, 6), QTime(9, 0));
    for (int s = 0; s < earlierSlips; ++s) {
        // Slip 7 gets visit "BENCHC00007" and reference "CB7V".
        const QString idNum = QStringLiteral("BENCHC%1").arg(s, 5, 10, QLatin1Char('0'));
        const QString slip = QStringLiteral("CB%1V").arg(s);
        const QDateTime at = first.addDays(s * 3);
        c.execute(QStringLiteral(
                      "INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?)"),
                  {idNum, hospNum, at});
        db::station::ChargingLine b;
        b.hospNum = hospNum;
        b.idNum = idNum;
        b.itemId = QStringLiteral("CONSULT");
        b.amount = app::Money::pesos(500);
        b.transDate = at;
        b.revenueId = QStringLiteral("MD");
        b.description = QStringLiteral("CONSULTATION");
        b.chargeStation = QStringLiteral("OPD");
        b.refNum = slip;
        // Each slip leaves three rows for the list to gather: a charge through
        // sp_OPD_AppendCharging, a stock card row and a radiology row.
        db::station::sp_OPD_AppendCharging(c, b);
        c.insertRow(QStringLiteral("inventory.tbInvStockCard"),
                    {{QStringLiteral("HospNum"), hospNum},
                     {QStringLiteral("IDNum"), idNum},
                     {QStringLiteral("ItemID"), QStringLiteral("M1")},
                     {QStringLiteral("TransDate"), at},
                     {QStringLiteral("RefNum"), slip},
                     {QStringLiteral("Quantity"), 10},
                     {QStringLiteral("Amount"), 55},
                     {QStringLiteral("LocationID"), QStringLiteral("L1")},
                     {QStringLiteral("RevenueID"), QStringLiteral("PH")},
                     {QStringLiteral("Description"), QStringLiteral("PARACETAMOL 500MG")}});
        c.insertRow(QStringLiteral("radiology.tbRadioOutCharge"),
                    {{QStringLiteral("RadioType"), QStringLiteral("2")},
                     {QStringLiteral("IDNum"), idNum},
                     {QStringLiteral("HospNum"), hospNum},
                     {QStringLiteral("ItemID"), QStringLiteral("CXR")},
                     {QStringLiteral("Amount"), 800},
                     {QStringLiteral("RefNum"), slip},
                     {QStringLiteral("RevenueID"), QStringLiteral("XR")},
                     {QStringLiteral("TransDate"), at}});
    }
    // What the window reads and turns into its lines.
    auto load = [&] {
        const db::ResultSet rows = db::station::PatientCharges(c, hospNum, QStringLiteral("OPD"));
        qint64 n = 0;
        for (int i = 0; i < rows.size(); ++i)
            n += charges::PostedCharge::fromListRow(rows, i).lineKey.isEmpty() ? 0 : 1;
        return n;
    };
    // This first call is outside the timed samples.
    load();
    qint64 listed = 0;
    Measurement m;
    m.samplesMs = repeat(context.samples(listSamples), [&] { listed = load(); });
    // lines reports the count from the last sample.
    m.extra = QStringLiteral("slips=%1 lines=%2").arg(earlierSlips).arg(listed);
    return m;
}

// Registered during static initialisation like every other figure.
const Registration concurrent8("cancel.concurrent8", cancelConcurrent);
const Registration previous("previous.list", previousList);

} // namespace

} // namespace opd::bench
