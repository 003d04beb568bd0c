#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::admin {

// One recorded change of a patient's records.
struct UserUpdate {
    QString hospNum;
    QString idNum;
    QString patientName;
    QDateTime transDate;
    QString userName;
    QString remarks;
};

// The record of the changes users made to patients' records (patient_data.tbAdmpatientInfoupdate),
// searched by hospital number, admission number and user.
class UserUpdates {
  public:
    static constexpr int searchLimit = 1000;

    explicit UserUpdates(db::Connection& connection) : connection_(connection) {}

    // The filter type of the ticked boxes: "1" hospital number, "2" user, "4" admission number,
    // "5" hospital and admission numbers, "6" hospital number and user, "7" admission number and
    // user; none or all three ticked: "1".
    static QString filterType(bool byHospNum, bool byIdNum, bool byUserId);

    // Sp_Adm_SearchUserUpdates: the changes matching the values the filter type names (the others
    // are ignored), newest first, at most searchLimit. Throws db::DbError.
    QList<UserUpdate> Sp_Adm_SearchUserUpdates(const QString& hospNum, const QString& userId,
                                               const QString& filterType, const QString& idNum) const;

  private:
    db::Connection& connection_;
};

} // namespace opd::admin
