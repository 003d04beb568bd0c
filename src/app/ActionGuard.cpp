/*
 * Turns failures of user actions into messages. reportCurrentException sorts the active exception
 * by type: a busy database gets an exclamation and anything else the common error report.
 * runAction wraps an action with that report, and runActionSaying puts the window's own failure
 * text first.
 */
#include "ActionGuard.h"

#include "Messages.h"
#include "db/DbError.h"

#include <exception>

namespace opd::app {

void reportCurrentException(Messages& messages, const QString& module, const QString& procedure, int line) {
    try {
        // Rethrows the exception being handled so it can be sorted by type; this works only inside
        // a catch block, because a bare throw with no active exception calls std::terminate.
        throw;
    } catch (const db::DbError& e) {
        if (e.isBusy())
            messages.exclamation(e.message(), QStringLiteral("Message"));
        else
            messages.applicationError(e.message(), module, procedure, line);
    } catch (const std::exception& e) {
        messages.applicationError(QString::fromUtf8(e.what()), module, procedure, line);
    } catch (...) {
        messages.applicationError(QStringLiteral("An unexpected error stopped this action."), module,
                                  procedure, line);
    }
}

bool runAction(Messages& messages, const QString& module, const QString& procedure,
               const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (...) {
        // The error report names step 1, the default line.
        reportCurrentException(messages, module, procedure);
        return false;
    }
}

bool runActionSaying(Messages& messages, const QString& failureText, const std::function<void()>& action) {
    QString cause;
    try {
        action();
        return true;
    } catch (const db::DbError& e) {
        if (e.isBusy()) {
            messages.exclamation(e.message(), QStringLiteral("Message"));
            return false;
        }
        // Holds the error's own text; an exception of unknown type leaves it empty, so only
        // failureText is shown.
        cause = e.message();
    } catch (const std::exception& e) {
        cause = QString::fromUtf8(e.what());
    } catch (...) {
    }
    messages.exclamation(cause.isEmpty() ? failureText : failureText + QLatin1Char('\n') + cause);
    return false;
}

} // namespace opd::app
