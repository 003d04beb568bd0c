#pragma once

#include <QString>

class QWidget;

namespace opd::app {
struct AppContext;
}
namespace opd::mainwindow {
class frmMain;
}
namespace opd::registry {
struct RegistryHub;
}

namespace opd::assessment {

// Opens "Assessment Entry" modally for a visit with the desktop's pick lists; discountRight: the user may
// give discounts. The clinical window calls it with the caption "CASH ASSESSMENT ENTRY". The number saved,
// or "" when nothing was saved. Database failures throw to the caller's error report.
QString openAssessmentEntry(QWidget* parent, app::AppContext& context, const QString& hospNum,
                            const QString& idNum, const QString& patientName, bool discountRight,
                            const QString& caption = QStringLiteral("Assessment Entry"));

// Opens "Assessment Status" modally on the visit's assessments.
void openAssessmentStatus(QWidget* parent, app::AppContext& context, const QString& idNum);

// The patient panel's "Assessment Entry" and "Assessment Status".
void installAssessment(mainwindow::frmMain& main, app::AppContext& context, registry::RegistryHub& hub);

} // namespace opd::assessment
