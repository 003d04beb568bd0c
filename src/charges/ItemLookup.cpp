/*
 * Turns what the user types in a charge line's item box into a priced item. lookUp checks the
 * line's department and refuses duplicates. It then sends the text to a stock search when the
 * department has a location, to catalogue listings for services and examinations, or to a doctor
 * search. afterPick, lookUpStock or lookUpDoctor write the result into the line's columns, and
 * each path returns a LookupOutcome with the new box text, the result and where focus goes next.
 */
#include "ItemLookup.h"

#include "ChargeEntry.h"
#include "app/DoctorName.h"
#include "app/EntryLines.h"
#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/Billing.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"

namespace opd::charges {

const QString ItemLookup::duplicateItem = QStringLiteral("Can't charge the same item.");
const QString ItemLookup::duplicateStock = QStringLiteral("Can't charge the same Medicine/Supply.");
const QString ItemLookup::noDepartment = QStringLiteral("You Must input Department Code First");

ItemLookup::ItemLookup(db::Connection& connection, const app::SiteSettings& settings,
                       const TimeRateRules& rules, app::Messages& messages, LookupPickers& pickers, PricePath path)
    : connection_(connection), settings_(settings), rules_(rules), messages_(messages), pickers_(pickers),
      pricing_(connection, settings, rules), stock_(connection, settings), path_(path) {}

bool ItemLookup::isActiveDepartment(const QString& revenueId) const {
    return db::build_file::CheckDepartment(connection_, revenueId);
}

// Flattens the lines into department and item pairs and lets isDuplicateLine decide, passing the
// current line's index along with the candidate pair.
bool ItemLookup::isDuplicate(const QList<ChargeLine>& lines, int current, const QString& revenueId,
                             const QString& itemId) const {
    QList<QPair<QString, QString>> pairs;
    pairs.reserve(lines.size());
    for (const ChargeLine& l : lines)
        pairs.append({l.revenueId(), l.itemId()});
    return isDuplicateLine(pairs, current, revenueId, itemId);
}

LookupOutcome ItemLookup::lookUp(QList<ChargeLine>& lines, int current, const QString& typed,
                                 const VisitPricing& visit, const TimeRateRules::Moment& at) {
    ChargeLine& line = lines[current];
    const QString revenue = line.revenueId();
    const QString text = typed.trimmed();
    // The fallback outcome keeps the box exactly as typed, untrimmed, with its default result.
    LookupOutcome unchanged;
    unchanged.box = typed;

    // An item typed on a line without a department is said to be one, and the box goes back to it.
    if (revenue.trimmed().isEmpty()) {
        messages_.exclamation(noDepartment, QStringLiteral("MESSAGE"));
        LookupOutcome refused = unchanged;
        refused.result = LookupOutcome::Result::Refused;
        refused.backToDepartment = true;
        return refused;
    }
    // The trimmed typed text is checked before any search, so a duplicate code is refused without
    // opening a picker. A picked item is checked again in afterPick, because its code can differ
    // from what was typed.
    if (isDuplicate(lines, current, revenue, text)) {
        messages_.critical(duplicateItem);
        return unchanged;
    }
    // An inactive department returns the unchanged outcome, with no message from here.
    if (!isActiveDepartment(revenue))
        return unchanged;

    // A department with a non-empty LocationID takes the stock path, and no catalogue listing is
    // searched.
    const auto location = db::build_file::Check_LocationID(connection_, revenue);
    if (!location.isEmpty() && !location.first().text(QStringLiteral("LocationID")).isEmpty())
        return lookUpStock(lines, current, typed, location.first().text(QStringLiteral("LocationID")), visit);

    // For "AU" the pick keeps the revenue the picker gives it, unlike the listings below, where it
    // is forced to the line's department.
    if (revenue == QLatin1String("AU")) {
        const auto picked = pickers_.searchListing(12, text, QString());
        return picked ? afterPick(lines, current, *picked, visit, at) : unchanged;
    }

    // The department's own services among the other revenues come first, then its examinations.
    if (auto picked = pickers_.searchListing(db::catalogue::otherRevenueListing, text, revenue)) {
        picked->revenueId = revenue;
        return afterPick(lines, current, *picked, visit, at);
    }
    // Only departments with an exam table reach this search. The section filter is the department
    // only when the table has an other section.
    if (const db::catalogue::ExamTable* table = db::catalogue::examTableOfDepartment(revenue)) {
        const QString section = db::catalogue::hasOtherSection(*table) ? revenue : QString();
        if (auto picked = pickers_.searchListing(table->listing, text, section)) {
            picked->revenueId = revenue;
            return afterPick(lines, current, *picked, visit, at);
        }
    }
    // A doctor line is searched only after no catalogue listing produced a pick.
    if (line.isDoctor())
        return lookUpDoctor(line, typed);
    return unchanged;
}

LookupOutcome ItemLookup::afterPick(QList<ChargeLine>& lines, int current, const ItemRecord& item,
                                    const VisitPricing& visit, const TimeRateRules::Moment& at) {
    ChargeLine& line = lines[current];
    LookupOutcome outcome;
    // Until the item is accepted, the box shows what the item column already held, so a refused
    // pick leaves the line as it was.
    outcome.box = line[ItemColumn];

    // A duplicate is refused before anything of the pick is kept, its package components included.
    if (isDuplicate(lines, current, item.revenueId, item.itemCode)) {
        static const QStringList capitalItem = {QStringLiteral("PA"), QStringLiteral("PT"),
                                                QStringLiteral("HS"), QStringLiteral("US")};
        // Departments PA, PT, HS and US get the same message, with "Item" capitalised.
        messages_.critical(capitalItem.contains(item.revenueId)
                               ? QStringLiteral("Can't charge the same Item.")
                               : duplicateItem);
        return outcome;
    }

    const PriceQuote priced = pricing_.quote(item, visit, path_, at);
    // An item with no price for this visit is refused with the pricer's own message, and the line
    // is left untouched.
    if (priced.unpriced()) {
        messages_.exclamation(priced.unpricedMessage(item.description), QStringLiteral("Message"));
        return outcome;
    }
    line[ItemColumn] = item.itemCode;
    line[DescriptionColumn] = item.description.left(35);
    line[UnitPriceColumn] = ChargeEntry::money(priced.unitPrice());
    line[BasePriceColumn] = ChargeEntry::money(priced.chain.base);
    line[PriceChainColumn] = priced.chain.encode();
    line[PriceStepsColumn] = priced.explanation().join(QLatin1Char('\n'));
    line[MarkUpSectionColumn] = priced.markUp.labSection;
    line[AutoMarkUpColumn] = priced.markUp.autoMarkUp ? QStringLiteral("Y") : QStringLiteral("N");
    line[ListingColumn] = QString::number(item.listing);
    // Holds "1" for a patient-card item. For a lab item at a site that shows specimens, it is
    // replaced below by the lab section id, or emptied when there is none.
    line[CardOrSectionColumn] = priced.patientCard ? QStringLiteral("1") : QStringLiteral("0");
    // Specimen and location are cleared so that nothing from a previous pick stays on the line.
    line[SpecimenColumn].clear();
    line[LocationColumn].clear();
    line[OpenRateColumn] = db::billing::IsOpenRateItem(connection_, item.revenueId, item.itemCode)
                               ? QStringLiteral("Y")
                               : QString();
    outcome.box = item.itemCode;

    if (item.listing == db::catalogue::labListing && settings_.IsAllowOPDShowLabSpecimen) {
        line[SpecimenColumn] = pickers_.pickSpecimen(item.itemCode);
        const auto section = db::build_file::GetLabSectionID(connection_, item.itemCode);
        line[CardOrSectionColumn] =
            section.isEmpty() ? QString() : section.first().text(QStringLiteral("LabSectionID"));
    }

    // Each row of Check_If_Package becomes one entry of packageItems; an item that is not a
    // package gives none.
    const auto components = db::build_file::Check_If_Package(connection_, item.revenueId, item.itemCode);
    for (int i = 0; i < components.size(); ++i) {
        const auto row = components.row(i);
        outcome.packageItems.append(
            {row.text(QStringLiteral("RevenueID")), row.text(QStringLiteral("SummaryCode")),
             row.text(QStringLiteral("ItemID")), app::Quantity::fromDb(row.value(QStringLiteral("Quantity"))),
             app::Money::fromDb(row.value(QStringLiteral("Amount"))), row.text(QStringLiteral("LocationID")),
             row.text(QStringLiteral("PackageID"))});
    }
    outcome.result = LookupOutcome::Result::Filled;
    return outcome;
}

LookupOutcome ItemLookup::lookUpDoctor(ChargeLine& line, const QString& typed) {
    LookupOutcome outcome;
    outcome.box = typed;
    const auto doctor = pickers_.searchDoctor(typed.trimmed());
    if (!doctor)
        return outcome;
    const QString name =
        app::doctorName(app::DoctorNameOrder::FirstLast, doctor->lastName, doctor->firstName);
    line[ItemColumn] = doctor->code;
    line[DescriptionColumn] = name.left(35);
    line[CardOrSectionColumn] = QStringLiteral("0");
    line[OpenRateColumn].clear();
    outcome.box = doctor->code;
    outcome.result = LookupOutcome::Result::Filled;
    // At other sites the line ends with the code, name and card flag, and no fee is set.
    if (!settings_.isClient("VEK"))
        return outcome;

    // This site charges a doctor by the fees of its fee table.
    if (db::build_file::DoctorFees(connection_, doctor->code).isEmpty()) {
        messages_.critical(QStringLiteral("No Record(s) found in the Doctor's Fee table! \r\n"
                                          "Please contact EDP for further assistance."),
                           QStringLiteral("Message"));
        line.clear(RevenueColumn, AmountColumn);
        outcome.box.clear();
        outcome.backToDepartment = true;
        outcome.result = LookupOutcome::Result::Refused;
        return outcome;
    }
    // A picked fee sets both the unit price and the amount, and focus moves on to them. With no
    // pick, the doctor stays filled without a price.
    if (const auto fee = pickers_.pickDoctorFee(doctor->code, name)) {
        line[UnitPriceColumn] = ChargeEntry::money(*fee);
        line[PriceStepsColumn] = QStringLiteral("doctors_fee price=") + fee->plain();
        line[AmountColumn] = line[UnitPriceColumn];
        outcome.toUnitPriceOrAmount = true;
    }
    return outcome;
}

LookupOutcome ItemLookup::lookUpStock(QList<ChargeLine>& lines, int current, const QString& typed,
                                      const QString& location, const VisitPricing& visit) {
    ChargeLine& line = lines[current];
    LookupOutcome outcome;
    outcome.box = typed;

    QString code = typed.trimmed();
    bool fromList = false;
    // The drug list for the location opens only when leadingNumber gives zero or less; otherwise
    // the typed code is looked up as it is.
    if (app::leadingNumber(code) <= 0) { // a code typed as a number is searched directly
        const auto picked = pickers_.showDrugList(code, location);
        if (!picked || picked->trimmed().isEmpty())
            return outcome; // the user picked nothing: the line stays as it was
        code = picked->trimmed();
        fromList = true;
    }
    // The resolved code, typed or picked, must exist at the location; otherwise a not-found
    // message is shown and the line stays as it was.
    const auto item = stock_.find(code, location);
    if (!item) {
        messages_.critical(StockPricing::notFoundMessage);
        return outcome;
    }
    outcome.box = item->code;

    // A refusal at pick time empties the item, description, price and location columns as well as
    // the box.
    if (const QString refusal = stock_.refusalAtPick(*item); !refusal.isEmpty()) {
        messages_.information(refusal);
        outcome.box.clear();
        for (int c : {ItemColumn, DescriptionColumn, UnitPriceColumn, LocationColumn})
            line[c].clear();
        outcome.result = LookupOutcome::Result::Refused;
        return outcome;
    }
    // The duplicate check uses the resolved stock code. On refusal only the description is
    // cleared, and the box keeps that code.
    if (isDuplicate(lines, current, line.revenueId(), item->code)) {
        messages_.critical(duplicateStock);
        line[DescriptionColumn].clear();
        outcome.result = LookupOutcome::Result::Refused;
        return outcome;
    }
    line[ItemColumn] = item->code;
    line[DescriptionColumn] = item->name.left(35);
    line[LocationColumn] = item->location;
    // The inside selling price is used only at the VEK site and only for an item picked from the
    // list; a typed code always prices at the outside price.
    const bool sellsIn = fromList && settings_.isClient("VEK");
    const PriceQuote priced =
        pricing_.stockQuote(item->code, sellsIn ? item->sellingPriceIn : item->sellingPriceOut,
                            sellsIn ? QStringLiteral("SellingPriceIn") : QStringLiteral("SellingPriceOut"),
                            visit, item->location);
    line[UnitPriceColumn] = ChargeEntry::money(priced.unitPrice());
    line[BasePriceColumn] = ChargeEntry::money(priced.chain.base);
    line[PriceChainColumn] = priced.chain.encode();
    line[PriceStepsColumn] = priced.explanation().join(QLatin1Char('\n'));
    line[MarkUpSectionColumn].clear();
    line[AutoMarkUpColumn] = QStringLiteral("N");
    line[ListingColumn].clear();
    line[OpenRateColumn].clear();
    // Stock lines take their card flag from IsPatientCardItem and drop the mark-up, listing and
    // open-rate data a catalogue pick may have left.
    line[CardOrSectionColumn] = db::billing::IsPatientCardItem(connection_, line.revenueId(), item->code)
                                    ? QStringLiteral("1")
                                    : QStringLiteral("0");
    outcome.result = LookupOutcome::Result::Filled;
    return outcome;
}

QString ItemLookup::stockRefusal(const ChargeLine& line, const app::Quantity& quantity) const {
    // A line without a location or an item gives nothing to refuse.
    if (line[LocationColumn].trimmed().isEmpty() || line.itemId().isEmpty())
        return {};
    // The check runs on a StockItem rebuilt from the line's own columns, carrying only the code,
    // location and description.
    StockItem item;
    item.code = line.itemId();
    item.location = line[LocationColumn].trimmed();
    item.name = line[DescriptionColumn].trimmed();
    return stock_.refusalAtQuantity(item, quantity);
}

} // namespace opd::charges
