// opd: the out-patient department desktop program.
#include "DesktopStartupView.h"
#include "app/SettingsStore.h"
#include "app/Startup.h"
#include "app/ui/AltKeys.h"
#include "app/ui/EnterOnButtons.h"
#include "app/ui/QtMessages.h"
#include "clinical/ui/frmClinicalInfo.h"
#include "components/ComponentRegistry.h"
#include "components/currentuser/clsCurrentUser.h"
#include "components/mastersearch/clsPatientSearch.h"
#include "components/registration/clsRegistration.h"
#include "components/webcam/clsOrvaleWebCam.h"

#include "app/ActionGuard.h"

#include <QApplication>
#include <QCommandLineParser>

namespace {

// The last safety net under every event handler: an exception that a screen did not catch is
// reported, and the program goes on instead of ending.
class GuardedApplication : public QApplication {
  public:
    using QApplication::QApplication;
    // Set by main once the message sink exists; an exception that escapes an event before then is
    // swallowed with no report.
    opd::app::Messages* messages = nullptr;

    // Every event for every object passes through here, so a throw from any slot or event handler
    // lands in the catch below instead of unwinding out of the event loop.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (messages)
                opd::app::reportCurrentException(*messages, QString::fromLatin1(receiver->metaObject()->className()),
                                                 QStringLiteral("event"));
            // Answering true tells Qt the event was handled, so after a failure it is not passed
            // on to a parent object.
            return true;
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OPDRegistration"));
    QApplication::setOrganizationName(QStringLiteral("OPDRegistration"));
    QApplication::setApplicationVersion(QStringLiteral(OPD_VERSION));
    opd::app::pressFocusedButtonsOnEnter(&app);
    opd::app::dropUnansweredAltKeys(&app);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption databaseOption(QStringLiteral("database"),
                                      QStringLiteral("Database URL offered first in the login dialog."),
                                      QStringLiteral("URL"));
    parser.addOption(databaseOption);
    // process() handles --help and --version itself, printing and exiting, and stops on an unknown
    // option, all before any window exists.
    parser.process(app);

    opd::app::QtMessages messages;
    app.messages = &messages;
    opd::app::PlatformSettingsStore store;
    opd::app::AppContext context(messages, store);

    opd::components::ComponentRegistry registry = opd::components::ComponentRegistry::standard();
    const QString preferred = parser.value(databaseOption);
    // The preferred URL is captured by value, so the factory still works after parser is gone;
    // every current-user component it creates offers that URL first.
    registry.add(QStringLiteral("Orvale_User.clsCurrentUser"), [preferred] {
        auto user = std::make_unique<opd::components::clsCurrentUser>();
        user->setPreferredDatabase(preferred);
        return user;
    });

    opd::components::clsPatientSearch::addTo(registry);
    opd::components::clsOrvaleWebCam::addTo(registry, context.messages);
    // The factory captures context by reference; context lives in main until it returns, which is
    // after the event loop has ended.
    registry.add(QStringLiteral("Registration.clsRegistration"), [&context] {
        auto module = std::make_unique<opd::components::clsRegistration>(context.messages, context.userSettings);
        module->masterSearch = opd::components::clsRegistration::masterSearchScreen(
            [&context] {
                // The master search module is looked up each time it is needed, not when the
                // registration is built; qobject_cast yields null when the module is missing or of
                // another type.
                return qobject_cast<opd::components::clsPatientSearch*>(
                    context.module(QStringLiteral("MasterSearch")));
            },
            context.messages,
            [&context](QWidget* parent, const QString& hospNum) {
                // Without an open connection the clinical window is not shown, and nothing tells
                // the user.
                opd::db::Connection* connection = context.connection();
                if (!connection)
                    return;
                opd::clinical::frmClinicalInfo window(*connection, context.messages, parent);
                window.setHospNum(hospNum);
                // exec() shows the window modally and blocks until it closes; the window lives on
                // the stack and goes when this lambda returns.
                window.exec();
            });
        return module;
    });

    opd::mainwindow::DesktopStartupView view(context);
    opd::app::Startup startup(context, registry, view, QCoreApplication::applicationDirPath());
    // Any outcome other than Running ends the program with exit code 0 and never enters the event
    // loop.
    if (startup.run() != opd::app::Startup::Outcome::Running)
        return 0;
    return app.exec();
}
