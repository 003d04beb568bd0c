#pragma once

#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::cli {

// The hospital information that start-up reads and every report prints: one row.
struct HospitalInformation {
    QString id;
    QString name;
    QString address;
    QString address2;
    QString telephone;
    QString clientName;

    static std::optional<HospitalInformation> read(db::Connection& connection);
    // Writes the row (adding it, with every site switch off, when there is none) and the module
    // switches' row when there is none, in one transaction.
    void write(db::Connection& connection) const;
    // What is wrong with the values, one sentence each; empty when they can be written.
    QStringList problems() const;
    // Cleaned as typed values are: control characters out, single blanks, client code in capitals.
    HospitalInformation cleaned() const;
};

} // namespace opd::cli
