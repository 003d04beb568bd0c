// opd: the out-patient department desktop program.
#include "db/DbError.h"
#include "db/Schema.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QStandardPaths>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OPDRegistration"));
    QApplication::setApplicationVersion(QStringLiteral(OPD_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption databaseOption(QStringLiteral("database"), QStringLiteral("Database URL."), QStringLiteral("URL"));
    parser.addOption(databaseOption);
    parser.process(app);

    // Without --database: the embedded database in the user's data folder, created on first use.
    const bool explicitUrl = parser.isSet(databaseOption);
    QString error;
    const auto url = explicitUrl ? opd::db::DatabaseUrl::parse(parser.value(databaseOption), &error)
                                 : std::optional(opd::db::DatabaseUrl::sqlite(
                                       QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                           .filePath(QStringLiteral("database"))));
    if (!url) {
        QMessageBox::critical(nullptr, QStringLiteral("OPD Registration"), error);
        return 1;
    }
    std::unique_ptr<opd::db::Connection> connection;
    try {
        connection = opd::db::Schema::open(*url, !explicitUrl);
    } catch (const opd::db::DbError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("OPD Registration"), e.message());
        return 1;
    }

    QMainWindow window;
    window.setObjectName(QStringLiteral("frmMain"));
    window.setWindowTitle(QStringLiteral("OPD Registration %1").arg(QStringLiteral(OPD_VERSION)));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
