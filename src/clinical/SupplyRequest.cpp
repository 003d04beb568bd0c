/*
 * Handles a nurse's request for medicines (pharmacy desk) or supplies (central supply desk) keyed
 * into grid lines, and saves it. The constructor fixes the desk's stock location and whether the
 * pharmacy requests by generic, and every lookup, price and stock test reads these. The accept
 * methods validate a cell as it is typed, fill in the line's description, unit price, generic flag
 * and amount, and show messages. The code must be accepted first, because the dosage and quantity
 * steps read the line's code, generic flag and description cells. save checks every complete line
 * again, retests stock, and writes one row per line under one new transaction number inside a
 * single transaction.
 */
#include "SupplyRequest.h"

#include "app/EntryLines.h"
#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Inventory.h"
#include "db/procs/OutCharge.h"
#include "db/procs/PatientData.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace opd::clinical {

// Texts shown to the user; callers use them too.
const QString SupplyRequest::codeNotFound = QStringLiteral("Code Not Exists!");
const QString SupplyRequest::inactiveItem = QStringLiteral("Record is inactive...please reenter...");
const QString SupplyRequest::sameMedicine = QStringLiteral("Can't Request the Same Medicine!");
const QString SupplyRequest::sameSupply = QStringLiteral("Can't Request the Same Supply!");
const QString SupplyRequest::dosageNotFound = QStringLiteral("Dosage Code Does not Exist !");
const QString SupplyRequest::quantityNotPositive = QStringLiteral("Quantity should be greater than zero!");
const QString SupplyRequest::quantityTooLarge =
    QStringLiteral("The quantity is too large. Type the quantity to request.");
// Marks a free line, whose description is typed by hand and which is exempt from duplicate and
// stock tests.
const QString SupplyRequest::freeItemCode = QStringLiteral("00");

namespace {

const QString messageCaption = QStringLiteral("Message");

// A typed quantity: a plain decimal number with at most two decimals, or nothing for anything else ("2X",
// "1/2", "", one beyond what a line keeps).
app::Parsed<app::Quantity> quantityOf(const QString& text) {
    return app::Quantity::parse(text, QStringLiteral("Quantity"));
}

// Whether a stock on hand covers a quantity; a stock that is no number covers nothing.
bool covers(double onHand, const app::Quantity& quantity) {
    // Compares in whole hundredths. The stock is scaled and floored, and the small epsilon absorbs
    // binary error, so 0.29 on hand (28.999... after scaling) still covers 0.29. A stock of 2.5
    // covers 2.50, but 0.299 covers only 0.29. NaN or infinity covers nothing.
    return std::isfinite(onHand) && double(quantity.hundredths()) <= std::floor(onHand * 100.0 + 1e-6);
}

// An item code typed as a number greater than 0; a name (or "0") is looked up in the list instead.
bool isItemNumber(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Only a positive number goes straight to lookup: "125" does, while "0", "-3" or "AMOX" go
    // through the drug-list picker.
    return ok && value > 0;
}

} // namespace

SupplyRequest::SupplyRequest(db::Connection& connection, const app::SiteSettings& settings,
                             app::Messages& messages, SupplyDesk desk, SupplyPickers pickers)
    : connection_(connection), settings_(settings), messages_(messages), desk_(desk),
      pickers_(std::move(pickers)), rules_(settings, charges::TimeRateRules::databaseSources(connection)),
      pricing_(connection, settings, rules_) {
    // The location comes from the desk's revenue ID. When no row is found or its value is blank, a
    // fixed default for each desk is used, so lookups always have a location.
    const auto location = db::build_file::Check_LocationID(connection_, revenueId());
    location_ =
        location.isEmpty() ? QString() : location.first().text(QStringLiteral("LocationID")).trimmed();
    if (location_.isEmpty())
        location_ = isPharmacy() ? QStringLiteral("20") : QStringLiteral("21");
    const auto info =
        connection_.query(QStringLiteral("SELECT Bygeneric FROM patient_data.tbHospitalInfo LIMIT 1"));
    // Requesting by generic applies only to the pharmacy and needs the flag on the first
    // hospital-info row; with no row it stays off.
    byGeneric_ = isPharmacy() && !info.isEmpty() && info.first().flag(QStringLiteral("Bygeneric"));
}

