#pragma once

#include "reports/ReportLauncher.h"

#include <QString>
#include <functional>

class QDateEdit;
class QDialog;
class QWidget;

class QHBoxLayout;
class QLabel;

namespace opd::reports {

// The common end of the report dialogs' OK: with the hourglass on, prepare the entry's report
// (template and sub-reports); close the dialog; restore the pointer; show the viewer with the
// entry's caption. When preparing fails the dialog stays open and onError gets the description.
bool runReport(QDialog& dialog, ReportLauncher& launcher, const CatalogueEntry& entry,
               const ReportInputs& inputs, const std::function<void(const QString& description)>& onError);

// A date picker of the report dialogs: calendar pop-up, shown as the format says.
QDateEdit* reportDateEdit(QWidget* parent, const char* name,
                          const QString& format = QStringLiteral("MM/dd/yyyy"));

// The heading of a parameter dialog: the title of the menu entry that opened it, so that a dialog
// whose caption several reports share still says which report it asks for ("lblReportTitle").
QLabel* reportTitleLabel(QWidget* parent);
// Shows the title of the dialog's report type (empty for a type the catalogue does not know).
void showReportTitle(QWidget& dialog, ReportDialog kind, const QString& reportType);

// The "&OK" (default) and "&Cancel" row of a parameter dialog: OK runs onOk, Cancel closes.
QHBoxLayout* okCancelButtons(QDialog& dialog, const std::function<void()>& onOk);

} // namespace opd::reports
