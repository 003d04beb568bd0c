#pragma once

#include <QString>
#include <functional>

namespace opd::app {

class Messages;

// Runs one user action (a menu, a button, a timer). A failure never leaves the action: a busy
// database is reported as busy, anything else through the common error report, and the window that
// started the action stays usable. True when the action ran to its end.
bool runAction(Messages& messages, const QString& module, const QString& procedure,
               const std::function<void()>& action);

// As runAction, for a window that says its own failure text: a failure other than a busy database is
// reported with failureText (exclamation icon), the error's own description on the line below.
bool runActionSaying(Messages& messages, const QString& failureText, const std::function<void()>& action);

// Where an error while asking for an HMO approval number is reported, by charge posting and request
// saving alike.
inline const QString approvalNumberModule = QStringLiteral("frmFinal");
inline const QString approvalNumberProcedure = QStringLiteral("EnterApprovalNumber");

// Reports the exception being handled, as runAction does; for code that must catch it itself. line is
// the step the error report names.
void reportCurrentException(Messages& messages, const QString& module, const QString& procedure,
                            int line = 1);

} // namespace opd::app
