/*
 * Reads and changes saved cash assessments. The lists come from a stored procedure, and summaries
 * turns its rows into AssessmentSummary values. revoke and saveCreditMemo each open a transaction,
 * read the assessment's lines through lockLines, check their states against those rows and only
 * then write, so the checks and the writes see the same lines. saveCreditMemo also reads what
 * earlier memos already credited. It takes the memo number only after every check has passed, then
 * writes one advice row for each chosen line.
 */
#include "AssessmentStatus.h"

#include "charges/TimeRateRules.h"
#include "db/Connection.h"
#include "db/procs/CashAssessment.h"
#include "db/procs/OutCharge.h"

#include <QSet>

namespace opd::assessment {

const QString AssessmentStatus::cannotRevoke =
    QStringLiteral("Can not proceed,either assessment is already revoked or assessment already paid.");
const QString AssessmentStatus::nothingSelected =
    QStringLiteral("Please select item(s) to Process Cash Credit Memo!");

namespace {

// Every text field is trimmed; the amount and the paid date go through the Money and row helpers
// instead of text.
QList<AssessmentSummary> summaries(const db::ResultSet& rows) {
    QList<AssessmentSummary> all;
    for (const auto row : rows) {
        AssessmentSummary s;
        s.assessNum = row.text(QStringLiteral("AssessNum")).trimmed();
        s.idNum = row.text(QStringLiteral("IDNum")).trimmed();
        s.hospNum = row.text(QStringLiteral("HospNum")).trimmed();
        s.patientName = row.text(QStringLiteral("PatientName")).trimmed();
        s.description = row.text(QStringLiteral("Description")).trimmed();
        s.amount = app::Money::fromDb(row.value(QStringLiteral("Amount")));
        s.state = row.text(QStringLiteral("State")).trimmed();
        s.paymentRef = row.text(QStringLiteral("PaymentRef")).trimmed();
        s.paidDate = row.dateTime(QStringLiteral("PaidDate"));
        all.append(s);
    }
    return all;
}

// The assessment's lines, held until the commit (PostgreSQL locks them; SQLite's writer holds the
// whole database): their states decide what may be done.
db::ResultSet lockLines(db::Connection& c, const QString& assessNum) {
    // The amount read is net of the line's discount, so amount 500 with discount 100 reads as 400;
    // NULL statuses read as "" so a blank status compares simply.
    const QString sql =
        QStringLiteral(
            "SELECT AssessmentID, COALESCE(RecordStatus, '') AS RecordStatus, COALESCE(Quantity, 0) AS "
            "Quantity, COALESCE(Amount, 0) - COALESCE(DiscountAmount, 0) AS Amount, ItemID, RevenueID, "
            "COALESCE(PaymentRef, '') AS PaymentRef FROM billing.tbCashAssessment WHERE AssessNum = ? "
            "ORDER BY AssessmentID") +
        (c.backend() == db::Backend::Postgres ? QStringLiteral(" FOR UPDATE") : QString());
    return c.query(sql, {assessNum.trimmed()});
}

} // namespace

QList<AssessmentSummary> AssessmentStatus::ofVisit(const QString& idNum) const {
    return summaries(db::cash_assessment::spOPD_AssessmentStatus(connection_, QStringLiteral("3"), idNum));
}

QList<AssessmentSummary> AssessmentStatus::search(const QString& refNum, const QString& idNum,
                                                  const QString& description) const {
    // Uses the same procedure as ofVisit, in a different mode, also passing the reference and
    // description.
    return summaries(db::cash_assessment::spOPD_AssessmentStatus(connection_, QStringLiteral("4"), idNum,
                                                                 refNum, description));
}

void AssessmentStatus::revoke(const QString& assessNum, const QString& employeeCode) {
    db::TransactionGuard transaction(connection_);
    const db::ResultSet lines = lockLines(connection_, assessNum);
    // A missing assessment and a line that already has a status both give cannotRevoke.
    if (lines.isEmpty())
        throw StatusRefused(cannotRevoke);
    // Every line must have a blank RecordStatus; one paid or revoked line refuses the whole
    // assessment.
    for (const auto line : lines)
        if (!line.text(QStringLiteral("RecordStatus")).trimmed().isEmpty())
            throw StatusRefused(cannotRevoke);
    // The WHERE repeats the blank-status condition, so only lines checked above change; the revoke
    // time is the dialect's server-side now.
    connection_.execute(
        QStringLiteral("UPDATE billing.tbCashAssessment SET RecordStatus = 'R', RevokedBy = ?, "
                       "RevokedDate = ") +
            connection_.dialect().now() +
            QStringLiteral(" WHERE AssessNum = ? AND COALESCE(RecordStatus, '') = ''"),
        {employeeCode.trimmed(), assessNum.trimmed()});
    transaction.commit();
}

QList<CreditMemoLine> AssessmentStatus::creditMemoLines(const QString& assessNum) const {
    QList<CreditMemoLine> all;
    for (const auto row : db::cash_assessment::sp_AOPD_Get_CreditMemo_Details(connection_, assessNum)) {
        CreditMemoLine l;
        l.assessmentId = row.integer(QStringLiteral("AssessmentID"));
        l.itemId = row.text(QStringLiteral("ItemID")).trimmed();
        l.revenueId = row.text(QStringLiteral("RevenueID")).trimmed();
        l.description = row.text(QStringLiteral("Description")).trimmed();
        l.quantity = app::Quantity::fromDb(row.value(QStringLiteral("Quantity")));
        l.amount = app::Money::fromDb(row.value(QStringLiteral("Amount")));
        l.state = row.text(QStringLiteral("State")).trimmed();
        l.memoNumber = row.text(QStringLiteral("CMNum")).trimmed();
        all.append(l);
    }
    return all;
}

app::Money AssessmentStatus::unitAmount(const app::Money& amount, const app::Quantity& quantity) {
    // A quantity of 0 or less keeps the whole amount: a fee of 300 with quantity 0 gives 300,
    // while 400 over quantity 2 gives 200.
    return quantity.isPositive() ? amount.per(quantity) : amount;
}

QString AssessmentStatus::saveCreditMemo(const QString& assessNum, const QString& patientName,
                                         const QList<qint64>& lineIds, const QString& employeeCode) {
    // Refused before any transaction opens.
    if (lineIds.isEmpty())
        throw StatusRefused(nothingSelected);
    db::TransactionGuard transaction(connection_);
    const db::ResultSet lines = lockLines(connection_, assessNum);
    app::Money paid;
    QString paymentRef;
    // Every line must be paid ("P"); paid sums their net amounts, and paymentRef ends as the last
    // line's reference.
    for (const auto line : lines) {
        if (line.text(QStringLiteral("RecordStatus")).trimmed() != QLatin1String("P"))
            throw StatusRefused(
                QStringLiteral("Assessment %1 is not paid, so no credit memo can be made for it.")
                    .arg(assessNum.trimmed()));
        paid += app::Money::fromDb(line.value(QStringLiteral("Amount")));
        paymentRef = line.text(QStringLiteral("PaymentRef")).trimmed();
    }
    // An unknown number leaves the loop unentered and is refused here instead of with the not-paid
    // message.
    if (lines.isEmpty())
        throw StatusRefused(QStringLiteral("Assessment %1 cannot be found.").arg(assessNum.trimmed()));
    // Earlier memos, both their total and the lines they covered, so this memo stays within what
    // was paid and credits no line twice.
    const app::Money credited = app::Money::fromDb(connection_.scalar(
        QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM billing.tbCashCMAdvise WHERE AssessNum = ?"),
        {assessNum.trimmed()}));
    QSet<qint64> alreadyCredited;
    for (const auto row : connection_.query(
             QStringLiteral("SELECT AssessmentID FROM billing.tbCashCMAdvise WHERE AssessNum = ?"),
             {assessNum.trimmed()}))
        alreadyCredited.insert(row.integer(QStringLiteral("AssessmentID")));

    app::Money memo;
    QList<int> chosen;
    // Each chosen id must be a line of this assessment that was not credited before and is not
    // chosen twice; any miss refuses the whole memo.
    for (qint64 id : lineIds) {
        int found = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines.row(i).integer(QStringLiteral("AssessmentID")) == id)
                found = i;
        if (found < 0 || alreadyCredited.contains(id) || chosen.contains(found))
            throw StatusRefused(
                QStringLiteral("An item chosen is no longer open for a credit memo (it was credited "
                               "at another desk meanwhile). Nothing was saved; the list is shown "
                               "again."));
        chosen << found;
        memo += app::Money::fromDb(lines.row(found).value(QStringLiteral("Amount")));
    }
    // For example, paid 1000, already credited 700 and this memo 400 gives 1100, which is over
    // 1000, so the memo is refused.
    if (credited + memo > paid)
        throw StatusRefused(
            QStringLiteral("The credit memo would come to more than was paid for assessment %1. "
                           "Nothing was saved.")
                .arg(assessNum.trimmed()));

