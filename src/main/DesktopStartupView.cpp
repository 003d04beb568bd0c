/*
 * Runs the desktop start-up steps. A splash window is shown first; then the main window is built,
 * filled by each module's installer, shown maximised and loaded. Both windows are owned through
 * unique pointers, so closing the splash or a failed load destroys them.
 */
#include "DesktopStartupView.h"

#include "admin/ui/InstallAdministration.h"
#include "app/ui/frmSplash.h"
#include "assessment/ui/AssessmentWindows.h"
#include "charges/ui/ChargesInstaller.h"
#include "clinical/ui/ClinicalInstaller.h"
#include "clinical/ui/ResultEntryInstaller.h"
#include "clinical/ui/VitalSignsInstaller.h"
#include "frmMain.h"
#include "registry/ui/RegistryInstaller.h"
#include "reports/ui/InstallReports.h"

#include <QApplication>

namespace opd::mainwindow {

DesktopStartupView::DesktopStartupView(app::AppContext& context) : context_(context) {}

DesktopStartupView::~DesktopStartupView() = default;

void DesktopStartupView::showSplash() {
    splash_ = std::make_unique<app::frmSplash>();
    splash_->show();
    // Processing events lets the splash paint before the start-up work that follows holds the
    // event loop.
    QApplication::processEvents();
}

void DesktopStartupView::showStartupProgress(const QString& text) {
    if (splash_)
        splash_->ShowStartupProgress(text);
}

bool DesktopStartupView::showMainWindow() {
    main_ = std::make_unique<frmMain>(context_);
    try {
        reports::installReports(*main_, context_);
        // The registry hub returned here is passed to the later installers, so the registry must
        // be installed before them.
        registry::RegistryHub& hub = registry::installRegistry(*main_, context_);
        admin::installAdministration(*main_, context_);
        charges::installCharges(*main_, context_, hub);
        clinical::installResultEntry(*main_, context_, hub);
        clinical::installClinical(*main_, context_, hub);
        clinical::installVitalSigns(*main_, context_, hub);
        assessment::installAssessment(*main_, context_, hub);
        main_->showMaximized();
        QApplication::processEvents();
        // A false Form_Load means loading did not complete; the window is then destroyed and false
        // returned.
        if (main_->Form_Load())
            return true;
    } catch (...) {
        // On any exception the half-built main window is destroyed before rethrowing, so
        // mainWindow() gives null.
        main_.reset();
        throw;
    }
    main_.reset();
    return false;
}

void DesktopStartupView::closeSplash() {
    splash_.reset();
}

void DesktopStartupView::showLocationDialog() {
    // Does nothing when no main window exists.
    if (main_)
        main_->mnuModuleLocation_Click();
}

} // namespace opd::mainwindow

namespace opd::mainwindow {

void DesktopStartupView::startupFinished() {
    // Does nothing when no main window exists, as after a failed showMainWindow.
    if (main_)
        main_->showLocation();
}

} // namespace opd::mainwindow
