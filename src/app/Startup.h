#pragma once

#include "AppContext.h"
#include "components/ComponentRegistry.h"

#include <QString>
#include <functional>

namespace opd::app {

// What start-up shows: the splash with its progress log, the main window, the location dialog.
class StartupView {
  public:
    virtual ~StartupView() = default;
    virtual void showSplash() = 0;
    virtual void showStartupProgress(const QString& text) = 0;
    // False when the main window could not load (the user has been told); start-up then stops.
    virtual bool showMainWindow() = 0;
    virtual void closeSplash() = 0;
    virtual void showLocationDialog() = 0;
    // Start-up is over; the main window may show what its last steps changed.
    virtual void startupFinished() {}
};

// The program's start: login, modules, site information, settings, main window.
class Startup {
  public:
    enum class Outcome { Running, LoginCancelled, ComponentMissing, Stopped };

    Startup(AppContext& context, const components::ComponentRegistry& registry, StartupView& view,
            QString programFolder);
    Outcome run();

    // "Settings"/"OPDRegistrationType" defaults: "On-Site", position 2.
    static void applyRegistrationTypeDefaults(SettingsStore& store);

  private:
    // strict creation: a module that cannot be made ends the program.
    std::shared_ptr<components::Component> createStrict(const QString& role, const QString& programId);
    std::shared_ptr<components::Component> createDirect(const QString& role, const QString& programId);
    // Runs one step under the start-up error trap; false when it failed.
    bool step(int number, const std::function<void()>& body);
    void readHospitalInfo();

    AppContext& context_;
    const components::ComponentRegistry& registry_;
    StartupView& view_;
    QString programFolder_;
    bool missingComponent_ = false;
    bool stopped_ = false;
};

} // namespace opd::app
