#pragma once

#include "db/ResultSet.h"

#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// What the clinical information window shows of a patient: the identity from the master file and the
// previous consultations. Read-only.
class ClinicalInformation {
  public:
    struct Identity {
        QString lastName, firstName, middleName;
        QString birthDate; // "MM/dd/yyyy", empty when unknown
        QString age;       // whole years today, empty without a birth date
    };

    explicit ClinicalInformation(db::Connection& connection) : connection_(connection) {}

    // Nothing for a hospital number without a master record.
    std::optional<Identity> identity(const QString& hospNum) const;
    // The consultations with the columns of sp_AOPD_LoadConsultation, newest first.
    db::ResultSet consultations(const QString& hospNum) const;

  private:
    db::Connection& connection_;
};

} // namespace opd::clinical
