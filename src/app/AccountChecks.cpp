/*
 * Runs checks on a patient or a visit against the database before screens price, register or
 * charge it. The two account lookups go through checkAccount, which turns any row into Yes and no
 * row into No, and reports a database error as Failed. Name validation refuses suffixes outright
 * and asks the user to confirm names that no patient has yet. The name and unpaid-bill checks let
 * database errors reach the caller.
 */
#include "AccountChecks.h"

#include "Messages.h"
#include "db/DbError.h"
#include "db/procs/PatientData.h"

#include <functional>

namespace opd::app {

namespace {

const QString moduleName = QStringLiteral("mod_RegOPDFunc");

// The lookup runs inside the try block, so a DbError becomes a report naming the procedure at step
// 2, and the call answers Failed instead of throwing.
AccountCheck checkAccount(Messages& messages, const QString& procedure,
                          const std::function<db::ResultSet()>& lookUp) {
    try {
        return lookUp().isEmpty() ? AccountCheck::No : AccountCheck::Yes;
    } catch (const db::DbError& e) {
        messages.applicationError(e.message(), moduleName, procedure, 2);
        return AccountCheck::Failed;
    }
}

// "5" or "05" as "05" when the text is a whole number from 1 to last; empty otherwise.
QString twoDigits(const QString& text, int last) {
    bool ok = false;
    // Surrounding spaces are trimmed first, so " 5 " counts; "13" for a month or "0" for a day
    // gives empty.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > last)
        return {};
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

const QString AccountChecks::suffixMessage =
    QStringLiteral("Please enter labels like Jr, Sr, II, VI or the like in the patient's firstname...");
const QString AccountChecks::unpaidBillMessage = QStringLiteral("The patient has unpaid bill of ");

AccountCheck AccountChecks::CheckHMOAccount(const QString& accountNumber) {
    return checkAccount(messages_, QStringLiteral("CheckHMOAccount"), [&] {
        return db::patient_data::SP_AOPD_CheckCompanyAccount(connection_, accountNumber);
    });
}

AccountCheck AccountChecks::CheckCompanyAccount(const QString& accountNumber) {
    return checkAccount(messages_, QStringLiteral("CheckCompanyAccount"), [&] {
        return db::patient_data::SP_AOPD_CheckCompanyAccount_RateH(connection_, accountNumber);
    });
}

bool AccountChecks::hasNameSuffix(const QString& name) {
    // Padding with spaces makes a suffix match only as a whole word: " JOSE IVES " does not
    // contain " IV ". simplified() first collapses runs of whitespace, so tabs or double spaces
    // before a suffix still match.
    const QString words = QLatin1Char(' ') + name.simplified().toUpper() + QLatin1Char(' ');
    for (const char* suffix : {" JR ", " SR ", " II ", " III ", " IV "})
        if (words.contains(QLatin1String(suffix)))
            return true;
    return false;
}

bool AccountChecks::ValidatePatientName(const QString& name, bool emptyAllowed, bool isLastName) {
    const QString trimmed = name.trimmed();
    // An empty name skips both the suffix check and the spelling check.
    if (trimmed.isEmpty())
        return emptyAllowed;
    if (hasNameSuffix(trimmed)) {
        messages_.critical(suffixMessage);
        return false;
    }
    const QString doubt = spellingDoubt(trimmed, isLastName);
    if (doubt.isEmpty())
        return true;
    // The user's answer decides: Yes keeps the name, No refuses it.
    return messages_.confirm(doubt + QStringLiteral(" Select the 'Yes' botton if correct or 'No' botton if not..."),
                             programTitle, Messages::Icon::Critical);
}

QString AccountChecks::spellingDoubt(const QString& name, bool isLastName) {
    const QString trimmed = name.trimmed();
    // The same last-name lookup serves middle names too; any row means some patient already has
    // the name, so there is no doubt to raise.
    if (trimmed.isEmpty() || !db::patient_data::sp_Adm_ValidateLastName(connection_, trimmed).isEmpty())
        return {};
    const QString which = isLastName ? QStringLiteral("last name") : QStringLiteral("middle name");
    return QStringLiteral("The ") + which + QStringLiteral(" ' ") + trimmed +
           QStringLiteral(" ' may not be spelled correctly.");
}

// A month that is not a number from 1 to 12 stops the filter at the year, and the day is then
// ignored even when it is valid: ("1980", "5", "40") gives "1980.05".
QString AccountChecks::BuildBirthDateFilter(const QString& year, const QString& month, const QString& day) {
    QString filter = year.trimmed();
    const QString mm = twoDigits(month, 12);
    if (mm.isEmpty())
        return filter;
    filter += QLatin1Char('.') + mm;
    const QString dd = twoDigits(day, 31);
    if (!dd.isEmpty())
        filter += QLatin1Char('.') + dd;
    return filter;
}

bool AccountChecks::CheckUnpaidBills(const QString& hospNum) {
    const db::ResultSet rows = db::patient_data::sp_Adm_ComputePatientsOldAccounts(connection_, hospNum);
    if (rows.isEmpty())
        return false;
    // Only the first row's Amount is read, and it is shown as the text it came in.
    const QString amount = rows.first().text(QStringLiteral("Amount"));
    bool number = false;
    const double owed = amount.trimmed().toDouble(&number);
    // An empty amount, or one that reads as zero, means nothing is owed; text that is not a number
    // is still shown to the user.
    if (amount.trimmed().isEmpty() || (number && owed == 0.0))
        return false;
    messages_.information(unpaidBillMessage + amount, QStringLiteral("Message"));
    return true;
}

} // namespace opd::app
