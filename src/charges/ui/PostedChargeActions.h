#pragma once

#include "charges/ChargeCancellation.h"

#include <QString>
#include <functional>

class QObject;
class QPushButton;
class QTableWidget;

namespace opd::app {
struct AppContext;
}
namespace opd::db {
class Connection;
}

namespace opd::charges {

// Re-prints a posted slip on the re-print template (the discount slip when the slip carries a credit) and
// shows it. A template that cannot be read is told; nothing else is touched.
void reprintPostedSlip(app::AppContext& context, db::Connection& connection, const QString& idNum,
                       const QString& refNum);

// Cancels one posted line through the one cancellation routine: the refusal is told, else the clerk is
// asked and the line reversed. True when the list of charges should be shown again (a line was
// cancelled, or another desk changed it meanwhile). A database failure is thrown to the caller's action.
bool cancelPostedCharge(app::AppContext& context, db::Connection& connection, const PostedCharge& line,
                        const CancelDesk& desk);

// A list of posted charges with its re-print and cancel buttons. Both act on the picked row and are
// enabled while one is picked; a double-click or Delete on the list cancels; after a cancellation the
// list is read again. Every action runs under the common error report of the module named.
struct PostedChargeList {
    QTableWidget* list = nullptr;
    QPushButton* reprint = nullptr;
    QPushButton* cancel = nullptr;
    int keyColumn = 0;    // the line's key
    int slipColumn = 6;   // its slip number
    int visitColumn = -1; // its visit's admission number; -1: the window's visit (visitOf)
    QString module;
    std::function<QString()> visitOf;
    std::function<CancelDesk()> desk;
    std::function<void()> relist;
};
void wirePostedChargeList(app::AppContext& context, db::Connection& connection, QObject* owner,
                          const PostedChargeList& wiring);

} // namespace opd::charges
