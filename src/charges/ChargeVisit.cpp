/*
 * Reads an outpatient visit into a ChargeVisit. header() fills the names, dates and doctors shown
 * on a charge window. load() builds on header() and sets the rate class and the
 * specialized-company and Tamblor pricing flags from the account check and the site settings.
 * Either one returns nothing when the visit cannot be opened.
 */
#include "ChargeVisit.h"

#include "app/AccountChecks.h"
#include "app/DoctorName.h"
#include "app/SiteSettings.h"
#include "components/mastersearch/clsOutPatient.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"
#include "db/procs/PatientData.h"

namespace opd::charges {

namespace {

// An invalid or null date becomes an empty string rather than a formatted one.
QString dateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// Returns an empty name when the doctor id matches no row; only the first row is used.
QString doctorName(db::Connection& c, const QString& doctorId) {
    const auto rows = db::build_file::Doctor(c, doctorId);
    if (rows.isEmpty())
        return {};
    return app::doctorName(app::DoctorNameOrder::FirstLast, rows.first().text(QStringLiteral("LastName")),
                           rows.first().text(QStringLiteral("FirstName")));
}

} // namespace

std::optional<ChargeVisit> ChargeVisit::header(db::Connection& connection, const QString& idNum,
                                               const QString& hospNum) {
    components::clsOutPatient visit(connection);
    if (!visit.OpenOutPatient(idNum, hospNum))
        return std::nullopt;
    ChargeVisit v;
    v.idNum = visit.IDNum;
    v.hospNum = visit.HospNum;
    const components::MasterPatient& p = visit.Patient;
    // Built as "LAST ,FIRST MIDDLE", so a blank middle name leaves a trailing space.
    v.patientName = p.LastName.trimmed() + QStringLiteral(" ,") + p.FirstName.trimmed() + QLatin1Char(' ') +
                    p.MiddleName.trimmed();
    v.sex = p.Sex;
    v.civilStatus = p.CivilStatus;
    v.birthDate = dateText(p.BirthDate);
    v.age = p.Age;
    // The room is always "ER/OPD" for a visit opened here.
    v.room = QStringLiteral("ER/OPD");
    v.company = visit.Account.Company;
    v.consultationDate = dateText(visit.AdmissionDate.date());
    v.dischargeDate = visit.dischargeDate.isValid() ? dateText(visit.dischargeDate.date()) : QString();
    v.admittingDoctor = doctorName(connection, visit.Admission.AdmittingDoctor);
    v.attendingDoctor = doctorName(connection, visit.Admission.AttendingDoctor1);
    v.pricing.idNum = v.idNum;
    v.pricing.hospNum = v.hospNum;
    v.pricing.accountNumber = visit.Account.AccountNumber.trimmed();
    // The requesting doctor comes from the first VisitDoctor row. With no row, both requesting
    // fields stay blank and tamblor keeps its default.
    const auto doctor = db::patient_data::VisitDoctor(connection, v.idNum);
    if (!doctor.isEmpty()) {
        const auto row = doctor.first();
        v.requestingDoctorId = row.text(QStringLiteral("DoctorID"));
        if (!v.requestingDoctorId.isEmpty())
            v.requestingDoctor = app::doctorName(
                app::DoctorNameOrder::LastFirstMiddle, row.text(QStringLiteral("LastName")),
                row.text(QStringLiteral("FirstName")), row.text(QStringLiteral("MiddleName")));
        v.pricing.tamblor = row.flag(QStringLiteral("Tamblor")); // as the visit says; the site decides
    }
    return v;
}

std::optional<ChargeVisit> ChargeVisit::load(db::Connection& connection, const app::SiteSettings& settings,
                                             app::AccountChecks& checks, const QString& idNum,
                                             const QString& hospNum) {
    std::optional<ChargeVisit> opened = header(connection, idNum, hospNum);
    if (!opened)
        return std::nullopt;
    ChargeVisit& v = *opened;
    VisitPricing& pricing = v.pricing;
    // Rate class "A" stands unless the account is an HMO one. In that case it is "SA" when the
    // site socializes HMO rates, else "H".
    pricing.rateClass = QStringLiteral("A");
    switch (checks.CheckHMOAccount(pricing.accountNumber)) {
    case app::AccountCheck::Yes:
        pricing.rateClass = settings.isAllowSocializeHMORate ? QStringLiteral("SA") : QStringLiteral("H");
        break;
    case app::AccountCheck::Failed:
        // A failed check throws instead of returning nothing, so a visit that cannot be priced is
        // kept apart from one that does not exist.
        throw AccountCheckFailed();
    case app::AccountCheck::No:
        break;
    }
    // All three must hold: the site setting, a non-empty account number and at least one row from
    // spBuild_CanAddItems. Short-circuiting skips the query when either of the first two fails.
    pricing.specializedCompany =
        settings.isAllowSpecializedCompanyRate && !pricing.accountNumber.isEmpty() &&
        !db::build_file::spBuild_CanAddItems(connection, pricing.accountNumber).isEmpty();

    pricing.tamblor = settings.isAllowTamblor && pricing.tamblor;
    return opened;
}

} // namespace opd::charges