QString SupplyRequest::revenueId() const {
    return isPharmacy() ? QStringLiteral("PH") : QStringLiteral("CS");
}

QString SupplyRequest::caption() const {
    return isPharmacy() ? QStringLiteral("Pharmacy Request Entry")
                        : QStringLiteral("Central Supply Request Entry");
}

QStringList SupplyRequest::headers() {
    return {QStringLiteral("#"),
            QStringLiteral("Code"),
            QStringLiteral("Item Description"),
            QStringLiteral("Dosage"),
            QStringLiteral("Quantity"),
            QStringLiteral("Amount"),
            QStringLiteral("Remarks"),
            QString(),
            QString()};
}

bool SupplyRequest::isComplete(const app::EntryLines& lines, int line, SupplyDesk desk) {
    // Remarks are never required, and the dosage only at the pharmacy. save skips a line that
    // lacks any required cell instead of refusing it.
    QList<int> required{SupplyCodeColumn, SupplyQuantityColumn, SupplyAmountColumn};
    if (desk == SupplyDesk::Pharmacy)
        required << SupplyDosageColumn;
    for (int c : required)
        if (lines.cell(line, c).trimmed().isEmpty())
            return false;
    return true;
}

bool SupplyRequest::isFreeLine(const app::EntryLines& lines, int line) {
    // Only the trimmed code is compared, so a free line stays free whatever its description says.
    return lines.cell(line, SupplyCodeColumn).trimmed() == freeItemCode;
}

// --- the item -------------------------------------------------------------------------------------------

std::optional<SupplyRequest::Item> SupplyRequest::findItem(const QString& code) const {
    // Inactive items are found too, so that the nurse is told why they cannot be requested.
    const auto rows = connection_.query(
        QStringLiteral("SELECT m.ItemID, m.ItemName, m.Status, COALESCE(m.SellingPriceIn, 0) AS PriceIn, "
                       "COALESCE(m.SellingPriceOut, 0) AS PriceOut FROM inventory.tbInvMaster m JOIN "
                       "inventory.tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? WHERE m.ItemID = ?"),
        {location_, code.trimmed().toUpper()});
    // The inner join on tbinvent means an item with no record at this desk's location is not
    // found, and the nurse is told codeNotFound. The code is matched trimmed and upper-cased.
    if (rows.isEmpty())
        return std::nullopt;
    const auto row = rows.first();
    Item item;
    item.code = row.text(QStringLiteral("ItemID")).trimmed();
    item.name = row.text(QStringLiteral("ItemName")).trimmed();
    // Only status "A" counts as active; an item with any other status is found but refused by
    // takeItem.
    item.active = row.text(QStringLiteral("Status")).trimmed() == QLatin1String("A");
    // Missing prices read as zero through COALESCE.
    item.priceIn = app::Money::fromDb(row.value(QStringLiteral("PriceIn")));
    item.priceOut = app::Money::fromDb(row.value(QStringLiteral("PriceOut")));
    return item;
}

std::optional<SupplyRequest::Generic> SupplyRequest::findGeneric(const QString& code) const {
    const auto rows = connection_.query(
        QStringLiteral(
            "SELECT GenericID, GenericName, COALESCE(ClassificationName, '') AS ClassificationName "
            "FROM inventory.tbInvGeneric WHERE GenericID = ? AND Status = 'A'"),
        {code.trimmed().toUpper()});
    // Only active generics are returned, so acceptCode falls back to the item lookup for an
    // inactive one.
    if (rows.isEmpty())
        return std::nullopt;
    const auto row = rows.first();
    return Generic{row.text(QStringLiteral("GenericID")).trimmed(),
                   row.text(QStringLiteral("GenericName")).trimmed(),
                   row.text(QStringLiteral("ClassificationName")).trimmed()};
}

