#pragma once

#include <QList>
#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// One line of the nursing log book as the request lists show it: every field as text, the dates as
// "MM/dd/yyyy hh:mm AP", an empty text for a missing value.
struct RequestRow {
    QString description;
    QString quantity;
    QString department;
    QString requestDate;
    QString code;
    QString requestedBy;
    QString processDate;
    QString processedBy;
    QString resultDate;
    QString resultBy;
    QString remarks;
    QString requestNum;
    qint64 key = 0; // the log book's row: what a cancellation names

    // The texts in the order of the request lists' columns 1 to 12.
    QStringList columns() const;
};

// The visit's requests to the departments as the nursing log book keeps them, and the small tests of
// the nurse's window on the same visit: department clearances, the patient's own medicines, the diet
// and the discharge notice. A request is pending while its status is empty, processed once a
// department took it, resulted once its result is in, and revoked ('R') when the nurse cancelled it.
class RequestLog {
  public:
    // The kinds of GetRequests.
    static inline const QString processed = QStringLiteral("1");
    static inline const QString pending = QStringLiteral("2");
    static inline const QString withResults = QStringLiteral("3");

    static const QString noLongerPendingMessage;
    static const QString notFoundMessage;

    explicit RequestLog(db::Connection& connection) : connection_(connection) {}

    // The visit's requests of a kind ("1" processed, "2" pending, "3" with results), oldest first.
    // Another kind throws db::DbError.
    QList<RequestRow> GetRequests(const QString& idNum, const QString& kind);
    // Whether the visit has a request still pending.
    bool hasPending(const QString& idNum);

    enum class Revoke { Revoked, NoLongerPending, NotFound };
    // Cancels a pending request of the visit in one transaction, recording who cancelled it and when.
    // A request a department took meanwhile (or that was cancelled already) is left as it is.
    Revoke revoke(const QString& idNum, qint64 key, const QString& employeeCode);

    // Whether the department has cleared the patient: it takes no more requests or charges.
    bool Check_Cleared_Department(const QString& idNum, const QString& departmentCode);
    // Whether the patient brought their own medicines (false when the ward keeps no record).
    bool IsOnPatientsMedicine(const QString& idNum);
    // The visit's diet; empty when none is set.
    QString diet(const QString& idNum);
    // Whether a discharge order of the visit is in force (sent to the billing).
    bool hasDischargeNotice(const QString& idNum);

  private:
    db::Connection& connection_;
};

} // namespace opd::clinical
