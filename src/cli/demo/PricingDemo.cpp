/*
 * Fills a site's price lists for the demo: department and discount codes, laboratory and other
 * examinations at every rate class, packages with their components, company and VA rates,
 * discounts and doctors' fees, and a pharmacy and central-supply stock list, then reports the
 * counts. Writer::run calls the steps in a fixed order because later steps read what earlier ones
 * leave in members: writeDepartments finds the stock locations, writeExaminations fills items_ and
 * examByName_ for packages and account rates, and writePackages leaves packageStock_ for
 * writeStock. Rows go through BatchInsert batches, and every random draw comes from one mt19937_64
 * seeded from the caller's seed, so one seed repeats the same draws. The examination block and the
 * stock block each run only when their main table is empty.
 */
#include "PricingDemo.h"

#include "PricingDemoData.h"
#include "cli/BatchInsert.h"
#include "cli/import/CodeTables.h"
#include "db/procs/Catalogue.h"

#include <QHash>
#include <cmath>
#include <random>

namespace opd::cli {

namespace {

using namespace pricingdemo;
namespace catalogue = db::catalogue;

// Price of a rate class against rate A; RateF is the company rate, below the walk-in price.
constexpr double classFactor[] = {1.00, 1.10, 1.20, 1.30, 1.40, 0.90, 1.15, 1.05, 1.25, 0.95};
// Ties the factor table's length to the number of rate columns, so indexing by a column's position
// stays in range.
static_assert(std::size(classFactor) == catalogue::rateColumns.size());

// Whole pesos in steps of five, as a price list shows them.
QVariant peso5(double amount) {
    // Halves round away from zero: 1150 × 1.15 = 1322.5, 1322.5 / 5 = 264.5, which rounds to 265,
    // giving "1325.00".
    return QString::number(std::round(amount / 5.0) * 5.0, 'f', 2);
}
// Rounds to the centavo for costs and amounts: 3.87 × 1.25 = 4.8375 becomes "4.84".
QVariant centavos(double amount) {
    return QString::number(std::round(amount * 100.0) / 100.0, 'f', 2);
}

// Generates the demo price lists for one connection, keeping the ids, prices and counts that later
// steps and the summary need.
class Writer {
  public:
    // The seed is XORed with a fixed constant before seeding the engine; say_ may be empty.
    Writer(db::Connection& c, quint64 seed, const std::function<void(const QString&)>& say)
        : c_(c), random_(seed ^ 0x5052494345ULL), say_(say) {}

    // Departments are always written, with existing ones kept. The packages, account rates and
    // discounts need the examinations written in this same run, because they read items_ and
    // examByName_.
    PricingDemoSummary run() {
        PricingDemoSummary summary;
        writeDepartments();
        if (isEmpty(QStringLiteral("build_file.tbCoLabExam"))) {
            writeExaminations();
            writePackages();
            writeAccountRates();
            writeDiscountsAndFees();
        }
        // writeStock also writes the packages' medicines and supplies, so those appear only when
        // the examination block ran in this same call.
        if (isEmpty(QStringLiteral("inventory.tbInvMaster")))
            writeStock();
        // On PostgreSQL, ANALYZE refreshes the planner's statistics for the tables just filled.
        if (c_.backend() == db::Backend::Postgres) {
            for (const char* table :
                 {"build_file.tbCoLabExam", "build_file.tbCoOtherRevenue", "inventory.tbInvMaster",
                  "inventory.tbinvent", "billing.tbBillExamListing", "build_file.tbCoCompanyItemRate"})
                c_.execute(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
        }
        summary.examinations = examinations_;
        summary.stockItems = stockItems_;
        summary.packages = packages_;
        // The report line goes out only when the caller gave a callback.
        if (say_)
            say_(QStringLiteral(
                     "Price lists: %1 examinations and services, %2 medicines and supplies, %3 packages")
                     .arg(examinations_)
                     .arg(stockItems_)
                     .arg(packages_));
        return summary;
    }

  private:
    // The table name is spliced into the SQL text, so this is only called with fixed names.
    bool isEmpty(const QString& table) {
        return c_.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)).isEmpty();
    }
    // Both ends are included, by modulo of a 64-bit draw: between(8, 30) yields one of 23 values,
    // 8 to 30.
    int between(int low, int high) { return low + int(random_() % quint64(high - low + 1)); }
    double uniform(double low, double high) {
        // Keeps the top 53 bits of the draw and divides by 2^53, so the fraction lies in [0, 1)
        // before it is scaled to the range.
        return low + (high - low) * double(random_() >> 11) / 9007199254740992.0;
    }
    // True with probability p, so chance(0.04) holds for about one call in 25.
    bool chance(double p) { return uniform(0, 1) < p; }

