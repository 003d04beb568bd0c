/*
 * Reads and changes a visit's requests in the nurse communication log book, and answers a few
 * per-visit questions the request windows show. GetRequests() lists the requests of one state,
 * with employee codes resolved to names. revoke() marks a still-pending request as revoked in one
 * guarded statement and, when nothing changes, says why. The remaining queries answer yes or no,
 * or give a single text, about cleared departments, patient's medicine, diet and discharge
 * notices.
 */
#include "RequestLog.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/Station.h"

namespace opd::clinical {

const QString RequestLog::noLongerPendingMessage =
    QStringLiteral("This request is no longer pending: the department has taken it or it was cancelled "
                   "meanwhile. Nothing was cancelled; the lists show its state now.");
const QString RequestLog::notFoundMessage =
    QStringLiteral("This request is not in the visit's log book any more. Nothing was cancelled.");

namespace {

QString stamp(const db::ResultSet::Row& row, const QString& field) {
    // A null time gives an empty cell. Any other time prints as month/day/year followed by a
    // 12-hour time with AM or PM.
    return row.isNull(field) ? QString()
                             : row.dateTime(field).toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

QString quantityText(double quantity) {
    // Whole numbers print without decimals and others with two: 2.0 gives "2" and 2.5 gives
    // "2.50".
    return quantity == double(qint64(quantity)) ? QString::number(qint64(quantity))
                                                : QString::number(quantity, 'f', 2);
}

// Whose name a log-book column holds: the employee's "LAST, FIRST", else the code as written.
QString employeeName(const QString& alias, const QString& column) {
    // When both names are missing, the trimmed text is ",". NULLIF turns that into null, so the
    // raw code column shows instead; with no code either, the cell is empty.
    return QStringLiteral(
               "COALESCE(NULLIF(TRIM(COALESCE(%1.LastName, '') || ', ' || COALESCE(%1.FirstName, '')),"
               " ','), n.%2, '')")
        .arg(alias, column);
}

} // namespace

QStringList RequestRow::columns() const {
    // The key is left out; only the shown texts are returned, in this fixed order.
    return {description, quantity,    department, requestDate, code,    requestedBy,
            processDate, processedBy, resultDate, resultBy,    remarks, requestNum};
}

QList<RequestRow> RequestLog::GetRequests(const QString& idNum, const QString& kind) {
    QString state;
    // The kinds split by RecordStatus. Empty means pending, and 'R' is never listed. Any other
    // status counts as processed until a ResultDate makes it one with results. An unknown kind
    // throws before any query is run.
    if (kind == pending)
        state = QStringLiteral("COALESCE(n.RecordStatus, '') = ''");
    else if (kind == processed)
        state = QStringLiteral("COALESCE(n.RecordStatus, '') NOT IN ('', 'R') AND n.ResultDate IS NULL");
    else if (kind == withResults)
        state = QStringLiteral("COALESCE(n.RecordStatus, '') NOT IN ('', 'R') AND n.ResultDate IS NOT NULL");
    else
        throw db::DbError(QStringLiteral("GetRequests: request kind \"%1\" is not supported.").arg(kind));
    // Each name column joins the password master under its own alias, so requester, processor and
    // result-giver resolve independently. Rows come oldest first, with ties broken by
    // CommunicationID.
    const auto rows = connection_.query(
        QStringLiteral("SELECT n.CommunicationID, COALESCE(n.Description, n.ItemID) AS Description,"
                       " n.Quantity, n.RevenueID, n.TransDate, n.ItemID, %1 AS RequestedBy,"
                       " n.ProcessDate, %2 AS ProcessedBy, n.ResultDate, %3 AS ResultBy,"
                       " COALESCE(n.Remarks, '') AS Remarks, COALESCE(n.RequestNum, '') AS RequestNum"
                       " FROM station.tbNurseCommunicationFile n"
                       " LEFT JOIN password.tbPasswordMaster u ON u.EmployeeID = n.UserID"
                       " LEFT JOIN password.tbPasswordMaster p ON p.EmployeeID = n.ProcessBy"
                       " LEFT JOIN password.tbPasswordMaster r ON r.EmployeeID = n.ResultBy"
                       " WHERE n.IDNum = ? AND %4 ORDER BY n.TransDate, n.CommunicationID")
            .arg(employeeName(QStringLiteral("u"), QStringLiteral("UserID")),
                 employeeName(QStringLiteral("p"), QStringLiteral("ProcessBy")),
                 employeeName(QStringLiteral("r"), QStringLiteral("ResultBy")), state),
        {idNum.trimmed()});
    QList<RequestRow> list;
    list.reserve(rows.size());
    for (const auto row : rows) {
        RequestRow r;
        r.key = row.integer(QStringLiteral("CommunicationID"));
        r.description = row.text(QStringLiteral("Description"));
        // A null quantity stays empty rather than showing 0.
        r.quantity = row.isNull(QStringLiteral("Quantity"))
                         ? QString()
                         : quantityText(row.number(QStringLiteral("Quantity")));
        r.department = row.text(QStringLiteral("RevenueID"));
        r.requestDate = stamp(row, QStringLiteral("TransDate"));
        r.code = row.text(QStringLiteral("ItemID"));
        r.requestedBy = row.text(QStringLiteral("RequestedBy"));
        r.processDate = stamp(row, QStringLiteral("ProcessDate"));
        r.processedBy = row.text(QStringLiteral("ProcessedBy"));
        r.resultDate = stamp(row, QStringLiteral("ResultDate"));
        r.resultBy = row.text(QStringLiteral("ResultBy"));
        r.remarks = row.text(QStringLiteral("Remarks"));
        r.requestNum = row.text(QStringLiteral("RequestNum"));
        list.append(r);
    }
    return list;
}

bool RequestLog::hasPending(const QString& idNum) {
    // Pending means whatever the station's PendingRequests returns; any row at all gives true.
    return !db::station::PendingRequests(connection_, idNum).isEmpty();
}

RequestLog::Revoke RequestLog::revoke(const QString& idNum, qint64 key, const QString& employeeCode) {
    // Nothing is committed unless exactly one row changed. Every other path leaves the guard
    // without a commit.
    db::TransactionGuard transaction(connection_);
    // The test and the change are one statement: a department taking the request at the same moment
    // either comes first (nothing changes here) or finds it revoked.
    const int changed = connection_.execute(
        QStringLiteral("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'R', RevokedBy = ?,"
                       " RevokedDate = ? WHERE CommunicationID = ? AND IDNum = ?"
                       " AND COALESCE(RecordStatus, '') = ''"),
        {employeeCode.trimmed(), connection_.serverNow(), key, idNum.trimmed()});
    if (changed == 1) {
        transaction.commit();
        return Revoke::Revoked;
    }
    // A request that exists but did not change has been taken or revoked in the meantime, which
    // gives NoLongerPending. One that no longer matches this key and visit gives NotFound.
    const bool exists =
        !connection_
             .query(QStringLiteral("SELECT 1 FROM station.tbNurseCommunicationFile WHERE CommunicationID = ?"
                                   " AND IDNum = ?"),
                    {key, idNum.trimmed()})
             .isEmpty();
    return exists ? Revoke::NoLongerPending : Revoke::NotFound;
}

bool RequestLog::Check_Cleared_Department(const QString& idNum, const QString& departmentCode) {
    // True only for a row that has a ClearDate. A row whose ClearDate is null counts as not
    // cleared.
    return !connection_
                .query(QStringLiteral("SELECT ClearDate FROM station.tbNurseClearedDepartment"
                                      " WHERE IDNum = ? AND DepartmentID = ? AND ClearDate IS NOT NULL"),
                       {idNum.trimmed(), departmentCode.trimmed()})
                .isEmpty();
}

bool RequestLog::IsOnPatientsMedicine(const QString& idNum) {
    const auto rows = connection_.query(
        QStringLiteral(
            "SELECT COALESCE(PatientsMed, 0) AS PatientsMed FROM patient_data.tbPatient2 WHERE IDNum = ?"),
        {idNum.trimmed()});
    // No row for the visit, or a null flag (read as 0), means the patient is not on patient's
    // medicine.
    return !rows.isEmpty() && rows.first().flag(QStringLiteral("PatientsMed"));
}

QString RequestLog::diet(const QString& idNum) {
    const auto rows = connection_.query(
        QStringLiteral("SELECT COALESCE(d.Diet, '') AS Diet FROM patient_data.tbPatient2 p"
                       " LEFT JOIN build_file.tbCoDiet d ON d.DietID = p.DietID WHERE p.IDNum = ?"),
        {idNum.trimmed()});
    // Empty both when the visit has no row and when its diet id matches no diet.
    return rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("Diet"));
}

bool RequestLog::hasDischargeNotice(const QString& idNum) {
    // Any notice whose RecordStatus is not 'R' counts, and one row is enough.
    return !connection_
                .query(QStringLiteral("SELECT 1 FROM station.tbNurseDischargeNotice WHERE IDNum = ?"
                                      " AND RecordStatus <> 'R' LIMIT 1"),
                       {idNum.trimmed()})
                .isEmpty();
}

} // namespace opd::clinical
