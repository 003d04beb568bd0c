#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::components {

// The clinical record of a visit's claim form (CF4): what the insurer asks of every consultation.
struct ClaimFormRecord {
    QString idNum;
    QString chiefComplaint;
    QString presentIllness;
    QString pastHistory;
    QString physicalExamination;
    QString courseInWard;
    QString outcome; // "IMPROVED", "RECOVERED", "HAMA", "TRANSFERRED", "EXPIRED"

    static const QStringList outcomes;
    // The required parts still blank, by their captions; empty when the record is complete.
    QStringList missing() const;
};

// Reads and writes the claim-form record of a visit.
class ClaimForms {
  public:
    explicit ClaimForms(db::Connection& connection) : connection_(connection) {}

    // The visit's record; a visit without one gets an empty record, its chief complaint taken from the
    // registration.
    ClaimFormRecord load(const QString& idNum);
    void save(const ClaimFormRecord& record, const QString& stationId, const QString& employeeCode);

  private:
    db::Connection& connection_;
};

} // namespace opd::components
