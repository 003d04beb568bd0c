/*
 * Builds the visit the nurse's window works on, in a fixed order. The patient and dates come from
 * clsOutPatient. An SQL query adds the admission type, membership, complaint and service. The
 * doctor and diet follow. Then the OrderVisit for order entry is filled: its pricing is first
 * copied from ChargeVisit, and the rate class decided from the site switches and account checks is
 * written over it. priced becomes true only when that rate class is decided.
 */
#include "ClinicalVisit.h"

#include "RequestLog.h"
#include "app/DoctorName.h"
#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "charges/ChargeVisit.h"
#include "components/mastersearch/clsOutPatient.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/PatientData.h"

namespace opd::clinical {

namespace {

// An invalid date gives an empty string rather than text.
QString dateText(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

} // namespace

// Starts from "A" and applies the company tag, HMO and company-rate-H checks in that order, so a
// later Yes overrides an earlier one. With company tag Yes and HMO Yes, the result is "H", or "SA"
// with socialized HMO rates on. Company tag alone gives "F". A Failed check returns nothing, even
// after an earlier Yes. A check whose switch is off is ignored.
std::optional<QString> ClinicalVisit::rateClassOf(const app::SiteSettings& s, const RateFacts& f) {
    QString rate = QStringLiteral("A");
    // A check only counts where its switch is on; a failed one that counts leaves the class unknown.
    if (s.isAllowOPDAssessmentCompanyRate) {
        if (f.companyTag == app::AccountCheck::Failed)
            return std::nullopt;
        if (f.companyTag == app::AccountCheck::Yes)
            rate = QStringLiteral("F");
    }
    if (s.isHMORate) {
        if (f.hmo == app::AccountCheck::Failed)
            return std::nullopt;
        if (f.hmo == app::AccountCheck::Yes)
            rate = s.isAllowSocializeHMORate ? QStringLiteral("SA") : QStringLiteral("H");
    }
    if (s.IsAllowCompanyRateAsRateH) {
        if (f.companyRateH == app::AccountCheck::Failed)
            return std::nullopt;
        if (f.companyRateH == app::AccountCheck::Yes)
            rate = QStringLiteral("H");
    }
    return rate;
}

// Uses the first row only. With no row the doctor keeps an empty id and name.
AttendingDoctor ClinicalVisit::attendingDoctorOf(db::Connection& connection, const QString& idNum) {
    const auto rows = db::patient_data::VisitDoctor(connection, idNum);
    AttendingDoctor doctor;
    if (rows.isEmpty())
        return doctor;
    const auto row = rows.first();
    doctor.id = row.text(QStringLiteral("DoctorID"));
    doctor.name =
        app::doctorName(app::DoctorNameOrder::LastFirstMiddle, row.text(QStringLiteral("LastName")),
                        row.text(QStringLiteral("FirstName")), row.text(QStringLiteral("MiddleName")));
    return doctor;
}

// found is set only when clsOutPatient opens the visit. Without it the patient fields stay empty,
// but the later queries still run on the trimmed id.
ClinicalVisit ClinicalVisit::load(db::Connection& c, const app::SiteSettings& settings,
                                  app::AccountChecks& checks, app::Messages& messages, const QString& idNum,
                                  const QString& hospNum) {
    ClinicalVisit v;
    v.idNum = idNum.trimmed();
    v.hospNum = hospNum.trimmed();
    components::clsOutPatient visit(c);
    if (visit.OpenOutPatient(v.idNum, v.hospNum)) {
        v.found = true;
        const components::MasterPatient& p = visit.Patient;
        // The name reads "LAST ,FIRST MIDDLE", each part trimmed.
        v.patientName = p.LastName.trimmed() + QStringLiteral(" ,") + p.FirstName.trimmed() +
                        QLatin1Char(' ') + p.MiddleName.trimmed();
        v.sex = p.Sex;
        v.civilStatus = p.CivilStatus;
        v.birthDate = p.BirthDate.isValid() ? p.BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
        v.age = p.Age;
        v.room = QStringLiteral("OPD");
        v.admissionDate = visit.AdmissionDate;
        v.dischargeDate = visit.dischargeDate;
        v.billingDate = visit.BillingDate;
        v.admitted = dateText(visit.AdmissionDate);
        v.discharged = dateText(visit.dischargeDate);
        v.company = visit.Account.Company;
        v.order.accountNumber = visit.Account.AccountNumber.trimmed();
    }

    // COALESCE keeps every column non-null. The type is "ER" when the visit has an ER number and
    // "OPD" otherwise, and membership depends on a non-empty PhilHealth number.
    const auto kind = c.query(
        QStringLiteral("SELECT CASE WHEN COALESCE(o.ERNum, '') <> '' THEN 'ER' ELSE 'OPD' END AS ADMType,"
                       " CASE WHEN COALESCE(m2.PhilHealthNum, '') <> '' THEN 'MEMBER' ELSE 'NON-MEMBER' END"
                       " AS Membership, COALESCE(o.ChiefComplaint, '') AS ChiefComplaint,"
                       " COALESCE(t.Name, '') AS HowAdmitted, COALESCE(o.ServiceID1, '') AS ServiceID"
                       " FROM patient_data.tbOutPatient o"
                       " LEFT JOIN patient_data.tbMaster2 m2 ON m2.HospNum = o.HospNum"
                       " LEFT JOIN build_file.tbCoRegistrationType t ON t.Code = o.RegistrationType"
                       " WHERE o.IDNum = ?"),
        {v.idNum});
    if (!kind.isEmpty()) {
        v.admissionType = kind.first().text(QStringLiteral("ADMType"));
        v.membership = kind.first().text(QStringLiteral("Membership"));
        v.chiefComplaint = kind.first().text(QStringLiteral("ChiefComplaint")).trimmed();
        v.mannerOfAdmission = kind.first().text(QStringLiteral("HowAdmitted")).trimmed();
        v.order.serviceId = kind.first().text(QStringLiteral("ServiceID")).trimmed();
    }
    v.doctor = attendingDoctorOf(c, v.idNum);
    v.diet = RequestLog(c).diet(v.idNum);

    OrderVisit& order = v.order;
    order.idNum = v.idNum;
    order.hospNum = v.hospNum;
    order.patientName = v.patientName;
    order.attendingDoctorId = v.doctor.id;
    // The doctor's name goes into the order only with a doctor id.
    order.attendingDoctor = v.doctor.id.isEmpty() ? QString() : v.doctor.name;
    order.pricing.idNum = v.idNum;
    order.pricing.hospNum = v.hospNum;
    // These ids and the account number remain the pricing when ChargeVisit gives nothing.
    order.pricing.accountNumber = order.accountNumber;

    // The company's own list and the Tamblor flag as the charge entry reads them for the same visit.
    if (v.found) {
        try {
            // A loaded ChargeVisit replaces the whole pricing, including its ids.
            if (auto charged = charges::ChargeVisit::load(c, settings, checks, v.idNum, v.hospNum))
                order.pricing = charged->pricing;
        } catch (const charges::AccountCheckFailed&) {
            // Returning here skips the rate class, so priced stays false.
            return v; // told already; the visit stays unpriced
        }
    }

    RateFacts facts;
    // Any row from the company check counts as tagged. A database error is reported with its place
    // and marked Failed, which makes rateClassOf give no rate class.
    if (settings.isAllowOPDAssessmentCompanyRate) {
        try {
            facts.companyTag = db::patient_data::spAOPD_CheckLearCompany(c, v.idNum, v.hospNum).isEmpty()
                                   ? app::AccountCheck::No
                                   : app::AccountCheck::Yes;
        } catch (const db::DbError& e) {
            messages.applicationError(e.message(), QStringLiteral("frmFinal"),
                                      QStringLiteral("CheckIfTaggedAsCompany"), 1);
            facts.companyTag = app::AccountCheck::Failed;
        }
    }
    if (settings.isHMORate)
        facts.hmo = checks.CheckHMOAccount(order.accountNumber);
    if (settings.IsAllowCompanyRateAsRateH)
        facts.companyRateH = checks.CheckCompanyAccount(order.accountNumber);
    const std::optional<QString> rate = rateClassOf(settings, facts);
    // Without a rate class, the pricing keeps what ChargeVisit set and the order stays unpriced.
    if (rate) {
        order.pricing.rateClass = *rate;
        order.priced = true;
    }
    return v;
}

} // namespace opd::clinical