    // Adds the demo's extra departments and the discount credit codes, then looks up which stock
    // location the PH and CS revenue codes point to.
    void writeDepartments() {
        QList<codetables::Department> extra;
        for (const Named& d : extraDepartments()) {
            codetables::Department department;
            department.id = QString::fromLatin1(d.id);
            department.name = QString::fromUtf8(d.name);
            // Only the "PK" code is flagged as the package department; writePackages files every
            // package under it.
            department.isPackage = department.id == QLatin1String("PK");
            extra << department;
        }
        // The discount types a slip's discount is posted under: credit codes, not departments to charge.
        for (const auto& [id, name] :
             {std::pair{"SC", "SENIOR CITIZEN DISCOUNT"}, std::pair{"PWD", "PWD DISCOUNT"},
              std::pair{"EMP", "EMPLOYEE DISCOUNT"}}) {
            codetables::Department discount;
            discount.id = QString::fromLatin1(id);
            discount.name = QString::fromLatin1(name);
            discount.opdActive = false;
            discount.drcr = QStringLiteral("C");
            discount.lgrp = QStringLiteral("D");
            extra << discount;
        }
        // Keep leaves any department the site already has as it is.
        codetables::writeDepartments(c_, extra, codetables::OnExisting::Keep);
        for (const auto& [revenue, location] :
             {std::pair{"PH", &pharmacy_}, std::pair{"CS", &centralSupply_}}) {
            // COALESCE turns a null LocationID into "", and a missing revenue code gives a null
            // string; writeStock treats both as having no location.
            const auto rows = c_.query(QStringLiteral("SELECT COALESCE(LocationID, '') AS LocationID FROM "
                                                      "build_file.tbCoRevenueCode WHERE RevenueID = ?"),
                                       {QString::fromLatin1(revenue)});
            *location = rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("LocationID"));
        }
    }

    // The rates of an item priced at base in rate class A; a few items have no price for some classes.
    QVariantList rates(int base) {
        QVariantList list;
        // rated_ numbers every priced item across examinations and packages, and gaps are chosen
        // from it: the 11th, 22nd, and so on lack RateSA, every 7th lacks RateI, and the 77th
        // lacks both.
        ++rated_;
        for (size_t i = 0; i < catalogue::rateColumns.size(); ++i) {
            const QString column = QString::fromLatin1(catalogue::rateColumns[i]);
            const bool unpriced = (column == QLatin1String("RateSA") && rated_ % 11 == 0) ||
                                  (column == QLatin1String("RateI") && rated_ % 7 == 0);
            // A gap is a null typed as a string, not zero, so the class shows no price rather than
            // a free one.
            list << (unpriced ? QVariant(QMetaType(QMetaType::QString)) : peso5(base * classFactor[i]));
        }
        return list;
    }

    // Appends the rate columns in the same order rates() produces values, so a row built as fixed
    // fields plus rates(...) lines up.
    static QStringList withRates(QStringList columns) {
        for (const char* rate : catalogue::rateColumns)
            columns << QString::fromLatin1(rate);
        return columns;
    }

