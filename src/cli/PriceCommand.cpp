/*
 * Implements the price command: check the options, open the database, load the site, module and
 * rate switches, load the visit, then price the item. An item whose revenue has a stock location
 * is priced through StockPricing; any other item goes through PricingService on the chosen path.
 * It prints the quote's explanation steps, then the unit price and the amount. Exit code 2 means a
 * usage error, 1 means a missing visit, a failed account check, or an unknown or unpriced item,
 * and 0 means success.
 */
#include "PriceCommand.h"

#include "app/AccountChecks.h"
#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "charges/ChargeVisit.h"
#include "charges/PricingService.h"
#include "charges/StockPricing.h"
#include "cli/CommandLine.h"
#include "cli/SetupCommands.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"
#include "db/Schema.h"

#include <QTextStream>

namespace opd::cli {

namespace {

const char* priceUsage =
    "usage: opd-admin price --database URL --visit IDNUM --item REVENUE:CODE [--quantity N]\n"
    "                       [--at \"yyyy-MM-dd HH:mm:ss\"] [--path charge|assessment|order|pick|request|supply]\n"
    "  prints the steps that make the item's price for the visit, one a line (STEP price=X), then\n"
    "  unit_price=X amount=Y; --at prices at another moment (its holiday and time mark-ups), --path as\n"
    "  that window prices (charge by default).\n";

// Nobody answers questions here: an account check that fails is reported on the terminal instead.
class TerminalMessages : public app::Messages {
  public:
    explicit TerminalMessages(QTextStream& err) : err_(err) {}
    // Settles every account-check question with its default answer and echoes the text to standard
    // error.
    Answer show(const Message& message) override {
        err_ << "opd-admin: " << message.text << "\n";
        return message.defaultAnswer;
    }

