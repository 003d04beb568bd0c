// opd-admin: create and upgrade databases, fill a demo hospital.
#include "cli/AdminCommands.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("OPDRegistration"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return opd::cli::runAdminCommand(arguments);
}