charges::PriceQuote SupplyRequest::priceOf(const Item& item, const SupplyVisit& visit) const {
    // The pharmacy sells at the selling price in, the central supply at the price out; a VA account pays
    // its own rate for the item, or the price out when it has none.
    charges::VisitPricing pricing;
    // Only the visit's ID, hospital and account numbers reach the pricing. The desk's own price
    // and column name choose the base, and the price out is passed as the fallback.
    pricing.idNum = visit.idNum;
    pricing.hospNum = visit.hospNum;
    pricing.accountNumber = visit.accountNumber;
    return pricing_.stockQuote(item.code, isPharmacy() ? item.priceIn : item.priceOut,
                               isPharmacy() ? QStringLiteral("SellingPriceIn") : QStringLiteral("SellingPriceOut"),
                               pricing, location_, item.priceOut);
}

bool SupplyRequest::isDuplicate(const app::EntryLines& lines, int line, const QString& code) const {
    // Case-insensitive over every line but this one: typing the code again on its own line is no
    // duplicate, while "amx1" on another line matches "AMX1".
    const QString wanted = code.trimmed();
    for (int i = 0; i < lines.lineCount(); ++i)
        if (i != line && lines.cell(i, SupplyCodeColumn).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString SupplyRequest::stockRefusal(const QString& code, const QString& name, const app::Quantity& quantity) const {
    // The stock test runs only when AllowZeroOnHand is set; otherwise every quantity passes. An
    // empty result means the quantity may be requested.
    if (!settings_.AllowZeroOnHand)
        return {};
    const double onHand = db::inventory::GetOnHand(connection_, code, location_);
    return covers(onHand, quantity) ? QString() : stockMessage(name, onHand);
}

QString SupplyRequest::stockMessage(const QString& name, double onHand) {
    // The on-hand value is written with QString::number's default of six significant digits.
    return QStringLiteral("There is no enough stock left for ") + name +
           QStringLiteral(". Remaining stock is ") + QString::number(onHand) +
           QStringLiteral(". The system can't process the specified item.");
}

void SupplyRequest::reprice(app::EntryLines& lines, int line) const {
    const app::Money price = app::Money::ofCell(lines.cell(line, SupplyUnitPriceColumn));
    const auto quantity = quantityOf(lines.cell(line, SupplyQuantityColumn));
    // The amount is unit price times quantity. When the quantity does not parse (empty, "2X"), the
    // amount is the unit price alone: 12.50 with quantity "3" gives 37.50, and with an empty
    // quantity gives 12.50.
    lines.setCell(line, SupplyAmountColumn, money(quantity ? price.times(*quantity) : price));
}

bool SupplyRequest::takeItem(app::EntryLines& lines, int line, QString& text, const Item& item,
                             const SupplyVisit& visit, bool prescribedAsNeeded) {
    // The checks run in this order and the first failure stops. An inactive item keeps the typed
    // text, no stock blanks the item cells and the text (remarks survive), and a duplicate blanks
    // only the text.
    if (!item.active) {
        messages_.exclamation(inactiveItem, messageCaption);
        return false;
    }
    // A stock of zero or less refuses the item outright, before any quantity is known.
    if (settings_.AllowZeroOnHand && db::inventory::GetOnHand(connection_, item.code, location_) <= 0) {
        messages_.information(
            item.name + QStringLiteral(" has no stocks left. The system can't process the specified item."));
        text.clear();
        for (int c : {SupplyCodeColumn, SupplyDescriptionColumn, SupplyDosageColumn, SupplyQuantityColumn,
                      SupplyAmountColumn, SupplyGenericColumn, SupplyUnitPriceColumn})
            lines.setCell(line, c, QString());
        return false;
    }
    if (isDuplicate(lines, line, item.code)) {
        messages_.plain(isPharmacy() ? sameMedicine : sameSupply);
        text.clear();
        return false;
    }
    lines.setCell(line, SupplyDescriptionColumn, item.name);
    lines.setCell(line, SupplyUnitPriceColumn, money(priceOf(item, visit).unitPrice()));
    // Pharmacy items get flag "0"; the stock tests and save treat only "1" as a generic.
    if (isPharmacy())
        lines.setCell(line, SupplyGenericColumn, QStringLiteral("0"));
    // acceptCode passes byGeneric_ here, so with generic requests on, a brand item defaults to PRN
    // with quantity 1, and reprice then makes the amount equal to the unit price.
    if (prescribedAsNeeded) {
        lines.setCell(line, SupplyDosageColumn, QStringLiteral("PRN"));
        lines.setCell(line, SupplyQuantityColumn, QStringLiteral("1"));
    }
    reprice(lines, line);
    // The text becomes the code as stored, not as typed.
    text = item.code;
    return true;
}

bool SupplyRequest::takeGeneric(app::EntryLines& lines, int line, QString& text, const Generic& generic) {
    if (isDuplicate(lines, line, generic.code)) {
        messages_.plain(sameMedicine);
        text.clear();
        return false;
    }
    // A generic shows as "Name(Classification)" and carries no price, so its amount is zero. Flag
    // "1" exempts the line from every stock test.
    lines.setCell(line, SupplyDescriptionColumn,
                  generic.name + QLatin1Char('(') + generic.classification + QLatin1Char(')'));
    lines.setCell(line, SupplyUnitPriceColumn, money(app::Money()));
    lines.setCell(line, SupplyGenericColumn, QStringLiteral("1"));
    reprice(lines, line);
    text = generic.code;
    return true;
}

bool SupplyRequest::acceptCode(app::EntryLines& lines, int line, QString& text, const SupplyVisit& visit) {
    const QString typed = text.trimmed().toUpper();
    // An empty box is refused silently. A code longer than maxTyped is reported as not found
    // without a query.
    if (typed.isEmpty())
        return false;
    if (typed.size() > maxTyped) {
        messages_.plain(codeNotFound);
        return false;
    }
    // Only the pharmacy accepts the free code. At central supply "00" reaches isItemNumber, which
    // rejects 0, and then the picker.
    if (isPharmacy() && typed == freeItemCode) {
        // A free item: the nurse describes it; the pharmacy prices it.
        if (!isFreeLine(lines, line))
            for (int c : {SupplyDescriptionColumn, SupplyGenericColumn})
                lines.setCell(line, c, QString());
        lines.setCell(line, SupplyUnitPriceColumn, money(app::Money()));
        reprice(lines, line);
        text = freeItemCode;
        return true;
    }

    QString code = typed;
    if (!isItemNumber(typed)) {
        // Anything that is not a positive number opens the drug-list picker, filtered by this
        // location. With no picker set the result is empty.
        code = pickers_.drugList ? pickers_.drugList(typed, location_).trimmed() : QString();
        if (code.isEmpty())
            return false; // nothing picked: the line stays as it was
    }
    // With generic requests on, an active generic with this code wins; otherwise the code is
    // looked up as an item.
    if (byGeneric_) {
        if (const auto generic = findGeneric(code))
            return takeGeneric(lines, line, text, *generic);
    }
    const auto item = findItem(code);
    if (!item) {
        messages_.plain(codeNotFound);
        return false;
    }
    return takeItem(lines, line, text, *item, visit, byGeneric_);
}

bool SupplyRequest::acceptDosage(app::EntryLines& lines, int line, QString& text) {
    // An empty box offers the whole dosage list.
    const QString typed = text.trimmed().toUpper();
    // The picker is called even for an empty box. Typed text longer than maxTyped, a missing
    // picker, a cancelled pick, or a pick whose code is blank or too long all give the same
    // not-found message.
    const std::optional<DosagePick> pick =
        typed.size() > maxTyped || !pickers_.dosage ? std::nullopt : pickers_.dosage(typed);
    if (!pick || pick->code.trimmed().isEmpty() || pick->code.trimmed().size() > maxTyped) {
        messages_.plain(dosageNotFound);
        return false;
    }
    // The picked frequency is read as a quantity: "3" suggests a quantity of 3, while "2X" or
    // "1/2" parse to nothing and leave the quantity cell unchanged.
    const auto quantity = quantityOf(pick->frequency);
    const QString code = lines.cell(line, SupplyCodeColumn).trimmed();
    // Stock is tested only for a positive suggested quantity on a line that is neither free nor
    // generic. A refusal clears the dosage and quantity and reprices the line.
    if (quantity && quantity->isPositive() && !isFreeLine(lines, line) &&
        lines.cell(line, SupplyGenericColumn) != QLatin1String("1")) {
        const QString refusal = stockRefusal(code, lines.cell(line, SupplyDescriptionColumn), *quantity);
        if (!refusal.isEmpty()) {
            messages_.critical(refusal, QStringLiteral("Notification"));
            lines.setCell(line, SupplyDosageColumn, QString());
            lines.setCell(line, SupplyQuantityColumn, QString());
            reprice(lines, line);
            text.clear();
            return false;
        }
    }
    if (quantity && quantity->isPositive())
        lines.setCell(line, SupplyQuantityColumn, quantity->plain());
    reprice(lines, line);
    text = pick->code.trimmed();
    return true;
}

bool SupplyRequest::acceptQuantity(app::EntryLines& lines, int line, QString& text) {
    const auto quantity = quantityOf(text);
    // The message depends on the parser's error text. An error containing "too large" gets
    // quantityTooLarge, and one containing "decimals" is shown as the parser wrote it. Every other
    // failure, an empty box, or a value of zero or less gets quantityNotPositive: "0" parses but
    // is not positive.
    if (!quantity && quantity.error.contains(QStringLiteral("too large"))) {
        messages_.plain(quantityTooLarge);
        return false;
    }
    if (!quantity || !quantity->isPositive()) {
        messages_.plain(quantity || text.trimmed().isEmpty() || !quantity.error.contains(QStringLiteral("decimals"))
                            ? quantityNotPositive
                            : quantity.error);
        return false;
    }
    const QString code = lines.cell(line, SupplyCodeColumn).trimmed();
    // The stock test needs a code and skips free and generic lines. On a refusal the pharmacy line
    // also loses its dosage.
    if (!code.isEmpty() && !isFreeLine(lines, line) &&
        lines.cell(line, SupplyGenericColumn) != QLatin1String("1")) {
        const QString refusal = stockRefusal(code, lines.cell(line, SupplyDescriptionColumn), *quantity);
        if (!refusal.isEmpty()) {
            messages_.critical(refusal, QStringLiteral("Notification"));
            if (isPharmacy())
                lines.setCell(line, SupplyDosageColumn, QString());
            lines.setCell(line, SupplyQuantityColumn, QString());
            reprice(lines, line);
            text.clear();
            return false;
        }
    }
    // Both the typed text and the cell take the parser's plain form of the number.
    text = quantity->plain();
    lines.setCell(line, SupplyQuantityColumn, text);
    reprice(lines, line);
    return true;
}

// --- saving ---------------------------------------------------------------------------------------------

SavedSupplyRequest SupplyRequest::save(const app::EntryLines& lines, const SupplyVisit& visit,
                                       const QString& employeeCode, const QString& stationCode) {
    QList<int> complete;
    QSet<QString> codes;
    for (int i = 0; i < lines.lineCount(); ++i) {
        if (!isComplete(lines, i, desk_))
            continue;
        const QString code = lines.cell(i, SupplyCodeColumn).trimmed().toUpper();
        const auto quantity = quantityOf(lines.cell(i, SupplyQuantityColumn));
        const QString where = QStringLiteral("Line %1: ").arg(i + 1);
        // Limits apply after trimming: code and dosage maxTyped, description 160 characters,
        // remarks maxRemarks.
        if (code.size() > maxTyped || lines.cell(i, SupplyDosageColumn).trimmed().size() > maxTyped ||
            lines.cell(i, SupplyDescriptionColumn).trimmed().size() > 160 ||
            lines.cell(i, SupplyRemarksColumn).trimmed().size() > maxRemarks)
            throw SupplyRequestRefused(where + QStringLiteral("a value is longer than the request keeps."));
        if (!quantity || !quantity->isPositive())
            throw SupplyRequestRefused(where + quantityNotPositive);
        // Codes are compared upper-cased, and repeated free "00" lines are allowed.
        if (code != freeItemCode && codes.contains(code))
            throw SupplyRequestRefused(where + (isPharmacy() ? sameMedicine : sameSupply));
        codes.insert(code);
        complete << i;
    }
    SavedSupplyRequest saved;
    // With no complete line nothing is written, and the returned request has no transaction
    // number.
    if (complete.isEmpty())
        return saved;

    db::TransactionGuard transaction(connection_);
    // One server time is taken and used as the TransDate of every line in this save.
    const QDateTime now = connection_.serverNow();
    // Stock may have gone since the line was keyed: it is tested again with the request, in one read.
    if (settings_.AllowZeroOnHand) {
        QList<int> stocked;
        // The parameters start with the location for the first placeholder, then add one code for
        // each tested line, in the same order as the placeholders built below. Free and generic
        // lines are not tested.
        QVariantList params{location_};
        for (int i : complete)
            if (!isFreeLine(lines, i) && lines.cell(i, SupplyGenericColumn) != QLatin1String("1")) {
                stocked << i;
                params << lines.cell(i, SupplyCodeColumn).trimmed().toUpper();
            }
        if (!stocked.isEmpty()) {
            QStringList marks;
            // One "?" per tested line, so three lines give the IN list "?, ?, ?".
            marks.fill(QStringLiteral("?"), stocked.size());
            QHash<QString, double> onHand;
            for (const auto row : connection_.query(
                     QStringLiteral(
                         "SELECT ItemID, COALESCE(OnHand, 0) AS OnHand FROM inventory.tbinvent WHERE "
                         "LocationID = ? AND ItemID IN (%1)")
                         .arg(marks.join(QStringLiteral(", "))),
                     params))
                onHand.insert(row.text(QStringLiteral("ItemID")).trimmed(),
                              row.number(QStringLiteral("OnHand")));
            for (int i : stocked) {
                // The dereference holds because the first pass refused any line whose quantity
                // does not parse.
                const app::Quantity quantity = *quantityOf(lines.cell(i, SupplyQuantityColumn));
                // An item with no inventory row at this location counts as zero on hand and is
                // refused.
                const double left = onHand.value(lines.cell(i, SupplyCodeColumn).trimmed().toUpper(), 0);
                if (!covers(left, quantity))
                    throw SupplyRequestRefused(stockMessage(lines.cell(i, SupplyDescriptionColumn), left));
            }
        }
    }
    // The number of this save, advanced in the same transaction: two desks never share it.
    saved.transNum = db::patient_data::NextRequestTransNum(connection_);
    // A visit with no doctor is saved with doctor ID "0".
    const QString doctorId =
        visit.doctorId.trimmed().isEmpty() ? QStringLiteral("0") : visit.doctorId.trimmed();
    for (int n = 0; n < complete.size(); ++n) {
        const int i = complete[n];
        // Request numbers count only saved lines, from 1: transaction 500 with three complete
        // lines gives 500-1, 500-2 and 500-3, whatever their positions in the grid.
        const QString requestNum = QStringLiteral("%1-%2").arg(saved.transNum).arg(n + 1);
        const QString flag = lines.cell(i, SupplyGenericColumn).trimmed();
        // The amount is read back from the cell, not recomputed. Central supply lines store no
        // dosage, IsMedicine "N" and IsGeneric "0"; pharmacy lines store the line's own generic
        // flag.
        connection_.execute(
            QStringLiteral(
                "INSERT INTO station.tbNurseCommunicationFile (HospNum, IDNum, TransType, ItemID, "
                "Amount, Quantity, TransDate, RevenueID, DoctorID, UserID, Remarks, Description, "
                "StationID, Dosage, IsMedicine, IsGeneric, TransNum, RequestNum) VALUES (?, ?, 'O', ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {visit.hospNum.trimmed(), visit.idNum.trimmed(),
             lines.cell(i, SupplyCodeColumn).trimmed().toUpper(),
             app::Money::ofCell(lines.cell(i, SupplyAmountColumn)).toDb(),
             quantityOf(lines.cell(i, SupplyQuantityColumn))->toDb(), now, revenueId(), doctorId, employeeCode,
             lines.cell(i, SupplyRemarksColumn).trimmed(), lines.cell(i, SupplyDescriptionColumn).trimmed(),
             stationCode, isPharmacy() ? lines.cell(i, SupplyDosageColumn).trimmed() : QString(),
             isPharmacy() ? QStringLiteral("Y") : QStringLiteral("N"),
             isPharmacy() ? flag : QStringLiteral("0"), saved.transNum, requestNum});
        saved.requestNums << requestNum;
    }
    // Reached only when the stock test and every insert have succeeded; a throw before this point
    // leaves the guard uncommitted.
    transaction.commit();
    return saved;
}

} // namespace opd::clinical
