// Charge slips posted and committed, on a scratch database of the measured server (never on the
// measured database itself): one slip of twenty lines of mixed departments, and several desks posting
// at once, each on its own connection, counting slip numbers given twice and lines that went missing.
#include "Bench.h"
#include "Desks.h"

#include "app/SiteSettings.h"
#include "charges/ChargePosting.h"
#include "db/DbError.h"


namespace opd::bench {

namespace {

// Default count of timed posts for the one-slip figure, passed to context.samples.
constexpr int slipSamples = 30;
// Slips each desk posts in the concurrent figure unless context.samplesOverride gives a count.
constexpr int slipsPerDesk = 100;

// The departments a slip mixes: services, laboratory, imaging, heart station, endoscopy, pulmonary,
// women's centre, MRI, mammography and a medicine from stock.
const char* const departments[] = {"OR", "LB", "XR", "CT", "US", "HS", "EY", "PA", "WC", "MI", "MM", "PH"};

// Creates the pharmacy revenue code PH, tied to location L1, and the stock item M1 there, which is
// what the PH lines of slip() refer to. It then adds one patient and one visit per desk, so desks
// must not exceed the count filled here.
void fillScratch(db::Connection& c, int desks) {
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, LocationID, "
                             "StockCardRevenueID) VALUES ('PH', 'PHARMACY', 'L1', 'PH')"));
    c.execute(
        QStringLiteral("INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('L1', 'MAIN')"));
    c.execute(
        QStringLiteral("INSERT INTO inventory.tbInvMaster (ItemID, ItemName) VALUES ('M1', 'PARACETAMOL')"));
    c.execute(QStringLiteral(
        "INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES ('M1', 'L1', 1e9)"));
    for (int d = 0; d < desks; ++d) {
        // The desk index zero-padded to seven digits, for example desk 3 gives B0000003 with visit
        // BV3; slip() builds the same two keys.
        const QString hospNum = QStringLiteral("B%1").arg(d, 7, 10, QLatin1Char('0'));
        c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName) VALUES (?, 'BENCH')"),
                  {hospNum});
        c.execute(QStringLiteral(
                      "INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?)"),
                  {QStringLiteral("BV%1").arg(d), hospNum, QDateTime::currentDateTime()});
    }
}

// Lines cycle through departments by index. With 20 lines only i=11 lands on PH, so one line per
// slip carries item M1 at L1. With the concurrent figure's 5 lines the departments are OR to US,
// so those slips have no pharmacy line.
charges::PostingInput slip(int desk, int lines) {
    charges::PostingInput in;
    in.header.hospNum = QStringLiteral("B%1").arg(desk, 7, 10, QLatin1Char('0'));
    in.header.idNum = QStringLiteral("BV%1").arg(desk);
    in.header.roomId = QStringLiteral("OPD");
    in.header.doctorId = QStringLiteral("0");
    in.header.remarks = QStringLiteral("BENCH");
    in.header.stationCode = QStringLiteral("OPD");
    in.header.employeeCode = QStringLiteral("BENCH");
    for (int i = 0; i < lines; ++i) {
        const QString dept = QString::fromLatin1(departments[i % std::size(departments)]);
        charges::ChargeLine l;
        // Line numbers start at 1, while the item and description suffixes use the 0-based index.
        l[charges::LineNumber] = QString::number(i + 1);
        l[charges::RevenueColumn] = dept;
        l[charges::ItemColumn] =
            dept == QLatin1String("PH") ? QStringLiteral("M1") : QStringLiteral("I%1").arg(i);
        l[charges::DescriptionColumn] = QStringLiteral("BENCH ITEM %1").arg(i);
        l[charges::QuantityColumn] = QStringLiteral("1");
        l[charges::UnitPriceColumn] = QStringLiteral("100.00");
        l[charges::AmountColumn] = QStringLiteral("100.00");
        l[charges::LocationColumn] = dept == QLatin1String("PH") ? QStringLiteral("L1") : QString();
        in.lines << l;
    }
    // An empty line follows the filled ones, so the input holds lines+1 entries.
    in.lines << charges::ChargeLine{};
    return in;
}

// Every row a line of the bench slips leaves: a billing line, a stock card row or an imaging charge.
qint64 linesWritten(db::Connection& c) {
    // Whole-table counts over the four tables, not counts for one run; callers compare two
    // readings.
    qint64 n = 0;
    for (const char* table : {"billing.tbBillOPDailyOut", "inventory.tbInvStockCard",
                              "radiology.tbRadioOutCharge", "radiology.tbOBOutCharge"})
        n += c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
    return n;
}

Measurement postSlip20(Context& context) {
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    fillScratch(scratch->connection(), 1);
    app::SiteSettings settings;
    charges::ChargePosting posting(scratch->connection(), settings);
    const charges::PostingInput in = slip(0, 20);
    Measurement m;
    // Every sample posts the same slip again on the one connection, so rows pile up across
    // samples.
    m.samplesMs = repeat(context.samples(slipSamples), [&] { posting.SaveCharges(in); });
    return m;
}

Measurement postConcurrent(Context& context) {
    // SQLite gets 4 desks, any other backend 8.
    const int desks = context.url.backend == db::Backend::Sqlite ? 4 : 8;
    const int slips = context.samplesOverride.value_or(slipsPerDesk);
    constexpr int linesPerSlip = 5;
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    fillScratch(scratch->connection(), desks);
    // Read after fillScratch so that the difference later counts only what the desks posted.
    const qint64 before = linesWritten(scratch->connection());

    app::SiteSettings settings;
    const DeskRun run =
        runDesks(desks, scratch->url(), [&](int which, db::Connection& own, const DeskRecord& record) {
            charges::ChargePosting posting(own, settings);
            const charges::PostingInput in = slip(which, linesPerSlip);
            for (int i = 0; i < slips; ++i) {
                QString number;
                // SaveCharges returns the slip number, which is recorded with the time, so numbers
                // given twice can be counted.
                const double ms = timeMs([&] { number = posting.SaveCharges(in); });
                record(number, ms);
            }
        });
    // Expected rows are linesPerSlip for each entry in run.numbers. For example, 800 entries
    // expect 4,000 rows, and 3,995 rows written give lost = 5.
    const qint64 lost =
        qint64(run.numbers.size()) * linesPerSlip - (linesWritten(scratch->connection()) - before);
    Measurement m;
    m.samplesMs = run.samplesMs;
    m.extra = run.summary(QStringLiteral("slips"), lost);
    // Only the first failure goes into the note.
    if (!run.failures.isEmpty())
        context.note(QStringLiteral("a desk stopped: %1").arg(run.failures.first()));
    return m;
}

const Registration slip20("post.slip20", postSlip20);
const Registration concurrent8("post.concurrent8", postConcurrent);

} // namespace

} // namespace opd::bench
