#include "CredentialVerifier.h"

#include "PasswordHash.h"
#include "db/Connection.h"

#include <sodium.h>

namespace opd::app {

namespace {

bool sameText(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return x.size() == y.size() && sodium_memcmp(x.constData(), y.constData(), static_cast<size_t>(x.size())) == 0;
}

} // namespace

bool CredentialVerifier::verify(const QString& employeeId, const QString& password) {
    const QString id = employeeId.trimmed();
    if (id.isEmpty())
        return false;
    const auto rows = connection_.query(
        QStringLiteral("SELECT EmployeeID, DepartmentID, Password, PasswordHash FROM password.tbPasswordMain "
                       "WHERE EmployeeID = ?"),
        {id});
    bool accepted = false;
    bool legacy = false;
    for (const auto row : rows) {
        // The employee ID must match exactly, not only by the database's collation.
        if (row.text(QStringLiteral("EmployeeID")) != id)
            continue;
        const QString hash = row.text(QStringLiteral("PasswordHash"));
        if (!hash.isEmpty()) {
            if (PasswordHash::verify(hash, password)) {
                accepted = true;
                break;
            }
            continue;
        }
        const QString stored = row.text(QStringLiteral("Password")).trimmed();
        if (!stored.isEmpty() && sameText(stored, cipher_.EncryptPassword(password.trimmed()).trimmed())) {
            accepted = true;
            legacy = true;
            break;
        }
    }
    if (rows.isEmpty())
        return false;
    if (!accepted) {
        connection_.execute(QStringLiteral("UPDATE password.tbPasswordMain SET FailedLogins = FailedLogins + 1, "
                                           "LastFailedLogin = %1 WHERE EmployeeID = ?")
                                .arg(connection_.dialect().now()),
                            {id});
        return false;
    }
    if (legacy) {
        // Replace the reversible form with a hash on every row of the employee.
        connection_.execute(QStringLiteral("UPDATE password.tbPasswordMain SET PasswordHash = ?, Password = NULL, "
                                           "FailedLogins = 0 WHERE EmployeeID = ?"),
                            {PasswordHash::hash(password.trimmed()), id});
    } else {
        connection_.execute(
            QStringLiteral("UPDATE password.tbPasswordMain SET FailedLogins = 0 WHERE EmployeeID = ? AND FailedLogins <> 0"),
            {id});
    }
    return true;
}

int CredentialVerifier::failedAttempts(const QString& employeeId) {
    return connection_
        .scalar(QStringLiteral("SELECT MAX(FailedLogins) FROM password.tbPasswordMain WHERE EmployeeID = ?"),
                {employeeId.trimmed()})
        .toInt();
}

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