  private:
    QTextStream& err_;
};

} // namespace

int runPriceCommand(const CommandLine& line, QTextStream& out, QTextStream& err) {
    if (line.has(QStringLiteral("help"))) {
        out << priceUsage;
        return 0;
    }
    const QStringList unknown = line.unknown({QStringLiteral("database"), QStringLiteral("visit"),
                                              QStringLiteral("item"), QStringLiteral("quantity"),
                                              QStringLiteral("at"), QStringLiteral("path")});
    // Stray positional words are rejected together with unknown options and listed in the same
    // message.
    if (!unknown.isEmpty() || !line.positional().isEmpty()) {
        err << "opd-admin: unknown option " << (unknown + line.positional()).join(QStringLiteral(", ")) << "\n"
            << priceUsage;
        return 2;
    }
    const QString idNum = line.value(QStringLiteral("visit")).trimmed();
    // The item is upper-cased before splitting, so "lb:cbc" becomes ["LB", "CBC"]. "A:B:C" (three
    // parts) and ":X" (an empty part) are rejected below.
    const QStringList item = line.value(QStringLiteral("item")).trimmed().toUpper().split(QLatin1Char(':'));
    if (idNum.isEmpty() || item.size() != 2 || item[0].isEmpty() || item[1].isEmpty()) {
        err << "opd-admin: --visit IDNUM and --item REVENUE:CODE are required.\n" << priceUsage;
        return 2;
    }
    // The quantity defaults to "1". A parse failure prints the parser's own error, and a parsed
    // zero or negative value gets the fixed message.
    const auto quantity = app::Quantity::parse(line.value(QStringLiteral("quantity"), QStringLiteral("1")),
                                               QStringLiteral("--quantity"));
    if (!quantity || !quantity->isPositive()) {
        err << "opd-admin: " << (quantity ? QStringLiteral("--quantity must be greater than 0.") : quantity.error)
            << "\n";
        return 2;
    }
    const auto path = charges::pathNamed(line.value(QStringLiteral("path"), QStringLiteral("charge")));
    if (!path) {
        err << "opd-admin: --path is one of charge, assessment, order, pick, request, supply.\n";
        return 2;
    }
    // at stays invalid when --at is absent, which later selects the current rate sources.
    // "2026-12-14 17:30" has no seconds, fails the exact format and exits 2.
    QDateTime at;
    if (line.has(QStringLiteral("at"))) {
        at = QDateTime::fromString(line.value(QStringLiteral("at")).trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!at.isValid()) {
            err << "opd-admin: --at is a moment such as \"2026-12-14 17:30:00\".\n";
            return 2;
        }
    }
    // databaseOf has already written its own message when it gives nothing back.
    const auto url = databaseOf(line, err);
    if (!url)
        return 2;
    auto connection = db::Schema::open(*url, false);
    db::Connection& c = *connection;

    app::SiteSettings settings;
    app::SiteSettingsLoader loader(c);
    // loadSiteSwitches returns the client name, which is stored in settings before the module and
    // rate switches load.
    settings.ClientName = loader.loadSiteSwitches(settings);
    loader.loadModuleSwitches(settings);
    loader.loadRateSwitches(settings);

    // The visit is looked up here so that an unknown IDNUM exits 1 before any account check runs.
    const auto visitRow =
        c.query(QStringLiteral("SELECT HospNum FROM patient_data.tbOutPatient WHERE IDNum = ?"), {idNum});
    if (visitRow.isEmpty()) {
        err << "opd-admin: there is no visit " << idNum << ".\n";
        return 1;
    }
    TerminalMessages messages(err);
    app::AccountChecks checks(c, messages);
    std::optional<charges::ChargeVisit> visit;
    // The account checks may throw AccountCheckFailed after TerminalMessages has printed the
    // reason.
    try {
        visit = charges::ChargeVisit::load(c, settings, checks, idNum,
                                           visitRow.first().text(QStringLiteral("HospNum")).trimmed());
    } catch (const charges::AccountCheckFailed&) {
        return 1; // told on the terminal
    }
    if (!visit) {
        err << "opd-admin: there is no visit " << idNum << ".\n";
        return 1;
    }
    // This is a copy, so the assessment rate class does not alter the loaded visit's own pricing.
    charges::VisitPricing pricing = visit->pricing;
    if (*path == charges::PricePath::Assessment)
        pricing.rateClass = QStringLiteral("A"); // a cash assessment; RateG where the site says so

    // The rules take their sources at the --at moment or at the current one, and rules.moment() is
    // later passed to quote().
    const charges::TimeRateRules rules(settings, at.isValid() ? charges::TimeRateRules::databaseSourcesAt(c, at)
                                                              : charges::TimeRateRules::databaseSources(c));
    const charges::PricingService service(c, settings, rules);
    std::optional<charges::PriceQuote> quote;
    // The revenue code (item[0]) decides the route. A stock location means stock pricing. If the
    // item is not stocked there, quote stays empty and the price lists are not tried.
    const auto location = db::build_file::Check_LocationID(c, item[0]);
    const QString stockLocation =
        location.isEmpty() ? QString() : location.first().text(QStringLiteral("LocationID")).trimmed();
    if (!stockLocation.isEmpty()) {
        const auto stocked = charges::StockPricing(c, settings).find(item[1], stockLocation);
        if (stocked) {
            // The pharmacy's request window sells at the price in; every other path at the price out.
            const bool in = *path == charges::PricePath::Supply && item[0] == QLatin1String("PH");
            // On the supply path the price out is passed as an extra value; every other path
            // passes nullopt.
            quote = service.stockQuote(stocked->code, in ? stocked->sellingPriceIn : stocked->sellingPriceOut,
                                       in ? QStringLiteral("SellingPriceIn") : QStringLiteral("SellingPriceOut"),
                                       pricing, stocked->location,
                                       *path == charges::PricePath::Supply
                                           ? std::optional<app::Money>(stocked->sellingPriceOut)
                                           : std::nullopt);
        }
    } else {
        quote = service.quote(item[0], item[1], pricing, *path, rules.moment());
    }
    if (!quote) {
        err << "opd-admin: " << item.join(QLatin1Char(':')) << " is not in the price lists.\n";
        return 1;
    }
    for (const QString& step : quote->explanation())
        out << step << "\n";
    // The prices are printed before the unpriced check, so an unpriced quote still shows its steps
    // and figures while exiting 1.
    out << "unit_price=" << quote->unitPrice().plain() << " amount=" << quote->amount(*quantity).plain() << "\n";
    if (quote->unpriced()) {
        err << "opd-admin: " << quote->unpricedMessage(item.join(QLatin1Char(':'))) << "\n";
        return 1;
    }
    return 0;
}

} // namespace opd::cli
