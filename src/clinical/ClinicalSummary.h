#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// One stay of the patient at the hospital: an in-patient confinement or an out-patient visit.
struct Confinement {
    QString number;
    QDateTime admitted;
    QDateTime discharged; // invalid while not discharged
    QString room;         // "ER/OPD" for an out-patient visit
    bool outPatient = false;
};

// The personal facts the summary tab shows beside the list.
struct PersonalInfo {
    QString address;
    QString birthPlace;
    QString nationality;
    QString religion;
    QString civilStatus;
    QString spouse;
    QString father;
    QString mother;
};

// The patient's stays and personal facts, for the nurse's window's last tab; the summary of a stay is
// the document of the template ClinicalSummary, shown there and printed.
class ClinicalSummary {
  public:
    static const QString templateName;

    explicit ClinicalSummary(db::Connection& connection) : c_(connection) {}

    // Newest first: in-patient confinements and out-patient visits together.
    QList<Confinement> confinements(const QString& hospNum);
    PersonalInfo personalInfo(const QString& hospNum);

  private:
    db::Connection& c_;
};

} // namespace opd::clinical
