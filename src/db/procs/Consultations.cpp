#include "Consultations.h"

namespace opd::db::patient_data {

namespace {

// The rows with their dates as timestamps (SQLite hands them over as text) and the columns named as
// the screens head them.
ResultSet named(const ResultSet& rows, const QStringList& columns) {
    std::vector<QVariantList> out;
    out.reserve(static_cast<size_t>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        QVariantList values = rows.values(r);
        for (int column = 2; column <= 4; ++column) {
            const QDateTime at = ResultSet::toDateTime(values[column]);
            values[column] = at.isValid() ? QVariant(at) : QVariant(QMetaType(QMetaType::QDateTime));
        }
        out.push_back(std::move(values));
    }
    return ResultSet(columns, std::move(out));
}

} // namespace

ResultSet sp_AOPD_LoadConsultation(Connection& c, const QString& hospNum) {
    // The diagnoses are written more than once during a visit: the first initial diagnosis and the
    // last findings stand for it, so that each visit is one line. A revoked registration is part of the
    // patient's history and is listed with the others.
    const ResultSet rows = c.query(
        QStringLiteral("SELECT o.HospNum, o.IDNum, o.AdmDate, o.DcrDate, o.BillingDate,"
                       " COALESCE((SELECT h.AdmDiagnosis FROM patient_data.tbOutPatientHistory h"
                       "   WHERE h.IDNum = o.IDNum AND COALESCE(h.AdmDiagnosis, '') <> ''"
                       "   ORDER BY h.Transdate, h.HistoryID LIMIT 1), '') AS InitialDiagnosis,"
                       " COALESCE((SELECT h.Findings FROM patient_data.tbOutPatientHistory h"
                       "   WHERE h.IDNum = o.IDNum AND COALESCE(h.Findings, '') <> ''"
                       "   ORDER BY h.Transdate DESC, h.HistoryID DESC LIMIT 1), '') AS FinalDiagnosis"
                       " FROM patient_data.tbOutPatient o"
                       " WHERE o.HospNum = ?"
                       " ORDER BY o.AdmDate DESC, o.IDNum DESC"),
        {hospNum.trimmed()});
    return named(rows,
                 {QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("Consultation Date"),
                  QStringLiteral("Discharge Date"), QStringLiteral("Billing Date"),
                  QStringLiteral("Initial Diagnosis"), QStringLiteral("Final Diagnosis")});
}

ResultSet sp_AOPD_LoadConfinementDischarges(Connection& c, const QString& hospNum) {
    // A confinement with several instruction or medicine lines is still one confinement.
    const ResultSet rows = c.query(
        QStringLiteral(
            "SELECT a.HospNum, a.IDNum, a.AdmDate, a.DcrDate, a.BillingDate,"
            " COALESCE((SELECT h.AdmDiagnosis FROM patient_data.tbPatientHistory h"
            "   WHERE h.IDNum = a.IDNum AND COALESCE(h.AdmDiagnosis, '') <> ''"
            "   ORDER BY h.Transdate, h.HistoryID LIMIT 1), '') AS InitialDiagnosis,"
            " COALESCE((SELECT h.FinalDiagnosis FROM patient_data.tbPatientHistory h"
            "   WHERE h.IDNum = a.IDNum AND COALESCE(h.FinalDiagnosis, '') <> ''"
            "   ORDER BY h.Transdate DESC, h.HistoryID DESC LIMIT 1), '') AS FinalDiagnosis"
            " FROM patient_data.tbPatient a"
            " WHERE a.HospNum = ?"
            "   AND (EXISTS (SELECT 1 FROM station.tbNurseDischargeInstructions i WHERE i.IDNum = a.IDNum)"
            "     OR EXISTS (SELECT 1 FROM station.tbNurseDischargeMedications d WHERE d.IDNum = a.IDNum))"
            " ORDER BY a.AdmDate DESC, a.IDNum DESC"),
        {hospNum.trimmed()});
    return named(rows, {QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("Admission Date"),
                        QStringLiteral("Discharge Date"), QStringLiteral("Billing Date"),
                        QStringLiteral("Initial Diagnosis"), QStringLiteral("Final Diagnosis")});
}

} // namespace opd::db::patient_data
