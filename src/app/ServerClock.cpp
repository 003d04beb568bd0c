/*
 * Reads the database server's clock into GlobalValues. RefreshServerDate falls back to the
 * workstation clock and logs why, while GetServerNow lets any failure reach its caller.
 */
#include "ServerClock.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QLoggingCategory>

namespace opd::app {

namespace {

Q_LOGGING_CATEGORY(lcClock, "opd.clock")

} // namespace

void RefreshServerDate(db::Connection* connection, GlobalValues& values) {
    QString why;
    if (connection) {
        try {
            // Read through the site table, as the other modules do: an empty site table means no clock.
            const db::ResultSet rows = connection->query(
                QStringLiteral("SELECT %1 AS CurDate FROM patient_data.tbHospitalInfo LIMIT 1")
                    .arg(connection->dialect().now()));
            if (!rows.isEmpty()) {
                const QDateTime serverDate = rows.first().dateTime(QStringLiteral("CurDate"));
                if (serverDate.isValid()) {
                    values.ServerDate = serverDate;
                    // Returning here skips the warning and the fallback below.
                    return;
                }
                why = QStringLiteral("the server returned no valid date");
            } else {
                why = QStringLiteral("there is no hospital information row");
            }
        } catch (const db::DbError& e) {
            why = e.message();
        }
    } else {
        why = QStringLiteral("there is no connection");
    }
    qCWarning(lcClock) << "Server date not read, the workstation clock is used:" << why;
    // The fallback is the workstation's local time.
    values.ServerDate = QDateTime::currentDateTime();
}

QDateTime GetServerNow(db::Connection& connection, GlobalValues& values) {
    const QDateTime now = connection.serverNow();
    values.ServerNow = now;
    return now;
}

} // namespace opd::app
