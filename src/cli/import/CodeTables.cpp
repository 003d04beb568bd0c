/*
 * Writes the hospital's code tables in the build_file schema one row at a time. Each writer builds
 * fixed SQL texts and parameter lists for its table and hands them, row by row, to upsert, which
 * probes for the key and then updates or inserts and counts what it did. No writer opens or
 * commits a transaction: every statement runs on the caller's connection, so a failure part way
 * through leaves earlier rows to the caller's rollback. Optional text goes through orNull so that
 * an empty field becomes a null value rather than an empty string.
 */
#include "CodeTables.h"

#include "db/Connection.h"

namespace opd::cli::codetables {

namespace {

// A QVariant built from a QMetaType alone is a null QString variant, so the parameter is null
// while keeping its string type.
QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// One row: updated when `exists` finds its key, else added. Statements are fixed texts per table.
void upsert(db::Connection& c, Written& written, OnExisting existing, const QString& exists,
            const QVariantList& key, const QString& update, const QVariantList& updateValues,
            const QString& insert, const QVariantList& insertValues) {
    // Every row costs a probe query plus one statement. With Keep, an existing row is left
    // untouched and counted neither as added nor as updated, so the two counts may add up to fewer
    // than the rows given.
    if (!c.query(exists, key).isEmpty()) {
        if (existing == OnExisting::Update) {
            c.execute(update, updateValues);
            ++written.updated;
        }
        return;
    }
    c.execute(insert, insertValues);
    ++written.added;
}

} // namespace

// In the update, ServiceID comes last to fill the WHERE clause; the insert names it first, so the
// two value lists differ.
Written writeServices(db::Connection& c, const QList<Service>& rows, OnExisting existing) {
    Written written;
    for (const Service& s : rows)
        upsert(
            c, written, existing, QStringLiteral("SELECT 1 FROM build_file.tbCoService WHERE ServiceID = ?"),
            {s.id},
            QStringLiteral("UPDATE build_file.tbCoService SET Service = ?, Status = ? WHERE ServiceID = ?"),
            {s.name, s.status, s.id},
            QStringLiteral(
                "INSERT INTO build_file.tbCoService (ServiceID, Service, Status) VALUES (?, ?, ?)"),
            {s.id, s.name, s.status});
    return written;
}

Written writeDoctors(db::Connection& c, const QList<Doctor>& rows, OnExisting existing) {
    Written written;
    for (const Doctor& d : rows) {
        // One list serves both statements, so the INSERT names its columns in the UPDATE's order
        // with DoctorID last. Changing either statement's column order means changing the other
        // and this list. Status and id are bound as given, not through orNull.
        const QVariantList values = {orNull(d.lastName),
                                     orNull(d.firstName),
                                     orNull(d.middleName),
                                     orNull(d.specialization),
                                     orNull(d.clinic),
                                     orNull(d.serviceId),
                                     d.status,
                                     d.id};
        upsert(
            c, written, existing, QStringLiteral("SELECT 1 FROM build_file.tbCoDoctor WHERE DoctorID = ?"),
            {d.id},
            QStringLiteral("UPDATE build_file.tbCoDoctor SET LastName = ?, FirstName = ?, MiddleName = ?, "
                           "Specialization = ?, DrClinic = ?, ServiceID = ?, Status = ? WHERE DoctorID = ?"),
            values,
            QStringLiteral(
                "INSERT INTO build_file.tbCoDoctor (LastName, FirstName, MiddleName, Specialization, "
                "DrClinic, ServiceID, Status, DoctorID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    }
    return written;
}

// Town and province are the key, so an update only changes ZipCode, and the spelling already
// stored is kept. A blank zip code on an existing town sets it to NULL.
Written writeTowns(db::Connection& c, const QList<Town>& rows, OnExisting existing) {
    Written written;
    for (const Town& t : rows)
        upsert(
            c, written, existing,
            QStringLiteral("SELECT 1 FROM build_file.tbCoAddress WHERE UPPER(Town) = UPPER(?) AND "
                           "UPPER(Province) = UPPER(?)"),
            {t.town, t.province},
            QStringLiteral("UPDATE build_file.tbCoAddress SET ZipCode = ? WHERE UPPER(Town) = UPPER(?) AND "
                           "UPPER(Province) = UPPER(?)"),
            {orNull(t.zipCode), t.town, t.province},
            QStringLiteral("INSERT INTO build_file.tbCoAddress (Town, Province, ZipCode) VALUES (?, ?, ?)"),
            {t.town, t.province, orNull(t.zipCode)});
    return written;
}

Written writeCompanies(db::Connection& c, const QList<Company>& rows, OnExisting existing) {
    Written written;
    // Name, status and account are bound as given; only Address may become NULL. IsHMO and IsRateH
    // are stored as 1 or 0.
    for (const Company& co : rows) {
        const QVariantList values = {co.name,          orNull(co.address), co.hmo ? 1 : 0,
                                     co.rateH ? 1 : 0, co.status,          co.account};
        upsert(c, written, existing,
               QStringLiteral("SELECT 1 FROM build_file.tbCoCompany WHERE AccountNum = ?"), {co.account},
               QStringLiteral(
                   "UPDATE build_file.tbCoCompany SET Company = ?, Address = ?, IsHMO = ?, IsRateH = ?, "
                   "Status = ? WHERE AccountNum = ?"),
               values,
               QStringLiteral("INSERT INTO build_file.tbCoCompany (Company, Address, IsHMO, IsRateH, Status, "
                              "AccountNum) VALUES (?, ?, ?, ?, ?, ?)"),
               values);
    }
    return written;
}

Written writeCompanyRates(db::Connection& c, const QList<CompanyRate>& rows, OnExisting existing) {
    Written written;
    for (const CompanyRate& r : rows) {
        // The key is appended after the rate, so the same list fits the UPDATE (RateA, then the
        // WHERE key) and the INSERT (RateA first). The rate is bound as its decimal text.
        const QVariantList key = {r.account, r.revenueId, r.itemId};
        upsert(c, written, existing,
               QStringLiteral(
                   "SELECT 1 FROM build_file.tbCoCompanyItemRate WHERE AccountNum = ? AND RevenueID = ? "
                   "AND ItemID = ?"),
               key,
               QStringLiteral("UPDATE build_file.tbCoCompanyItemRate SET RateA = ? WHERE AccountNum = ? AND "
                              "RevenueID = ? AND ItemID = ?"),
               QVariantList{r.rate} + key,
               QStringLiteral(
                   "INSERT INTO build_file.tbCoCompanyItemRate (RateA, AccountNum, RevenueID, ItemID) "
                   "VALUES (?, ?, ?, ?)"),
               QVariantList{r.rate} + key);
    }
    return written;
}

Written writeDepartments(db::Connection& c, const QList<Department>& rows, OnExisting existing) {
    Written written;
    for (const Department& d : rows) {
        // OPDActive is stored as the letters Y or N, while Ispackage is stored as 1 or 0. DRCR
        // always has a value, defaulting to "D", so it is bound as given; an empty LGRP becomes
        // NULL. Status goes into RecordStatus, and the list order must match both statements, with
        // RevenueID last.
        const QVariantList values = {d.name,
                                     d.opdActive ? QStringLiteral("Y") : QStringLiteral("N"),
                                     orNull(d.locationId),
                                     d.isPackage ? 1 : 0,
                                     orNull(d.stockCardRevenueId),
                                     d.drcr,
                                     orNull(d.lgrp),
                                     d.status,
                                     d.id};
        upsert(c, written, existing,
               QStringLiteral("SELECT 1 FROM build_file.tbCoRevenueCode WHERE RevenueID = ?"), {d.id},
               QStringLiteral(
                   "UPDATE build_file.tbCoRevenueCode SET ItemName = ?, OPDActive = ?, LocationID = ?, "
                   "Ispackage = ?, StockCardRevenueID = ?, DRCR = ?, LGRP = ?, RecordStatus = ? WHERE "
                   "RevenueID = ?"),
               values,
               QStringLiteral(
                   "INSERT INTO build_file.tbCoRevenueCode (ItemName, OPDActive, LocationID, Ispackage, "
                   "StockCardRevenueID, DRCR, LGRP, RecordStatus, RevenueID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                   "?)"),
               values);
    }
    return written;
}

} // namespace opd::cli::codetables
