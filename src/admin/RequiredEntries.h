#pragma once

#include <QList>
#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::admin {

// One field of the registration screens and whether the registration insists on it.
struct RequiredEntry {
    QString entryId;
    QString entry;
    bool required = true;
    bool operator==(const RequiredEntry&) const = default;
};

// The registration's required entries (patient_data.tbOPDReqEntrySettings), which the registration
// reads at each save. The table itself comes with the schema; every change here is one transaction,
// so a failure leaves the list as it was. Failures throw db::DbError.
class RequiredEntries {
  public:
    explicit RequiredEntries(db::Connection& connection) : connection_(connection) {}

    // The system's default list: every entry required except the vital signs of the claim form.
    static const QList<RequiredEntry>& defaults();

    // The stored list, by entry number.
    QList<RequiredEntry> list() const;
    // Stores the status of every entry given; entries not stored are left alone.
    void save(const QList<RequiredEntry>& entries);
    // Replaces the stored list by the defaults.
    void setDefaults();

  private:
    db::Connection& connection_;
};

} // namespace opd::admin
