/*
 * Keeps a patient's problem list. It validates entries, reads problems with their ICD-10
 * description and the recorder's name, and adds, corrects, resolves or reactivates them. Every
 * write opens a transaction, rereads the row where one exists and runs refusal before its single
 * insert or update. A refused entry throws db::DbError before anything is written, so commit is
 * never reached. Problems belong to the hospital number; the visit's IDNum is only recorded
 * alongside.
 */
#include "PatientProblems.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/BuildFileIcd.h"

namespace opd::clinical {

// Normalises a typed ICD code to the form that is stored and looked up: " a1.2 " becomes "A12". An
// empty result means no code.
QString PatientProblems::storedCode(const QString& typed) {
    QString code = typed.trimmed().toUpper();
    code.remove(QLatin1Char('.'));
    code.remove(QLatin1Char(' '));
    return code;
}

// Returns the first reason the entry cannot be saved, or nothing. Checks run in order: text
// present, length, code in the ICD-10 list, onset not after the server's today, and no duplicate
// active problem. correcting is the id of the row being changed; it is excluded from the duplicate
// search so a problem does not clash with itself.
std::optional<QString> PatientProblems::refusal(const QString& hospNum, const ProblemEntry& entry,
                                                qint64 correcting) {
    const QString text = entry.problem.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Type the problem.");
    if (text.size() > maxProblemLength)
        return QStringLiteral("A problem is at most %1 characters; shorten it.").arg(maxProblemLength);
    const QString code = storedCode(entry.icdCode);
    // Only a non-empty code is looked up; the message shows the code as typed, not normalised.
    if (!code.isEmpty() &&
        c_.scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoICD10 WHERE ICDCode = ?"), {code})
                .toInt() == 0)
        return QStringLiteral("%1 is not an ICD-10 code of the list; find the code with \"Find\".")
            .arg(entry.icdCode.trimmed());
    const QDate today = c_.serverNow().date();
    if (entry.onset.isValid() && entry.onset > today)
        return QStringLiteral("The onset cannot be after today.");
    // A duplicate is another active problem of the same patient with the same text ignoring case,
    // or with the same code. The ICDCode <> '' guard keeps two uncoded problems from matching on
    // an empty code.
    const db::ResultSet same =
        c_.query(QStringLiteral(
                     "SELECT ProblemID FROM patient_data.tbPatientProblem WHERE HospNum = ? AND Status = 'A'"
                     " AND ProblemID <> ? AND (UPPER(Problem) = ? OR (ICDCode = ? AND ICDCode <> ''))"),
                 {hospNum.trimmed(), correcting, text.toUpper(), code});
    if (!same.isEmpty())
        return QStringLiteral("The patient already has this problem on the active list.");
    return std::nullopt;
}

namespace {

// Null onset, resolved and update dates become invalid QDate or QDateTime values. A problem counts
// as active only with status "A".
PatientProblem problemOf(const db::ResultSet::Row& r) {
    PatientProblem p;
    p.id = r.integer(QStringLiteral("ProblemID"));
    p.hospNum = r.text(QStringLiteral("HospNum"));
    p.idNum = r.text(QStringLiteral("IDNum"));
    p.problem = r.text(QStringLiteral("Problem"));
    p.icdCode = r.text(QStringLiteral("ICDCode"));
    p.icdDescription = r.text(QStringLiteral("ICDDescription"));
    p.onset = r.isNull(QStringLiteral("OnsetDate")) ? QDate() : r.date(QStringLiteral("OnsetDate"));
    p.active = r.text(QStringLiteral("Status")) == QLatin1String("A");
    p.resolved = r.isNull(QStringLiteral("ResolvedDate")) ? QDate() : r.date(QStringLiteral("ResolvedDate"));
    p.recordedBy = r.text(QStringLiteral("RecordedBy"));
    p.recordedByName = r.text(QStringLiteral("RecordedByName")).trimmed();
    p.recorded = r.dateTime(QStringLiteral("RecordedDate"));
    p.updatedBy = r.text(QStringLiteral("UpdatedBy"));
    p.updated =
        r.isNull(QStringLiteral("UpdatedDate")) ? QDateTime() : r.dateTime(QStringLiteral("UpdatedDate"));
    return p;
}

// Left joins keep problems whose code is not in the ICD-10 list or whose recorder is unknown;
// COALESCE turns those columns into empty strings. Callers append their own WHERE clause.
const QString selectProblems = QStringLiteral(
    "SELECT p.ProblemID, p.HospNum, COALESCE(p.IDNum, '') AS IDNum, p.Problem, COALESCE(p.ICDCode, '') AS "
    "ICDCode,"
    " COALESCE(i.Description, '') AS ICDDescription, p.OnsetDate, p.Status, p.ResolvedDate, p.RecordedBy,"
    " COALESCE(m.LastName || ', ' || m.FirstName, '') AS RecordedByName, p.RecordedDate, p.UpdatedBy,"
    " p.UpdatedDate"
    " FROM patient_data.tbPatientProblem p"
    " LEFT JOIN build_file.tbCoICD10 i ON i.ICDCode = p.ICDCode"
    " LEFT JOIN password.tbPasswordMaster m ON m.EmployeeID = p.RecordedBy");

} // namespace

// Active problems come first, then the newest recorded, with ProblemID breaking ties. withResolved
// false keeps only active problems.
QList<PatientProblem> PatientProblems::list(const QString& hospNum, bool withResolved) {
    QList<PatientProblem> out;
    const QString where = withResolved ? QStringLiteral(" WHERE p.HospNum = ?")
                                       : QStringLiteral(" WHERE p.HospNum = ? AND p.Status = 'A'");
    for (const auto& row : c_.query(selectProblems + where +
                                        QStringLiteral(" ORDER BY CASE WHEN p.Status = 'A' THEN 0 ELSE 1 END,"
                                                       " p.RecordedDate DESC, p.ProblemID DESC"),
                                    {hospNum.trimmed()}))
        out << problemOf(row);
    return out;
}

std::optional<PatientProblem> PatientProblems::problem(qint64 id) {
    const db::ResultSet rows = c_.query(selectProblems + QStringLiteral(" WHERE p.ProblemID = ?"), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return problemOf(rows.first());
}

// Refusal runs after the transaction opens and throws before the insert. An empty code and an
// invalid onset are stored as NULL, and the new ProblemID is returned.
qint64 PatientProblems::add(const QString& hospNum, const QString& idNum, const ProblemEntry& entry,
                            const QString& employee) {
    db::TransactionGuard transaction(c_);
    if (const auto why = refusal(hospNum, entry))
        throw db::DbError(*why);
    const QString code = storedCode(entry.icdCode);
    const qint64 id = c_.insertRow(QStringLiteral("patient_data.tbPatientProblem"),
                                   {{QStringLiteral("HospNum"), hospNum.trimmed()},
                                    {QStringLiteral("IDNum"), idNum.trimmed()},
                                    {QStringLiteral("Problem"), entry.problem.trimmed()},
                                    {QStringLiteral("ICDCode"), code.isEmpty() ? QVariant() : QVariant(code)},
                                    {QStringLiteral("OnsetDate"),
                                     entry.onset.isValid() ? QVariant(entry.onset) : QVariant()},
                                    {QStringLiteral("Status"), QStringLiteral("A")},
                                    {QStringLiteral("RecordedBy"), employee},
                                    {QStringLiteral("RecordedDate"), c_.serverNow()}},
                                   QStringLiteral("ProblemID"))
                          .toLongLong();
    transaction.commit();
    return id;
}

// A missing id gives Gone rather than throwing. Only the text, code, onset and update stamp
// change; the status, resolved date and recording fields stay as they were.
PatientProblems::Outcome PatientProblems::correct(qint64 id, const ProblemEntry& entry,
                                                  const QString& employee) {
    db::TransactionGuard transaction(c_);
    const auto current = problem(id);
    if (!current)
        return Outcome::Gone;
    if (const auto why = refusal(current->hospNum, entry, id))
        throw db::DbError(*why);
    const QString code = storedCode(entry.icdCode);
    c_.execute(
        QStringLiteral("UPDATE patient_data.tbPatientProblem SET Problem = ?, ICDCode = ?, OnsetDate = ?,"
                       " UpdatedBy = ?, UpdatedDate = ? WHERE ProblemID = ?"),
        {entry.problem.trimmed(), code.isEmpty() ? QVariant() : QVariant(code),
         entry.onset.isValid() ? QVariant(entry.onset) : QVariant(), employee, c_.serverNow(), id});
    transaction.commit();
    return Outcome::Done;
}

PatientProblems::Outcome PatientProblems::setActive(qint64 id, bool active, const QString& employee,
                                                    const QDate& resolvedOn) {
    db::TransactionGuard transaction(c_);
    const auto current = problem(id);
    if (!current)
        return Outcome::Gone;
    const QDateTime now = c_.serverNow();
    // Reactivation is checked with the row's current text, code and onset, excluding the row
    // itself.
    if (active) {
        // Made active again, it must not repeat another active problem.
        if (const auto why =
                refusal(current->hospNum, {current->problem, current->icdCode, current->onset}, id))
            throw db::DbError(*why);
    }
    // The resolved day defaults to the server's today and must lie between the onset and today
    // inclusive, so a day before the onset or after today throws. Reactivating skips this check
    // and clears ResolvedDate.
    QDate day = resolvedOn.isValid() ? resolvedOn : now.date();
    if (!active && (day > now.date() || (current->onset.isValid() && day < current->onset)))
        throw db::DbError(QStringLiteral("A problem is resolved between its onset and today."));
    c_.execute(QStringLiteral("UPDATE patient_data.tbPatientProblem SET Status = ?, ResolvedDate = ?,"
                              " UpdatedBy = ?, UpdatedDate = ? WHERE ProblemID = ?"),
               {active ? QStringLiteral("A") : QStringLiteral("R"), active ? QVariant() : QVariant(day),
                employee, now, id});
    transaction.commit();
    return Outcome::Done;
}

} // namespace opd::clinical
