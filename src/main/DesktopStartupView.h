/*
 * Declares the desktop StartupView, which holds the application context by reference and owns the
 * splash and main windows it creates.
 */
#pragma once

#include "app/Startup.h"

#include <memory>

namespace opd::app {
class frmSplash;
}

namespace opd::mainwindow {

class frmMain;

// Start-up on the desktop: the splash window, then the main window.
class DesktopStartupView : public app::StartupView {
  public:
    explicit DesktopStartupView(app::AppContext& context);
    ~DesktopStartupView() override;

    void showSplash() override;
    void showStartupProgress(const QString& text) override;
    bool showMainWindow() override;
    void closeSplash() override;
    void showLocationDialog() override;
    void startupFinished() override;

    // Null before showMainWindow succeeds, and after it returns false or throws.
    frmMain* mainWindow() const { return main_.get(); }

  private:
    // Held by reference, so the context must outlive the view.
    app::AppContext& context_;
    std::unique_ptr<app::frmSplash> splash_;
    std::unique_ptr<frmMain> main_;
};

} // namespace opd::mainwindow
