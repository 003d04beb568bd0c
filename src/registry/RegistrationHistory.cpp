/*
 * Gives a patient's registration history for display and printing. It provides the identity behind
 * a visit, and the past consultations or confinements as header and text rows. Stored-procedure
 * results are turned to text cell by cell. The first two cells of a picked row, the hospital and
 * admission numbers, choose the report to print and supply its arguments.
 */
#include "RegistrationHistory.h"

#include "db/Connection.h"
#include "db/procs/Consultations.h"

namespace opd::registry {

// Empty when no visit has that admission number. Because the master record is left-joined, a visit
// without one still gives an identity, with empty name fields.
std::optional<RegistrationHistory::Identity> RegistrationHistory::identity(const QString& idNum) const {
    const db::ResultSet rows = connection_.query(
        QStringLiteral("SELECT a.HospNum, b.LastName, b.FirstName, b.MiddleName, a.Age, b.BirthDate, b.Sex"
                       " FROM patient_data.tbOutPatient a"
                       " LEFT JOIN patient_data.tbMaster b ON a.HospNum = b.HospNum"
                       " WHERE a.IDNum = ?"),
        {idNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const auto row = rows.first();
    Identity identity;
    identity.hospNum = row.text(QStringLiteral("HospNum"));
    identity.lastName = row.text(QStringLiteral("LastName"));
    identity.firstName = row.text(QStringLiteral("FirstName"));
    identity.middleName = row.text(QStringLiteral("MiddleName"));
    identity.age = row.text(QStringLiteral("Age"));
    identity.birthDate = row.date(QStringLiteral("BirthDate"));
    // Any Sex value other than exactly "M", empty included, counts as not male.
    identity.male = row.text(QStringLiteral("Sex")) == QLatin1String("M");
    return identity;
}

// HospNum and IDNum come first because printRequest reads them back by position. Only the date
// caption differs between the two lists.
QStringList RegistrationHistory::headers(List list) {
    return {QStringLiteral("HospNum"),
            QStringLiteral("IDNum"),
            list == List::Consultations ? QStringLiteral("Consultation Date")
                                        : QStringLiteral("Admission Date"),
            QStringLiteral("Discharge Date"),
            QStringLiteral("Billing Date"),
            QStringLiteral("Initial Diagnosis"),
            QStringLiteral("Final Diagnosis")};
}

// Nulls become empty text, and timestamps use "MM/dd/yyyy hh:mm AP". Every other value is left to
// ResultSet::toText.
QString RegistrationHistory::cellText(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    return db::ResultSet::toText(value);
}

RegistrationHistory::Lines RegistrationHistory::linesOf(const db::ResultSet& rows,
                                                        const QStringList& headers) {
    Lines lines;
    lines.headers = headers;
    lines.rows.reserve(rows.size());
    // One text row per result row, with as many cells as the result has columns. The cell count is
    // not checked against the headers.
    for (int r = 0; r < rows.size(); ++r) {
        QStringList texts;
        texts.reserve(rows.values(r).size());
        for (const QVariant& value : rows.values(r))
            texts << cellText(value);
        lines.rows << texts;
    }
    return lines;
}

RegistrationHistory::Lines RegistrationHistory::consultations(const QString& hospNum) const {
    return linesOf(db::patient_data::sp_AOPD_LoadConsultation(connection_, hospNum),
                   headers(List::Consultations));
}

RegistrationHistory::Lines RegistrationHistory::confinements(const QString& hospNum) const {
    return linesOf(db::patient_data::sp_AOPD_LoadConfinementDischarges(connection_, hospNum),
                   headers(List::Confinements));
}

std::optional<RegistrationHistory::PrintRequest>
RegistrationHistory::printRequest(List list, const QStringList& row, const QString& hospNumber,
                                  const QString& hospitalName, const QString& hospitalAddress) {
    // QStringList::value gives an empty string for a row that is too short, so a row without a
    // hospital number prints nothing.
    const QString hospNum = row.value(0).trimmed();
    if (hospNum.isEmpty())
        return std::nullopt;
    const QString idNum = row.value(1).trimmed();
    // Consultations print with the patient's number and the given hospital number. Confinements
    // print the discharge instructions with the hospital's name and address instead.
    if (list == List::Consultations)
        return PrintRequest{QStringLiteral("PreviousConsultations"),
                            {hospNum, hospNumber.trimmed(), idNum},
                            QStringLiteral("Previous OPD Registration")};
    return PrintRequest{QStringLiteral("DischargeInstructions_MedicationSheetNew"),
                        {hospNum, hospitalName, hospitalAddress, idNum},
                        QStringLiteral("In-Patient Confinement Discharge Instruction")};
}

} // namespace opd::registry
