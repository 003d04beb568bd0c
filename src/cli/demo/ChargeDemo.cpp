/*
 * Posts demo charge slips through the same lookup, quantity entry, posting and cancellation
 * classes that the charge window uses, with no one answering. It first gathers three lists of
 * chargeable items and loads the site's switches. It then takes every step-th visit since the
 * first day of last month and gives it an account kind, and only after that keys and posts a slip
 * for it. DeskMessages and CodePickers stand in for the user at each prompt. Every eighth posted
 * slip then has its first debit line cancelled.
 */
#include "ChargeDemo.h"

#include "app/AccountChecks.h"
#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "charges/ChargeCancellation.h"
#include "charges/ChargeEntry.h"
#include "charges/ChargePosting.h"
#include "charges/ChargeVisit.h"
#include "charges/ItemLookup.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"
#include "db/procs/Station.h"

#include <random>

namespace opd::cli::demo {

namespace {

// Target number of visits charged: the stride through the visits is the window size divided by
// this.
constexpr int visitsCharged = 240;
// Every eighth posted slip gets one line cancelled.
constexpr int cancelEvery = 8;

// Nobody answers at the demo's desk: a pick that needs the user takes the typed code, a question its
// default.
class DeskMessages : public app::Messages {
  public:
    // Each question takes its default answer, so no call waits for input.
    Answer show(const Message& message) override { return message.defaultAnswer; }
};

class CodePickers : public charges::LookupPickers {
  public:
    explicit CodePickers(db::Connection& c) : c_(c) {}
    // Takes the first row that global_FindExam returns as the picked item. There is no pick when
    // the listing has no exam table or the search finds nothing.
    std::optional<charges::ItemRecord> searchListing(int listing, const QString& text,
                                                     const QString& section) override {
        const db::catalogue::ExamTable* table = db::catalogue::examTable(listing);
        const auto rows = db::build_file::global_FindExam(c_, listing, text, section);
        if (!table || rows.isEmpty())
            return std::nullopt;
        return charges::ItemRecord::fromListing(listing, QString(), QString::fromLatin1(table->nameColumn),
                                                rows.values(0), rows.columns());
    }
    // No doctor or doctor fee is ever chosen, a drug search takes the typed text as it stands, and
    // a specimen pick is left empty.
    std::optional<charges::DoctorPick> searchDoctor(const QString&) override { return std::nullopt; }
    std::optional<QString> showDrugList(const QString& text, const QString&) override { return text; }
    QString pickSpecimen(const QString&) override { return {}; }
    std::optional<app::Money> pickDoctorFee(const QString&, const QString&) override { return std::nullopt; }

  private:
    db::Connection& c_;
};

struct Item {
    QString revenueId;
    QString itemId;
    bool stock = false;
};

// The stock flag is copied onto every row, and later decides whether a line's quantity can be more
// than one.
QList<Item> items(db::Connection& c, const QString& sql, bool stock) {
    QList<Item> out;
    for (const auto& r : c.query(sql))
        out << Item{r.text(QStringLiteral("RevenueID")), r.text(QStringLiteral("ItemID")), stock};
    return out;
}

// The visit's account as the desks find it: every sixth charged visit is a veterans' account, one is
// tagged to a company, one comes under Tamblor, one is an international patient's; the others keep the
// account they were registered with (cash, HMO or company).
void giveAccountKind(db::Connection& c, int index, const QString& idNum, const QString& hospNum,
                     const QString& company) {
    // Index 0 and 5 keep the registered account. Index 4 is Japanese when index % 12 is 4 (4, 16,
    // 28, ...) and American otherwise (10, 22, ...).
    switch (index % 6) {
    case 1:
        // A veteran is one on every visit.
        c.execute(QStringLiteral("UPDATE patient_data.tbMaster SET AccountNum = 'V0001' WHERE HospNum = ?"),
                  {hospNum});
        // Every visit of that hospital number becomes a veteran's, not only the one charged.
        c.execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET AccountNum = 'V0001' WHERE HospNum = ?"),
                  {hospNum});
        break;
    case 2:
        // An empty company means the company table had no account other than V0001, so no tag is
        // written.
        if (!company.isEmpty())
            c.execute(QStringLiteral("INSERT INTO patient_data.tbOPDCompanyTag (IDNum, HospNum, AccountNum) "
                                     "VALUES (?, ?, ?) ON CONFLICT DO NOTHING"),
                      {idNum, hospNum, company});
        break;
    case 3:
        c.execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET Tamblor = 1 WHERE IDNum = ?"), {idNum});
        break;
    case 4:
        c.execute(QStringLiteral("INSERT INTO patient_data.tbOPDInternational (IDNum, Nationality) VALUES (?, "
                                 "?) ON CONFLICT DO NOTHING"),
                  {idNum, index % 12 == 4 ? QStringLiteral("JAPANESE") : QStringLiteral("AMERICAN")});
        break;
    default:
        break;
    }
}

} // namespace

