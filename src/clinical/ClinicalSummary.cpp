/*
 * Reads the summary tab's data with plain SQL through the connection. confinements merges
 * in-patient confinements and out-patient visits into one list, newest first. personalInfo joins
 * the two master tables into the personal facts and builds the address from its parts.
 */
#include "ClinicalSummary.h"

#include "db/Connection.h"

namespace opd::clinical {

const QString ClinicalSummary::templateName = QStringLiteral("ClinicalSummary");

namespace {

// Keeps only non-blank parts, in street, barangay, town, province order: street "A", a blank
// barangay, town "B" and province "C" give "A, B, C". All blank gives an empty string.
QString addressOf(const db::ResultSet::Row& r) {
    QStringList parts;
    for (const char* column : {"HouseStreet", "Barangay", "Town", "Province"})
        if (const QString part = r.text(QLatin1String(column)).trimmed(); !part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}

} // namespace

// UNION ALL keeps both kinds of stay. Out-patient visits with status 'R' are left out. The ORDER
// BY sorts the whole union, by admission date and then by number. The trimmed hospital number is
// bound twice, once for each placeholder. A null discharge date becomes an invalid QDateTime, and
// an in-patient row without a room gets an empty room.
QList<Confinement> ClinicalSummary::confinements(const QString& hospNum) {
    QList<Confinement> out;
    const db::ResultSet rows = c_.query(
        QStringLiteral("SELECT IDNum, AdmDate, DcrDate, COALESCE(RoomID, '') AS Room, 0 AS OutPatient"
                       " FROM patient_data.tbPatient WHERE HospNum = ?"
                       " UNION ALL SELECT IDNum, AdmDate, DcrDate, 'ER/OPD' AS Room, 1 AS OutPatient"
                       " FROM patient_data.tbOutPatient WHERE HospNum = ? AND OPDStatus <> 'R'"
                       " ORDER BY AdmDate DESC, IDNum DESC"),
        {hospNum.trimmed(), hospNum.trimmed()});
    for (const auto& r : rows)
        out << Confinement{r.text(QStringLiteral("IDNum")), r.dateTime(QStringLiteral("AdmDate")),
                           r.isNull(QStringLiteral("DcrDate")) ? QDateTime()
                                                               : r.dateTime(QStringLiteral("DcrDate")),
                           r.text(QStringLiteral("Room")), r.flag(QStringLiteral("OutPatient"))};
    return out;
}

// The LEFT JOIN lets a patient without a second master record still get address and civil status.
// An unknown number returns a PersonalInfo with all fields empty. Only the first row is read.
PersonalInfo ClinicalSummary::personalInfo(const QString& hospNum) {
    const db::ResultSet rows = c_.query(
        QStringLiteral(
            "SELECT m.HouseStreet, m.Barangay, m.Town, m.Province, m.CivilStatus,"
            " m2.BirthPlace, m2.Nationality, m2.Religion, m2.SpouseName, m2.FatherName, m2.MotherName"
            " FROM patient_data.tbMaster m LEFT JOIN patient_data.tbMaster2 m2 ON m2.HospNum = m.HospNum"
            " WHERE m.HospNum = ?"),
        {hospNum.trimmed()});
    PersonalInfo p;
    if (rows.isEmpty())
        return p;
    const auto r = rows.first();
    p.address = addressOf(r);
    p.birthPlace = r.text(QStringLiteral("BirthPlace"));
    p.nationality = r.text(QStringLiteral("Nationality"));
    p.religion = r.text(QStringLiteral("Religion"));
    p.civilStatus = r.text(QStringLiteral("CivilStatus"));
    p.spouse = r.text(QStringLiteral("SpouseName"));
    p.father = r.text(QStringLiteral("FatherName"));
    p.mother = r.text(QStringLiteral("MotherName"));
    return p;
}

} // namespace opd::clinical
