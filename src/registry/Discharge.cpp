/*
 * Reads, checks and saves the discharge of one out-patient visit. load joins the visit, the
 * patient master and five numbered doctor and service lookups in one query, then adds the newest
 * history row; the record it returns holds the discharge date and the codes as read, and save
 * relies on both. save runs refuses first, where every check that stops tells the user why, then
 * write inside one transaction. write's update only matches while the discharge date is still the
 * one load saw; when it matches nothing it throws ChangedMeanwhile, which save turns into a
 * message and leaves the transaction uncommitted.
 */
#include "Discharge.h"

#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/Station.h"

#include <tuple>

namespace opd::registry {

const QString DischargeService::invalidDischargeDate = QStringLiteral("Invalid discharge date!");
const QString DischargeService::savedMessage = QStringLiteral("OPD Record was successfully discharged!");

namespace {

const QString messageCaption = QStringLiteral("Message");

// "LAST ,FIRST" of a doctor, as the discharge entry shows it.
QString doctorName(const QString& last, const QString& first) {
    // Blank on both sides gives an empty name instead of a bare " ,"; for example "A " and " B"
    // give "A ,B".
    return last.trimmed().isEmpty() && first.trimmed().isEmpty()
               ? QString()
               : last.trimmed() + QStringLiteral(" ,") + first.trimmed();
}

// Thrown inside the save's transaction when another desk changed the visit since it was read.
struct ChangedMeanwhile {};

} // namespace

QString DischargeRecord::categoryCode(int category) {
    // Categories 3 and 4 both give "M"; anything out of range, negatives included, gives "E". For
    // example 2 gives "A".
    static const char* const codes[] = {"E", "D", "A", "M", "M"};
    return category >= 0 && category < 5 ? QString::fromLatin1(codes[category]) : QStringLiteral("E");
}

std::optional<DischargeRecord> DischargeService::load(const QString& idNum, const QString& hospNum) {
    QString sql = QStringLiteral(
        "SELECT m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, o.Age, o.AdmDate, o.DcrDate,"
        " o.OPDStatus, COALESCE(o.OPClassification, '') AS OPClassification, o.ReasonOfReferral, "
        "o.ReferredFrom, o.ChiefComplaint");
    // Each of the five slots is aliased with its number, so the row is read back as
    // DoctorID1..DoctorID5, DoctorLast1 and so on.
    for (int i = 1; i <= 5; ++i)
        sql +=
            QStringLiteral(
                ", o.DoctorID%1 AS DoctorID%1, d%1.LastName AS DoctorLast%1, d%1.FirstName AS DoctorFirst%1,"
                " o.ServiceID%1 AS ServiceID%1, s%1.Service AS Service%1")
                .arg(i);
    sql += QStringLiteral(
        " FROM patient_data.tbOutPatient o JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum");
    // LEFT JOINs keep the visit when a slot is empty or its code is gone from the list; the name
    // columns then come back empty.
    for (int i = 1; i <= 5; ++i)
        sql += QStringLiteral(" LEFT JOIN build_file.tbCoDoctor d%1 ON d%1.DoctorID = o.DoctorID%1"
                              " LEFT JOIN build_file.tbCoService s%1 ON s%1.ServiceID = o.ServiceID%1")
                   .arg(i);
    sql += QStringLiteral(" WHERE o.IDNum = ? AND o.HospNum = ?");
    // Both keys are trimmed, and the record stores the same trimmed values, so write's WHERE IDNum
    // matches the row read here.
    const auto rows = connection_.query(sql, {idNum.trimmed(), hospNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const auto row = rows.first();
    DischargeRecord r;
    r.idNum = idNum.trimmed();
    r.hospNum = hospNum.trimmed();
    r.lastName = row.text(QStringLiteral("LastName"));
    r.firstName = row.text(QStringLiteral("FirstName"));
    r.middleName = row.text(QStringLiteral("MiddleName"));
    r.sex = row.text(QStringLiteral("Sex"));
    r.birthDate = row.date(QStringLiteral("BirthDate"));
    r.age = row.text(QStringLiteral("Age"));
    r.admitted = row.dateTime(QStringLiteral("AdmDate"));
    // A null DcrDate becomes an invalid QDateTime, which write takes to mean "DcrDate IS NULL".
    r.storedDischarge =
        row.isNull(QStringLiteral("DcrDate")) ? QDateTime() : row.dateTime(QStringLiteral("DcrDate"));
    r.discharged = r.storedDischarge;
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        r.doctorIds[size_t(i)] = row.text(QStringLiteral("DoctorID") + n);
        r.doctorNames[size_t(i)] = doctorName(row.text(QStringLiteral("DoctorLast") + n),
                                              row.text(QStringLiteral("DoctorFirst") + n));
        r.serviceIds[size_t(i)] = row.text(QStringLiteral("ServiceID") + n);
        r.serviceNames[size_t(i)] = row.text(QStringLiteral("Service") + n);
    }
    // A snapshot of the codes as read; refuses skips the list lookup for any of these.
    r.recordedDoctorIds = r.doctorIds;
    r.recordedServiceIds = r.serviceIds;
    // A visit not yet discharged has no category of its own: the entry starts at "Consultation".
    const bool isDischarged = r.storedDischarge.isValid();
    if (isDischarged) {
        // The status letter picks the category by its position: "E" 0, "D" 1, "A" 2, "M" 3, and an
        // unknown letter gives 0. A visit saved as For ER ("M") therefore reads back as 3.
        static const QString codes = QStringLiteral("EDAM");
        const int at = codes.indexOf(row.text(QStringLiteral("OPDStatus")).trimmed());
        r.category = at < 0 ? 0 : at;
    }
    const QString classification = row.text(QStringLiteral("OPClassification")).trimmed();
    bool numeric = false;
    const int code = classification.toInt(&numeric);
    // An empty classification on a discharged visit, or a number equal to 0, gives 0; 1 to 12 are
    // kept ("07" gives 7); anything else, such as empty on an undischarged visit, "13" or text,
    // leaves -1, so the user has to choose.
    if ((classification.isEmpty() && isDischarged) || (numeric && code == 0))
        r.classification = 0;
    else if (numeric && code >= 1 && code <= 12)
        r.classification = code;
    r.reasonOfReferral = row.text(QStringLiteral("ReasonOfReferral"));
    r.referredFrom = row.text(QStringLiteral("ReferredFrom"));

    // Only the newest history row, by the highest HistoryID, is read.
    const auto history = connection_.query(
        QStringLiteral(
            "SELECT COALESCE(Findings, '') AS Findings, COALESCE(Medications, '') AS Medications,"
            " COALESCE(ChiefComplaints, '') AS ChiefComplaints, COALESCE(AdmDiagnosis, '') AS AdmDiagnosis"
            " FROM patient_data.tbOutPatientHistory WHERE IDNum = ? ORDER BY HistoryID DESC LIMIT 1"),
        {r.idNum});
    r.chiefComplaints =
        row.text(QStringLiteral("ChiefComplaint")); // as registered, until the history has its own
    // Once a history row exists its complaints replace the registered ones, even when they are
    // empty, since COALESCE turns null into ''.
    if (!history.isEmpty()) {
        const auto h = history.first();
        r.findings = h.text(QStringLiteral("Findings"));
        r.medications = h.text(QStringLiteral("Medications"));
        r.chiefComplaints = h.text(QStringLiteral("ChiefComplaints"));
        r.initialDiagnosis = h.text(QStringLiteral("AdmDiagnosis"));
    }
    return r;
}

bool DischargeService::isValidDischarge(const QDateTime& discharged, const QDateTime& admitted,
                                        const QDateTime& now) {
    // Only the date is compared with the admission, but the full time is compared with now.
    // Admitted 10:00 and discharged 08:00 the same day passes; a discharge one minute past the
    // server's clock fails.
    return discharged.isValid() && discharged.date() >= admitted.date() && discharged <= now;
}

bool DischargeService::hasPendingWork(const QString& idNum) {
    // Exam requests are tested first, then cash assessments; the first one found stops the test
    // with its own message.
    if (!db::station::PendingRequests(connection_, idNum).isEmpty()) {
        messages_.exclamation(QStringLiteral(
            "There are pending exam request, please cancel it first before discharging consultation."));
        return true;
    }
    // An OP cash assessment whose RecordStatus is null or empty counts as pending.
    if (!connection_
             .query(
                 QStringLiteral("SELECT RecordStatus FROM billing.tbCashAssessment WHERE DepartmentID = 'OP'"
                                " AND IDNum = ? AND COALESCE(RecordStatus, '') = '' LIMIT 1"),
                 {idNum})
             .isEmpty()) {
        messages_.exclamation(QStringLiteral(
            "There are pending cash assesstment, please cancel it first before discharging consultation."));
        return true;
    }
    return false;
}

bool DischargeService::refuses(const DischargeRecord& r) {
    // Pending work is only looked for when a discharge date is set and the site setting does not
    // allow discharging with pending work.
    if (r.discharged.isValid() && !settings_.isAllowDischargeWithPending && hasPendingWork(r.idNum))
        return true;
    if (r.lastName.trimmed().isEmpty()) {
        messages_.plain(QStringLiteral("Can't Save Incomplete Data!!!"));
        return true;
    }
    // A code typed here must be on the list; one the visit already carries stays, whatever became of
    // the doctor or the service since.
    for (const auto& [ids, doctor, table, column, message] :
         {std::tuple{&r.doctorIds, true, "build_file.tbCoDoctor", "DoctorID", "Doctor Code Not Exist!!"},
          std::tuple{&r.serviceIds, false, "build_file.tbCoService", "ServiceID", "Service Code Not Exist!!"}}) {
        // Doctors and services share this loop. Blank slots and codes the visit already carried,
        // compared without case, skip the lookup; the first code not on its list stops the save
        // with a message naming it.
        for (const QString& id : *ids) {
            if (id.trimmed().isEmpty() || (doctor ? r.isRecordedDoctor(id) : r.isRecordedService(id)))
                continue;
            // The table and column come only from the two fixed tuples above; the typed code is
            // bound as a parameter.
            if (connection_
                    .query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                               .arg(QLatin1String(table), QLatin1String(column)),
                           {id.trimmed()})
                    .isEmpty()) {
                messages_.plain(QString::fromLatin1(message) + QStringLiteral(" (") + id.trimmed() +
                                QLatin1Char(')'));
                return true;
            }
        }
    }
    // The -1 of "none chosen" fails here as well.
    if (r.classification < 0 || r.classification > 12) {
        messages_.plain(QStringLiteral("Please Indicate the OPD Classification of the Patient !"));
        return true;
    }
    // Classification 7 needs both referral texts, and the reason is tested first.
    if (r.classification == DischargeRecord::referredClassification) {
        if (r.reasonOfReferral.trimmed().isEmpty()) {
            messages_.plain(QStringLiteral("Please Indicate the Reason of Referral!"));
            return true;
        }
        if (r.referredFrom.trimmed().isEmpty()) {
            messages_.plain(QStringLiteral("Please Indicate from where the Patient was referred!"));
            return true;
        }
    }
    // For Admission (2) needs a date; any category that has a date must pass isValidDischarge
    // against the server's clock.
    const bool needsDate = r.category == 2;
    if ((needsDate && !r.discharged.isValid()) ||
        (r.discharged.isValid() && !isValidDischarge(r.discharged, r.admitted, connection_.serverNow()))) {
        messages_.information(invalidDischargeDate, messageCaption);
        return true;
    }
    return false;
}

void DischargeService::write(const DischargeRecord& r, const QString& employeeCode) {
    // The order of values must follow the placeholders below: status, five services, five doctors,
    // then texts, dates, classification, referral and the visit id.
    QVariantList values{DischargeRecord::categoryCode(r.category)};
    // Blank slots are written as NULL, not as empty text.
    for (const QString& s : r.serviceIds)
        values << (s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()));
    for (const QString& d : r.doctorIds)
        values << (d.trimmed().isEmpty() ? QVariant() : QVariant(d.trimmed()));
    values << r.findings << r.medications << r.chiefComplaints << r.admitted
           << (r.discharged.isValid() ? QVariant(r.discharged) : QVariant())
           << QString::number(r.classification);
    // The referral texts are written as the entry holds them: a visit classified otherwise keeps no
    // referral the screen no longer shows.
    values << r.reasonOfReferral << r.referredFrom << r.idNum;
    QString sql = QStringLiteral(
        "UPDATE patient_data.tbOutPatient SET OPDStatus = ?, ServiceID1 = ?, ServiceID2 = ?, ServiceID3 = ?,"
        " ServiceID4 = ?, ServiceID5 = ?, DoctorID1 = ?, DoctorID2 = ?, DoctorID3 = ?, DoctorID4 = ?, "
        "DoctorID5 = ?,"
        " Findings = ?, Medications = ?, ChiefComplaint = ?, AdmDate = ?, DcrDate = ?, OPClassification = ?,"
        " ReasonOfReferral = ?, ReferredFrom = ? WHERE IDNum = ? AND OPDStatus <> 'R'");
    // The update only lands while DcrDate is still what load saw and the visit is not 'R'. If the
    // visit was read undischarged and another desk then discharged it, DcrDate is no longer null,
    // no row matches, and ChangedMeanwhile follows.
    if (r.storedDischarge.isValid()) {
        sql += QStringLiteral(" AND DcrDate = ?");
        values << r.storedDischarge;
    } else {
        sql += QStringLiteral(" AND DcrDate IS NULL");
    }
    // Anything other than exactly one row stops the save, whether no row or several rows share the
    // IDNum.
    if (connection_.execute(sql, values) != 1)
        throw ChangedMeanwhile{};

