/*
 * Prices one item for a visit. quote() starts from the item's rate-class price, lets the Tamblor
 * RateF and a specialised company's own list replace it, and stores the result as the chain's
 * base. It then works out the time mark-up and appends later steps (company tag, VA,
 * international, home service) that replace or raise the price. Each step is also logged as a
 * PriceStep, which explanation() prints and stepsAsCharged() rewrites for the final charge. Stock
 * items get a simpler quote from a selling price with an optional VA replacement. The chain's
 * later steps can be encoded to text and decoded with a base to recompute the charged unit.
 */
#include "PricingService.h"

#include "StockPricing.h"

#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/Billing.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"
#include "db/procs/PatientData.h"

namespace opd::charges {

using app::Money;
using app::Percent;

namespace {

// The percentage of the international step; it is applied as a raise on top of whatever price the
// earlier steps reached.
const Percent internationalRate = Percent::whole(10);

struct PathName {
    PricePath path;
    const char* name;
};
// The names pathNamed() accepts, compared trimmed and without regard to case, so " Order " gives
// PricePath::Order and an unknown name gives nullopt.
constexpr PathName pathNames[] = {{PricePath::Charge, "charge"}, {PricePath::Assessment, "assessment"},
                                  {PricePath::Order, "order"},   {PricePath::Pick, "pick"},
                                  {PricePath::Request, "request"}, {PricePath::Supply, "supply"}};

QString stepLine(const QString& name, const Money& price, const QString& note) {
    // Gives one explanation line of the form "<name> price=<plain price>", followed by the note
    // when there is one.
    QString line = name + QStringLiteral(" price=") + price.plain();
    if (!note.isEmpty())
        line += QLatin1Char(' ') + note;
    return line;
}

} // namespace

std::optional<PricePath> pathNamed(const QString& name) {
    for (const PathName& p : pathNames)
        if (name.trimmed().compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return p.path;
    return std::nullopt;
}

QString stepsAsCharged(const QString& stepsAtPick, const Money& charged, const Percent& markUp,
                       const QString& note) {
    QStringList lines;
    // Earlier "markup " and "charged " lines are dropped. Running the function again on its own
    // output replaces the final line instead of stacking a second one.
    for (const QString& line : stepsAtPick.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("markup ")) && !line.startsWith(QLatin1String("charged ")))
            lines << line;
    QString last = QStringLiteral("charged price=") + charged.plain();
    if (!markUp.isZero())
        last += QStringLiteral(" markup=") + markUp.plain() + QLatin1Char('%');
    if (!note.isEmpty())
        last += QLatin1Char(' ') + note;
    lines << last;
    return lines.join(QLatin1Char('\n'));
}

// --- the chain ----------------------------------------------------------------------------------------

Money PriceChain::unitAt(const Percent& markUp) const {
    // The mark-up is applied to the base first, then each later step in order. A Replace discards
    // everything before it, mark-up included, and any Raise after it applies to the replacement.
    // For example, base 100 with a mark-up, then Replace 80, gives 80 before any later raise.
    Money price = markUp.isZero() ? base : base.raisedBy(markUp);
    for (const LaterStep& s : later)
        price = s.kind == LaterStep::Replace ? s.price : price.raisedBy(s.rate);
    return price;
}

QString PriceChain::encode() const {
    QStringList parts;
    for (const LaterStep& s : later)
        parts << (s.kind == LaterStep::Replace ? QStringLiteral("R") + s.price.plain()
                                               : QStringLiteral("P") + s.rate.plain());
    return parts.join(QLatin1Char('|'));
}

PriceChain PriceChain::decode(const Money& base, const QString& text) {
    PriceChain chain;
    chain.base = base;
    // Empty parts and parts with any other prefix are skipped, so an empty text decodes to the
    // base alone.
    for (const QString& part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        LaterStep s;
        if (part.startsWith(QLatin1Char('R'))) {
            s.kind = LaterStep::Replace;
            s.price = Money::ofCell(part.mid(1));
        } else if (part.startsWith(QLatin1Char('P'))) {
            s.kind = LaterStep::Raise;
            s.rate = Percent::fromDb(part.mid(1));
        } else {
            continue;
        }
        chain.later << s;
    }
    return chain;
}

// --- a quote ------------------------------------------------------------------------------------------

Money PriceQuote::unitPrice() const {
    // When the mark-up is carried in the amount (laboratory or assessment), the shown unit price
    // leaves it out and chargedUnit() includes it.
    return chain.unitAt(markUpInAmount ? Percent() : markUpRate);
}

Money PriceQuote::chargedUnit() const {
    return chain.unitAt(markUpRate);
}

QString PriceQuote::unpricedMessage(const QString& description) const {
    // Strips the "Rate" prefix, so "RateSA" reads as class SA in the message.
    const QString rateClass = rateProperty.mid(4);
    return QStringLiteral("No price for rate class %1: %2 has no %3 in the price list, so it cannot be "
                          "charged to this visit. Ask the billing office to give it a price.")
        .arg(rateClass, description.trimmed(), rateProperty);
}

QStringList PriceQuote::explanation() const {
    QStringList lines;
    for (const PriceStep& s : steps)
        lines << stepLine(s.name, s.price, s.note);
    return lines;
}

// --- the service --------------------------------------------------------------------------------------

QString PricingService::rateProperty(const QString& rateClass) {
    // F is not in this list, so a visit's class alone never selects RateF.
    static const QStringList known = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("G"),
                                      QStringLiteral("H"), QStringLiteral("I"), QStringLiteral("SA")};
    const QString c = rateClass.trimmed().toUpper();
    // The class is trimmed and upper-cased, so " sa " gives "RateSA". Any unknown or blank class
    // falls back to "RateA".
    return QStringLiteral("Rate") + (known.contains(c) ? c : QStringLiteral("A"));
}

