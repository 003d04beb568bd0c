// opd-bench: measures figures on a database and prints one line per figure.
//   opd-bench --database URL [--only PREFIX] [--samples N]
#include "Bench.h"

#include "cli/CommandLine.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

using namespace opd;

// Parses the options, prints the usage with every figure name on request or on a bad command line,
// opens the database, counts patients and visits, then runs each selected figure and prints one
// result line for it.
int main(int argc, char* argv[]) {
    // The report figures measure and draw text, which needs the graphical library, off-screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("OPDRegistration"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program path, so CommandLine sees only the options.
    arguments.removeFirst();
    const cli::CommandLine line(arguments);
    const QStringList unknown = line.unknown({QStringLiteral("database"), QStringLiteral("only"),
                                              QStringLiteral("samples"), QStringLiteral("help")});
    if (line.has(QStringLiteral("help")) || !unknown.isEmpty() ||
        line.value(QStringLiteral("database")).isEmpty()) {
        if (!unknown.isEmpty())
            err << "opd-bench: unknown option " << unknown.join(QStringLiteral(", ")) << "\n";
        err << "usage: opd-bench --database URL [--only PREFIX] [--samples N]\n"
               "Figures:\n";
        for (const bench::Figure& f : bench::Registry::all())
            err << "  " << f.name << "\n";
        // --help exits 0; an unknown option or a missing --database exits 2.
        return line.has(QStringLiteral("help")) ? 0 : 2;
    }
    QString error;
    const auto url = db::DatabaseUrl::parse(line.value(QStringLiteral("database")), &error);
    // Both parses write into the same error text, and either failure exits 2; a missing --samples
    // gives 0.
    const auto samples = line.number(QStringLiteral("samples"), 0, &error);
    if (!url || !samples) {
        err << "opd-bench: " << error << "\n";
        return 2;
    }
    const QString only = line.value(QStringLiteral("only"));
    // An empty --only matches every figure, since every name starts with the empty string; "--only
    // pharmacy" picks pharmacy.save10 and leaves out request.code_lookup.
    std::vector<bench::Figure> selected;
    for (const bench::Figure& figure : bench::Registry::all())
        if (figure.name.startsWith(only))
            selected.push_back(figure);
    if (selected.empty()) {
        err << "opd-bench: no figure starts with \"" << only << "\".\n";
        return 2;
    }
    try {
        auto connection = db::Schema::open(*url, false);
        bench::Context context{*url, *connection, 0, 0, std::nullopt};
        context.patients =
            connection->scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")).toLongLong();
        context.visits =
            connection->scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient")).toLongLong();
        // With 0, the override stays empty and each figure uses its own default count (200
        // lookups, 30 saves).
        if (*samples > 0)
            context.samplesOverride = static_cast<int>(*samples);
        out << "measured on " << (url->backend == db::Backend::Sqlite ? "sqlite" : "postgresql") << " "
            << url->toString() << " patients=" << context.patients << " visits=" << context.visits
            << Qt::endl;
        for (const bench::Figure& figure : selected) {
            bench::Measurement m;
            // A database error inside one figure becomes a "failed: ..." skip line, and the
            // remaining figures still run; errors while opening or counting exit 1.
            try {
                m = figure.run(context);
            } catch (const db::DbError& e) {
                m = bench::Measurement::skip(QStringLiteral("failed: %1").arg(e.message()));
            }
            out << bench::resultLine(figure.name, m) << Qt::endl;
        }
    } catch (const db::DbError& e) {
        err << "opd-bench: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