    const QVariantList history{r.findings,         r.medications, r.chiefComplaints,
                               r.initialDiagnosis, employeeCode,  r.idNum};
    // Updates every history row of the visit; only when there is none is a new row inserted, with
    // the hospital number added at the end.
    if (connection_.execute(
            QStringLiteral("UPDATE patient_data.tbOutPatientHistory SET Findings = ?, Medications = ?,"
                           " ChiefComplaints = ?, AdmDiagnosis = ?, UserID = ? WHERE IDNum = ?"),
            history) == 0)
        connection_.execute(
            QStringLiteral("INSERT INTO patient_data.tbOutPatientHistory (Findings, Medications,"
                           " ChiefComplaints, AdmDiagnosis, UserID, IDNum, HospNum)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?)"),
            history + QVariantList{r.hospNum});

    // A patient sent for admission today is announced to the admitting office.
    if (r.category == 2 && r.discharged.isValid() && r.discharged.date() == connection_.serverNow().date())
        connection_.execute(
            QStringLiteral("INSERT INTO patient_data.tbERAdmittingCommunication (HospNum, IDNum, UserID)"
                           " VALUES (?, ?, ?)"),
            {r.hospNum, r.idNum, employeeCode});
}

// refuses runs its queries and dialogs before the transaction opens.
bool DischargeService::save(const DischargeRecord& record, const QString& employeeCode) {
    if (refuses(record))
        return false;
    try {
        db::TransactionGuard transaction(connection_);
        write(record, employeeCode);
        transaction.commit();
    } catch (const ChangedMeanwhile&) {
        messages_.exclamation(
            QStringLiteral("Another workstation has discharged or changed this visit since you opened "
                           "it. Nothing was saved: close this window and open the visit again."),
            messageCaption);
        return false;
    }
    // Shown only after the commit has returned.
    messages_.information(savedMessage, messageCaption);
    return true;
}

} // namespace opd::registry
