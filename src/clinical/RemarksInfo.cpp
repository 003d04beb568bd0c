/*
 * Reads a laboratory examination's stat rule against the server's clock. It also keeps one visit's
 * transplant and dialysis codes in a single row per visit number, written by an upsert and read
 * back with "0" for anything unset.
 */
#include "RemarksInfo.h"

#include "db/Connection.h"

namespace opd::clinical {

StatRule RemarksInfo::statRule(db::Connection& c, const QString& labExamId) {
    StatRule rule;
    const db::ResultSet rows = c.query(
        QStringLiteral("SELECT COALESCE(Stat, '') AS Stat FROM build_file.tbCoLabExam WHERE LabExamID = ?"),
        {labExamId.trimmed()});
    // An examination that is not found comes back with known false, Fixed::None and statByTime
    // false, and the server's clock is not read.
    if (rows.isEmpty())
        return rule;
    rule.known = true;
    const QString stat = rows.first().text(QStringLiteral("Stat")).trimmed().toUpper();
    // Only "Y" and "N" fix the rule, in any case and with blanks trimmed. Any other value, the
    // empty one included, leaves Fixed::None.
    if (stat == QLatin1String("Y"))
        rule.fixed = StatRule::Fixed::Stat;
    else if (stat == QLatin1String("N"))
        rule.fixed = StatRule::Fixed::Routine;
    // The time test is strict: 17:00:00 exactly does not count as after 17:00, while 17:00:01
    // does.
    const QDateTime now = c.serverNow();
    // The seventh day of the server's week is Saturday.
    rule.statByTime = now.time() > QTime(17, 0) || now.date().dayOfWeek() == Qt::Saturday;
    return rule;
}

void RemarksInfo::saveOtherInfo(db::Connection& c, const QString& idNum, const QString& transplant,
                                const QString& dialysis) {
    // A second save for the same IDNum overwrites both codes. The codes are stored as given,
    // untrimmed; only the visit number is trimmed.
    c.execute(QStringLiteral(
                  "INSERT INTO patient_data.tbPatient2 (IDNum, TransplantID, DialysisID) VALUES (?, ?, ?) "
                  "ON CONFLICT (IDNum) DO UPDATE SET TransplantID = excluded.TransplantID, DialysisID = "
                  "excluded.DialysisID"),
              {idNum.trimmed(), transplant, dialysis});
}

void RemarksInfo::loadOtherInfo(db::Connection& c, const QString& idNum, QString* transplant,
                                QString* dialysis) {
    // Both out-pointers are always written, so neither may be null. A missing row or a null column
    // gives "0".
    const db::ResultSet rows =
        c.query(QStringLiteral("SELECT COALESCE(TransplantID, '0') AS T, COALESCE(DialysisID, '0') AS D FROM "
                               "patient_data.tbPatient2 WHERE IDNum = ?"),
                {idNum.trimmed()});
    *transplant = rows.isEmpty() ? QStringLiteral("0") : rows.first().text(QStringLiteral("T"));
    *dialysis = rows.isEmpty() ? QStringLiteral("0") : rows.first().text(QStringLiteral("D"));
}

} // namespace opd::clinical
