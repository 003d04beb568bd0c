#pragma once

#include "app/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <stdexcept>

namespace opd::db {
class Connection;
}

namespace opd::assessment {

// One saved assessment as the status list shows it.
struct AssessmentSummary {
    QString assessNum;
    QString idNum;
    QString hospNum;
    QString patientName;
    QString description;
    app::Money amount;
    QString state; // "PENDING", "REVOKED", or the payment reference of a paid one
    QString paymentRef;
    QDateTime paidDate;

    bool isPending() const { return state == QLatin1String("PENDING"); }
    bool isPaid() const { return !paymentRef.isEmpty() && state != QLatin1String("REVOKED"); }
};

// One line of a paid assessment, offered for a credit memo.
struct CreditMemoLine {
    qint64 assessmentId = 0;
    QString itemId;
    QString revenueId;
    QString description;
    app::Quantity quantity;
    app::Money amount;
    QString state; // "0" open, "1" processed by the cashier, "2" memo written
    QString memoNumber;
};

class StatusRefused : public std::runtime_error {
  public:
    explicit StatusRefused(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// The saved assessments: the list and its searches, revoking a pending one, and the credit memo of a
// paid one. Each change is one transaction that checks the assessment's state inside it, so an
// assessment paid at the cashier a moment ago is never revoked, and no line is credited twice.
class AssessmentStatus {
  public:
    explicit AssessmentStatus(db::Connection& connection) : connection_(connection) {}

    static const QString cannotRevoke;
    static const QString nothingSelected;

    // The visit's assessments (every visit's when blank), newest first.
    QList<AssessmentSummary> ofVisit(const QString& idNum) const;
    // Narrowed by the beginnings of the number, the visit and the patient's name or a line's description.
    QList<AssessmentSummary> search(const QString& refNum, const QString& idNum,
                                    const QString& description) const;

    // Revokes a pending assessment on behalf of the employee who confirmed his identity. Throws
    // StatusRefused (cannotRevoke) when it is no longer pending, or db::DbError; nothing written then.
    void revoke(const QString& assessNum, const QString& employeeCode);

    QList<CreditMemoLine> creditMemoLines(const QString& assessNum) const;

    // Writes the credit memo advice of the chosen lines of a paid assessment under a new memo number;
    // the number. A line of quantity 0 (a doctor's fee) is credited at its amount. Refused (StatusRefused)
    // when nothing is chosen, the assessment is not paid, a line is not one of its open lines (credited at
    // another desk meanwhile), or the memo would come to more than was paid; nothing is written then and
    // the memo counter is left as it was.
    QString saveCreditMemo(const QString& assessNum, const QString& patientName, const QList<qint64>& lineIds,
                           const QString& employeeCode);

    // The unit amount of an advice: amount / quantity, or the amount when there is no quantity.
    static app::Money unitAmount(const app::Money& amount, const app::Quantity& quantity);

  private:
    db::Connection& connection_;
};

} // namespace opd::assessment
