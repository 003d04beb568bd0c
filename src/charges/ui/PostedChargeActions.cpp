/*
 * Actions on charges already posted: re-printing a slip, cancelling one line, and wiring both to a
 * list with its buttons, double-click and Delete key. A cancellation first asks ChargeCancellation
 * for a refusal. Only when there is none, and the clerk confirms, is the line reversed. A refusal
 * raised during the write is shown to the clerk rather than thrown.
 */
#include "PostedChargeActions.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "charges/ChargeSlipPrint.h"
#include "reports/ReportError.h"
#include "reports/ReportSession.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

namespace opd::charges {

void reprintPostedSlip(app::AppContext& context, db::Connection& connection, const QString& idNum,
                       const QString& refNum) {
    // Whether the slip carries a credit is read before printing and chooses the slip variant
    // passed to PrintChargeSlip.
    const bool withCredit = ChargeCancellation(connection).slipHasCredit(idNum, refNum);
    try {
        PrintChargeSlip(context, refNum, idNum, chargeSlipTitle(refNum), QStringLiteral("N"), true,
                        withCredit);
        // Only a ReportError is caught here; any other exception reaches the caller.
        reports::ReportSession::of(context).ShowReport(false, QStringLiteral("Print ChargeSlip"), false);
    } catch (const reports::ReportError& e) {
        context.messages.exclamation(
            QStringLiteral("Slip %1 could not be printed: %2").arg(refNum.trimmed(), e.message()));
    }
}

bool cancelPostedCharge(app::AppContext& context, db::Connection& connection, const PostedCharge& line,
                        const CancelDesk& desk) {
    ChargeCancellation cancellation(connection);
    if (const auto why = cancellation.refusal(line)) {
        context.messages.plain(why->text, why->title);
        // A refusal returns true only when the line is already gone, so the list is read again and
        // drops it. Other refusals leave the list as it is.
        return why->text == ChargeCancellation::lineGone;
    }
    // Nothing is written before the clerk says yes; No is the default of a reversal.
    if (!context.messages.confirm(ChargeCancellation::question, app::programTitle,
                                  app::Messages::Icon::Question, app::Messages::Answer::No))
        return false;
    try {
        cancellation.CancelCharge(line, desk);
    } catch (const CancellationRefused& e) {
        // Another desk was quicker, or the stock cannot go back: nothing was written.
        context.messages.plain(e.refusal.text, e.refusal.title);
    }
    // True even after a refusal during the write, since the line may have changed on another desk.
    return true;
}

void wirePostedChargeList(app::AppContext& context, db::Connection& connection, QObject* owner,
                          const PostedChargeList& w) {
    // Both buttons start disabled until a row is picked.
    w.reprint->setEnabled(false);
    w.cancel->setEnabled(false);
    QTableWidget* list = w.list;
    // w is copied into each lambda, so the connections don't depend on the caller's struct.
    // context and connection are captured by reference and must outlive owner.
    QObject::connect(list, &QTableWidget::itemSelectionChanged, owner, [w] {
        const bool picked = w.list->currentRow() >= 0 && w.list->rowCount() > 0;
        w.reprint->setEnabled(picked);
        w.cancel->setEnabled(picked);
    });
    // Gives the text of a column in the current row, or an empty string when no row is current,
    // the column is negative or the cell is empty.
    auto cell = [list](int column) {
        const int row = list->currentRow();
        return row >= 0 && column >= 0 && list->item(row, column) ? list->item(row, column)->text()
                                                                  : QString();
    };
    auto reprint = [&context, &connection, w, cell] {
        app::runAction(context.messages, w.module, QStringLiteral("cmdReprint_Click"), [&] {
            const QString slip = cell(w.slipColumn);
            // A visitColumn of -1 takes the visit from visitOf instead of from the row.
            const QString visit = w.visitColumn >= 0 ? cell(w.visitColumn) : w.visitOf();
            if (!slip.isEmpty())
                reprintPostedSlip(context, connection, visit, slip);
        });
    };
    auto cancel = [&context, &connection, w, cell] {
        app::runAction(context.messages, w.module, QStringLiteral("CancelCharge"), [&] {
            PostedCharge line;
            line.lineKey = cell(w.keyColumn);
            // An empty key cancels nothing; the list is read again only when cancelPostedCharge
            // returns true.
            if (!line.lineKey.isEmpty() && cancelPostedCharge(context, connection, line, w.desk()))
                w.relist();
        });
    };
    QObject::connect(w.reprint, &QPushButton::clicked, owner, reprint);
    QObject::connect(w.cancel, &QPushButton::clicked, owner, cancel);
    // Double-click and Delete use the same cancel lambda as the button, so they ask the same
    // confirmation.
    QObject::connect(list, &QTableWidget::cellDoubleClicked, owner, cancel);
    // WidgetShortcut makes Delete act only while the list has focus. The shortcut is parented to
    // the list, so it is destroyed with it.
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), list, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(deleteKey, &QShortcut::activated, owner, cancel);
}

} // namespace opd::charges
