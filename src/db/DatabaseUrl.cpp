/*
 * Turns the text of a database URL into a DatabaseUrl and back: parse() picks the backend from the
 * scheme prefix and fills either the folder or the PostgreSQL connection fields, reporting
 * problems through an optional error text, and toString() rebuilds a URL without the password.
 */
#include "DatabaseUrl.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

namespace opd::db {

// Stores the message only when the caller asked for one, so parse() can be called with a null
// error pointer and simply get an empty result.
static std::optional<DatabaseUrl> fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return std::nullopt;
}

std::optional<DatabaseUrl> DatabaseUrl::parse(const QString& text, QString* error) {
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("sqlite:"))) {
        // Skips the seven characters of "sqlite:", so "sqlite:/data/opd" gives the folder
        // "/data/opd".
        QString path = trimmed.mid(7);
        if (path.isEmpty())
            return fail(error, QStringLiteral("The database URL \"%1\" names no folder.").arg(trimmed));
        return sqlite(path);
    }
    if (trimmed.startsWith(QLatin1String("postgresql://")) || trimmed.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(trimmed, QUrl::StrictMode);
        if (!url.isValid())
            return fail(error, QStringLiteral("The database URL \"%1\" is not valid.").arg(trimmed));
        DatabaseUrl result;
        result.backend = Backend::Postgres;
        result.user = url.userName();
        result.password = url.password();
        result.host = url.host();
        result.port = url.port(5432);
        // Drops the leading slash of the path: "/opd" becomes the database name "opd".
        result.databaseName = url.path().mid(1);
        const QUrlQuery query(url);
        // Query items win over the authority part, which is how a socket folder is given as host.
        if (query.hasQueryItem(QStringLiteral("host")))
            result.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        if (query.hasQueryItem(QStringLiteral("port")))
            result.port = query.queryItemValue(QStringLiteral("port")).toInt();
        // The message is built with RemovePassword, so a password typed into the URL is not shown.
        if (result.databaseName.isEmpty())
            return fail(error, QStringLiteral("The database URL \"%1\" names no database.").arg(url.toString(QUrl::RemovePassword)));
        return result;
    }
    return fail(error, QStringLiteral("The database URL \"%1\" must start with sqlite: or postgresql://.").arg(trimmed));
}

DatabaseUrl DatabaseUrl::sqlite(const QString& folder) {
    DatabaseUrl result;
    result.backend = Backend::Sqlite;
    // A relative folder is resolved against the current directory and cleaned, so "db/../opd" ends
    // as an absolute path to "opd".
    result.folder = QDir::cleanPath(QDir(folder).absolutePath());
    return result;
}

QString DatabaseUrl::toString() const {
    if (backend == Backend::Sqlite)
        return QStringLiteral("sqlite:") + folder;
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    const bool socket = host.startsWith(QLatin1Char('/'));
    if (!socket)
        text += host + QLatin1Char(':') + QString::number(port);
    text += QLatin1Char('/') + databaseName;
    if (socket)
        text += QStringLiteral("?host=") + host + QStringLiteral("&port=") + QString::number(port);
    return text;
}

} // namespace opd::db