    // Must be called only while writeExaminations has listing_ pointing at its batch.
    void listItem(const QString& revenue, const QString& item, int base) {
        // Items in these revenue codes earn patient-card points (IsPatientCard 1); all others get
        // 0.
        const bool cardPoints = QStringList{"LB", "XR", "US", "CT", "HS", "MI", "MM"}.contains(revenue);
        listing_->add({revenue, item, cardPoints ? 1 : 0,
                       base > 0 ? QStringLiteral("Y") : QStringLiteral("N"), peso5(base * classFactor[6])});
        // Kept for writeAccountRates, which prices company and VA rates from these base prices.
        items_.push_back({revenue, item, base});
    }

    void writeExaminations() {
        BatchInsert listing(c_, QStringLiteral("billing.tbBillExamListing"),
                            {QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                             QStringLiteral("IsPatientCard"), QStringLiteral("FixRate"),
                             QStringLiteral("RateH")});
        // Exposed to listItem only while this local batch lives; it is reset to null before
        // returning.
        listing_ = &listing;

        // Sections and specimens are flushed before any examination is added, so exams and
        // specimen links can refer to them.
        BatchInsert section(c_, QStringLiteral("build_file.tbCoLabSection"),
                            {QStringLiteral("LabSectionID"), QStringLiteral("LabSection")});
        for (const Named& s : labSections())
            section.add({QString::fromLatin1(s.id), QString::fromUtf8(s.name)});
        section.flush();
        BatchInsert specimen(c_, QStringLiteral("build_file.tbCoLabSpecimen"),
                             {QStringLiteral("SpecimenID"), QStringLiteral("Specimen")});
        for (const Named& s : specimens())
            specimen.add({QString::fromLatin1(s.id), QString::fromUtf8(s.name)});
        specimen.flush();

        BatchInsert lab(
            c_, QStringLiteral("build_file.tbCoLabExam"),
            withRates({QStringLiteral("LabExamID"), QStringLiteral("LabExam"), QStringLiteral("LabSectionID"),
                       QStringLiteral("Automarkup"), QStringLiteral("isSpecial")}));
        BatchInsert perExam(c_, QStringLiteral("build_file.tbCoLabSpecimenExam"),
                            {QStringLiteral("LabExamID"), QStringLiteral("SpecimenID")});
        // The specimen-link batch is declared to follow the examination batch.
        perExam.follows(lab);
        int number = 0;
        for (const LabExam& e : labExams()) {
            // Laboratory ids run LB0001, LB0002, and so on, in the order of labExams().
            const QString id = QStringLiteral("LB%1").arg(++number, 4, 10, QLatin1Char('0'));
            const QString sectionId = QString::fromLatin1(e.section);
            // Chemistry and the hormones are marked up by the time rules by themselves.
            const bool automatic = sectionId == QLatin1String("2") || sectionId == QLatin1String("H");
            // Section "7" examinations are marked special (isSpecial 1); all others get 0.
            QVariantList row{id, QString::fromUtf8(e.name), sectionId,
                             automatic ? QStringLiteral("Y") : QStringLiteral("N"),
                             sectionId == QLatin1String("7") ? 1 : 0};
            lab.add(row + rates(e.price));
            // Specimens are '|'-separated, and each one becomes its own link row for the exam.
            for (const QString& s : QString::fromLatin1(e.specimens).split(QLatin1Char('|')))
                perExam.add({id, s});
            listItem(QStringLiteral("LB"), id, e.price);
            // Keyed as "LB:" plus the name, the same form package definitions use to find their
            // components.
            examByName_.insert(QStringLiteral("LB:") + QString::fromUtf8(e.name),
                               {QStringLiteral("LB"), id, e.price});
            ++examinations_;
        }
        lab.flush();
        perExam.flush();

        for (const Department& d : departments()) {
            // Each department names its listing, and the table, id column and name column come
            // from the catalogue.
            const catalogue::ExamTable& t = *catalogue::examTable(d.listing);
            const QString revenue = QString::fromLatin1(d.revenueId);
            QStringList columns{QString::fromLatin1(t.idColumn), QString::fromLatin1(t.nameColumn)};
            if (catalogue::hasOtherSection(t))
                columns << QStringLiteral("OtherSectionID");
            // Only the other-revenue table has a Fixrate column: "Y" for a priced item, "N" for a
            // zero price.
            if (d.listing == catalogue::otherRevenueListing)
                columns << QStringLiteral("Fixrate");
            BatchInsert exam(c_, QStringLiteral("build_file.") + QString::fromLatin1(t.table),
                             withRates(columns));
            int n = 0;
            for (const Exam& e : d.exams) {
                // Numbering restarts for each department: the first item is the revenue code plus
                // "0001".
                const QString id = QStringLiteral("%1%2").arg(revenue).arg(++n, 4, 10, QLatin1Char('0'));
                QVariantList row{id, QString::fromUtf8(e.name)};
                if (catalogue::hasOtherSection(t))
                    row << revenue;
                if (d.listing == catalogue::otherRevenueListing)
                    row << (e.price > 0 ? QStringLiteral("Y") : QStringLiteral("N"));
                exam.add(row + rates(e.price));
                listItem(revenue, id, e.price);
                // Keyed as revenue code, colon, name, so a package's other components must be
                // written in that form to be found.
                examByName_.insert(revenue + QLatin1Char(':') + QString::fromUtf8(e.name),
                                   {revenue, id, e.price});
                ++examinations_;
            }
            // Each department's batch is flushed before the next one is built.
            exam.flush();
        }
        // Listing rows for every examination are written once all exam tables are in.
        listing.flush();
        listing_ = nullptr;
    }

