/*
 * Loads one out-patient visit, the patient's master record and the visit account's company into
 * the public members of a clsOutPatient, using a single joined query keyed on the visit number and
 * the hospital number. OpenOutPatient empties every member, then fills the dates, the patient, the
 * account and the admission record from the one row it reads. Refresh repeats the open for the
 * numbers already held and puts those numbers back if the read fails. clear is the shared reset
 * that both paths depend on, so a failed open never leaves an earlier visit's data in place.
 */
#include "clsOutPatient.h"

#include "components/registration/RegistrationService.h"
#include "db/Connection.h"

namespace opd::components {

bool clsOutPatient::OpenOutPatient(const QString& idNum, const QString& hospNum) {
    // Clearing first is what makes a false return leave every member empty, the numbers included,
    // so isOpen then reports false.
    clear();
    // The LEFT JOIN keeps a visit whose account has no company row, and COALESCE turns that case
    // into an empty company. Both numbers are trimmed before binding, so spaces around a typed
    // number still match.
    const db::ResultSet rows = connection_.query(
        QStringLiteral(
            "SELECT o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, o.BillingDate, o.Age AS VisitAge,"
            " o.AccountNum AS VisitAccount, o.DoctorID1, m.LastName, m.FirstName, m.MiddleName, m.Sex,"
            " m.CivilStatus, m.BirthDate, m.BloodType, m.AccountNum AS PatientAccount,"
            " COALESCE(c.Company, '') AS Company"
            " FROM patient_data.tbOutPatient o JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum"
            " LEFT JOIN build_file.tbCoCompany c ON c.AccountNum = o.AccountNum"
            " WHERE o.IDNum = ? AND o.HospNum = ?"),
        {idNum.trimmed(), hospNum.trimmed()});
    if (rows.isEmpty())
        return false;
    // Only the first row is used, because the WHERE clause fixes both numbers.
    const auto row = rows.first();
    IDNum = row.text(QStringLiteral("IDNum"));
    HospNum = row.text(QStringLiteral("HospNum"));
    AdmissionDate = row.dateTime(QStringLiteral("AdmDate"));
    dischargeDate = row.dateTime(QStringLiteral("DcrDate"));
    BillingDate = row.dateTime(QStringLiteral("BillingDate"));

    Patient.HospNum = HospNum;
    Patient.LastName = row.text(QStringLiteral("LastName"));
    Patient.FirstName = row.text(QStringLiteral("FirstName"));
    Patient.MiddleName = row.text(QStringLiteral("MiddleName"));
    Patient.Sex = row.text(QStringLiteral("Sex"));
    Patient.CivilStatus = row.text(QStringLiteral("CivilStatus"));
    Patient.BirthDate = row.date(QStringLiteral("BirthDate"));
    Patient.BloodType = row.text(QStringLiteral("BloodType"));
    Patient.AccountNumber = row.text(QStringLiteral("PatientAccount"));
    // The age recorded with the visit is used when present. Only when it is empty and the birth
    // date is valid is an age computed, and it is computed as of the admission date, not today.
    Patient.Age = row.text(QStringLiteral("VisitAge"));
    if (Patient.Age.isEmpty() && Patient.BirthDate.isValid())
        Patient.Age = RegistrationService::ageText(Patient.BirthDate, AdmissionDate.date());

    Account.Company = row.text(QStringLiteral("Company"));
    Account.AccountNumber = row.text(QStringLiteral("VisitAccount"));

    Admission.IdNumber = IDNum;
    Admission.HospitalNumber = HospNum;
    Admission.AdmissionDate = AdmissionDate;
    Admission.BillingDate = BillingDate;
    Admission.Age = Patient.Age;
    Admission.AttendingDoctor1 = row.text(QStringLiteral("DoctorID1"));
    // Only one doctor column is read, so the admitting doctor is given the same value as the first
    // attending doctor.
    Admission.AdmittingDoctor = Admission.AttendingDoctor1;
    return true;
}

bool clsOutPatient::Refresh() {
    if (!isOpen())
        return false;
    // Copies are needed because OpenOutPatient clears IDNum and HospNum before it reads.
    const QString idNum = IDNum;
    const QString hospNum = HospNum;
    if (OpenOutPatient(idNum, hospNum))
        return true;
    // The window stays with its visit even when the visit cannot be read just now.
    IDNum = idNum;
    HospNum = hospNum;
    return false;
}

void clsOutPatient::clear() {
    IDNum.clear();
    HospNum.clear();
    AdmissionDate = {};
    dischargeDate = {};
    BillingDate = {};
    Patient = {};
    Account = {};
    Admission = {};
}

} // namespace opd::components
