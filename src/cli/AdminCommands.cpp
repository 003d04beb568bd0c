/*
 * Parses and runs the opd-admin command-line tool. runAdminCommand takes the first argument as the
 * command and wraps the rest in a CommandLine. It handles init and demo here and hands report,
 * hospital, import, price and user to their own runners, passing them the shared stdout and stderr
 * streams. A DbError from any command becomes exit code 1. Option mistakes and unknown commands
 * print the usage text and give exit code 2, and success gives 0.
 */
#include "AdminCommands.h"

#include "app/SetupCheck.h"
#include "cli/CommandLine.h"
#include "cli/DemoHospital.h"
#include "cli/PasswordPrompt.h"
#include "cli/PriceCommand.h"
#include "cli/ReportCommand.h"
#include "cli/SetupCommands.h"
#include "cli/UserCommands.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace opd::cli {

namespace {

// Function-local statics are built on first use and shared by every command, so all output of a
// run goes through these two buffered streams; runners handed them must be followed by a flush, as
// runAdminCommand does.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// Printed for help and after every option or command error; the URL line shows the two forms the
// --database option takes.
const char* usage =
    "usage: opd-admin COMMAND --database URL [options]\n"
    "\n"
    "  init   --database URL                      create the database or bring its schema up to date\n"
    "  demo   --database URL [--patients N] [--visits M] [--seed S]\n"
    "                                             fill a demo hospital (demo logins are printed)\n"
    "  hospital --database URL --name NAME --address ADDRESS [--client-name CODE] [--id ID]\n"
    "                                             write and show the hospital information\n"
    "  import KIND FILE.csv --database URL        import services, doctors, towns, departments, companies,\n"
    "                                             company-rates, examinations, stock-items or patients\n"
    "                                             (opd-admin import --help)\n"
    "  user   add|passwd|rights|list --database URL [options]\n"
    "                                             employees, passwords and rights (opd-admin user --help)\n"
    "  report NAME --database URL [--param VALUE ...] (--pdf FILE | --xlsx FILE)\n"
    "                                             render a report template without a screen\n"
    "  price  --database URL --visit IDNUM --item REVENUE:CODE [--quantity N] [--at TIME] [--path P]\n"
    "                                             why an item costs what it does (opd-admin price --help)\n"
    "\n"
    "URL: sqlite:/path/to/folder or postgresql://user@host:port/dbname\n";

// stderr is handed to databaseOf for any message, and each caller turns an empty result into exit
// code 2 without printing more.
std::optional<db::DatabaseUrl> databaseOption(const CommandLine& line) {
    return databaseOf(line, err());
}

// Returns true when the command must stop: every option not in known is listed comma-separated
// (for example "--patient, --seeds"), followed by the usage text.
bool rejectUnknown(const CommandLine& line, const QStringList& known) {
    const QStringList unknown = line.unknown(known);
    if (unknown.isEmpty())
        return false;
    err() << "opd-admin: unknown option " << unknown.join(QStringLiteral(", ")) << "\n" << usage;
    return true;
}

int init(const CommandLine& line) {
    if (rejectUnknown(line, {QStringLiteral("database")}))
        return 2;
    const auto url = databaseOption(line);
    if (!url)
        return 2;
    auto connection = db::Schema::open(*url, true);
    // The schema version is read back after open, so the printed number is what the database holds
    // now.
    out() << "Database " << url->toString() << " is at schema version " << db::Schema::currentVersion(*connection)
          << ".\n";
    // A new hospital learns its next steps here rather than at its first registration.
    const QStringList missing = app::missingSetup(*connection);
    // Nothing is printed when app::missingSetup reports no missing steps; otherwise each step goes
    // on its own indented line.
    if (!missing.isEmpty())
        out() << "Before the first registration:\n  " << missing.join(QStringLiteral("\n  ")) << "\n";
    return 0;
}

int demo(const CommandLine& line) {
    if (rejectUnknown(line, {QStringLiteral("database"), QStringLiteral("patients"), QStringLiteral("visits"),
                             QStringLiteral("seed")}))
        return 2;
    const auto url = databaseOption(line);
    if (!url)
        return 2;
    // One error string serves all three numbers; a later refusal overwrites an earlier one, so
    // only the last message is printed, and all three are parsed before any is checked.
    QString error;
    // Checked before the database is touched: a refused value leaves nothing behind.
    const auto patients = line.number(QStringLiteral("patients"), 2000, &error, 1, DemoHospital::maxPatients);
    const auto visits = line.number(QStringLiteral("visits"), 5000, &error, 0, DemoHospital::maxVisits);
    // The seed keeps the default range of 0 to the largest 64-bit value and is cast to quint64
    // below; the same seed gives the same hospital.
    const auto seed = line.number(QStringLiteral("seed"), 1, &error);
    if (!patients || !visits || !seed) {
        err() << "opd-admin: " << error << "\n";
        return 2;
    }
    auto connection = db::Schema::open(*url, true);
    DemoHospital::Options options;
    options.patients = static_cast<int>(*patients);
    options.visits = static_cast<int>(*visits);
    options.seed = static_cast<quint64>(*seed);
    // The clock times only the open and the generation; elapsed milliseconds divided by 1000 print
    // with one decimal, so 12345 ms shows as "12.3 s".
    QElapsedTimer clock;
    clock.start();
    DemoHospital demo(*connection, options);
    // Each progress step is flushed at once, so a long run shows which phase it has reached.
    const DemoHospital::Summary summary = demo.generate([](const QString& step) { out() << step << "\n" << Qt::flush; });
    out() << QStringLiteral("Demo hospital written to %1 in %2 s: %3 patients, %4 visits.\n")
                 .arg(url->toString())
                 .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                 .arg(summary.patients)
                 .arg(summary.visits);
    out() << "Demo logins (for this demo database only):\n";
    // Each login comes from the demo's employee list: id, clear-text password and role, so the
    // operator can sign in to the demo.
    for (const auto& login : summary.logins)
        out() << "  " << login.employeeId << "  password " << login.password << "  (" << login.role << ")\n";
    return 0;
}

} // namespace

