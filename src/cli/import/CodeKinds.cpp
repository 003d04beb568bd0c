// The code tables a hospital keeps in spreadsheets, one import kind each.
#include "cli/import/CodeImport.h"
#include "cli/import/CodeTables.h"
#include "cli/import/PatientImport.h"
#include "cli/import/PriceKinds.h"
#include "db/Connection.h"

#include <QSet>

namespace opd::cli {

namespace {

using Type = ImportColumn::Type;
using codetables::OnExisting;

// Both structs hold the same pair of counts, so the writer's added and updated totals pass
// straight into the import's summary.
ImportSummary summaryOf(const codetables::Written& w) {
    return {w.added, w.updated};
}

// A blank or absent Y/N column takes its default.
bool flagOr(const ImportRow& row, const QString& column, bool fallback) {
    // Flag values have already been cleaned to "1", "0" or "", so only "1" reads as true. A blank
    // value takes the fallback, and "0" is false whatever the fallback is.
    const QString value = row[column];
    return value.isEmpty() ? fallback : value == QLatin1String("1");
}

// Maps the Active flag to the status letter the writers store. Blank or Y gives "A" because the
// fallback is true, and N gives "I".
QString status(const ImportRow& row) {
    return flagOr(row, QStringLiteral("Active"), true) ? QStringLiteral("A") : QStringLiteral("I");
}

// Shared by every kind with an Active column (services, doctors, companies, departments). Since
// the column is not required, a file may leave it out and every row is then written as active.
const ImportColumn activeColumn{QStringLiteral("Active"), Type::Flag, 1, false,
                                QStringLiteral("Y (the default) or N: an inactive row is no longer offered")};

// Codes already in a table, for checks that a row refers to something that exists.
QSet<QString> codesOf(db::Connection& c, const QString& select) {
    // The select must name its column Code, because each result row is read by that name; callers
    // alias the key column with AS Code.
    QSet<QString> codes;
    // A table with no rows gives an empty set, so every non-blank reference checked against it is
    // refused.
    for (const auto row : c.query(select))
        codes.insert(row.text(QStringLiteral("Code")));
    // Membership is later tested with QSet::contains, an exact string match, so a value differing
    // only in letter case from the stored code is refused.
    return codes;
}

// `what` packs two parts split at the first '|': the noun and the advice. For example,
// "service|import it with opd-admin import services first" with ServiceID CARD gives: service
// "CARD" is not defined; import it with opd-admin import services first.
void requireKnown(const QList<ImportRow>& rows, const QString& column, const QSet<QString>& known,
                  const QString& what, QList<ImportProblem>& problems) {
    // Blank values are skipped, so optional reference columns may stay empty. Every unknown value
    // adds its own problem and the loop goes on, so all bad rows are reported together.
    for (const ImportRow& row : rows)
        if (!row[column].isEmpty() && !known.contains(row[column]))
            problems << ImportProblem{row.line, column,
                                      QStringLiteral("%1 \"%2\" is not defined; %3.")
                                          .arg(what.section(QLatin1Char('|'), 0, 0), row[column],
                                               what.section(QLatin1Char('|'), 1))};
}

// Keyed by ServiceID alone, with no checks beyond the column rules; it must be imported before
// doctors can refer to it.
class Services : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("services"); }
    QString table() const override {
        return QStringLiteral("the services (clinics) a visit is registered to");
    }
    QList<ImportColumn> columns() const override {
        return {{QStringLiteral("ServiceID"), Type::Code, 10, true, QStringLiteral("the service's code")},
                {QStringLiteral("Service"), Type::Text, 80, true, QStringLiteral("its name")},
                activeColumn};
    }
    QStringList key() const override { return {QStringLiteral("ServiceID")}; }
    // The progress callback is unused: rows map one to one onto codetables structs in file order
    // and go to the writer in a single call.
    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress&) override {
        QList<codetables::Service> list;
        for (const ImportRow& r : rows)
            list << codetables::Service{r[QStringLiteral("ServiceID")], r[QStringLiteral("Service")],
                                        status(r)};
        // With Update, a ServiceID already in the table gets the file's name and status, which
        // keeps the ImportKind rule that known keys are updated.
        return summaryOf(codetables::writeServices(c, list, OnExisting::Update));
    }
};

