/*
 * Keeps the nurse discharge notice of one visit, whose RecordStatus takes "S" for saved, "F" for
 * final, "P" for printed and "R" for revoked. save and sendFinal test the visit id and the
 * statuses already there, then ask for confirmation and then for the revalidate callback, and only
 * after that call send. send updates the notice that is not revoked, or inserts one, and writes an
 * audit row in the same transaction. revoke marks saved or final notices as revoked and repeats
 * the status test inside its update; mayRevoke is a separate test that refuses a printed notice.
 */
#include "DischargeOrder.h"

#include "app/Messages.h"
#include "db/Connection.h"

namespace opd::registry {

namespace {

const QString confirmation = QStringLiteral("Confirmation");
const QString alreadySent = QStringLiteral("Patient has already sent a Clearance!");
const QString noVisit =
    QStringLiteral("No visit is named for this discharge order; open it from the patient's "
                   "Clinical Procedures window. Nothing was saved.");

// The audit row goes through the caller's connection, so it falls inside whatever transaction is
// open; module and version are fixed text.
void audit(db::Connection& c, const QString& hospNum, const QString& idNum, const QString& userCode,
           const QString& remarks) {
    c.execute(QStringLiteral(
                  "INSERT INTO patient_data.tbAdmpatientInfoupdate (Hospnum, IDNum, UserID, Remarks, Module,"
                  " Version) VALUES (?, ?, ?, ?, 'OPD Registration', '8.0.80+')"),
              {hospNum, idNum, userCode, remarks});
}

} // namespace

// With no notice other than a revoked one, an empty Notice comes back; only the first row is read.
DischargeOrder::Notice DischargeOrder::load() {
    const auto rows = connection_.query(
        QStringLiteral(
            "SELECT OrderedDate, COALESCE(Remarks, '') AS Remarks, COALESCE(FinalDiagnosis, '') AS "
            "FinalDiagnosis, COALESCE(Procedures, '') AS Procedures, BillUpTo, COALESCE(MedicalFees, '') AS "
            "MedicalFees FROM station.tbNurseDischargeNotice WHERE IDNum = ? AND RecordStatus <> 'R'"),
        {idNum_});
    Notice n;
    if (rows.isEmpty())
        return n;
    const auto row = rows.first();
    n.procedures = row.text(QStringLiteral("Procedures"));
    n.finalDiagnosis = row.text(QStringLiteral("FinalDiagnosis"));
    n.medicalFees = row.text(QStringLiteral("MedicalFees"));
    n.remarks = row.text(QStringLiteral("Remarks"));
    n.orderedDate = row.dateTime(QStringLiteral("OrderedDate"));
    n.billUpTo = row.dateTime(QStringLiteral("BillUpTo"));
    return n;
}

// True when any notice row of the visit has exactly this status.
bool DischargeOrder::hasStatus(const QString& status) {
    return !connection_
                .query(QStringLiteral("SELECT IDNum FROM station.tbNurseDischargeNotice WHERE IDNum = ? AND "
                                      "RecordStatus = ?"
                                      " LIMIT 1"),
                       {idNum_, status})
                .isEmpty();
}

bool DischargeOrder::send(const Notice& notice, const QString& status, const QString& userCode,
                          const QString& action) {
    // Blank procedures are stored as "NONE"; other text is kept untrimmed.
    const QString operation =
        notice.procedures.trimmed().isEmpty() ? QStringLiteral("NONE") : notice.procedures;
    db::TransactionGuard transaction(connection_);
    // The ordered date and the notice date are both set to the server's time at the moment of
    // sending.
    const QDateTime now = connection_.serverNow();
    // The notice in force is written over (saved, then final); a revoked one stays as it was.
    const QVariantList values{userCode,
                              now,
                              now,
                              notice.finalDiagnosis,
                              operation,
                              notice.medicalFees,
                              notice.remarks,
                              status,
                              patientName_.trimmed(),
                              idNum_};
    // The same values serve both statements, in placeholder order. The update touches every row of
    // the visit that is not revoked; only when none exists is a row inserted, with PatientType
    // 'O'.
    if (connection_.execute(
            QStringLiteral("UPDATE station.tbNurseDischargeNotice SET UserID = ?, OrderedDate = ?,"
                           " NoticeDate = ?, FinalDiagnosis = ?, Procedures = ?, MedicalFees = ?,"
                           " Remarks = ?, RecordStatus = ?, PatientName = ?"
                           " WHERE IDNum = ? AND RecordStatus <> 'R'"),
            values) == 0)
        connection_.execute(
            QStringLiteral("INSERT INTO station.tbNurseDischargeNotice (UserID, OrderedDate, NoticeDate,"
                           " FinalDiagnosis, Procedures, MedicalFees, Remarks, RecordStatus, PatientName,"
                           " IDNum, PatientType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'O')"),
            values);
    audit(connection_, hospNum_, idNum_, userCode,
          QStringLiteral(" Sending Clearance - ") + action +
              QStringLiteral(" Discharge Notice with diagnosis :") + notice.finalDiagnosis);
    transaction.commit();
    // Always true; the callers shown here do not use the result.
    return true;
}

bool DischargeOrder::save(const Notice& notice, const QString& userCode, const Revalidate& revalidate) {
    // The tests run in this order, each stopping with a message before the user is asked anything.
    if (idNum_.trimmed().isEmpty()) { // a notice must name its visit
        messages_.exclamation(noVisit);
        return false;
    }
    if (hasStatus(QStringLiteral("F"))) {
        messages_.plain(alreadySent);
        return false;
    }
    if (hasStatus(QStringLiteral("S"))) {
        messages_.plain(
            QStringLiteral("Patient has already saved a Clearance,You may proceed to Final discharge "
                           "order/clearance by selecting ''Final Printing Button''"));
        return false;
    }
    // revalidate is only asked after a yes; when it answers false, nothing more is said here.
    if (!messages_.confirm(
            QStringLiteral("Are you sure you want to save discharge order/clearance on this patient?"),
            confirmation) ||
        !revalidate())
        return false;
    send(notice, QStringLiteral("S"), userCode, QStringLiteral(" Created(Save)"));
    messages_.plain(QStringLiteral("Discharge order/Clearance are successfully saved!"));
    return true;
}

// Unlike save, a notice already saved as "S" does not stop this; send writes over it with "F".
bool DischargeOrder::sendFinal(const Notice& notice, const QString& userCode, const Revalidate& revalidate) {
    if (idNum_.trimmed().isEmpty()) { // a notice must name its visit
        messages_.exclamation(noVisit);
        return false;
    }
    if (hasStatus(QStringLiteral("F"))) {
        messages_.plain(alreadySent);
        return false;
    }
    if (!messages_.confirm(
            QStringLiteral("Are you sure you want to send final discharge order/clearance on this patient?"),
            confirmation) ||
        !revalidate())
        return false;
    send(notice, QStringLiteral("F"), userCode, QStringLiteral(" Created(Final) "));
    messages_.plain(QStringLiteral("Final Discharge order/Clearance are successfully saved!"));
    return true;
}

// Only a printed notice stops the revoke here; revoke itself does not call this test.
bool DischargeOrder::mayRevoke() {
    if (hasStatus(QStringLiteral("P"))) {
        messages_.plain(QStringLiteral("Discharge Notice is already been printed!"));
        return false;
    }
    return true;
}

bool DischargeOrder::revoke(const QString& reason, const QString& diagnosis, const QString& userCode,
                            const Revalidate& revalidate) {
    if (reason.trimmed().isEmpty()) {
        messages_.plain(
            QStringLiteral("Please provide a reason for cancelling/revoking this Discharge Notice."));
        return false;
    }
    // This test only picks the message; the update below repeats the status condition.
    if (!hasStatus(QStringLiteral("F")) && !hasStatus(QStringLiteral("S"))) {
        messages_.plain(QStringLiteral(
            "Unable to Revoke, No Discharge Notice or Clearance found that had been sent or saved."));
        return false;
    }
    if (!messages_.confirm(QStringLiteral("Are you sure you want to revoke discharge order/clearance?"),
                           confirmation) ||
        !revalidate())
        return false;
    db::TransactionGuard transaction(connection_);
    const int revoked = connection_.execute(
        QStringLiteral(
            "UPDATE station.tbNurseDischargeNotice SET RecordStatus = 'R', RevokedBy = ?, RevokedDate = ?,"
            " RevokeReason = ? WHERE IDNum = ? AND RecordStatus IN ('S', 'F')"),
        {userCode, connection_.serverNow(), reason.trimmed(), idNum_.trimmed()});
    // Returning here leaves the transaction uncommitted, so no audit row is written.
    if (revoked == 0) { // printed or revoked by another desk meanwhile
        messages_.plain(QStringLiteral(
            "Unable to Revoke, No Discharge Notice or Clearance found that had been sent or saved."));
        return false;
    }
    // The audit text names the diagnosis passed in and ends with " to ".
    audit(connection_, hospNum_, idNum_, userCode,
          QStringLiteral(" Sending Clearance - Updated Findings/Final Diagnosis from") + diagnosis +
              QStringLiteral(" to "));
    transaction.commit();
    messages_.information(QStringLiteral("Discharge order/Clearance was successfully revoked."),
                          QStringLiteral("Information"));
    return true;
}

} // namespace opd::registry