    // A priced item: its revenue code, id, and base rate-A price.
    struct Item {
        QString revenue;
        QString id;
        int price;
    };

    void writeStock() {
        // Without both locations there is nowhere to hold stock, so no stock and no package stock
        // are written.
        if (pharmacy_.isEmpty() || centralSupply_.isEmpty())
            return; // a site without stock locations for its pharmacy and central supply
        BatchInsert location(c_, QStringLiteral("inventory.tbInvLocation"),
                             {QStringLiteral("LocationID"), QStringLiteral("Location")});
        location.add({pharmacy_, QStringLiteral("MAIN PHARMACY")});
        location.add({centralSupply_, QStringLiteral("CENTRAL SUPPLY ROOM")});
        location.flush();
        BatchInsert master(c_, QStringLiteral("inventory.tbInvMaster"),
                           {QStringLiteral("ItemID"), QStringLiteral("ItemName"),
                            QStringLiteral("GenericName"), QStringLiteral("ClassificationName"),
                            QStringLiteral("Unit"), QStringLiteral("DrugsORCSR"), QStringLiteral("ListCost"),
                            QStringLiteral("AverageCost"), QStringLiteral("SellingPriceIn"),
                            QStringLiteral("SellingPriceOut")});
        BatchInsert stock(c_, QStringLiteral("inventory.tbinvent"),
                          {QStringLiteral("ItemID"), QStringLiteral("LocationID"), QStringLiteral("OnHand")});
        stock.follows(master);
        // Manufacturers are taken in a run from a random start, wrapping round by modulo.
        const auto labelerList = labelers();
        auto add = [&](const QString& id, const QString& name, const QString& generic,
                       const QString& classification, const QString& unit, bool drug, double cost) {
            // Average cost lands between 95% and 102% of list cost; selling prices are 125% of
            // cost for in-patients and 135% for out-patients.
            const double average = cost * uniform(0.95, 1.02);
            master.add({id, name, generic, classification, unit,
                        drug ? QStringLiteral("D") : QStringLiteral("S"), centavos(cost), centavos(average),
                        centavos(cost * 1.25), centavos(cost * 1.35)});
            // Most items are in stock where they are dispensed, a few have run out; some are kept in both.
            const QString home = drug ? pharmacy_ : centralSupply_;
            const QString other = drug ? centralSupply_ : pharmacy_;
            // The home location is the pharmacy for drugs and central supply for supplies. About
            // 4% of items have none on hand; the rest hold 5 to 800.
            stock.add({id, home, chance(0.04) ? 0 : between(5, 800)});
            // A second location holds the item for a quarter of drugs and two fifths of supplies,
            // with a 10% chance of zero, otherwise 1 to 200.
            if (chance(drug ? 0.25 : 0.4))
                stock.add({id, other, chance(0.1) ? 0 : between(1, 200)});
            // Recorded in creation order with the out-patient price, so writePackageStock can
            // match package lines by name prefix.
            stockByName_.push_back(
                {name, id, drug ? QStringLiteral("PH") : QStringLiteral("CS"), home, cost * 1.35});
            ++stockItems_;
        };
        // Drug ids start at 100001, since the counter is incremented before use.
        int number = 100000;
        for (const Generic& g : generics()) {
            const QString generic = QString::fromUtf8(g.name);
            for (const QString& form : QString::fromUtf8(g.forms).split(QLatin1Char('|'))) {
                // Each form is "kind:cost". The kind's first word becomes the unit, and each
                // maker's cost varies between 70% and 140% of it.
                const QString kind = form.section(QLatin1Char(':'), 0, 0);
                const double cost = form.section(QLatin1Char(':'), 1).toDouble();
                const int makers = between(5, 10);
                // With 5 to 10 makers starting at a random labeler, one form becomes that many
                // items named "generic kind (maker)".
                const int first = between(0, int(labelerList.size()) - 1);
                for (int m = 0; m < makers; ++m) {
                    const QString maker = QString::fromLatin1(labelerList[(first + m) % labelerList.size()]);
                    add(QString::number(++number), QStringLiteral("%1 %2 (%3)").arg(generic, kind, maker),
                        generic, QString::fromUtf8(g.classification), kind.section(QLatin1Char(' '), 0, 0),
                        true, cost * uniform(0.7, 1.4));
                }
            }
        }
        // Supply ids start at 500001, apart from the drugs.
        number = 500000;
        for (const Supply& s : supplies()) {
            for (const QString& size : QString::fromUtf8(s.sizes).split(QLatin1Char('|'))) {
                const QString label = size.section(QLatin1Char(':'), 0, 0);
                const double cost = size.section(QLatin1Char(':'), 1).toDouble();
                // A size is "label:cost"; an empty label leaves the supply's plain name.
                const QString base = label.isEmpty()
                                         ? QString::fromUtf8(s.name)
                                         : QStringLiteral("%1 (%2)").arg(QString::fromUtf8(s.name), label);
                // Each size gets 2 to 4 makers, named "base - maker", with cost between 80% and
                // 130%.
                const int makers = between(2, 4);
                const int first = between(0, int(labelerList.size()) - 1);
                for (int m = 0; m < makers; ++m) {
                    const QString maker = QString::fromLatin1(labelerList[(first + m) % labelerList.size()]);
                    add(QString::number(++number), QStringLiteral("%1 - %2").arg(base, maker), QString(),
                        QStringLiteral("MEDICAL SUPPLY"), QString::fromLatin1(s.unit), false,
                        cost * uniform(0.8, 1.3));
                }
            }
        }
        master.flush();
        stock.flush();
        // Runs after both stock batches are flushed, using stockByName_ and the packageStock_ left
        // by writePackages.
        writePackageStock();
    }