Percent PricingService::markUpOf(const TimeRateRules& rules, PricePath path, const MarkUpLine& line,
                                 const TimeRateRules::Moment& at, bool stat) {
    // Supply lines are never marked up. Assessment lines depend on assessmentMarksUp() and may use
    // the stat percentages. Every other path depends on chargeEntryMarksUp() and uses the plain
    // percentage.
    if (path == PricePath::Supply)
        return {};
    if (path == PricePath::Assessment) {
        if (!rules.assessmentMarksUp())
            return {};
        const QString category = rules.GetMarkUpCategory(at, line);
        return stat ? TimeRateRules::statPercentage(category, at.rates)
                    : TimeRateRules::percentage(category, at.rates);
    }
    if (!rules.chargeEntryMarksUp())
        return {};
    return TimeRateRules::percentage(rules.GetMarkUpCategory(at, line), at.rates);
}

PriceQuote PricingService::quote(const ItemRecord& item, const VisitPricing& visit, PricePath path,
                                 const TimeRateRules::Moment& at) const {
    db::Connection& c = connection_;
    PriceQuote q;
    const QString dept = item.revenueId.trimmed();
    const QString code = item.itemCode.trimmed();
    // With the assessment rate-G switch on, an assessment is priced by RateG whatever the visit's
    // class.
    q.rateProperty = rateProperty(path == PricePath::Assessment && settings_.IsAllowOPDAssessmentRateG
                                      ? QStringLiteral("G")
                                      : visit.rateClass);
    // A missing class leaves hasRate false, and value() yields a default Money; the logged step
    // marks the property "(none)".
    q.hasRate = item.rates.contains(q.rateProperty);
    q.laboratory = item.listing == db::catalogue::labListing || dept == QLatin1String("LB");
    Money price = item.rates.value(q.rateProperty);
    q.steps << PriceStep{QStringLiteral("class"), price,
                         q.hasRate ? q.rateProperty : q.rateProperty + QStringLiteral(" (none)")};
    q.patientCard = db::billing::IsPatientCardItem(c, dept, code);

    // Tamblor replaces the class price with the procedure's RateF, even when a class price
    // existed; with no row, the price becomes an empty Money.
    if (settings_.isAllowTamblor && visit.tamblor) {
        const auto rows = db::patient_data::spOPD_Get_RateF(c, dept, code);
        price = rows.isEmpty() ? Money() : Money::fromDb(rows.first().value(QStringLiteral("RateF")));
        q.steps << PriceStep{QStringLiteral("tamblor"), price, QStringLiteral("RateF")};
    }
    if (visit.specializedCompany) {
        const auto rows = db::build_file::spBuild_GetItemRate(c, visit.accountNumber, dept, code);
        const Money company = rows.isEmpty() ? Money() : Money::fromDb(rows.first().value(QStringLiteral("RateA")));
        // A zero or missing company rate leaves the earlier price in place.
        if (!company.isZero()) {
            price = company;
            q.steps << PriceStep{QStringLiteral("company_list"), price, visit.accountNumber.trimmed()};
        }
    }
    // The base is fixed before the mark-up, so the mark-up raises this price and the later steps
    // act on the marked-up result.
    q.chain.base = price;

    // The time mark-up: a laboratory line, and every assessment line, shows the price before it and
    // carries it in the amount.
    if (q.laboratory)
        q.markUp = markUpLineOf(c, QStringLiteral("LB"), code);
    q.markUpInAmount = q.laboratory || path == PricePath::Assessment;
    q.markUpCategory = rules_.GetMarkUpCategory(at, q.laboratory ? q.markUp : MarkUpLine{});
    q.markUpRate = markUpOf(rules_, path, q.laboratory ? q.markUp : MarkUpLine{}, at);
    if (!q.markUpRate.isZero())
        q.steps << PriceStep{QStringLiteral("markup"), price.raisedBy(q.markUpRate),
                             QStringLiteral("category=%1 percent=%2%3")
                                 .arg(q.markUpCategory, q.markUpRate.plain(),
                                      q.markUpInAmount ? QStringLiteral(" (in the amount)") : QString())};

    // Each replacement is appended before its step is logged, so the logged price is the chain's
    // new unit with the mark-up. A Replace step therefore shows its own price. The company tag and
    // home service both replace with the item's RateF.
    auto replace = [&](const QString& name, const Money& p, const QString& note) {
        q.chain.later << LaterStep{LaterStep::Replace, name, p, {}, note};
        q.steps << PriceStep{name, q.chain.unitAt(q.markUpRate), note};
    };
    if (settings_.isAllowOPDAssessmentCompanyRate &&
        !db::patient_data::spAOPD_CheckLearCompany(c, visit.idNum, visit.hospNum).isEmpty())
        replace(QStringLiteral("company_tag"), item.rates.value(QStringLiteral("RateF")), QStringLiteral("RateF"));
    if (!visit.accountNumber.trimmed().isEmpty() &&
        !db::patient_data::spAOPD_CheckVAAccount(c, visit.accountNumber).isEmpty()) {
        const auto rows = db::patient_data::spAOPD_GetVARate(c, visit.accountNumber, dept, code, QString());
        // With no VA rate row, this step still replaces the price, with an empty Money.
        replace(QStringLiteral("va"),
                rows.isEmpty() ? Money() : Money::fromDb(rows.first().value(QStringLiteral("VARate"))),
                QStringLiteral("VARate"));
    }
    // Order matters here: the raise applies to any company-tag or VA replacement before it, while
    // a home-service replacement after it discards the raise.
    if (settings_.IsAllowCheckIfInternational &&
        !db::patient_data::sp_AOPD_CheckIfInternational(c, visit.idNum).isEmpty()) {
        q.chain.later << LaterStep{LaterStep::Raise, QStringLiteral("international"), {}, internationalRate, {}};
        q.steps << PriceStep{QStringLiteral("international"), q.chain.unitAt(q.markUpRate),
                             QStringLiteral("percent=10")};
    }
    if (settings_.isAllowHomeService && q.laboratory) {
        // The visit's HomeService flag counts only when it reads "Y" after trimming and
        // upper-casing; a null flag reads as 'N'.
        const auto rows = c.query(QStringLiteral("SELECT COALESCE(HomeService, 'N') AS HomeService FROM "
                                                 "patient_data.tbOutPatient WHERE IDNum = ?"),
                                  {visit.idNum.trimmed()});
        if (!rows.isEmpty() && rows.first().text(QStringLiteral("HomeService")).trimmed().toUpper() == QLatin1String("Y"))
            replace(QStringLiteral("home_service"), item.rates.value(QStringLiteral("RateF")), QStringLiteral("RateF"));
    }
    return q;
}

