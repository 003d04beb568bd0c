// A pharmacy request saved and committed, on a scratch database of the measured server (never on the
// measured database itself): ten medicine lines, their stock tested again with the save, one
// transaction number, ten log-book rows.
#include "Bench.h"

#include "app/EntryLines.h"
#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "clinical/SupplyRequest.h"

namespace opd::bench {

namespace {

// How many saves are timed when the command line gives no sample count; every save stores the same
// ten keyed lines again.
constexpr int saveSamples = 30;
// Drives both the items fillScratch creates and the lines save10 keys, so item IDs run 100001 to
// 100010 in both places.
constexpr int lineCount = 10;

// Messages nobody reads: the bench keys no refused line.
class SilentMessages : public app::Messages {
  public:
    // Keeps the last text so that a refused line's skip reason can quote it, and answers every
    // question with its default answer.
    Answer show(const Message& message) override {
        last = message.text;
        return message.defaultAnswer;
    }
    QString last;
};

// Builds only what the keyed lines refer to: patient B0000001 with visit BV1, pharmacy location
// '20', ten medicines each holding 1000000 on hand there, and dosage TID. With 9 per line, thirty
// saves take 270 of each item, far below the stock.
void fillScratch(db::Connection& c) {
    c.execute(
        QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName) VALUES ('B0000001', 'BENCH')"));
    c.execute(
        QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES (?, ?, ?)"),
        {QStringLiteral("BV1"), QStringLiteral("B0000001"), QDateTime::currentDateTime()});
    c.execute(QStringLiteral(
        "INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('20', 'PHARMACY')"));
    for (int i = 0; i < lineCount; ++i) {
        const QString id = QString::number(100001 + i);
        c.execute(
            QStringLiteral("INSERT INTO inventory.tbInvMaster (ItemID, ItemName, GenericName, DrugsORCSR, "
                           "SellingPriceIn, SellingPriceOut) VALUES (?, ?, 'BENCH', 'D', 10, 12)"),
            {id, QStringLiteral("BENCH MEDICINE %1").arg(i)});
        c.execute(
            QStringLiteral("INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES (?, '20', "
                           "1000000)"),
            {id});
    }
    c.execute(QStringLiteral(
        "INSERT INTO build_file.tbCoDosage (DosageID, Dosage, Frequency) VALUES ('TID', 'THRICE', 3)"));
}

// Runs on a fresh scratch database; if none can be created, the figure is skipped with the reason
// create() wrote into why.
Measurement save10(Context& context) {
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    db::Connection& c = scratch->connection();
    fillScratch(c);
    app::SiteSettings settings;
    settings.AllowZeroOnHand = true; // the stock of every line is tested again inside the save
    SilentMessages messages;
    clinical::SupplyPickers pickers;
    // Answers every dosage lookup at once with the typed text and frequency "3", so no picker is
    // shown.
    pickers.dosage = [](const QString& text) {
        return std::optional<clinical::DosagePick>(clinical::DosagePick{text, QStringLiteral("3")});
    };
    clinical::SupplyRequest request(c, settings, messages, clinical::SupplyDesk::Pharmacy, pickers);
    const clinical::SupplyVisit visit{
        QStringLiteral("BV1"), QStringLiteral("B0000001"), {}, QStringLiteral("0")};
    app::EntryLines lines(clinical::SupplyRequest::headers());
    // The line list starts with one line, so only lines after the first are appended.
    for (int i = 0; i < lineCount; ++i) {
        if (i > 0)
            lines.appendLine();
        // Each cell as the grid keys it: the check, then the cell takes the text.
        const std::pair<int, QString> cells[] = {{clinical::SupplyCodeColumn, QString::number(100001 + i)},
                                                 {clinical::SupplyDosageColumn, QStringLiteral("TID")},
                                                 {clinical::SupplyQuantityColumn, QStringLiteral("9")}};
        // The cells go in the order code, dosage, quantity. The code check also receives the
        // visit. A single refusal skips the whole figure before any save is timed.
        for (auto [column, text] : cells) {
            const bool taken =
                column == clinical::SupplyCodeColumn     ? request.acceptCode(lines, i, text, visit)
                : column == clinical::SupplyDosageColumn ? request.acceptDosage(lines, i, text)
                                                         : request.acceptQuantity(lines, i, text);
            if (!taken)
                return Measurement::skip(QStringLiteral("a bench line was refused: ") + messages.last);
            lines.setCell(i, column, text);
        }
        lines.setCell(i, clinical::SupplyRemarksColumn, QStringLiteral("AFTER MEAL"));
    }
    Measurement m;
    int saved = 0;
    // Only the saves are timed; saved adds up the request numbers each save returns and is
    // reported as rows=N.
    m.samplesMs = repeat(context.samples(saveSamples), [&] {
        saved += int(
            request.save(lines, visit, QStringLiteral("BENCH"), QStringLiteral("OPD")).requestNums.size());
    });
    m.extra = QStringLiteral("rows=%1").arg(saved);
    return m;
}

// --only selects this figure by a prefix of this name, for example "pharmacy".
const Registration saveTen("pharmacy.save10", save10);

} // namespace

} // namespace opd::bench