    // Each package becomes a header row, a priced service in the other-revenue table under PK, a
    // listing row with card points, and component rows for the examinations it names.
    void writePackages() {
        BatchInsert header(c_, QStringLiteral("build_file.tbCoAdmPackage"),
                           {QStringLiteral("PackageID"), QStringLiteral("PackageName"),
                            QStringLiteral("RevenueID"), QStringLiteral("Amount")});
        BatchInsert service(c_, QStringLiteral("build_file.tbCoOtherRevenue"),
                            withRates({QStringLiteral("OtherRevenueID"), QStringLiteral("OtherRevenue"),
                                       QStringLiteral("OtherSectionID"), QStringLiteral("Fixrate")}));
        BatchInsert component(c_, QStringLiteral("build_file.tbCoPackageItems"),
                              {QStringLiteral("PackageID"), QStringLiteral("RevenueID"),
                               QStringLiteral("SummaryCode"), QStringLiteral("ItemID"),
                               QStringLiteral("Quantity"), QStringLiteral("Amount"),
                               QStringLiteral("LocationID")});
        component.follows(header);
        BatchInsert listing(c_, QStringLiteral("billing.tbBillExamListing"),
                            {QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                             QStringLiteral("IsPatientCard"), QStringLiteral("FixRate"),
                             QStringLiteral("RateH")});
        int number = 0;
        for (const Package& p : packages()) {
            // Package ids run PK0001 onwards, in the order of packages().
            const QString id = QStringLiteral("PK%1").arg(++number, 4, 10, QLatin1Char('0'));
            header.add({id, QString::fromUtf8(p.name), QStringLiteral("PK"), centavos(p.price)});
            service.add(
                QVariantList{id, QString::fromUtf8(p.name), QStringLiteral("PK"), QStringLiteral("Y")} +
                rates(p.price));
            listing.add({QStringLiteral("PK"), id, 1, QStringLiteral("Y"), peso5(p.price * classFactor[6])});
            QStringList parts;
            // Lab parts are bare exam names and get the "LB:" prefix here; other parts are used as
            // keys exactly as written.
            for (const QString& lab :
                 QString::fromUtf8(p.labExams).split(QLatin1Char('|'), Qt::SkipEmptyParts))
                parts << QStringLiteral("LB:") + lab;
            parts << QString::fromUtf8(p.others).split(QLatin1Char('|'), Qt::SkipEmptyParts);
            for (const QString& part : parts) {
                const auto found = examByName_.constFind(part);
                // A part whose key is not in examByName_ is left out without error.
                if (found == examByName_.constEnd())
                    continue;
                // Each component has quantity 1 and 85% of the exam's base price (an 800 exam
                // counts 680.00), with no location.
                component.add({id, found->revenue, found->revenue, found->id, 1,
                               centavos(found->price * 0.85), QVariant()});
            }
            // The stock part waits until writeStock has created the items.
            packageStock_.push_back({id, QString::fromUtf8(p.stock)});
            ++packages_;
            // Packages count toward the examinations total as well as their own.
            ++examinations_;
        }
        header.flush();
        service.flush();
        component.flush();
        listing.flush();
    }

