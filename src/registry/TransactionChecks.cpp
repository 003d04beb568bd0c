/*
 * Runs the two checks that stand before the clinical procedures window for a visit, each showing
 * its own message when it stops. passes() short-circuits, so the closed-account test runs only
 * after the account test has passed, and a stop shows at most one message. The account test lets
 * any db::DbError from its query reach the caller. The closed-account test catches db::DbError
 * itself and shows it.
 */
#include "TransactionChecks.h"

#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/DbError.h"

namespace opd::registry {

const QString TransactionChecks::personalAccountMessage =
    QStringLiteral("This patient is under personal account. Please update account if necessary.");
const QString TransactionChecks::closedAccountMessage = QStringLiteral(
    "Patient's Account has already been closed, If you have charges to adjust, pls. notify the "
    "billing for further instructions.");

bool TransactionChecks::passes(const OutPatientVisit& visit) {
    return accountTest(visit.idNum) && closedAccountTest(visit.idNum, visit.billingDate);
}

bool TransactionChecks::accountTest(const QString& idNum) {
    // With the site allowing charges on cash patients, no query runs and no message is shown.
    if (settings_.isAllowRequestChargeOnCashPatient)
        return true;
    const db::ResultSet rows = connection_.query(
        QStringLiteral("SELECT AccountNum, COALESCE(PatientTypeCombo, '0') AS PatientTypeCombo, HospNum"
                       " FROM patient_data.tbOutPatient WHERE IDNum = ?"),
        {idNum.trimmed()});
    // Starts as failed, so an IDNum with no row shows the personal-account message too.
    bool passed = false;
    if (!rows.isEmpty()) {
        const auto row = rows.first();
        // The patient's own hospital number as the account means a personal (cash) account, unless the
        // patient-type combination is 9.
        const bool personal = row.text(QStringLiteral("AccountNum")).trimmed() ==
                                  row.text(QStringLiteral("HospNum")).trimmed() &&
                              row.text(QStringLiteral("PatientTypeCombo")).trimmed().toInt() != 9;
        // For example, AccountNum "H1" with HospNum "H1 " and combo "0" is personal and fails,
        // while the same numbers with combo "9" pass. COALESCE turns a NULL combo into "0", which
        // counts as personal.
        passed = !personal;
    }
    if (!passed)
        messages_.information(personalAccountMessage, QStringLiteral("Information"));
    return passed;
}

bool TransactionChecks::closedAccountTest(const QString& idNum, const QString& billingDate) {
    // A blank billing date means the visit is not billed, so it passes without a query.
    if (billingDate.trimmed().isEmpty())
        return true;
    try {
        const QVariant lateCharges = connection_.scalar(
            QStringLiteral("SELECT LateCharges FROM patient_data.tbOutPatient WHERE IDNum = ?"),
            {idNum.trimmed()});
        // A set LateCharges flag still lets charges reach a billed visit; otherwise the user is
        // warned.
        if (db::ResultSet::toFlag(lateCharges))
            return true;
        messages_.exclamation(closedAccountMessage, QStringLiteral("Message"));
    } catch (const db::DbError& e) {
        messages_.plain(e.message());
    }
    // Reached after the warning or after a shown database error; both fail the test.
    return false;
}

} // namespace opd::registry