// Doctors refer to a service by ServiceID, checked against the services table before anything is
// written.
class Doctors : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("doctors"); }
    QString table() const override { return QStringLiteral("the doctors, their clinics and services"); }
    QList<ImportColumn> columns() const override {
        return {
            {QStringLiteral("DoctorID"), Type::Code, 10, true, QStringLiteral("the doctor's code")},
            {QStringLiteral("LastName"), Type::Name, 60, true, {}},
            {QStringLiteral("FirstName"), Type::Name, 60, true, {}},
            {QStringLiteral("MiddleName"), Type::Name, 60, false, {}},
            {QStringLiteral("Specialization"), Type::Text, 80, false, {}},
            {QStringLiteral("Clinic"), Type::Text, 40, false, QStringLiteral("the clinic room, e.g. RM 204")},
            {QStringLiteral("ServiceID"), Type::Code, 10, false,
             QStringLiteral("the service the doctor works in; must be imported first")},
            activeColumn};
    }
    QStringList key() const override { return {QStringLiteral("DoctorID")}; }
    // Reads the current service codes on the same connection. A doctor whose ServiceID is absent
    // from tbCoService is refused, while a blank ServiceID passes the check.
    void check(db::Connection& c, const QList<ImportRow>& rows, QList<ImportProblem>& problems) override {
        requireKnown(rows, QStringLiteral("ServiceID"),
                     codesOf(c, QStringLiteral("SELECT ServiceID AS Code FROM build_file.tbCoService")),
                     QStringLiteral("service|import it with opd-admin import services first"), problems);
    }
    // Blank optional values such as MiddleName or Clinic reach the writer as empty strings, and
    // writeDoctors stores them as NULL.
    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress&) override {
        QList<codetables::Doctor> list;
        for (const ImportRow& r : rows)
            list << codetables::Doctor{r[QStringLiteral("DoctorID")],       r[QStringLiteral("LastName")],
                                       r[QStringLiteral("FirstName")],      r[QStringLiteral("MiddleName")],
                                       r[QStringLiteral("Specialization")], r[QStringLiteral("Clinic")],
                                       r[QStringLiteral("ServiceID")],      status(r)};
        return summaryOf(codetables::writeDoctors(c, list, OnExisting::Update));
    }
};

// Towns have no code and no Active column; a row is known by its town and province together.
class Towns : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("towns"); }
    QString table() const override { return QStringLiteral("towns with their provinces and zip codes"); }
    QList<ImportColumn> columns() const override {
        return {{QStringLiteral("Town"), Type::Text, 80, true, QStringLiteral("town or city")},
                {QStringLiteral("Province"), Type::Text, 80, true, {}},
                {QStringLiteral("ZipCode"), Type::Code, 10, false, {}}};
    }
    // A town-and-province pair repeated in the file is refused. In the database the writer matches
    // both parts ignoring letter case, so "Quezon City" in the table meets "QUEZON CITY" here.
    QStringList key() const override { return {QStringLiteral("Town"), QStringLiteral("Province")}; }
    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress&) override {
        QList<codetables::Town> list;
        for (const ImportRow& r : rows)
            list << codetables::Town{r[QStringLiteral("Town")], r[QStringLiteral("Province")],
                                     r[QStringLiteral("ZipCode")]};
        return summaryOf(codetables::writeTowns(c, list, OnExisting::Update));
    }
};

// Accounts are keyed by AccountNum; company-rates refers to them, so they must be imported first.
class Companies : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("companies"); }
    QString table() const override { return QStringLiteral("HMO and company accounts"); }
    QList<ImportColumn> columns() const override {
        return {{QStringLiteral("AccountNum"), Type::Code, 20, true, QStringLiteral("the account's code")},
                {QStringLiteral("Company"), Type::Text, 120, true, QStringLiteral("its name")},
                {QStringLiteral("Address"), Type::Text, 200, false, {}},
                {QStringLiteral("HMO"), Type::Flag, 1, false,
                 QStringLiteral("Y for an HMO, N (the default) for a company")},
                {QStringLiteral("RateH"), Type::Flag, 1, false,
                 QStringLiteral("Y when the account is charged the H rates (default N)")},
                activeColumn};
    }
    QStringList key() const override { return {QStringLiteral("AccountNum")}; }
    // HMO and RateH fall back to false when blank, so a plain company row needs only AccountNum
    // and Company.
    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress&) override {
        QList<codetables::Company> list;
        for (const ImportRow& r : rows)
            list << codetables::Company{r[QStringLiteral("AccountNum")],
                                        r[QStringLiteral("Company")],
                                        r[QStringLiteral("Address")],
                                        flagOr(r, QStringLiteral("HMO"), false),
                                        flagOr(r, QStringLiteral("RateH"), false),
                                        status(r)};
        return summaryOf(codetables::writeCompanies(c, list, OnExisting::Update));
    }
};

