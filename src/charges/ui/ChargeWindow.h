#pragma once

#include <QString>

class QMdiArea;

namespace opd::app {
struct AppContext;
}

namespace opd::charges {

class frmCharge;

// Opens "Post Charges" for a visit as a maximised child window without a control box, with the desktop's
// pick lists and dialogs and the requesting doctor the opener chose; revalidateUser: the user's rights ask
// for identification again before a slip is posted. Nothing opens (the user has been
// told why) when the visit cannot be opened. Database failures throw to the caller's error report.
frmCharge* openChargeWindow(QMdiArea& area, app::AppContext& context, const QString& idNum,
                            const QString& hospNum, const QString& doctorId, const QString& doctor,
                            bool revalidateUser, const QString& caption = QStringLiteral("Post Charges"));

} // namespace opd::charges
