#pragma once

#include "OrderVisit.h"

#include "app/AccountChecks.h"
#include "charges/ItemPricing.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace opd::app {
class Messages;
struct SiteSettings;
} // namespace opd::app

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// The visit's attending doctor: the first doctor of the visit.
struct AttendingDoctor {
    QString id;
    QString name; // "DR. LAST, FIRST MIDDLE"
};

// The visit a nurse's window was opened for: its header, its membership and admission type, its
// attending doctor and its rate class. Loaded when the window opens (and on F5), kept by the window.
class ClinicalVisit {
  public:
    // What decides the rate class besides the site's switches.
    struct RateFacts {
        app::AccountCheck companyTag = app::AccountCheck::No;   // the visit is tagged to a company
        app::AccountCheck hmo = app::AccountCheck::No;          // the account is an HMO account
        app::AccountCheck companyRateH = app::AccountCheck::No; // a company account priced at rate H
    };
    // The rate class: "A"; "F" for a company-tagged visit where the assessment's company rate is
    // allowed; then an HMO account's "SA" (socialized) or "H" where HMO rates apply; then "H" for a
    // company account priced at rate H. Each later rule overrides the earlier. Nothing when a check
    // that counts under the switches failed: such a visit is not priced as an ordinary account.
    static std::optional<QString> rateClassOf(const app::SiteSettings& settings, const RateFacts& facts);

    // Reads the visit. One that does not exist leaves the header empty (found false) but still has
    // its doctor and rate class. An account check that fails is reported and leaves the visit
    // unpriced. Other database failures throw.
    static ClinicalVisit load(db::Connection& connection, const app::SiteSettings& settings,
                              app::AccountChecks& checks, app::Messages& messages, const QString& idNum,
                              const QString& hospNum);
    static AttendingDoctor attendingDoctorOf(db::Connection& connection, const QString& idNum);

    bool found = false;
    QString idNum;
    QString hospNum;
    QString patientName; // "LAST ,FIRST MIDDLE"
    QString sex;
    QString civilStatus;
    QString birthDate; // "MM/dd/yyyy"
    QString age;
    QString room;
    QString admitted;   // "MM/dd/yyyy"
    QString discharged; // empty while the visit is not discharged
    QDateTime admissionDate;
    QDateTime dischargeDate;
    QDateTime billingDate; // not valid while the visit is not billed
    QString company;
    QString membership;
    QString admissionType;
    QString chiefComplaint;
    QString mannerOfAdmission; // how the patient came: the visit's registration type
    AttendingDoctor doctor;
    QString diet;
    OrderVisit order;
};

} // namespace opd::clinical