    // The number is taken only after every check, so a refusal leaves the counter alone; all
    // advice rows of this memo share it.
    const QString number = db::cash_assessment::NextCreditMemoNumber(connection_);
    for (int i : chosen) {
        const auto line = lines.row(i);
        const app::Money amount = app::Money::fromDb(line.value(QStringLiteral("Amount")));
        const app::Quantity quantity = app::Quantity::fromDb(line.value(QStringLiteral("Quantity")));
        // UnitAmount comes from unitAmount, so a doctor's fee line stores its full amount; Remarks
        // is written empty.
        connection_.execute(
            QStringLiteral(
                "INSERT INTO billing.tbCashCMAdvise (CMNum, AssessNum, AssessmentID, ItemID, RevenueID, "
                "PaymentRef, PatientName, UnitAmount, Quantity, Amount, Remarks, UserID) VALUES (?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, '', ?)"),
            {number, assessNum.trimmed(), line.integer(QStringLiteral("AssessmentID")),
             line.text(QStringLiteral("ItemID")).trimmed(), line.text(QStringLiteral("RevenueID")).trimmed(),
             paymentRef, patientName.trimmed(), unitAmount(amount, quantity).toDb(), quantity.toDb(),
             amount.toDb(), employeeCode.trimmed()});
    }
    // The advice rows become visible only here, together.
    transaction.commit();
    return number;
}

} // namespace opd::assessment