// Departments are keyed by RevenueID; company-rates checks its RevenueID column against this
// table.
class Departments : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("departments"); }
    QString table() const override {
        return QStringLiteral("the departments (revenue codes) charges and orders are filed under");
    }
    QList<ImportColumn> columns() const override {
        return {{QStringLiteral("RevenueID"), Type::Code, 10, true, QStringLiteral("e.g. LB, XR, PH")},
                {QStringLiteral("Name"), Type::Text, 80, true, {}},
                {QStringLiteral("OPDActive"), Type::Flag, 1, false,
                 QStringLiteral("Y (the default) when the out-patient desks charge to it")},
                {QStringLiteral("LocationID"), Type::Code, 10, false,
                 QStringLiteral("the stock location of a stocked department (pharmacy, supplies)")},
                {QStringLiteral("StockCardRevenueID"), Type::Code, 10, false, {}},
                {QStringLiteral("Package"), Type::Flag, 1, false,
                 QStringLiteral("Y for a department of packages")},
                {QStringLiteral("Discount"), Type::Flag, 1, false,
                 QStringLiteral(
                     "Y for a discount type (a credit code the charge slip's discount is posted under)")},
                activeColumn};
    }
    QStringList key() const override { return {QStringLiteral("RevenueID")}; }
    // The struct is filled field by field so that Department's defaults (DRCR "D", empty LGRP)
    // stay in place for rows that are not discounts.
    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress&) override {
        QList<codetables::Department> list;
        for (const ImportRow& r : rows) {
            codetables::Department d;
            d.id = r[QStringLiteral("RevenueID")];
            d.name = r[QStringLiteral("Name")];
            // OPDActive falls back to true, unlike Package and Discount, which fall back to false.
            d.opdActive = flagOr(r, QStringLiteral("OPDActive"), true);
            d.locationId = r[QStringLiteral("LocationID")];
            d.stockCardRevenueId = r[QStringLiteral("StockCardRevenueID")];
            d.isPackage = flagOr(r, QStringLiteral("Package"), false);
            // A Discount row is stored with DRCR "C" and LGRP "D". Any other row keeps DRCR "D",
            // and its empty LGRP is written as NULL.
            if (flagOr(r, QStringLiteral("Discount"), false)) {
                d.drcr = QStringLiteral("C");
                d.lgrp = QStringLiteral("D");
            }
            d.status = status(r);
            list << d;
        }
        return summaryOf(codetables::writeDepartments(c, list, OnExisting::Update));
    }
};

// Rates are keyed by account, department and item together, so one file can price many items for
// many accounts.
class CompanyRates : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("company-rates"); }
    QString table() const override { return QStringLiteral("an HMO's or company's own rates for items"); }
    QList<ImportColumn> columns() const override {
        return {{QStringLiteral("AccountNum"), Type::Code, 20, true,
                 QStringLiteral("the HMO or company; must be imported first")},
                {QStringLiteral("RevenueID"), Type::Code, 10, true, QStringLiteral("the item's department")},
                {QStringLiteral("ItemID"), Type::Code, 20, true, QStringLiteral("the item's code")},
                {QStringLiteral("Rate"), Type::Money, 14, true,
                 QStringLiteral("the account's price, e.g. 250.00")}};
    }
    QStringList key() const override {
        return {QStringLiteral("AccountNum"), QStringLiteral("RevenueID"), QStringLiteral("ItemID")};
    }
    // The two references are checked by separate queries and their problems are collected side by
    // side, so a row with both an unknown account and an unknown department gets two problems.
    // ItemID is not checked against any table here.
    void check(db::Connection& c, const QList<ImportRow>& rows, QList<ImportProblem>& problems) override {
        requireKnown(rows, QStringLiteral("AccountNum"),
                     codesOf(c, QStringLiteral("SELECT AccountNum AS Code FROM build_file.tbCoCompany")),
                     QStringLiteral("account|import it with opd-admin import companies first"), problems);
        requireKnown(rows, QStringLiteral("RevenueID"),
                     codesOf(c, QStringLiteral("SELECT RevenueID AS Code FROM build_file.tbCoRevenueCode")),
                     QStringLiteral("department|import it with opd-admin import departments first"),
                     problems);
    }
    // Rate arrives as the cleaned Money text and is passed through as text.
    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress&) override {
        QList<codetables::CompanyRate> list;
        for (const ImportRow& r : rows)
            list << codetables::CompanyRate{r[QStringLiteral("AccountNum")], r[QStringLiteral("RevenueID")],
                                            r[QStringLiteral("ItemID")], r[QStringLiteral("Rate")]};
        return summaryOf(codetables::writeCompanyRates(c, list, OnExisting::Update));
    }
};

} // namespace

// Built once, on the first call, as a function-local static. Six kinds are defined above and four
// come from factories declared in other headers. Kinds that refer to others come after them:
// services before doctors, departments and companies before company-rates.
const QList<std::shared_ptr<ImportKind>>& importKinds() {
    static const QList<std::shared_ptr<ImportKind>> kinds = {
        std::make_shared<Services>(),  std::make_shared<Doctors>(),
        std::make_shared<Towns>(),     std::make_shared<Departments>(),
        std::make_shared<Companies>(), std::make_shared<CompanyRates>(),
        makeExaminationImport(),       makeStockItemImport(),
        makePackageImport(),           makePatientImport()};
    return kinds;
}

// Linear search by exact name over the shared list; an unknown name returns nullptr, which callers
// must test before use.
std::shared_ptr<ImportKind> importKind(const QString& name) {
    for (const auto& kind : importKinds())
        if (kind->name() == name)
            return kind;
    return nullptr;
}

} // namespace opd::cli
