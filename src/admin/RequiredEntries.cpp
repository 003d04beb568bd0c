/*
 * Reads, updates and resets the registration's list of required entries in one settings table.
 * defaults builds the built-in list once. list reads the stored rows and sorts them by entry
 * number. save changes only statuses, while setDefaults rewrites the table from the built-in list;
 * each of the two works inside one transaction committed at its end.
 */
#include "RequiredEntries.h"

#include "db/Connection.h"

#include <algorithm>

namespace opd::admin {

const QList<RequiredEntry>& RequiredEntries::defaults() {
    // The list is built on the first call and shared afterwards; the entry ids are the positions 1
    // to 21 written as text.
    static const QList<RequiredEntry> list = [] {
        const char* const names[] = {"LastName",
                                     "FirstName",
                                     "MiddleName",
                                     "PatientClass",
                                     "PatientType",
                                     "Services",
                                     "Cause of Consultation",
                                     "Requesting Physician",
                                     "Allergies",
                                     "ChiefComplaints",
                                     "InitialDiagnosis",
                                     "OPD Paycode",
                                     "Vital Signs (CF4)",
                                     "HouseStreet",
                                     "Barangay",
                                     "Occupation",
                                     "Mobile number",
                                     "Whom to nofity incase of emergency",
                                     "Send Clearance - MedicalFees",
                                     "Send Clearance - Medical Diagnosis",
                                     "Send Clearance - Remarks"};
        QList<RequiredEntry> entries;
        int number = 0;
        for (const char* name : names) {
            ++number;
            // Entry 13, the vital signs of the claim form, is the only default left optional.
            entries.append({QString::number(number), QString::fromLatin1(name), number != 13});
        }
        return entries;
    }();
    return list;
}

QList<RequiredEntry> RequiredEntries::list() const {
    QList<RequiredEntry> entries;
    for (const auto row : connection_.query(
             QStringLiteral("SELECT EntryID, Entry, Status FROM patient_data.tbOPDReqEntrySettings")))
        entries.append({row.text(QStringLiteral("EntryID")).trimmed(), row.text(QStringLiteral("Entry")),
                        row.flag(QStringLiteral("Status"))});
    // By number; an entry whose ID is no number goes last.
    std::stable_sort(entries.begin(), entries.end(), [](const RequiredEntry& a, const RequiredEntry& b) {
        bool aNumber = false;
        bool bNumber = false;
        const int x = a.entryId.toInt(&aNumber);
        const int y = b.entryId.toInt(&bNumber);
        // Numeric ids come before the rest. Numeric ones compare as numbers and the rest as text,
        // so "2", "10", "A" stays in that order where a text sort would give "10", "2", "A". "7"
        // and "07" both count as 7 and keep their query order.
        if (aNumber != bNumber)
            return aNumber;
        return aNumber ? x < y : a.entryId < b.entryId;
    });
    return entries;
}

void RequiredEntries::save(const QList<RequiredEntry>& entries) {
    db::TransactionGuard transaction(connection_);
    // An id with no stored row updates nothing and raises no error, so no rows are ever added
    // here.
    for (const RequiredEntry& e : entries)
        connection_.execute(
            QStringLiteral("UPDATE patient_data.tbOPDReqEntrySettings SET Status = ? WHERE EntryID = ?"),
            {e.required ? 1 : 0, e.entryId});
    transaction.commit();
}

void RequiredEntries::setDefaults() {
    db::TransactionGuard transaction(connection_);
    // Every row is deleted first, so extra or renamed rows vanish and the inserts cannot collide
    // with old ids.
    connection_.execute(QStringLiteral("DELETE FROM patient_data.tbOPDReqEntrySettings"));
    for (const RequiredEntry& e : defaults())
        connection_.execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbOPDReqEntrySettings (EntryID, Entry, Status) VALUES (?, ?, ?)"),
            {e.entryId, e.entry, e.required ? 1 : 0});
    transaction.commit();
}

} // namespace opd::admin
