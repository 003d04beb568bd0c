// opd-admin: create and upgrade databases, fill a demo hospital.
#include "cli/AdminCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    // Reports measure and draw text, which needs the graphical library; without a screen it draws
    // off-screen. The other commands need neither.
    const bool report = argc > 1 && std::strcmp(argv[1], "report") == 0;
    if (report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(report ? new QGuiApplication(argc, argv)
                                                       : new QCoreApplication(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("OPDRegistration"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return opd::cli::runAdminCommand(arguments);
}