    // The medicines and supplies of the packages, once the stock list exists.
    void writePackageStock() {
        BatchInsert component(c_, QStringLiteral("build_file.tbCoPackageItems"),
                              {QStringLiteral("PackageID"), QStringLiteral("RevenueID"),
                               QStringLiteral("SummaryCode"), QStringLiteral("ItemID"),
                               QStringLiteral("Quantity"), QStringLiteral("Amount"),
                               QStringLiteral("LocationID")});
        // Each stock part is "prefix:quantity". It takes the first stock item, in creation order,
        // whose name starts with the prefix, so a quantity of 3 at 12.50 gives 37.50. A prefix
        // matching nothing adds no row.
        for (const auto& [packageId, stock] : packageStock_) {
            for (const QString& part : stock.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                const QString prefix = part.section(QLatin1Char(':'), 0, 0);
                const int quantity = part.section(QLatin1Char(':'), 1).toInt();
                for (const StockItem& s : stockByName_) {
                    if (!s.name.startsWith(prefix))
                        continue;
                    component.add({packageId, s.revenue, s.revenue, s.id, quantity,
                                   centavos(s.price * quantity), s.location});
                    break;
                }
            }
        }
        component.flush();
    }

    // HMOs and companies with rates of their own for part of the list; a VA account with its rates.
    void writeAccountRates() {
        // Adds the VA company account V0001 if it is missing; an existing one is kept.
        codetables::writeCompanies(
            c_,
            {codetables::Company{QStringLiteral("V0001"),
                                 QStringLiteral("PHILIPPINE VETERANS AFFAIRS OFFICE"),
                                 QStringLiteral("CAMP AGUINALDO, QUEZON CITY"), false, false}},
            codetables::OnExisting::Keep);
        // Only active companies flagged IsRateH get their own item rates.
        const auto accounts =
            c_.query(QStringLiteral("SELECT AccountNum FROM build_file.tbCoCompany"
                                    " WHERE IsRateH = 1 AND Status = 'A' ORDER BY AccountNum"));
        BatchInsert rate(c_, QStringLiteral("build_file.tbCoCompanyItemRate"),
                         {QStringLiteral("AccountNum"), QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                          QStringLiteral("RateA")});
        for (const auto row : accounts) {
            const QString account = row.text(QStringLiteral("AccountNum"));
            // An account with any item rate already is skipped whole.
            if (!c_.query(QStringLiteral(
                              "SELECT 1 FROM build_file.tbCoCompanyItemRate WHERE AccountNum = ? LIMIT 1"),
                          {account})
                     .isEmpty())
                continue; // a site's own list stays
            // One discount factor per account, drawn between 80% and 95%. About half of the priced
            // items get a rate: 1000 at 0.87 gives 870.00.
            const double factor = uniform(0.80, 0.95);
            for (const Item& item : items_)
                if (item.price > 0 && chance(0.5))
                    rate.add({account, item.revenue, item.id, peso5(item.price * factor)});
        }
        rate.flush();
        // The VA account row is inserted only if it is not already there.
        c_.execute(QStringLiteral(
            "INSERT INTO patient_data.tbVAAccount (AccountNum) VALUES ('V0001') ON CONFLICT DO NOTHING"));
        BatchInsert va(c_, QStringLiteral("patient_data.tbVARate"),
                       {QStringLiteral("AccountNum"), QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                        QStringLiteral("LocationID"), QStringLiteral("VARate")});
        // VA rates cover priced laboratory and X-ray items at 70% of base, with an empty location:
        // 450 gives 315.00.
        for (const Item& item : items_)
            if (item.price > 0 &&
                (item.revenue == QLatin1String("LB") || item.revenue == QLatin1String("XR")))
                va.add({QStringLiteral("V0001"), item.revenue, item.id, QString(QLatin1String("")),
                        peso5(item.price * 0.7)});
        va.flush();
    }

