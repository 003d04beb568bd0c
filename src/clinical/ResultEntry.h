#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// A free text of the result with the times it started and ended (null while the text is blank).
struct TimedText {
    QString text;
    QDateTime start, end;
};

// What the result entry records for one visit.
struct VisitResult {
    static constexpr int lines = 5;     // services and doctors
    static constexpr int diagnoses = 4; // ICD-10 codes
    static constexpr int profileFields = 8;

    QString hospNum, idNum;
    QDateTime admissionDate;
    std::array<QString, lines> serviceCodes, serviceNames;
    std::array<QDateTime, lines> serviceStart, serviceEnd; // null for an empty line
    std::array<QString, lines> doctorCodes, doctorNames;
    std::array<QString, diagnoses> diagnosisCodes; // as stored: "A099"
    std::array<QString, 3> causes;                 // written back unchanged
    TimedText admDiagnosis, findings, medication, remarks;
    // HEENT, chest and lungs, cardio-vascular, abdomen, others, management, laboratory, present illness.
    std::array<QString, profileFields> profile;

    bool lineUsed(int k) const {
        return !serviceCodes[k].trimmed().isEmpty() && !serviceNames[k].trimmed().isEmpty();
    }
};

// The patient as the window's patient frame shows it.
struct ResultPatient {
    QString lastName, firstName, middleName, hospNum, address;
    QString birthDate; // "MM/dd/yyyy", empty when unknown or 01/01/1900
    QString age;
    QString sex; // "M", "F" or empty
};

// Whether a service suits the patient: accepted, refused with a message, or a question to ask.
struct ServiceCheck {
    enum Verdict { Accepted, Refused, Ask } verdict = Accepted;
    QString message;
};

// Loads and saves a visit's result. The save writes the visit, its history, the physical examination
// and every date-time in one transaction: all of it or nothing.
class ResultEntry {
  public:
    explicit ResultEntry(db::Connection& connection) : c_(connection) {}

    // Nothing when the visit does not exist. Service and doctor names come from the code tables; a
    // used line or text whose date-time is not stored gets `now`.
    std::optional<VisitResult> load(const QString& idNum, const QDateTime& now) const;
    std::optional<ResultPatient> patient(const QString& hospNum) const;

    // The first rule the result breaks, as the user is told it; empty when it may be saved.
    static QString check(const VisitResult& result);
    // Saves in one transaction; throws DbError (after rolling back) when anything fails.
    void save(const VisitResult& result);

    // The service's limits by the patient's sex ("M", "F" or empty) and age.
    static ServiceCheck CheckServiceForPatient(const QString& serviceCode, const QString& sex,
                                               const QString& age);
    // Whole years from a birth date shown "MM/dd/yyyy" to today; 0 for no date or one after today.
    static int AgeFromBirthDate(const QString& birthDate, const QDate& today);

  private:
    db::Connection& c_;
};

} // namespace opd::clinical
