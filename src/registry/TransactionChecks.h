#pragma once

#include "OutPatientVisit.h"

#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::app {
class Messages;
struct SiteSettings;
} // namespace opd::app

namespace opd::registry {

// What "Transactions" tests before the clinical procedures window opens for a visit: that the visit
// is not on the patient's personal account (unless the site lets cash patients be charged), and that
// its billed account has not been closed.
class TransactionChecks {
  public:
    static const QString personalAccountMessage;
    static const QString closedAccountMessage;

    TransactionChecks(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages)
        : connection_(connection), settings_(settings), messages_(messages) {}

    // Both tests in their order, each telling the user why it stops; a failure of the account test's
    // query throws db::DbError to the caller.
    bool passes(const OutPatientVisit& visit);

    bool accountTest(const QString& idNum);
    // Only a billed visit is tested; a query failure is shown and fails the test.
    bool closedAccountTest(const QString& idNum, const QString& billingDate);

  private:
    db::Connection& connection_;
    const app::SiteSettings& settings_;
    app::Messages& messages_;
};

} // namespace opd::registry