    void writeDiscountsAndFees() {
        struct Discount {
            const char* type;
            const char* name;
            int rate;
        };
        // Percentages: each discount type gets a rate for every revenue code except MD.
        const Discount discounts[] = {{"SC", "SENIOR CITIZEN", 20},
                                      {"PWD", "PERSON WITH DISABILITY", 20},
                                      {"EMP", "EMPLOYEE", 30},
                                      {"DEP", "EMPLOYEE'S DEPENDENT", 10},
                                      {"IND", "INDIGENT (SOCIAL SERVICE)", 25}};
        BatchInsert type(c_, QStringLiteral("build_file.tbCoDiscountType"),
                         {QStringLiteral("DiscountType"), QStringLiteral("Description"),
                          QStringLiteral("IDRequired"), QStringLiteral("MinimumAge")});
        BatchInsert rate(
            c_, QStringLiteral("build_file.tbCoDiscountRates"),
            {QStringLiteral("DiscountType"), QStringLiteral("RevenueID"), QStringLiteral("Rate")});
        rate.follows(type);
        // Reads all revenue codes, including the ones added by writeDepartments, in id order.
        const auto revenues =
            c_.query(QStringLiteral("SELECT RevenueID FROM build_file.tbCoRevenueCode ORDER BY RevenueID"));
        for (const Discount& d : discounts) {
            // The discounts the law ties to a person need the ID card's number; a senior's, age 60.
            const QString code = QString::fromLatin1(d.type);
            const bool senior = code == QLatin1String("SC");
            type.add({code, QString::fromUtf8(d.name),
                      senior || code == QLatin1String("PWD") ? QStringLiteral("Y") : QStringLiteral("N"),
                      senior ? QVariant(60) : QVariant()});
            for (const auto row : revenues) {
                const QString revenue = row.text(QStringLiteral("RevenueID"));
                if (revenue == QLatin1String("MD"))
                    continue; // doctors set their own
                // Employees get 50% on laboratory in place of their 30%.
                const bool employeeLab =
                    QLatin1String(d.type) == QLatin1String("EMP") && revenue == QLatin1String("LB");
                rate.add({QString::fromLatin1(d.type), revenue, employeeLab ? 50 : d.rate});
            }
        }
        type.flush();
        rate.flush();

        BatchInsert fee(
            c_, QStringLiteral("build_file.tbCoDoctorBill"),
            {QStringLiteral("DoctorID"), QStringLiteral("Description"), QStringLiteral("Amount")});
        const auto doctors =
            c_.query(QStringLiteral("SELECT DoctorID FROM build_file.tbCoDoctor ORDER BY DoctorID"));
        for (const auto row : doctors) {
            const QString doctor = row.text(QStringLiteral("DoctorID"));
            // Consultation is 400 to 1500 in steps of 50; a follow-up, when drawn, is 70% of it,
            // so 1000 gives 700.00.
            const int consultation = between(8, 30) * 50;
            fee.add({doctor, QStringLiteral("CONSULTATION FEE"), centavos(consultation)});
            if (chance(0.7))
                fee.add({doctor, QStringLiteral("FOLLOW-UP CONSULTATION"), centavos(consultation * 0.7)});
            if (chance(0.3))
                fee.add({doctor, QStringLiteral("PROCEDURE FEE"), centavos(between(20, 80) * 100)});
            if (chance(0.2))
                fee.add({doctor, QStringLiteral("READING FEE"), centavos(between(6, 20) * 50)});
        }
        fee.flush();
        // Card settings row 1 is added only if it is missing; an existing row keeps its points
        // value.
        c_.execute(QStringLiteral("INSERT INTO billing.tbCardSettings (SettingID, PointsValue) VALUES (1, "
                                  "200) ON CONFLICT DO NOTHING"));
    }

