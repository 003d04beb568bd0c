/*
 * Turns the three filter tick boxes into a numeric filter-type code, and searches the recorded
 * changes to patient records with that code. filterType encodes the ticked combination and
 * Sp_Adm_SearchUserUpdates decodes the same code back into three flags, so the two must agree on
 * the codes 1, 2, 4, 5, 6 and 7. The search joins each change to the patient master and the
 * password master to get names. Each row then becomes a UserUpdate with upper-cased names.
 */
#include "UserUpdates.h"

#include "db/Connection.h"

namespace opd::admin {

QString UserUpdates::filterType(bool byHospNum, bool byIdNum, bool byUserId) {
    // Counting the ticks picks the branch. For example, byIdNum and byUserId ticked gives 2;
    // byUserId is true and byHospNum is false, so the result is "7".
    const int ticked = int(byHospNum) + int(byIdNum) + int(byUserId);
    if (ticked == 1)
        return byHospNum ? QStringLiteral("1") : byUserId ? QStringLiteral("2") : QStringLiteral("4");
    if (ticked == 2)
        return !byUserId ? QStringLiteral("5") : byHospNum ? QStringLiteral("6") : QStringLiteral("7");
    return QStringLiteral("1");
}

QList<UserUpdate> UserUpdates::Sp_Adm_SearchUserUpdates(const QString& hospNum, const QString& userId,
                                                        const QString& filterType,
                                                        const QString& idNum) const {
    // toInt yields 0 for text that is not a number, and 0 or 3 matches none of the lists below.
    // Such a code sets no flag, so the newest rows come back unfiltered, up to searchLimit.
    const int type = filterType.toInt();
    // Decoding mirrors filterType. For example, type 6 sets byHosp and byUser and leaves byId
    // false.
    const bool byHosp = type == 1 || type == 5 || type == 6;
    const bool byUser = type == 2 || type == 6 || type == 7;
    const bool byId = type == 4 || type == 5 || type == 7;
    // A value that the type does not name matches every row.
    const auto rows = connection_.query(
        QStringLiteral(
            "SELECT u.Hospnum, u.IDNum, m.LastName, m.FirstName, m.MiddleName, u.Transdate, u.UserID, "
            "p.LastName AS UserLastName, p.FirstName AS UserFirstName, u.Remarks "
            "FROM patient_data.tbAdmpatientInfoupdate u "
            "LEFT OUTER JOIN patient_data.tbMaster m ON m.HospNum = u.Hospnum "
            "LEFT OUTER JOIN password.tbPasswordMaster p ON p.EmployeeID = u.UserID "
            "WHERE (? = 0 OR u.Hospnum = ?) AND (? = 0 OR u.IDNum = ?) AND (? = 0 OR u.UserID = ?) "
            "ORDER BY u.Transdate DESC, u.UpdateID DESC LIMIT ?"),
        {byHosp ? 1 : 0, hospNum.trimmed(), byId ? 1 : 0, idNum.trimmed(), byUser ? 1 : 0, userId.trimmed(),
         searchLimit});
    // Each flag sits just before its trimmed value, in placeholder order. The outer joins keep
    // changes whose patient or user has no master row. Ties on Transdate fall back to UpdateID,
    // newest first.
    QList<UserUpdate> list;
    for (const auto row : rows) {
        // Builds "Last, Given". The given names are joined and trimmed, so an empty middle name
        // leaves no trailing space, and the comma appears only when both parts are present. For
        // example, "DOE", "JANE", "" gives "DOE, JANE", while "", "JANE", "" gives "JANE".
        const auto name = [&row](const char* last, const char* first, const char* middle) {
            QString text = row.text(QString::fromLatin1(last)).trimmed();
            QStringList given{row.text(QString::fromLatin1(first)).trimmed()};
            if (middle)
                given << row.text(QString::fromLatin1(middle)).trimmed();
            const QString rest = given.join(QLatin1Char(' ')).trimmed();
            if (!rest.isEmpty())
                text += (text.isEmpty() ? QString() : QStringLiteral(", ")) + rest;
            return text;
        };
        // A user has no middle name. When no name is found, the raw UserID is shown instead.
        QString user = name("UserLastName", "UserFirstName", nullptr);
        if (user.isEmpty())
            user = row.text(QStringLiteral("UserID"));
        // The braced values follow UserUpdate's field order: hospNum, idNum, patientName,
        // transDate, userName, remarks.
        list.append({row.text(QStringLiteral("Hospnum")), row.text(QStringLiteral("IDNum")),
                     name("LastName", "FirstName", "MiddleName").toUpper(),
                     row.dateTime(QStringLiteral("Transdate")), user.toUpper(),
                     row.text(QStringLiteral("Remarks"))});
    }
    return list;
}

} // namespace opd::admin
