#include "ClinicalSummary.h"

#include "db/Connection.h"
#include "db/procs/PatientData.h"

namespace opd::clinical {

const QString ClinicalSummary::templateName = QStringLiteral("ClinicalSummary");

namespace {

const QString dateFormat = QStringLiteral("MM/dd/yyyy");
const QString dateTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm AP");

QString addressOf(const db::ResultSet::Row& r) {
    QStringList parts;
    for (const char* column : {"HouseStreet", "Barangay", "Town", "Province"})
        if (const QString part = r.text(QLatin1String(column)).trimmed(); !part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(", "));
}

} // namespace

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

PersonalInfo ClinicalSummary::personalInfo(const QString& hospNum) {
    const db::ResultSet rows = c_.query(
        QStringLiteral(
            "SELECT m.HouseStreet, m.Barangay, m.Town, m.Province, m.BirthDate, m.CivilStatus,"
            " m2.Nationality, m2.Religion, m2.SpouseName, m2.FatherName, m2.MotherName"
            " FROM patient_data.tbMaster m LEFT JOIN patient_data.tbMaster2 m2 ON m2.HospNum = m.HospNum"
            " WHERE m.HospNum = ?"),
        {hospNum.trimmed()});
    PersonalInfo p;
    if (rows.isEmpty())
        return p;
    const auto r = rows.first();
    p.address = addressOf(r);
    p.birthDate = r.isNull(QStringLiteral("BirthDate"))
                      ? QString()
                      : r.date(QStringLiteral("BirthDate")).toString(dateFormat);
    p.nationality = r.text(QStringLiteral("Nationality"));
    p.religion = r.text(QStringLiteral("Religion"));
    p.civilStatus = r.text(QStringLiteral("CivilStatus"));
    p.spouse = r.text(QStringLiteral("SpouseName"));
    p.father = r.text(QStringLiteral("FatherName"));
    p.mother = r.text(QStringLiteral("MotherName"));
    return p;
}

std::optional<StaySummary> ClinicalSummary::summary(const QString& hospNum, const Confinement& stay) {
    const QString patient = hospNum.trimmed();
    const db::ResultSet people =
        c_.query(QStringLiteral("SELECT LastName, FirstName, MiddleName, Sex, CivilStatus, BirthDate, Age"
                                " FROM patient_data.tbMaster WHERE HospNum = ?"),
                 {patient});
    if (people.isEmpty())
        return std::nullopt;
    const auto m = people.first();
    StaySummary s;
    s.lastName = m.text(QStringLiteral("LastName")).trimmed();
    s.firstName = m.text(QStringLiteral("FirstName")).trimmed();
    s.middleName = m.text(QStringLiteral("MiddleName")).trimmed();
    s.sex = m.text(QStringLiteral("Sex")) == QLatin1String("M") ? QStringLiteral("Male")
                                                                : QStringLiteral("Female");
    s.civilStatus = m.text(QStringLiteral("CivilStatus"));
    s.birthDate = m.isNull(QStringLiteral("BirthDate"))
                      ? QString()
                      : m.date(QStringLiteral("BirthDate")).toString(dateFormat);
    s.age = m.text(QStringLiteral("Age"));
    s.hospNum = patient;
    s.stay = stay;

    const QString doctorName = db::patient_data::fn_GetDrName_sql(QStringLiteral("x.DoctorID"));
    const db::ResultSet visit = c_.query(
        stay.outPatient
            ? QStringLiteral(
                  "SELECT x.Age, COALESCE(x.ChiefComplaint, '') AS ChiefComplaint, %1 AS Doctor"
                  " FROM (SELECT Age, ChiefComplaint, DoctorID1 AS DoctorID FROM patient_data.tbOutPatient"
                  " WHERE IDNum = ? AND HospNum = ?) x")
                  .arg(doctorName)
            : QStringLiteral("SELECT x.Age, '' AS ChiefComplaint, %1 AS Doctor"
                             " FROM (SELECT Age, DoctorID FROM patient_data.tbPatient WHERE IDNum = ? AND "
                             "HospNum = ?) x")
                  .arg(doctorName),
        {stay.number, patient});
    if (visit.isEmpty())
        return std::nullopt;
    if (const QString age = visit.first().text(QStringLiteral("Age")).trimmed(); !age.isEmpty())
        s.age = age;
    s.chiefComplaint = visit.first().text(QStringLiteral("ChiefComplaint")).trimmed();
    s.attendingPhysician = visit.first().text(QStringLiteral("Doctor")).trimmed();

    const QString history =
        stay.outPatient
            ? QStringLiteral(
                  "SELECT COALESCE(AdmDiagnosis, '') AS Admitting, COALESCE(Findings, '') AS Final,"
                  " COALESCE(Medications, '') AS Medications FROM patient_data.tbOutPatientHistory"
                  " WHERE IDNum = ? ORDER BY Transdate, HistoryID")
            : QStringLiteral(
                  "SELECT COALESCE(AdmDiagnosis, '') AS Admitting, COALESCE(FinalDiagnosis, '') AS Final,"
                  " '' AS Medications FROM patient_data.tbPatientHistory WHERE IDNum = ?"
                  " ORDER BY Transdate, HistoryID");
    for (const auto& r : c_.query(history, {stay.number})) {
        const auto add = [](QStringList& list, const QString& text) {
            if (!text.trimmed().isEmpty() && !list.contains(text.trimmed()))
                list << text.trimmed();
        };
        add(s.admittingDiagnoses, r.text(QStringLiteral("Admitting")));
        add(s.finalDiagnoses, r.text(QStringLiteral("Final")));
        add(s.medications, r.text(QStringLiteral("Medications")));
    }
    for (const auto& r : c_.query(QStringLiteral("SELECT Medicine, COALESCE(Dosage, '') AS Dosage,"
                                                 " COALESCE(Frequency, '') AS Frequency, Quantity"
                                                 " FROM station.tbNurseDischargeMedications WHERE IDNum = ?"
                                                 " ORDER BY MedicationID"),
                                  {stay.number}))
        s.medications << QStringLiteral("%1 %2 %3 (%4)")
                             .arg(r.text(QStringLiteral("Medicine")), r.text(QStringLiteral("Dosage")),
                                  r.text(QStringLiteral("Frequency")), r.text(QStringLiteral("Quantity")))
                             .simplified();
    for (const auto& r :
         c_.query(QStringLiteral("SELECT TransDate, COALESCE(BP, '') AS BP,"
                                 " COALESCE(Temperature, '') AS Temperature,"
                                 " COALESCE(PulseRate, '') AS PulseRate, COALESCE(RespRate, '') AS RespRate"
                                 " FROM station.tbNurseVitalSigns WHERE Idnum = ?"
                                 " ORDER BY TransDate, TransNum"),
                  {stay.number}))
        s.vitalSigns << QStringLiteral("%1  BP %2  T %3  PR %4  RR %5")
                            .arg(r.dateTime(QStringLiteral("TransDate")).toString(dateTimeFormat),
                                 r.text(QStringLiteral("BP")), r.text(QStringLiteral("Temperature")),
                                 r.text(QStringLiteral("PulseRate")), r.text(QStringLiteral("RespRate")));
    for (const auto& r :
         c_.query(QStringLiteral("SELECT TransDate, RevenueID, COALESCE(Description, ItemID) AS Description,"
                                 " COALESCE(RecordStatus, '') AS RecordStatus"
                                 " FROM station.tbNurseCommunicationFile WHERE IDNum = ?"
                                 " AND COALESCE(RecordStatus, '') <> 'R' ORDER BY TransDate"),
                  {stay.number}))
        s.examinations << QStringLiteral("%1  %2  %3")
                              .arg(r.dateTime(QStringLiteral("TransDate")).toString(dateFormat),
                                   r.text(QStringLiteral("RevenueID")),
                                   r.text(QStringLiteral("Description")));
    for (const auto& r : c_.query(QStringLiteral("SELECT Problem FROM patient_data.tbPatientProblem"
                                                 " WHERE HospNum = ? AND Status = 'A' ORDER BY RecordedDate"),
                                  {patient}))
        s.activeProblems << r.text(QStringLiteral("Problem"));
    return s;
}

QString ClinicalSummary::html(const StaySummary& s, const QString& hospitalName,
                              const QString& hospitalAddress) {
    const auto esc = [](const QString& t) { return t.toHtmlEscaped(); };
    const auto field = [&](const QString& label, const QString& value) {
        return QStringLiteral("<td style='color:#0000c0'>%1</td><td>%2</td>").arg(esc(label), esc(value));
    };
    QString out = QStringLiteral("<div style='font-family:\"Courier New\",monospace; font-size:10pt'>");
    out +=
        QStringLiteral("<p align='center'><b>%1</b><br/>%2</p>").arg(esc(hospitalName), esc(hospitalAddress));
    out += QStringLiteral("<p align='center' style='font-size:14pt; font-style:italic; color:#0000c0'>"
                          "Clinical Summary</p>");
    out += QStringLiteral("<table cellspacing='2' cellpadding='2'>");
    out += QStringLiteral("<tr>") + field(QStringLiteral("Lastname :"), s.lastName) +
           field(QStringLiteral("Age :"), s.age) +
           field(QStringLiteral("Admission Number :"), s.stay.number) + QStringLiteral("</tr>");
    out += QStringLiteral("<tr>") + field(QStringLiteral("Firstname :"), s.firstName) +
           field(QStringLiteral("Sex :"), s.sex) + field(QStringLiteral("Hospital Number :"), s.hospNum) +
           QStringLiteral("</tr>");
    out += QStringLiteral("<tr>") + field(QStringLiteral("Middlename :"), s.middleName) +
           field(QStringLiteral("Civil Status:"), s.civilStatus) +
           field(QStringLiteral("Room/Ward Number :"), s.stay.room) + QStringLiteral("</tr>");
    out +=
        QStringLiteral("<tr>") + field(QStringLiteral("Birthdate :"), s.birthDate) + QStringLiteral("</tr>");
    out += QStringLiteral("</table><hr/><table cellspacing='2' cellpadding='2'>");
    const std::pair<QString, QString> lines[] = {
        {QStringLiteral("Date Admitted :"), s.stay.admitted.toString(dateFormat)},
        {QStringLiteral("Date Discharged :"),
         s.stay.discharged.isValid() ? s.stay.discharged.toString(dateFormat) : QString()},
        {QStringLiteral("Attending Physician :"), s.attendingPhysician},
        {QStringLiteral("Admitting Diagnosis :"), s.admittingDiagnoses.join(QStringLiteral("; "))},
        {QStringLiteral("Chief Complaints :"), s.chiefComplaint},
        {QStringLiteral("Final Diagnosis :"), s.finalDiagnoses.join(QStringLiteral("; "))},
    };
    for (const auto& [label, value] : lines)
        out += QStringLiteral("<tr>") + field(label, value) + QStringLiteral("</tr>");
    out += QStringLiteral("</table>");
    const auto section = [&](const QString& heading, const QStringList& items) {
        if (items.isEmpty())
            return;
        out += QStringLiteral("<p style='font-family:Arial; font-style:italic; color:#0000c0'>%1</p><ul>")
                   .arg(esc(heading));
        for (const QString& item : items)
            out += QStringLiteral("<li>%1</li>").arg(esc(item));
        out += QStringLiteral("</ul>");
    };
    section(QStringLiteral("Problem List :"), s.activeProblems);
    section(QStringLiteral("Medications :"), s.medications);
    section(QStringLiteral("Vital Signs :"), s.vitalSigns);
    section(QStringLiteral("Examinations Requested :"), s.examinations);
    out += QStringLiteral("</div>");
    return out;
}

} // namespace opd::clinical