int runAdminCommand(const QStringList& arguments) {
    // With no arguments, usage is printed with exit code 2; an explicit "--help" or "help" prints
    // it with 0.
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("help")) {
        out() << usage;
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString command = arguments.first();
    // The command word is dropped before parsing, so "demo --patients 10" gives CommandLine only
    // "--patients 10".
    const CommandLine line(arguments.mid(1));
    // Only db::DbError is caught and turned into exit code 1; any other exception leaves this
    // function.
    try {
        if (command == QLatin1String("init"))
            return init(line);
        if (command == QLatin1String("demo"))
            return demo(line);
        if (command == QLatin1String("report")) {
            const int code = runReportCommand(line, out(), err());
            // The report runner writes into the shared streams, so they are flushed before the
            // exit code is returned.
            out().flush();
            err().flush();
            return code;
        }
        if (command == QLatin1String("hospital") || command == QLatin1String("import") ||
            command == QLatin1String("price")) {
            // All three runners take the same streams, so one flush pair after the chosen call
            // serves each of them.
            const int code = command == QLatin1String("hospital") ? runHospitalCommand(line, out(), err())
                             : command == QLatin1String("import") ? runImportCommand(line, out(), err())
                                                                  : runPriceCommand(line, out(), err());
            out().flush();
            err().flush();
            return code;
        }
        if (command == QLatin1String("user")) {
            // The user command gets a terminal prompt for the passwords it asks for, in addition
            // to the output streams.
            TerminalPasswordPrompt prompt;
            const int code = runUserCommand(line, prompt, out(), err());
            out().flush();
            err().flush();
            return code;
        }
    } catch (const db::DbError& e) {
        err() << "opd-admin: " << e.message() << "\n";
        return 1;
    }
    // Reached only when no command matched; exit code 2 marks it as a usage error, like an unknown
    // option.
    err() << "opd-admin: unknown command \"" << command << "\".\n" << usage;
    return 2;
}

} // namespace opd::cli
