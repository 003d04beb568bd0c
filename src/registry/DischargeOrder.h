#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::registry {

// The discharge order (clearance) of one visit: saved ("S"), sent as final ("F"), printed ("P") by the
// billing, or revoked. Every action writes the notice and its audit row together, or nothing at all.
class DischargeOrder {
  public:
    struct Notice {
        QString procedures;
        QString finalDiagnosis;
        QString medicalFees;
        QString remarks;
        QDateTime orderedDate;
        QDateTime billUpTo;
    };
    // Asked before an action is carried out: the person at the desk confirms being the logged-in user.
    using Revalidate = std::function<bool()>;

    DischargeOrder(db::Connection& connection, app::Messages& messages, QString hospNum, QString idNum,
                   QString patientName)
        : connection_(connection), messages_(messages), hospNum_(std::move(hospNum)),
          idNum_(std::move(idNum)), patientName_(std::move(patientName)) {}

    // The notice in force, empty when there is none.
    Notice load();
    bool hasStatus(const QString& status);

    // "Save" (status "S") and "Send Final DischargeOrder" (status "F"): true when the notice was written.
    bool save(const Notice& notice, const QString& userCode, const Revalidate& revalidate);
    bool sendFinal(const Notice& notice, const QString& userCode, const Revalidate& revalidate);
    // Whether a revoke may be asked for (a printed notice may not); tells the user when not.
    bool mayRevoke();
    // "Ok" of the revoke frame: true when the notice was revoked.
    bool revoke(const QString& reason, const QString& diagnosis, const QString& userCode,
                const Revalidate& revalidate);

  private:
    bool send(const Notice& notice, const QString& status, const QString& userCode, const QString& action);

    db::Connection& connection_;
    app::Messages& messages_;
    QString hospNum_;
    QString idNum_;
    QString patientName_;
};

} // namespace opd::registry