    // A stock item as packages need it: its full name for prefix matching, its id, its revenue
    // code (PH or CS), its home location, and its out-patient price.
    struct StockItem {
        QString name;
        QString id;
        QString revenue;
        QString location;
        double price;
    };

    db::Connection& c_;
    std::mt19937_64 random_;
    std::function<void(const QString&)> say_;
    QString pharmacy_, centralSupply_;
    // Non-null only inside writeExaminations.
    BatchInsert* listing_ = nullptr;
    std::vector<Item> items_;
    // Keyed by revenue code, colon, exam name; a later duplicate name replaces the earlier entry.
    QHash<QString, Item> examByName_;
    std::vector<StockItem> stockByName_;
    // Pairs a package id with its unparsed stock list of "prefix:quantity" parts.
    std::vector<std::pair<QString, QString>> packageStock_;
    // Counts calls to rates(); it decides which items lack some class prices.
    int rated_ = 0;
    int examinations_ = 0;
    int stockItems_ = 0;
    int packages_ = 0;
};

} // namespace

// Each call builds a fresh Writer, so no state is carried between calls.
PricingDemoSummary writePricingDemo(db::Connection& c, quint64 seed,
                                    const std::function<void(const QString&)>& say) {
    return Writer(c, seed, say).run();
}

} // namespace opd::cli