std::optional<ItemRecord> PricingService::findItem(const QString& revenueId, const QString& itemCode) const {
    const QString dept = revenueId.trimmed().toUpper();
    // A department with its own exam table is searched in that listing with no department filter.
    // Any other department goes to the other-revenue listing, filtered by its code.
    const db::catalogue::ExamTable* t = db::catalogue::examTableOfDepartment(dept);
    const int listing = t ? t->listing : db::catalogue::otherRevenueListing;
    const db::catalogue::ExamTable* table = t ? t : db::catalogue::examTable(listing);
    const db::ResultSet rows =
        db::build_file::global_FindExam(connection_, listing, itemCode.trimmed(), t ? QString() : dept);
    if (rows.isEmpty())
        return std::nullopt;
    // Only the first matching row is used; its description comes from the table's name column.
    return ItemRecord::fromListing(listing, dept, QString::fromLatin1(table->nameColumn), rows.values(0),
                                   rows.columns());
}

std::optional<PriceQuote> PricingService::quote(const QString& revenueId, const QString& itemCode,
                                                const VisitPricing& visit, PricePath path,
                                                const TimeRateRules::Moment& at) const {
    const auto item = findItem(revenueId, itemCode);
    if (!item)
        return std::nullopt;
    return quote(*item, visit, path, at);
}

