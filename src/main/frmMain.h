#pragma once

#include "HolidayBanner.h"
#include "app/AppContext.h"
#include "clsUserSetting.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;

namespace opd::mainwindow {

// The multiple-document main window: menus enabled by the user's rights, the top panel with the
// user's identity, the holiday banner and the status bar.
class frmMain : public QMainWindow, public MenuAccess {
    Q_OBJECT
  public:
    explicit frmMain(app::AppContext& context, QWidget* parent = nullptr);
    ~frmMain() override;

    static QString captionWithVersion();

    // Loading in its order: sea-farer menus, rights, caption, holiday, welcome, patient list,
    // location and registration type. False when the rights could not be loaded: the user has been
    // told and the program must stop.
    bool Form_Load();
    // The location and registration-type labels, again after the location dialog saved.
    void showLocation();

    // Screens opened from the menus register here; an entry without a screen stays disabled.
    void wire(const QString& actionName, std::function<void()> open);
    QAction* action(const QString& name) const { return actions_.value(name); }
    void setMenuEnabled(const QString& name, bool enabled) override;
    void setMenuRequested(const QString& name, bool requested) override;

    QMdiArea* mdiArea() const { return mdi_; }
    clsUserSetting& userSettings() { return rights_; }
    HolidayBanner& holiday() { return *holiday_; }
    // For tests: the clock of the holiday test.
    void setToday(HolidayBanner::Today today);
    void TimerHoliday_Timer();

    void mnuLogOff_Click();
    void mnuRegistrationType_Click();
    // The location dialog, not modal; the labels follow when it saves.
    void mnuModuleLocation_Click();
    void mnuAbout_Click();
    // Receivable charges need a listed visit: with an empty out-patient list the user is told so and
    // nothing opens. True when the screen may open.
    bool receivableChargesMayOpen(int listedRows);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildTopPanel();
    void runHolidayTest(bool onTimer);
    HolidayBanner::Holiday lookupHoliday();
    void updateClock();
    void applyMenuState(const QString& name);
    void open(const QString& name);

    app::AppContext& context_;
    clsUserSetting rights_;
    QMdiArea* mdi_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QSet<QString> wired_;
    QSet<QString> allowed_;
    QSet<QString> requested_; // menus a screen asks for besides the right
    QSet<QString> requestable_;
    QHash<QString, std::function<void()>> openers_;
    QPushButton* cmdPatientList_;
    QLabel* lblWelcome_;
    QLabel* lblRegistrationType_;
    QLabel* lblLocation_[3];
    QWidget* pbHoliday_;
    QLabel* lblHoliday_;
    QLabel* clock_;
    QTimer timerHoliday_;
    QTimer clockTimer_;
    std::unique_ptr<HolidayBanner> holiday_;
};

} // namespace opd::mainwindow