qint64 writeChargeDemo(db::Connection& c, quint64 seed, const QString& presentMoment,
                       const std::function<void(const QString&)>& progress) {
    if (progress)
        progress(QStringLiteral("Posting and cancelling charges"));
    QList<QList<Item>> kinds;
    // The pharmacy list below takes only items with at least 100 on hand at a location whose
    // revenue code is PH and with a positive selling price, and it marks them as stock.
    kinds << items(c,
                   QStringLiteral("SELECT 'LB' AS RevenueID, LabExamID AS ItemID FROM build_file.tbCoLabExam "
                                  "WHERE RateA > 0 ORDER BY LabExamID LIMIT 20"),
                   false);
    kinds << items(c,
                   QStringLiteral("SELECT 'XR' AS RevenueID, XRayExamID AS ItemID FROM build_file.tbCoXrayExam "
                                  "WHERE RateA > 0 ORDER BY XRayExamID LIMIT 20"),
                   false);
    kinds << items(c,
                   QStringLiteral("SELECT 'PH' AS RevenueID, m.ItemID FROM inventory.tbInvMaster m JOIN "
                                  "inventory.tbinvent i ON i.ItemID = m.ItemID JOIN build_file.tbCoRevenueCode r "
                                  "ON r.RevenueID = 'PH' AND r.LocationID = i.LocationID WHERE i.OnHand >= 100 "
                                  "AND m.SellingPriceOut > 0 ORDER BY m.ItemID LIMIT 20"),
                   true);
    // Dropping empty lists means pick() never takes a modulo of zero and every list left can be
    // indexed.
    kinds.removeIf([](const QList<Item>& k) { return k.isEmpty(); });
    if (kinds.isEmpty())
        return 0;

    // The site's own switches: the demo prices and posts as the desks of this site would.
    app::SiteSettings settings;
    app::SiteSettingsLoader loader(c);
    // The loader fills the settings in three calls, and the first call also returns the client
    // name.
    settings.ClientName = loader.loadSiteSwitches(settings);
    loader.loadModuleSwitches(settings);
    loader.loadRateSwitches(settings);

    // Visits from the first day of last month to now, charged through the day at their own moments,
    // so that this month's and last month's income reports both have slips.
    const QDateTime now = QDateTime::fromString(presentMoment, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // addMonths moves back across a year boundary, so a present moment in January gives the first
    // of December of the year before.
    const QDate firstDay = QDate(now.date().year(), now.date().month(), 1).addMonths(-1);
    const db::ResultSet window = c.query(
        QStringLiteral("SELECT o.IDNum, o.HospNum, o.AdmDate, m.BirthDate FROM patient_data.tbOutPatient o "
                       "JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum WHERE o.AdmDate >= ? AND "
                       "o.AdmDate < ? AND o.OPDStatus <> 'R' ORDER BY o.AdmDate, o.IDNum"),
        {QDateTime(firstDay, QTime(0, 0)), now});
    if (window.isEmpty())
        return 0;
    const QString company = c.scalar(QStringLiteral("SELECT MIN(AccountNum) FROM build_file.tbCoCompany WHERE "
                                                    "AccountNum <> 'V0001'"))
                                .toString();

    // mt19937_64 is deterministic, so one seed over the same data gives the same picks.
    std::mt19937_64 random(seed ^ 0x43414e43ULL);
    // Returns 0 to n-1, so n must be positive.
    auto pick = [&random](int n) { return int(random() % quint64(n)); };
    DeskMessages messages;
    CodePickers pickers(c);
    app::AccountChecks checks(c, messages);
    charges::ChargeCancellation cancellation(c);
    // With 1000 visits the step is 1000 / 240 = 4, which gives visits 0, 4, ..., 996, that is 250
    // visits. With fewer than 240 visits every visit is taken.
    const qint64 step = std::max<qint64>(1, window.size() / visitsCharged);
    // The accounts are known before the first slip, as they are at registration.
    for (qint64 v = 0, index = 0; v < window.size(); v += step, ++index)
        giveAccountKind(c, int(index), window.row(int(v)).text(QStringLiteral("IDNum")),
                        window.row(int(v)).text(QStringLiteral("HospNum")), company);
    qint64 slips = 0;
    // Same stride and index as the loop above, so index matches the account kind given there. A
    // skipped visit still advances index, which keeps the discount every tenth index fixed to the
    // visit's position.
    for (qint64 v = 0, index = 0; v < window.size(); v += step, ++index) {
        const auto row = window.row(int(v));
        const QString idNum = row.text(QStringLiteral("IDNum"));
        const QString hospNum = row.text(QStringLiteral("HospNum"));
        // The charge comes 20 to 119 minutes after admission but is never later than the present
        // moment.
        QDateTime at = row.value(QStringLiteral("AdmDate")).toDateTime().addSecs(60 * (20 + pick(100)));
        if (at > now)
            at = now;

        std::optional<charges::ChargeVisit> visit;
        try {
            // A visit whose account checks fail, or that cannot be loaded, is skipped without a
            // slip.
            visit = charges::ChargeVisit::load(c, settings, checks, idNum, hospNum);
        } catch (const charges::AccountCheckFailed&) {
            continue;
        }
        if (!visit)
            continue;
        // Rates and time rules are read as they stand at the charge moment, not at the present
        // one.
        const charges::TimeRateRules rules(settings, charges::TimeRateRules::databaseSourcesAt(c, at));
        const charges::TimeRateRules::Moment moment = rules.moment();
        charges::ItemLookup lookup(c, settings, rules, messages, pickers);
        const charges::ChargeEntry entry(settings, rules);

        // The clerk keys one to three lines, each by its code and quantity, as at the charge window.
        QList<charges::ChargeLine> lines;
        const int count = 1 + pick(3);
        for (int i = 0; i < count; ++i) {
            const QList<Item>& kind = kinds[pick(int(kinds.size()))];
            const Item& item = kind[pick(int(kind.size()))];
            charges::ChargeLine line;
            // The line number is the line's position, so a number freed by a removed line is
            // reused by the next.
            line[charges::LineNumber] = QString::number(lines.size() + 1);
            line[charges::RevenueColumn] = item.revenueId;
            lines << line;
            const int last = int(lines.size()) - 1;
            // A line stays only if the lookup fills it and enterQuantity returns no message. A
            // stock item is keyed as 1 to 10 units, anything else as 1.
            if (lookup.lookUp(lines, last, item.itemId, visit->pricing, moment).result !=
                    charges::LookupOutcome::Result::Filled ||
                !entry.enterQuantity(lines[last], QString::number(item.stock ? 1 + pick(10) : 1), moment).isEmpty())
                lines.removeLast();
        }
        if (lines.isEmpty())
            continue;
        lines << charges::ChargeLine{};

        charges::PostingInput in;
        in.header.hospNum = hospNum;
        in.header.idNum = idNum;
        in.header.roomId = QStringLiteral("ER/OPD");
        in.header.doctorId = QStringLiteral("0");
        in.header.stationCode = QStringLiteral("OPD");
        in.header.employeeCode = QStringLiteral("NURSE");
        in.lines = lines;
        in.pricing = visit->pricing;
        // A tenth of the slips are discounted: a senior's on a senior's card, anyone else's as a person
        // with disability on that card.
        if (index % 10 == 3) {
            const QDate born = row.value(QStringLiteral("BirthDate")).toDateTime().date();
            // A patient whose sixtieth birthday falls on the charge date already counts as a
            // senior. A missing birth date gives the disability discount.
            const bool senior = born.isValid() && born.addYears(60) <= at.date();
            const charges::DiscountHolder card{(senior ? QStringLiteral("SC-") : QStringLiteral("PWD-")) + hospNum,
                                               false};
            in.discount = senior ? charges::SlipDiscount{QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"),
                                                         app::Percent::whole(20), card}
                                 : charges::SlipDiscount{QStringLiteral("PWD"),
                                                         QStringLiteral("PERSON WITH DISABILITY"),
                                                         app::Percent::whole(20), card};
        }
        QString slip;
        try {
            slip = charges::ChargePosting(c, settings, charges::TimeRateRules::databaseSourcesAt(c, at))
                       .SaveCharges(in);
        } catch (const charges::PostingRefused&) {
            // A refused slip is not counted, so it also does not move the every-eighth
            // cancellation.
            continue; // a medicine ran short: the desk would change the slip; the demo leaves it
        }
        ++slips;
        if (slips % cancelEvery != 0)
            continue;
        const db::ResultSet posted = db::station::Opd_List_AllCharges(c, hospNum, idNum, in.header.stationCode);
        for (int r = 0; r < posted.size(); ++r) {
            const charges::PostedCharge line = charges::PostedCharge::fromListRow(posted, r);
            // Only this slip's debit lines are considered. The break after the first one means at
            // most one line is cancelled, even when the cancellation is refused.
            if (line.refNum != slip || line.isCredit())
                continue;
            try {
                cancellation.CancelCharge(
                    line, {QStringLiteral("CASHIER"), QStringLiteral("ER/OPD"), QStringLiteral("OPD")});
            } catch (const charges::CancellationRefused&) {
            }
            break;
        }
    }
    return slips;
}

} // namespace opd::cli::demo
