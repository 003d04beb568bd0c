#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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
    QString birthDate;
    QString nationality;
    QString religion;
    QString civilStatus;
    QString spouse;
    QString father;
    QString mother;
};

// What the summary of one stay says: the patient, the stay, its diagnoses and medications, the
// vital signs taken and the examinations requested.
struct StaySummary {
    QString lastName, firstName, middleName;
    QString age, sex, civilStatus, birthDate;
    QString hospNum;
    Confinement stay;
    QString attendingPhysician;
    QString chiefComplaint;
    QStringList admittingDiagnoses;
    QStringList finalDiagnoses;
    QStringList medications;
    QStringList vitalSigns;   // one line per reading
    QStringList examinations; // one line per request
    QStringList activeProblems;
};

// The patient's stays and the summary of one of them, for the nurse's window's last tab and its
// printed form (template ClinicalSummary).
class ClinicalSummary {
  public:
    static const QString templateName;

    explicit ClinicalSummary(db::Connection& connection) : c_(connection) {}

    // Newest first: in-patient confinements and out-patient visits together.
    QList<Confinement> confinements(const QString& hospNum);
    PersonalInfo personalInfo(const QString& hospNum);
    // Nothing when the stay is not the patient's.
    std::optional<StaySummary> summary(const QString& hospNum, const Confinement& stay);
    // The summary as the tab shows it: headed by the hospital, labels in blue, values in black.
    static QString html(const StaySummary& s, const QString& hospitalName, const QString& hospitalAddress);

  private:
    db::Connection& c_;
};

} // namespace opd::clinical
