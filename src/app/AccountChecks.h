#pragma once

#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::app {

class Messages;

// The answer of an account check. A check that failed is neither yes nor no: the caller must not price
// the visit as an ordinary account on it.
enum class AccountCheck { No, Yes, Failed };

// Small tests on a patient or a visit that screens run before they price, register or charge.
class AccountChecks {
  public:
    static const QString suffixMessage;
    static const QString unpaidBillMessage; // followed by the amount

    // Whether a name holds a suffix (JR, SR, II, III, IV) as a word of its own: such labels belong to
    // the first name. IVES or IVY are names, not suffixes.
    static bool hasNameSuffix(const QString& name);

    AccountChecks(db::Connection& connection, Messages& messages)
        : connection_(connection), messages_(messages) {}

    // Whether the account is an HMO account. A failure is reported in the common form and answers Failed.
    AccountCheck CheckHMOAccount(const QString& accountNumber);
    // Whether the company account is priced at rate H; failures as above.
    AccountCheck CheckCompanyAccount(const QString& accountNumber);

    // Whether a last or middle name typed for registration may be kept: an empty name only when
    // emptyAllowed, never one with a suffix such as JR or III (those belong to the first name), and a
    // name no patient has yet only when the user confirms its spelling. Database failures throw.
    bool ValidatePatientName(const QString& name, bool emptyAllowed, bool isLastName);
    // "The last name ' X ' may not be spelled correctly." for a name no patient has yet; "" otherwise.
    QString spellingDoubt(const QString& name, bool isLastName);

    // The birth-date argument of the master search: "1980", "1980.05" or "1980.05.07".
    static QString BuildBirthDateFilter(const QString& year, const QString& month, const QString& day);

    // Tells the user what the patient still owes on earlier bills, if anything; true when it did.
    // Database failures throw.
    bool CheckUnpaidBills(const QString& hospNum);

  private:
    db::Connection& connection_;
    Messages& messages_;
};

} // namespace opd::app
