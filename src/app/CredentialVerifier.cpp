/*
 * Checks employee logins against password.tbPasswordMain, whose rows may hold an older reversible
 * Password, a PasswordHash, or both. employeeCode turns the typed ID into the stored one. verify
 * then compares the password, counts failures, and after a success may move the row to the hash.
 * delaySeconds turns the failure count into a wait, and setPassword writes a fresh hash only.
 */
#include "CredentialVerifier.h"

#include "PasswordHash.h"
#include "db/Connection.h"

#include <sodium.h>

namespace opd::app {

namespace {

// Different byte lengths answer false at once; equal lengths go to sodium_memcmp, whose running
// time does not depend on where the bytes differ.
bool sameText(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return x.size() == y.size() && sodium_memcmp(x.constData(), y.constData(), static_cast<size_t>(x.size())) == 0;
}

} // namespace

QString CredentialVerifier::employeeCode(const QString& typedId) {
    const QString typed = typedId.trimmed();
    if (typed.isEmpty())
        return {};
    // The match ignores case: typing "abc" finds a stored "ABC".
    const auto rows = connection_.query(
        QStringLiteral("SELECT DISTINCT EmployeeID FROM password.tbPasswordMain WHERE UPPER(EmployeeID) = UPPER(?)"),
        {typed});
    QStringList ids;
    for (const auto row : rows)
        ids << row.text(QStringLiteral("EmployeeID"));
    // The ID as typed wins; otherwise it must name one employee whatever the case.
    if (ids.contains(typed))
        return typed;
    // Several stored IDs that differ only in case, none exactly as typed, give empty, so the login
    // is refused.
    return ids.size() == 1 ? ids.first() : QString();
}

bool CredentialVerifier::verify(const QString& employeeId, const QString& password, QString* verifiedCode) {
    const QString id = employeeCode(employeeId);
    if (id.isEmpty())
        return false;
    const auto rows = connection_.query(
        QStringLiteral("SELECT Password, PasswordHash FROM password.tbPasswordMain WHERE EmployeeID = ?"), {id});
    bool accepted = false;
    QString legacyHash; // the hash kept beside an accepted older form; empty when none matches
    bool legacy = false;
    // The first matching row ends the loop. A row with an older Password is decided by that alone
    // and its hash is not tried.
    for (const auto row : rows) {
        const QString stored = row.text(QStringLiteral("Password")).trimmed();
        const QString hash = row.text(QStringLiteral("PasswordHash"));
        if (!stored.isEmpty()) {
            // Other modules of the site change the older form; while it is there it decides.
            if (sameText(stored, cipher_.EncryptPassword(password.trimmed()).trimmed())) {
                accepted = legacy = true;
                legacyHash = hash;
                break;
            }
            continue;
        }
        if (!hash.isEmpty() && PasswordHash::verify(hash, password)) {
            accepted = true;
            break;
        }
    }
    if (!accepted) {
        // Each refusal adds one to FailedLogins and stamps the time using the dialect's own
        // expression for the current time.
        connection_.execute(QStringLiteral("UPDATE password.tbPasswordMain SET FailedLogins = FailedLogins + 1, "
                                           "LastFailedLogin = %1 WHERE EmployeeID = ?")
                                .arg(connection_.dialect().now()),
                            {id});
        return false;
    }
    if (legacy && hashOnlySite()) {
        // Every module of the site reads the hash: the reversible form goes.
        connection_.execute(QStringLiteral("UPDATE password.tbPasswordMain SET PasswordHash = ?, Password = NULL, "
                                           "FailedLogins = 0 WHERE EmployeeID = ?"),
                            {PasswordHash::hash(password.trimmed()), id});
    } else if (legacy && (legacyHash.isEmpty() || !PasswordHash::verify(legacyHash, password.trimmed()))) {
        // The hash waits beside the older form, which the other modules still read.
        connection_.execute(QStringLiteral("UPDATE password.tbPasswordMain SET PasswordHash = ?, FailedLogins = 0 "
                                           "WHERE EmployeeID = ?"),
                            {PasswordHash::hash(password.trimmed()), id});
    } else {
        // A plain success writes only when the counter is not already 0.
        connection_.execute(
            QStringLiteral("UPDATE password.tbPasswordMain SET FailedLogins = 0 WHERE EmployeeID = ? AND FailedLogins <> 0"),
            {id});
    }
    if (verifiedCode)
        *verifiedCode = id;
    return true;
}

bool CredentialVerifier::hashOnlySite() {
    // MAX across all rows: any nonzero flag makes the site hash-only, and a NULL reads as 0.
    return connection_.scalar(QStringLiteral("SELECT MAX(IsPasswordHashOnly) FROM patient_data.tbHospitalInfo")).toInt() != 0;
}

int CredentialVerifier::failedAttempts(const QString& employeeId) {
    // An ID that cannot be resolved sends an empty code, which finds no row, so MAX is NULL and
    // the answer is 0.
    return connection_
        .scalar(QStringLiteral("SELECT MAX(FailedLogins) FROM password.tbPasswordMain WHERE EmployeeID = ?"),
                {employeeCode(employeeId)})
        .toInt();
}

// The wait doubles with each failure: 3 failures give 1 << 2 = 4 seconds, 5 give 16, and 6 or more
// are capped at 30.
int CredentialVerifier::delaySeconds(int failures) {
    if (failures <= 0)
        return 0;
    if (failures >= 6)
        return 30;
    return 1 << (failures - 1); // 1, 2, 4, 8, 16 s
}

void CredentialVerifier::setPassword(const QString& employeeId, const QString& password) {
    const QString id = employeeId.trimmed();
    const QString hash = PasswordHash::hash(password);
    // Update and insert share one transaction, committed only after both steps; when no row was
    // updated, a new row is inserted with the hash.
    db::TransactionGuard transaction(connection_);
    const int changed = connection_.execute(
        QStringLiteral("UPDATE password.tbPasswordMain SET PasswordHash = ?, Password = NULL, FailedLogins = 0 "
                       "WHERE EmployeeID = ?"),
        {hash, id});
    if (changed == 0)
        connection_.execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, DepartmentID, "
                                           "PasswordHash) VALUES (?, '18', ?)"),
                            {id, hash});
    transaction.commit();
}

} // namespace opd::app
