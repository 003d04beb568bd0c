#pragma once

#include "ItemPricing.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace opd::app {
class AccountChecks;
struct SiteSettings;
} // namespace opd::app

namespace opd::db {
class Connection;
}

namespace opd::charges {

// The account of a visit could not be checked (the check has told the user): the visit is not priced.
struct AccountCheckFailed : std::runtime_error {
    AccountCheckFailed() : std::runtime_error("the account of the visit could not be checked") {}
};

// The visit a charge window was opened for: the header it shows and how its items are priced. Read once
// when the window opens and kept by it for its whole life.
struct ChargeVisit {
    QString idNum;
    QString hospNum;
    QString patientName; // "LAST ,FIRST MIDDLE"
    QString sex;
    QString civilStatus;
    QString birthDate; // "MM/dd/yyyy"
    QString age;
    QString room;
    QString consultationDate; // "MM/dd/yyyy"
    QString dischargeDate;    // blank while the visit is not discharged
    QString company;
    QString admittingDoctor; // names
    QString attendingDoctor;
    QString requestingDoctorId;
    QString requestingDoctor; // "DR. LAST, FIRST MIDDLE", blank when the visit has none
    VisitPricing pricing;

    // Opens the visit; nothing when it does not exist. An account check that fails throws AccountCheckFailed:
    // such a visit is never priced as an ordinary account.
    static std::optional<ChargeVisit> load(db::Connection& connection, const app::SiteSettings& settings,
                                           app::AccountChecks& checks, const QString& idNum,
                                           const QString& hospNum);
    // The header alone (names, dates, doctors), without the account checks and pricing.
    static std::optional<ChargeVisit> header(db::Connection& connection, const QString& idNum,
                                             const QString& hospNum);
};

} // namespace opd::charges
