/*
 * Warns before an examination is charged twice to the same visit on the same day. It keeps only
 * the candidates from examination departments and reads the visit's net charges of that day in one
 * query. It returns the candidates that still stand charged, and the caller asks about them with
 * question() under caption.
 */
#include "ChargedToday.h"

#include "db/Connection.h"
#include "db/procs/OutCharge.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

namespace opd::charges {

const QString ChargedToday::caption = QStringLiteral("Confirmation");

bool ChargedToday::isExamination(const QString& revenueId) {
    static const QStringList examinations{"LB", "XR", "CT", "US", "HS", "AU", "PA",
                                          "NU", "PT", "DA", "DZ", "MN", "UR"};
    // Compared after trimming, so padded department codes still match.
    return examinations.contains(revenueId.trimmed());
}

QString ChargedToday::question(const QString& description) {
    return description.trimmed() +
           QStringLiteral(" is already charged to this patient today. Do you want to charge it again?");
}

QList<ExamCharge> ChargedToday::alreadyCharged(db::Connection& connection, const QString& idNum, const QDate& day,
                                               const QList<ExamCharge>& exams) {
    QList<ExamCharge> asked;
    for (const ExamCharge& e : exams)
        if (isExamination(e.revenueId))
            asked << e;
    // When no candidate is an examination, the database is not queried.
    if (asked.isEmpty())
        return {};
    // The visit's lines of the day, each table by its IDNum index: the billing lines (a cancellation, a
    // credit, takes its charge back) and the imaging and women's-centre charges that have no billing line.
    const QVariantList visitDay{idNum.trimmed(), QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0))};
    const QString departmentCharges = QStringLiteral(
        " UNION ALL SELECT r.RevenueID, r.ItemID, r.Quantity AS Units FROM %1 r WHERE r.IDNum = ? AND"
        " r.TransDate >= ? AND r.TransDate < ? AND ");
    // Credit lines count as negative. An item charged twice and cancelled once sums to 1 and still
    // counts; one charged once and cancelled once sums to 0 and drops out.
    const QString sql =
        QStringLiteral("SELECT RevenueID, ItemID FROM (SELECT RevenueID, ItemID, CASE WHEN DRCR = 'C' THEN -Quantity"
                       " ELSE Quantity END AS Units FROM billing.tbBillOPDailyOut WHERE IDNum = ? AND TransDate >= ?"
                       " AND TransDate < ?") +
        departmentCharges.arg(QStringLiteral("radiology.tbRadioOutCharge")) +
        db::withoutBillingTwin(QStringLiteral("r")) +
        departmentCharges.arg(QStringLiteral("radiology.tbOBOutCharge")) + db::withoutBillingTwin(QStringLiteral("r")) +
        QStringLiteral(") charged GROUP BY RevenueID, ItemID HAVING SUM(Units) > 0");
    QSet<QPair<QString, QString>> charged;
    for (const auto& row : connection.query(sql, visitDay + visitDay + visitDay))
        charged.insert({row.text(QStringLiteral("RevenueID")).trimmed(), row.text(QStringLiteral("ItemID")).trimmed()});
    QList<ExamCharge> again;
    for (const ExamCharge& e : asked)
        if (charged.contains({e.revenueId.trimmed(), e.itemId.trimmed()}))
            again << e;
    return again;
}

} // namespace opd::charges
