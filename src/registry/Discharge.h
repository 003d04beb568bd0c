#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace opd::app {
class Messages;
struct SiteSettings;
} // namespace opd::app

namespace opd::db {
class Connection;
}

namespace opd::registry {

// The outcome of a consultation as the discharge entry shows and saves it.
struct DischargeRecord {
    QString hospNum;
    QString idNum;
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex; // "M" or "F"
    QDate birthDate;
    QString age;
    QDateTime admitted;
    QDateTime discharged; // not valid: the visit is saved without being discharged
    int category = 0;     // 0 Consultation, 1 D.O.A / Natural Death, 2 For Admission, 3 DAMA/HAMA, 4 For ER
    int classification = -1; // 0 .. 12; -1 none chosen
    QString reasonOfReferral;
    QString referredFrom;
    std::array<QString, 5> doctorIds;
    std::array<QString, 5> doctorNames;
    std::array<QString, 5> serviceIds;
    std::array<QString, 5> serviceNames;
    QString chiefComplaints;
    QString initialDiagnosis;
    QString findings;
    QString medications;
    // The visit's discharge as it stood when the record was read: a save refuses a visit another desk has
    // discharged (or re-discharged) since.
    QDateTime storedDischarge;
    // The doctors and services the visit carried when it was read. They stay good for this visit even
    // after a doctor leaves or a service is closed (or its code is removed from the list).
    std::array<QString, 5> recordedDoctorIds;
    std::array<QString, 5> recordedServiceIds;
    bool isRecordedDoctor(const QString& id) const { return isRecorded(recordedDoctorIds, id); }
    bool isRecordedService(const QString& id) const { return isRecorded(recordedServiceIds, id); }

    static constexpr int referredClassification = 7;
    // The code the visit keeps for a category: "E", "D", "A", "M" (DAMA/HAMA and For ER alike).
    static QString categoryCode(int category);

  private:
    static bool isRecorded(const std::array<QString, 5>& ids, const QString& id) {
        const QString code = id.trimmed();
        if (code.isEmpty())
            return false;
        for (const QString& recorded : ids)
            if (recorded.trimmed().compare(code, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

// Closing an out-patient visit: the record read for the discharge entry, the discharge date's test, the
// checks before saving and the save itself, in one transaction.
class DischargeService {
  public:
    static const QString invalidDischargeDate;
    static const QString savedMessage;

    DischargeService(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages)
        : connection_(connection), settings_(settings), messages_(messages) {}

    // The visit's record; nothing when the visit does not exist. An undischarged visit comes with no
    // discharge date (the screen proposes the server's time).
    std::optional<DischargeRecord> load(const QString& idNum, const QString& hospNum);

    // A discharge may not come before the day of admission nor after the server's clock.
    static bool isValidDischarge(const QDateTime& discharged, const QDateTime& admitted,
                                 const QDateTime& now);

    // Unfinished work that keeps the visit from being discharged: tells the user and answers true.
    bool hasPendingWork(const QString& idNum);

    // The checks in their order, each telling the user why it stops, then the save in one transaction;
    // "OPD Record was successfully discharged!" only after the commit. False when nothing was saved.
    bool save(const DischargeRecord& record, const QString& employeeCode);

  private:
    bool refuses(const DischargeRecord& record);
    void write(const DischargeRecord& record, const QString& employeeCode);

    db::Connection& connection_;
    const app::SiteSettings& settings_;
    app::Messages& messages_;
};

} // namespace opd::registry
