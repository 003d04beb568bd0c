/*
 * Login steps over a db::Connection, without any dialog. connect opens the database, and the other
 * functions take the connection it returns. hasAnyUser counts the rows of password.tbPasswordMain.
 * authenticate checks the ID and password through CredentialVerifier and then reads the display
 * name. mayOpenSettings reads the user's setting for menu settingsMenuId.
 */
#include "LoginService.h"

#include "app/CredentialVerifier.h"
#include "db/Schema.h"

namespace opd::components {

std::unique_ptr<db::Connection> LoginService::connect(const db::DatabaseUrl& url, bool isEmbeddedDefault) {
    return db::Schema::open(url, isEmbeddedDefault);
}

std::optional<LoginService::Identity> LoginService::authenticate(db::Connection& connection, const QString& employeeId,
                                                                 const QString& password) {
    app::CredentialVerifier verifier(connection);
    QString code;
    // On success, verify fills code with the stored employee code. The identity uses that code,
    // not the ID as typed.
    if (!verifier.verify(employeeId, password, &code))
        return std::nullopt;
    Identity identity;
    identity.employeeCode = code;
    identity.employeeName = employeeName(connection, identity.employeeCode);
    return identity;
}

bool LoginService::hasAnyUser(db::Connection& connection) {
    return connection.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbPasswordMain")).toInt() > 0;
}

QString LoginService::employeeName(db::Connection& connection, const QString& employeeId) {
    const auto rows = connection.query(
        QStringLiteral("SELECT FirstName, MiddleName, LastName FROM password.tbPasswordMaster WHERE EmployeeID = ?"),
        {employeeId});
    // With no master row for the ID, the name falls back to the ID itself.
    if (rows.isEmpty())
        return employeeId;
    const auto row = rows.first();
    QStringList parts;
    // Only the nonblank parts are used, and the middle name is cut to its initial: "Ann", "Marie",
    // "Lee" becomes "Ann M. Lee". If every part is blank, the name is the ID.
    for (const char* field : {"FirstName", "MiddleName", "LastName"}) {
        QString part = row.text(QString::fromLatin1(field)).trimmed();
        if (!part.isEmpty()) {
            if (qstrcmp(field, "MiddleName") == 0)
                part = part.left(1) + QLatin1Char('.');
            parts << part;
        }
    }
    return parts.isEmpty() ? employeeId : parts.join(QLatin1Char(' '));
}

bool LoginService::mayOpenSettings(db::Connection& connection, const QString& employeeId) {
    // The ID is trimmed and the menu ID is passed as the string "61".
    const QVariant status = connection.scalar(
        QStringLiteral("SELECT Status FROM patient_data.tbOPDUserSetting WHERE EmployeeID = ? AND menuid = ?"),
        {employeeId.trimmed(), QString::number(settingsMenuId)});
    // Only a Status of "True", in any case and after trimming, grants the right. A missing row
    // gives an empty string and so false.
    return status.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

} // namespace opd::components