bool PricingService::isPackageUnitPrice(const QString& revenueId, const QString& itemId, const QString& packageId,
                                        const Money& unit) const {
    const db::ResultSet rows = connection_.query(
        QStringLiteral("SELECT Quantity, COALESCE(Amount, 0) AS Amount FROM build_file.tbCoPackageItems "
                       "WHERE RevenueID = ? AND ItemID = ? AND PackageID = ?"),
        {revenueId.trimmed(), itemId.trimmed(), packageId.trimmed()});
    for (const auto row : rows) {
        const app::Quantity q = app::Quantity::fromDb(row.value(QStringLiteral("Quantity")));
        const Money amount = Money::fromDb(row.value(QStringLiteral("Amount")));
        // A row without a positive quantity compares its whole amount. Any matching row returns
        // true, so duplicate rows do not matter.
        if ((q.isPositive() ? amount.per(q) : amount) == unit)
            return true;
    }
    return false;
}

bool PricingService::isStockPrice(const QString& itemId, const QString& location, const VisitPricing& visit,
                                  const Money& listed) const {
    // Each call builds its own StockPricing. The listed price matches when it equals the quote
    // from either SellingPriceOut or SellingPriceIn.
    const auto item = StockPricing(connection_, settings_).find(itemId, location);
    if (!item)
        return false;
    for (const auto& [price, name] : {std::pair{item->sellingPriceOut, QStringLiteral("SellingPriceOut")},
                                      std::pair{item->sellingPriceIn, QStringLiteral("SellingPriceIn")}})
        if (stockQuote(item->code, price, name, visit, item->location).unitPrice() == listed)
            return true;
    return false;
}

PriceQuote PricingService::stockQuote(const QString& itemCode, const Money& sellingPrice, const QString& priceName,
                                      const VisitPricing& visit, const QString& location,
                                      std::optional<Money> vaFallback) const {
    PriceQuote q;
    q.rateProperty = priceName;
    q.chain.base = sellingPrice;
    q.steps << PriceStep{QStringLiteral("selling_price"), sellingPrice, priceName};
    // The VA replacement applies only to a VA account. A non-zero VARate wins, then the fallback
    // if one is given; otherwise the selling price stays.
    if (!visit.accountNumber.trimmed().isEmpty() &&
        !db::patient_data::spAOPD_CheckVAAccount(connection_, visit.accountNumber).isEmpty()) {
        // A VA account pays its own rate for a stock item when it has one.
        const auto rows = db::patient_data::spAOPD_GetVARate(connection_, visit.accountNumber, QString(),
                                                             itemCode.trimmed(), location);
        const Money va = rows.isEmpty() ? Money() : Money::fromDb(rows.first().value(QStringLiteral("VARate")));
        if (!va.isZero()) {
            q.chain.later << LaterStep{LaterStep::Replace, QStringLiteral("va"), va, {}, QStringLiteral("VARate")};
            q.steps << PriceStep{QStringLiteral("va"), va, QStringLiteral("VARate")};
        } else if (vaFallback) {
            q.chain.later << LaterStep{LaterStep::Replace, QStringLiteral("va"), *vaFallback, {},
                                       QStringLiteral("no VARate: SellingPriceOut")};
            q.steps << PriceStep{QStringLiteral("va"), *vaFallback, QStringLiteral("no VARate: SellingPriceOut")};
        }
    }
    return q;
}

} // namespace opd::charges
