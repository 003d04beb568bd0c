/*
 * Reads what the clinical information window shows: the patient's names and birth data through two
 * master searches, and the list of previous consultations. Nothing here writes.
 */
#include "ClinicalInformation.h"

#include "db/procs/Consultations.h"
#include "db/procs/PatientData.h"

namespace opd::clinical {

// A blank hospital number returns nothing before any query runs. Names come from the first row of
// the first search. The second search passes only the number, with every other filter empty, and
// fills birth date and age. When it finds nothing, the identity is still returned with those two
// left empty.
std::optional<ClinicalInformation::Identity> ClinicalInformation::identity(const QString& hospNum) const {
    const QString number = hospNum.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    // The names as they are kept; the birth date and the age as the master search shows them.
    const db::ResultSet names = db::patient_data::sp_aopd_search_tbmaster(connection_, number);
    if (names.isEmpty())
        return std::nullopt;
    Identity identity;
    const auto name = names.first();
    identity.lastName = name.text(QStringLiteral("LastName"));
    identity.firstName = name.text(QStringLiteral("FirstName"));
    identity.middleName = name.text(QStringLiteral("MiddleName"));
    const db::ResultSet found =
        db::patient_data::sp_Adm_MasterPatientSearch(connection_, {}, {}, {}, {}, number, {}, 0, 0);
    if (!found.isEmpty()) {
        identity.birthDate = found.first().text(QStringLiteral("BirthDate"));
        identity.age = found.first().text(QStringLiteral("Age"));
    }
    return identity;
}

// The hospital number goes to the procedure as given, without trimming.
db::ResultSet ClinicalInformation::consultations(const QString& hospNum) const {
    return db::patient_data::sp_AOPD_LoadConsultation(connection_, hospNum);
}

} // namespace opd::clinical
