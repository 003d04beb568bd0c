#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/ColumnSizes.h"

namespace opd::db {
class Connection;
}

namespace opd::components {

// The patient as the master file keeps it; names in capitals, a suffix (JR, SR, III) in the first name.
struct PatientRecord {
    QString hospNum; // empty for a patient not yet in the master file
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex; // "M" or "F"
    QDate birthDate;
    QString civilStatus;
    QString houseStreet;
    QString barangay;
    QString town;
    QString province;
    QString zipCode;
    QString contactNumber;
    QString cardNumber;
    QString occupation;
    QString nationality;
    QString religion;
    QString emergencyContact;
    QString emergencyContactNumber;
};

// One out-patient visit.
struct VisitRecord {
    enum class Account { Personal, HMO, Company };

    QString idNum; // empty for a new visit
    QString hospNum;
    QDateTime admDate;
    int registrationType = 0;
    QStringList serviceIds; // up to five
    QStringList doctorIds;  // up to five
    Account account = Account::Personal;
    QString accountNum; // the HMO or company account; the patient's own number when personal
    QString hmoApprovalNum;
    QString chiefComplaint;
    QString userId;
    QString hostName;
};

// Registers visits: the master file, the visit and its history row in one transaction, with hospital
// and admission numbers taken atomically from their counters.
class RegistrationService {
  public:
    struct Result {
        QString hospNum;
        QString idNum;
        QDateTime admDate;
        bool newPatient = false;
    };

    static constexpr int maxServices = 5;
    static constexpr int maxDoctors = 5;

    // The code tables the registration screen offers.
    struct Code {
        QString code;
        QString name;
        QString extra; // doctors: the clinic room; addresses: the zip code; accounts: "HMO" or "COMPANY"
        QString town;
        QString province;
        QString specialty = {}; // doctors: the specialty
        QString serviceId = {}; // doctors: the service the doctor belongs to
    };
    struct CodeLists {
        QList<Code> registrationTypes; // in the order of their codes
        QList<Code> services;
        QList<Code> doctors;
        QList<Code> addresses;
        QList<Code> accounts;
    };

    explicit RegistrationService(db::Connection& connection) : connection_(connection) {}

    CodeLists loadCodeLists() const;
    // The registration entries the site requires (the names of the required-entry settings).
    QStringList requiredEntries() const;

    // What is wrong with the entries, each a message for the clerk; empty when they can be saved.
    QStringList validate(const PatientRecord& patient, const VisitRecord& visit, const QDate& today,
                         const QStringList& required = {}) const;
    // A new visit of a known patient (hospNum set) or of a new one. Throws DbError or std::invalid_argument.
    Result registerVisit(PatientRecord patient, VisitRecord visit);
    // Saves an edited visit and the patient's details; only on the day of the visit and the day after.
    void updateVisit(const PatientRecord& patient, const VisitRecord& visit);

    // The patient's newest visit of today that is neither discharged nor revoked.
    struct OpenVisit {
        QString idNum;
        QDateTime admDate;
    };
    std::optional<OpenVisit> openVisitToday(const QString& hospNum) const;
    // The patient's newest visit of an earlier day that is neither discharged nor revoked.
    std::optional<OpenVisit> olderOpenVisit(const QString& hospNum) const;
    // The patient's newest visit that was not revoked: a follow-up is offered its services and doctors.
    std::optional<VisitRecord> lastVisit(const QString& hospNum) const;

    std::optional<PatientRecord> loadPatient(const QString& hospNum) const;
    std::optional<VisitRecord> loadVisit(const QString& idNum) const;

    // A registration may be edited on its own day and the day after.
    static bool mayEdit(const QDate& admissionDate, const QDate& serverDate);
    // Age as the visit stores it: whole years, or months under one year.
    static QString ageText(const QDate& birthDate, const QDate& on);
    // A number from a format: {seq:N} the counter with at least N digits, {yy}/{yyyy} the year.
    static QString formatNumber(const QString& format, qint64 sequence, const QDate& date);

    // The length of a column the registration writes (tbMaster, tbMaster2 or tbOutPatient); 0 when
    // unknown. The entry boxes stop there.
    int maxLength(const QString& column) const;

  private:
    struct Lengths {
        app::ColumnSizes master, details, visit;
    };
    const Lengths& lengths() const;
    QStringList tooLong(const PatientRecord& patient, const VisitRecord& visit) const;

    QString nextNumber(const char* counterColumn, const char* formatColumn, const QDate& date);
    void writePatientDetails(const PatientRecord& patient, bool isNew);

    db::Connection& connection_;
    mutable std::optional<Lengths> lengths_;
};

} // namespace opd::components
