/*
 * Implements the `hospital` and `import` commands of opd-admin. Each command first handles --help,
 * then rejects unknown options and wrong positional arguments. It then resolves --database through
 * databaseOf, opens the database with db::Schema::open and works on that connection.
 * runHospitalCommand reads the stored hospital information, lays any given options over it, then
 * cleans, checks, writes and prints it; with no change options it only prints. runImportCommand
 * reads the whole CSV file, passes the bytes to importCsv with a progress callback, and prints
 * either a summary or the refused problems. Exit codes are 0 when done, 1 when refused or failed,
 * and 2 for usage errors.
 */
#include "SetupCommands.h"

#include "cli/CommandLine.h"
#include "cli/HospitalInformation.h"
#include "cli/import/CodeImport.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QElapsedTimer>
#include <QFile>

namespace opd::cli {

namespace {

// Printed for --help, after an unknown option, and when a database has no hospital information
// yet.
const char* hospitalUsage =
    "usage: opd-admin hospital --database URL [--name NAME --address ADDRESS] [--address2 TEXT]\n"
    "                          [--telephone TEXT] [--client-name CODE] [--id ID]\n"
    "  Writes the hospital information that the program and every report show, then shows it.\n"
    "  Without options it only shows it. A new site needs --name and --address; --id defaults to\n"
    "  the initials of the name.\n";

// The problems a refused import prints before it says how many more there are.
constexpr int problemsShown = 100;


// Builds the default ID from the first character of each word, split on blanks, keeping only
// letters and digits in upper case and cutting the result to 20 characters. For example, "St.
// Luke's Medical Center" gives "SLMC". SkipEmptyParts keeps word.front() off empty words.
QString initialsOf(const QString& name) {
    QString initials;
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (word.front().isLetterOrNumber())
            initials += word.front().toUpper();
    return initials.left(20);
}

// Prints ID, name and address as stored, and "(none)" for each optional field that is empty.
void show(const HospitalInformation& info, QTextStream& out) {
    const auto none = [](const QString& text) { return text.isEmpty() ? QStringLiteral("(none)") : text; };
    out << "  ID           " << info.id << "\n"
        << "  Name         " << info.name << "\n"
        << "  Address      " << info.address << "\n"
        << "  Address 2    " << none(info.address2) << "\n"
        << "  Telephone    " << none(info.telephone) << "\n"
        << "  Client code  " << none(info.clientName) << "\n";
}

} // namespace

// An option given with an empty value is treated the same as a missing one. A URL that does not
// parse writes the parser's reason to err and returns nothing.
std::optional<db::DatabaseUrl> databaseOf(const CommandLine& line, QTextStream& err) {
    if (line.value(QStringLiteral("database")).isEmpty()) {
        err << "opd-admin: --database URL is required.\n";
        return std::nullopt;
    }
    QString error;
    auto url = db::DatabaseUrl::parse(line.value(QStringLiteral("database")), &error);
    if (!url)
        err << "opd-admin: " << error << "\n";
    return url;
}

int runHospitalCommand(const CommandLine& line, QTextStream& out, QTextStream& err) {
    if (line.has(QStringLiteral("help"))) {
        out << hospitalUsage;
        return 0;
    }
    // --database comes first so that options.mid(1) further down can skip it: giving --database
    // alone is not a change.
    const QStringList options = {QStringLiteral("database"),  QStringLiteral("name"),
                                 QStringLiteral("address"),   QStringLiteral("address2"),
                                 QStringLiteral("telephone"), QStringLiteral("client-name"),
                                 QStringLiteral("id")};
    const QStringList unknown = line.unknown(options);
    // Any positional argument is refused as well, since this command takes none. Both kinds of
    // error exit with 2.
    if (!unknown.isEmpty() || !line.positional().isEmpty()) {
        err << "opd-admin: unknown option " << (unknown + line.positional()).join(QStringLiteral(", "))
            << "\n"
            << hospitalUsage;
        return 2;
    }
    const auto url = databaseOf(line, err);
    if (!url)
        return 2;
    auto connection = db::Schema::open(*url, false);
    const std::optional<HospitalInformation> stored = HospitalInformation::read(*connection);
    bool changing = false;
    // The command writes only when at least one field option is present, even one whose value is
    // empty.
    for (const QString& option : options.mid(1))
        changing = changing || line.has(option);
    if (!changing) {
        if (!stored) {
            err << "opd-admin: " << url->toString() << " has no hospital information yet.\n" << hospitalUsage;
            return 1;
        }
        out << "Hospital information in " << url->toString() << ":\n";
        show(*stored, out);
        return 0;
    }
    // Stored values are kept unless their option is given, so `--telephone X` changes only the
    // telephone. A new site starts from a default-constructed HospitalInformation.
    HospitalInformation info = stored.value_or(HospitalInformation{});
    // A given option overwrites the field even with an empty value, which clears an optional
    // field.
    const auto take = [&](const QString& option, QString& field) {
        if (line.has(option))
            field = line.value(option);
    };
    take(QStringLiteral("id"), info.id);
    take(QStringLiteral("name"), info.name);
    take(QStringLiteral("address"), info.address);
    take(QStringLiteral("address2"), info.address2);
    take(QStringLiteral("telephone"), info.telephone);
    take(QStringLiteral("client-name"), info.clientName);
    // The data is cleaned before the ID default below, so the initials come from the cleaned name.
    info = info.cleaned();
    // The ID defaults only when it is still empty and --id was not given. An explicit empty --id
    // stays empty for problems() to judge.
    if (info.id.isEmpty() && !line.has(QStringLiteral("id")))
        info.id = initialsOf(info.name);
    const QStringList problems = info.problems();
    // When any problem is reported, nothing is written and every problem is listed.
    if (!problems.isEmpty()) {
        err << "opd-admin: the hospital information was not changed:\n";
        for (const QString& p : problems)
            err << "  " << p << "\n";
        return 1;
    }
    info.write(*connection);
    out << "Hospital information in " << url->toString() << ":\n";
    show(info, out);
    return 0;
}

// Builds the help from importKinds() in the order it returns them. Each column line shows the
// name, a "*" when required, a type label and the meaning. For example, a required text column
// Code with maxLength 10 prints as "    Code* (up to 10): ..." followed by its meaning.
QString importHelp() {
    QString text = QStringLiteral(
        "usage: opd-admin import KIND FILE.csv --database URL\n"
        "  The first line of the file names the columns (in any order); * marks a column that must be there\n"
        "  and filled. A file is imported whole or not at all; a row whose code is already in the database\n"
        "  is updated. Kinds, in the order a new hospital imports them:\n");
    for (const auto& kind : importKinds()) {
        text += QStringLiteral("\n  %1: %2\n").arg(kind->name(), kind->table());
        for (const ImportColumn& c : kind->columns())
            text +=
                QStringLiteral("    %1%2 (%3)%4\n")
                    .arg(c.name, c.required ? QStringLiteral("*") : QString())
                    .arg(c.type == ImportColumn::Type::Flag    ? QStringLiteral("Y/N")
                         : c.type == ImportColumn::Type::Date  ? QStringLiteral("date")
                         : c.type == ImportColumn::Type::Money ? QStringLiteral("amount")
                         : c.type == ImportColumn::Type::Quantity ? QStringLiteral("quantity")
                                                               : QStringLiteral("up to %1").arg(c.maxLength))
                    .arg(c.meaning.isEmpty() ? QString() : QStringLiteral(": ") + c.meaning);
    }
    return text;
}

int runImportCommand(const CommandLine& line, QTextStream& out, QTextStream& err) {
    if (line.has(QStringLiteral("help"))) {
        out << importHelp();
        return 0;
    }
    // Only --database is accepted, and there must be exactly two positional arguments: KIND and
    // FILE.
    const QStringList unknown = line.unknown({QStringLiteral("database")});
    if (!unknown.isEmpty() || line.positional().size() != 2) {
        if (!unknown.isEmpty())
            err << "opd-admin: unknown option " << unknown.join(QStringLiteral(", ")) << "\n";
        err << "usage: opd-admin import KIND FILE.csv --database URL  (opd-admin import --help lists the "
               "kinds)\n";
        return 2;
    }
    const auto kind = importKind(line.positional().at(0));
    if (!kind) {
        QStringList names;
        for (const auto& k : importKinds())
            names << k->name();
        err << "opd-admin: there is no import kind \"" << line.positional().at(0) << "\"; the kinds are "
            << names.join(QStringLiteral(", ")) << ".\n";
        return 2;
    }
    const QString path = line.positional().at(1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "opd-admin: cannot read " << path << ": " << file.errorString() << "\n";
        return 1;
    }
    // The file is read whole before the URL is checked, so an unreadable file exits with 1 before
    // any --database error is reported.
    const QByteArray bytes = file.readAll();
    const auto url = databaseOf(line, err);
    if (!url)
        return 2;
    auto connection = db::Schema::open(*url, false);
    QElapsedTimer clock;
    clock.start();
    try {
        bool progressShown = false;
        // Each progress call begins with "\r" and flushes, so the count rewrites one terminal
        // line. progressShown adds the closing newline only when progress was printed.
        const ImportSummary summary = importCsv(*connection, *kind, bytes, [&](qint64 done, qint64 total) {
            out << "\r  " << kind->name() << ": " << done << " of " << total << " rows written" << Qt::flush;
            progressShown = true;
        });
        if (progressShown)
            out << "\n";
        // The elapsed milliseconds are shown in seconds with one decimal: 2345 ms prints as "2.3
        // s".
        out << QStringLiteral("Imported %1 into %2: %3 added, %4 updated, in %5 s.\n")
                   .arg(path, kind->name())
                   .arg(summary.added)
                   .arg(summary.updated)
                   .arg(clock.elapsed() / 1000.0, 0, 'f', 1);
        return 0;
    } catch (const ImportRefused& refused) {
        const auto& problems = refused.problems();
        err << "opd-admin: " << path << " was not imported; nothing was changed. "
            << (problems.size() == 1 ? QStringLiteral("1 problem:")
                                     : QStringLiteral("%1 problems:").arg(problems.size()))
            << "\n";
        for (qsizetype i = 0; i < problems.size() && i < problemsShown; ++i)
            err << "  " << problems[i].text() << "\n";
        if (problems.size() > problemsShown)
            err << "  ... and " << problems.size() - problemsShown << " more.\n";
        return 1;
    }
}

} // namespace opd::cli
