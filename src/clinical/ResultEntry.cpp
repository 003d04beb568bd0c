/*
 * Loads, checks and saves the results of an out-patient visit: its service lines with doctors and
 * times, diagnoses, consultation causes, four timed texts and the profile fields. load reads the
 * visit row joined to its newest history row and to service and doctor names, then the profile
 * row, filling missing times with the given now. save first runs check, which returns the first
 * broken rule, then in one transaction updates the visit row and updates or else inserts the
 * history and profile rows. patient reads the master record, and CheckServiceForPatient and
 * AgeFromBirthDate are standalone rules used around the entry.
 */
#include "ResultEntry.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/BuildFileIcd.h"

namespace opd::clinical {

namespace {

// Index k of this list is index k of VisitResult::profile; load and save both walk it, so the
// order must match the profile fields.
const char* const profileColumns[VisitResult::profileFields] = {
    "PEHEENT", "PEChestLung", "PECVS", "PEabdomen", "Others", "Management", "PertinentLab", "PresentIllness"};

// An invalid time becomes a null value, so the column is stored as NULL, not as a bogus date.
QVariant orNull(const QDateTime& t) {
    return t.isValid() ? QVariant(t) : QVariant();
}

// The name reads "Last, First"; it is empty only when both parts are empty, and one missing part
// still leaves the comma.
QString doctorName(const db::ResultSet::Row& row, int k) {
    const QString last = row.text(QStringLiteral("DLast%1").arg(k)).trimmed();
    const QString first = row.text(QStringLiteral("DFirst%1").arg(k)).trimmed();
    if (last.isEmpty() && first.isEmpty())
        return {};
    return last + QStringLiteral(", ") + first;
}

// A missing or unreadable time is replaced by now, so a used line or a written text always comes
// back with both times.
QDateTime stamp(const db::ResultSet::Row& row, const QString& column, const QDateTime& now) {
    const QDateTime t = row.dateTime(column);
    return t.isValid() ? t : now;
}

// A text's times are kept only while it has words.
QVariantList times(const TimedText& t) {
    // For a blank text both times are null, whatever times the struct holds.
    if (t.text.trimmed().isEmpty())
        return {QVariant(), QVariant()};
    return {orNull(t.start), orNull(t.end)};
}

} // namespace

// Returns nullopt when the visit is not in tbOutPatient. now fills in any time that a used line or
// a written text lacks.
std::optional<VisitResult> ResultEntry::load(const QString& idNum, const QDateTime& now) const {
    QString sql =
        QStringLiteral("SELECT a.IDNum, a.HospNum, a.AdmDate, a.Findings, a.Medications, a.Remarks, "
                       "a.RemarksDateTime, a.RemarksDateTimeEnd, "
                       "a.DiagnosisID1, a.DiagnosisID2, a.DiagnosisID3, b.DiagnosisID4, b.AdmDiagnosis, "
                       "b.AdmDiagnosisDateTime, b.AdmDiagnosisDateTimeEnd, b.FindingsDateTime, "
                       "b.FindingsDateTimeEnd, b.MedicationsDateTime, b.MedicationsDateTimeEnd, "
                       "a.CauseofConsultationid1, a.CauseofConsultationid2, a.CauseofConsultationid3");
    // The joins are kept apart from the column list so they can follow the FROM clause.
    QString joins;
    // Each service line k adds its columns under aliases numbered by k: k = 2 gives ServiceID2,
    // Service2 from s2, DLast2 and DFirst2 from d2.
    for (int k = 1; k <= VisitResult::lines; ++k) {
        sql +=
            QStringLiteral(", a.ServiceID%1, s%1.Service AS Service%1, a.ServDateStart%1, a.ServDateEnd%1, "
                           "a.DoctorID%1, d%1.LastName AS DLast%1, d%1.FirstName AS DFirst%1")
                .arg(k);
        joins += QStringLiteral(" LEFT JOIN build_file.tbCoService s%1 ON s%1.ServiceID = a.ServiceID%1"
                                " LEFT JOIN build_file.tbCoDoctor d%1 ON d%1.DoctorID = a.DoctorID%1")
                     .arg(k);
    }
    // The newest history row of the visit.
    sql += QStringLiteral(" FROM patient_data.tbOutPatient a LEFT JOIN patient_data.tbOutPatientHistory b "
                          "ON b.HistoryID = (SELECT MAX(h.HistoryID) FROM patient_data.tbOutPatientHistory h "
                          "WHERE h.IDNum = a.IDNum)") +
           joins + QStringLiteral(" WHERE a.IDNum = ?");
    const db::ResultSet rows = c_.query(sql, {idNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const auto row = rows.first();
    VisitResult r;
    r.idNum = row.text(QStringLiteral("IDNum")).trimmed();
    r.hospNum = row.text(QStringLiteral("HospNum")).trimmed();
    r.admissionDate = row.dateTime(QStringLiteral("AdmDate"));
    // The result arrays are 0-based while the columns are 1-based, so index k reads column k + 1.
    for (int k = 0; k < VisitResult::lines; ++k) {
        const int n = k + 1;
        r.serviceCodes[k] = row.text(QStringLiteral("ServiceID%1").arg(n)).trimmed();
        r.serviceNames[k] = row.text(QStringLiteral("Service%1").arg(n)).trimmed();
        r.doctorCodes[k] = row.text(QStringLiteral("DoctorID%1").arg(n)).trimmed();
        r.doctorNames[k] = doctorName(row, n);
        // Times are set only on used lines; unused lines keep invalid times.
        if (r.lineUsed(k)) {
            r.serviceStart[k] = stamp(row, QStringLiteral("ServDateStart%1").arg(n), now);
            r.serviceEnd[k] = stamp(row, QStringLiteral("ServDateEnd%1").arg(n), now);
        }
    }
    // DiagnosisID1 to 3 come from the visit row and DiagnosisID4 from the history row, as the
    // SELECT names them.
    for (int k = 0; k < VisitResult::diagnoses; ++k)
        r.diagnosisCodes[k] = row.text(QStringLiteral("DiagnosisID%1").arg(k + 1)).trimmed();
    for (int k = 0; k < 3; ++k)
        r.causes[k] = row.text(QStringLiteral("CauseofConsultationid%1").arg(k + 1)).trimmed();
    // A text's times are stamped only when the text has words; an empty text keeps invalid times.
    const auto text = [&](TimedText& t, const QString& column, const QString& startColumn,
                          const QString& endColumn) {
        t.text = row.text(column).trimmed();
        if (!t.text.isEmpty()) {
            t.start = stamp(row, startColumn, now);
            t.end = stamp(row, endColumn, now);
        }
    };
    text(r.admDiagnosis, QStringLiteral("AdmDiagnosis"), QStringLiteral("AdmDiagnosisDateTime"),
         QStringLiteral("AdmDiagnosisDateTimeEnd"));
    text(r.findings, QStringLiteral("Findings"), QStringLiteral("FindingsDateTime"),
         QStringLiteral("FindingsDateTimeEnd"));
    text(r.medication, QStringLiteral("Medications"), QStringLiteral("MedicationsDateTime"),
         QStringLiteral("MedicationsDateTimeEnd"));
    text(r.remarks, QStringLiteral("Remarks"), QStringLiteral("RemarksDateTime"),
         QStringLiteral("RemarksDateTimeEnd"));

    // The profile row is read with the same column list that save writes.
    QStringList columns;
    for (const char* c : profileColumns)
        columns << QLatin1String(c);
    const db::ResultSet profile =
        c_.query(QStringLiteral("SELECT %1 FROM patient_data.tbOutPatientProfile WHERE IDNum = ?")
                     .arg(columns.join(", ")),
                 {r.idNum});
    // Without a profile row, the profile fields stay at their defaults.
    if (!profile.isEmpty())
        for (int k = 0; k < VisitResult::profileFields; ++k)
            r.profile[k] = profile.first().text(QLatin1String(profileColumns[k]));
    return r;
}

// Returns nullopt when no master record has this hospital number.
std::optional<ResultPatient> ResultEntry::patient(const QString& hospNum) const {
    const db::ResultSet rows = c_.query(
        QStringLiteral("SELECT LastName, FirstName, MiddleName, HospNum, HouseStreet, Barangay, Province, "
                       "BirthDate, Age, Sex FROM patient_data.tbMaster WHERE HospNum = ?"),
        {hospNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const auto row = rows.first();
    ResultPatient p;
    p.lastName = row.text(QStringLiteral("LastName")).trimmed();
    p.firstName = row.text(QStringLiteral("FirstName")).trimmed();
    p.middleName = row.text(QStringLiteral("MiddleName")).trimmed();
    p.hospNum = row.text(QStringLiteral("HospNum")).trimmed();
    // The address reads "HouseStreet Barangay, Province"; the space and the comma stay even when a
    // part is empty.
    p.address = row.text(QStringLiteral("HouseStreet")).trimmed() + QLatin1Char(' ') +
                row.text(QStringLiteral("Barangay")).trimmed() + QStringLiteral(", ") +
                row.text(QStringLiteral("Province")).trimmed();
    const QDate born = row.date(QStringLiteral("BirthDate"));
    // A birth date of 01/01/1900 counts as no birth date, like an invalid one.
    if (born.isValid() && born != QDate(1900, 1, 1))
        p.birthDate = born.toString(QStringLiteral("MM/dd/yyyy"));
    p.age = row.text(QStringLiteral("Age")).trimmed();
    // The stored age wins; it is computed from the birth date, against the desk's date, only when
    // the age column is empty.
    if (p.age.isEmpty() && !p.birthDate.isEmpty())
        p.age = QString::number(AgeFromBirthDate(p.birthDate, QDate::currentDate()));
    // Sex is upper-cased, so "m" meets the "M" that CheckServiceForPatient compares with.
    p.sex = row.text(QStringLiteral("Sex")).trimmed().toUpper();
    return p;
}

// Returns the message of the first broken rule, in the order services, doctors, diagnoses, texts;
// empty when all hold.
QString ResultEntry::check(const VisitResult& r) {
    for (int k = 0; k < VisitResult::lines; ++k) {
        if (!r.lineUsed(k))
            continue;
        // Only used lines are compared, on their trimmed codes, each with the lines before it.
        for (int j = 0; j < k; ++j)
            if (r.lineUsed(j) && r.serviceCodes[j].trimmed() == r.serviceCodes[k].trimmed())
                return QStringLiteral("Selected Services is already assigned to the patient");
        // A used line needs both times; an end equal to the start passes, an earlier end is
        // refused with both times shown.
        if (!r.serviceStart[k].isValid() || !r.serviceEnd[k].isValid())
            return QStringLiteral("Service %1 needs its start and end date and time.").arg(k + 1);
        if (r.serviceEnd[k] < r.serviceStart[k])
            return QStringLiteral("The end of service %1 (%2) comes before its start (%3).")
                .arg(k + 1)
                .arg(r.serviceEnd[k].toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")),
                     r.serviceStart[k].toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")));
    }
    // As the entry itself checks it: the first three doctors are compared with each other.
    for (int k = 1; k < 3; ++k)
        for (int j = 0; j < k; ++j)
            if (!r.doctorCodes[k].trimmed().isEmpty() &&
                r.doctorCodes[k].trimmed() == r.doctorCodes[j].trimmed())
                return QStringLiteral("Selected Doctor is already assigned to the patient");
    // Codes are compared in normalised form, so two spellings of one ICD code clash. Empty codes
    // are skipped, and the message names the earlier entry's 1-based position and the code in
    // dotted form.
    for (int k = 0; k < VisitResult::diagnoses; ++k) {
        const QString code = db::build_file::normalIcdCode(r.diagnosisCodes[k]);
        for (int j = 0; j < k && !code.isEmpty(); ++j)
            if (db::build_file::normalIcdCode(r.diagnosisCodes[j]) == code)
                return QStringLiteral("ICD Code %1 is already entered as Diagnosis ID %2.")
                    .arg(db::build_file::dottedIcdCode(code))
                    .arg(j + 1);
    }
    // A text is checked only when it has words and both times are valid; a missing time does not
    // fail here.
    const std::pair<const TimedText*, const char*> texts[] = {{&r.admDiagnosis, "Initial Diagnosis"},
                                                              {&r.findings, "Final Diagnosis / Findings"},
                                                              {&r.medication, "Medication / Treatment"},
                                                              {&r.remarks, "Remarks"}};
    for (const auto& [t, name] : texts)
        if (!t->text.trimmed().isEmpty() && t->start.isValid() && t->end.isValid() && t->end < t->start)
            return QStringLiteral("The end time of %1 comes before its start time.").arg(QLatin1String(name));
    return {};
}

// check runs before the transaction opens, so a broken result throws without touching the
// database.
void ResultEntry::save(const VisitResult& r) {
    const QString broken = check(r);
    if (!broken.isEmpty())
        throw db::DbError(broken);
    db::TransactionGuard transaction(c_);

    // set appends "column = ?" and its value in step, so the placeholders and the values stay in
    // the same order.
    QString sets;
    QVariantList values;
    const auto set = [&](const QString& column, const QVariant& value) {
        sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + column + QStringLiteral(" = ?");
        values << value;
    };
    // An unused line is saved with null times, whatever times the struct holds for it.
    for (int k = 0; k < VisitResult::lines; ++k) {
        const int n = k + 1;
        set(QStringLiteral("ServiceID%1").arg(n), r.serviceCodes[k].trimmed());
        set(QStringLiteral("DoctorID%1").arg(n), r.doctorCodes[k].trimmed());
        set(QStringLiteral("ServDateStart%1").arg(n), r.lineUsed(k) ? orNull(r.serviceStart[k]) : QVariant());
        set(QStringLiteral("ServDateEnd%1").arg(n), r.lineUsed(k) ? orNull(r.serviceEnd[k]) : QVariant());
    }
    // Only the first three diagnoses go to the visit row; the fourth is written to the history row
    // as DiagnosisID4.
    for (int k = 0; k < 3; ++k) {
        set(QStringLiteral("DiagnosisID%1").arg(k + 1), db::build_file::normalIcdCode(r.diagnosisCodes[k]));
        set(QStringLiteral("CauseofConsultationid%1").arg(k + 1), r.causes[k].trimmed());
    }
    set(QStringLiteral("Findings"), r.findings.text.trimmed());
    set(QStringLiteral("Medications"), r.medication.text.trimmed());
    set(QStringLiteral("Remarks"), r.remarks.text.trimmed());
    // The remark times are nulled when the remarks are blank.
    const QVariantList remarkTimes = times(r.remarks);
    set(QStringLiteral("RemarksDateTime"), remarkTimes[0]);
    set(QStringLiteral("RemarksDateTimeEnd"), remarkTimes[1]);
    // IDNum is appended last, for the WHERE placeholder.
    values << r.idNum.trimmed();
    // Exactly one row must change; any other count throws before the commit, so nothing of this
    // save is kept.
    if (c_.execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET ") + sets +
                       QStringLiteral(" WHERE IDNum = ?"),
                   values) != 1)
        throw db::DbError(QStringLiteral("Visit %1 is no longer in the out-patient records.").arg(r.idNum));

    // The values follow the column order shared by the UPDATE and the INSERT; keyed appends IDNum,
    // and the INSERT adds HospNum after it.
    QVariantList history{r.admDiagnosis.text.trimmed(), db::build_file::normalIcdCode(r.diagnosisCodes[3]),
                         r.findings.text.trimmed(), r.medication.text.trimmed()};
    history << times(r.admDiagnosis) << times(r.findings) << times(r.medication);
    const QVariantList keyed = history + QVariantList{r.idNum.trimmed()};
    // When no history row matches the visit, the same values are inserted as a new row.
    if (c_.execute(
            QStringLiteral("UPDATE patient_data.tbOutPatientHistory SET AdmDiagnosis = ?, DiagnosisID4 = ?, "
                           "Findings = ?, Medications = ?, AdmDiagnosisDateTime = ?, "
                           "AdmDiagnosisDateTimeEnd = ?, FindingsDateTime = ?, FindingsDateTimeEnd = ?, "
                           "MedicationsDateTime = ?, MedicationsDateTimeEnd = ? WHERE IDNum = ?"),
            keyed) == 0)
        c_.execute(QStringLiteral(
                       "INSERT INTO patient_data.tbOutPatientHistory (AdmDiagnosis, DiagnosisID4, "
                       "Findings, Medications, AdmDiagnosisDateTime, AdmDiagnosisDateTimeEnd, "
                       "FindingsDateTime, FindingsDateTimeEnd, MedicationsDateTime, "
                       "MedicationsDateTimeEnd, IDNum, HospNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   keyed + QVariantList{r.hospNum.trimmed()});

    // The value, column, placeholder and assignment lists are built in one loop, so they keep the
    // same order.
    QVariantList profile;
    QStringList columns, marks, assignments;
    for (int k = 0; k < VisitResult::profileFields; ++k) {
        profile << r.profile[k].trimmed();
        columns << QLatin1String(profileColumns[k]);
        marks << QStringLiteral("?");
        assignments << QLatin1String(profileColumns[k]) + QStringLiteral(" = ?");
    }
    // As the profile's own save records it: no remark and status "1".
    const QString noRemark = QStringLiteral(" "), status = QStringLiteral("1");
    // The profile is updated with the fixed remark and status, or inserted with them when no row
    // was updated; the values follow each statement's placeholder order.
    if (c_.execute(QStringLiteral("UPDATE patient_data.tbOutPatientProfile SET %1, HospNum = ?, Remarks = ?, "
                                  "RecordStatus = ? WHERE IDNum = ?")
                       .arg(assignments.join(QStringLiteral(", "))),
                   profile + QVariantList{r.hospNum.trimmed(), noRemark, status, r.idNum.trimmed()}) == 0)
        c_.execute(
            QStringLiteral("INSERT INTO patient_data.tbOutPatientProfile (%1, HospNum, IDNum, Remarks, "
                           "RecordStatus) VALUES (%2, ?, ?, ?, ?)")
                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            profile + QVariantList{r.hospNum.trimmed(), r.idNum.trimmed(), noRemark, status});
    // Committing here keeps the visit row, the history row and the profile row together.
    transaction.commit();
}

// Codes and ages that are not numbers read as 0. Male with code 9 or 16 is refused first; code 13
// is refused above age 0 and code 14 above 15. Code 16 below 15 only asks: a female aged "12" with
// code 16 gets Ask.
ServiceCheck ResultEntry::CheckServiceForPatient(const QString& serviceCode, const QString& sex,
                                                 const QString& age) {
    const int code = serviceCode.trimmed().toInt();
    const int years = age.trimmed().toInt();
    if (sex == QLatin1String("M") && (code == 9 || code == 16))
        return {ServiceCheck::Refused, QStringLiteral("Cannot use this service for male patient...")};
    if (code == 13 && years > 0)
        return {ServiceCheck::Refused,
                QStringLiteral("Patient's age indicates that Newborn is not a valid service...")};
    if (code == 14 && years > 15)
        return {ServiceCheck::Refused,
                QStringLiteral("Patient's age indicates that Pediatrics is not a valid service...")};
    if (code == 16 && years < 15)
        return {ServiceCheck::Ask,
                QStringLiteral("Patient's age indicates that this is a Pediatric case. Are you "
                               "sure this is an obsteric case?")};
    return {ServiceCheck::Accepted, {}};
}

// Returns 0 for an unreadable date or one after today. A year is taken off while this year's
// "MM/dd" has not reached the birthday: born 03/15/2010, today 03/14/2024 gives 14 − 1 = 13.
int ResultEntry::AgeFromBirthDate(const QString& birthDate, const QDate& today) {
    const QDate born = QDate::fromString(birthDate.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!born.isValid() || born > today)
        return 0;
    int years = today.year() - born.year();
    if (today.toString(QStringLiteral("MM/dd")) < born.toString(QStringLiteral("MM/dd")))
        --years;
    return years;
}

} // namespace opd::clinical
