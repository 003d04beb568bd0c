/*
 * Renders a report without a screen. The first positional word is either a Reports-menu name found
 * by ReportCatalogue::findByMenu or a template name or file. The set of accepted options depends
 * on which of the two it is. After the options are checked, the command needs a QGuiApplication
 * for fonts and a parsed database URL. It then builds an AppContext with answer-nothing messages,
 * in-memory settings and a CommandUser, and adds the hospital name and address. ReportSession
 * prepares the report, through ReportLauncher for menu entries or PrepareReport plus prepareRows
 * for templates, then exports it as PDF or XLSX. ReportError and DbError become exit code 1.
 */
#include "ReportCommand.h"

#include "ReportEntryInputs.h"

#include "app/AppContext.h"
#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "reports/Report.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportError.h"
#include "reports/ReportLauncher.h"
#include "reports/ReportPreparations.h"
#include "reports/ReportSession.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace opd::cli {

namespace {

const char* reportUsage =
    "usage: opd-admin report NAME --database URL [--param VALUE ...] [--set NAME=VALUE ...]\n"
    "                         [--reports DIR] (--pdf FILE | --xlsx FILE)\n"
    "       opd-admin report MENU --database URL [--date DAY | --start DAY --end DAY | --month MONTH]\n"
    "                         [--revenue ID] [--service ID] [--code CODE] [--user EMPLOYEE]\n"
    "                         [--reports DIR] (--pdf FILE | --xlsx FILE)\n"
    "  NAME      a template in the Reports folder beside the program (DailyOPDLogbook) or a template file\n"
    "  --param   the next parameter value, in the template's order of parameters\n"
    "  --set     a parameter value by the parameter's name\n"
    "  MENU      a report of the Reports menu by its menu name (mnuOPDAuditReport, menuOMP), given what\n"
    "            its dialog asks: a day, a period, a month (yyyy-MM-dd, yyyy-MM), a department, a\n"
    "            service, a doctor's, service's or ICD-10 code; --user names who prepared it\n";

// Nobody answers questions here: the command never raises the export offer.
class NoMessages : public app::Messages {
  public:
    // Every question takes its default answer, so nothing waits for input.
    Answer show(const Message& message) override { return message.defaultAnswer; }
};

// The current user of a command: the connection of the command, and the employee named by --user.
class CommandUser : public components::CurrentUser {
  public:
    // With no --user, the employee fields keep whatever CurrentUser gives them. An unknown
    // employee throws ReportError, which runReportCommand reports with exit code 1.
    CommandUser(db::Connection& connection, const QString& employee)
        : CurrentUser(QStringLiteral("Orvale_User.clsCurrentUser")), connection_(connection) {
        if (employee.isEmpty())
            return;
        const auto rows = connection.query(
            QStringLiteral(
                "SELECT EmployeeID, FirstName, LastName FROM password.tbPasswordMaster WHERE EmployeeID = ?"),
            {employee});
        if (rows.isEmpty())
            throw reports::ReportError(QStringLiteral("There is no employee %1.").arg(employee));
        EmployeeCode = rows.first().text(QStringLiteral("EmployeeID")).trimmed();
        // The name is trimmed again after joining, so a missing first or last name leaves no stray
        // space.
        EmployeeName = (rows.first().text(QStringLiteral("FirstName")).trimmed() + QLatin1Char(' ') +
                        rows.first().text(QStringLiteral("LastName")).trimmed())
                           .trimmed();
    }
    // The interactive hooks do nothing. The user counts as connected, and sqlconnection hands
    // reports the command's own connection.
    void showmain() override {}
    bool connected() const override { return true; }
    db::Connection* sqlconnection() const override { return &connection_; }
    QString ValidateUserID(const QString&, bool) override { return {}; }
    bool CheckUserSettings() override { return false; }

  private:
    // This holds a reference. In runReportCommand the connection is declared before the context,
    // so the context and this user are destroyed first.
    db::Connection& connection_;
};

// A report whose rows a procedure works out (the report of activities) has them worked out for the
// period its parameters give, as the report's dialog does before opening it.
void prepareRows(reports::Report& report, db::Connection& connection) {
    // The first catalogue entry that has a preparation and whose template name matches the
    // report's name, ignoring case, is run. If none matches, nothing is prepared.
    for (const reports::CatalogueEntry& e : reports::ReportCatalogue::entries()) {
        if (e.preparation.isEmpty() ||
            e.templateName.compare(report.definition().name, Qt::CaseInsensitive) != 0)
            continue;
        const QList<reports::ParameterField>& fields = report.parameters().fields();
        // The position of a word in the entry's parameter list indexes the report's parameter
        // fields. With parameters ["start", "end"] and fields [FromDate, ToDate], dateOf("end")
        // reads ToDate. A missing word or an index out of range gives a null QDate.
        const auto dateOf = [&](const char* word) {
            const qsizetype i = e.parameters.indexOf(QLatin1String(word));
            return i >= 0 && i < fields.size() ? report.parameters().value(fields[i].name).toDate() : QDate();
        };
        reports::ReportPreparations::run(e.preparation, connection, dateOf("start"), dateOf("end"));
        return;
    }
}

} // namespace

int runReportCommand(const CommandLine& line, QTextStream& out, QTextStream& err) {
    // value(0) gives an empty string when no word was given. The count of positional words is
    // checked only after unknown options.
    const QString name = line.positional().value(0);
    const reports::CatalogueEntry* entry = reports::ReportCatalogue::findByMenu(name);
    QStringList known = {QStringLiteral("database"), QStringLiteral("reports"), QStringLiteral("pdf"),
                         QStringLiteral("xlsx")};
    // Menu reports accept the entry options and --user, while templates accept --param and --set.
    // The other kind's options count as unknown.
    if (entry)
        known << reportEntryOptions() << QStringLiteral("user");
    else
        known << QStringLiteral("param") << QStringLiteral("set");
    if (const QStringList unknown = line.unknown(known); !unknown.isEmpty()) {
        err << "opd-admin: unknown option " << unknown.join(QStringLiteral(", ")) << "\n" << reportUsage;
        return 2;
    }
    if (line.positional().size() != 1) {
        err << "opd-admin: name one report template.\n" << reportUsage;
        return 2;
    }
    const QString pdf = line.value(QStringLiteral("pdf"));
    const QString xlsx = line.value(QStringLiteral("xlsx"));
    // Rejected when both are missing or both are given.
    if (pdf.isEmpty() == xlsx.isEmpty()) {
        err << "opd-admin: give either --pdf FILE or --xlsx FILE.\n" << reportUsage;
        return 2;
    }
    // Checked before any database work, since exporting needs fonts.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "opd-admin: reports need the program's graphical library (fonts); it was not started.\n";
        return 1;
    }
    QString error;
    const auto url = db::DatabaseUrl::parse(line.value(QStringLiteral("database")), &error);
    if (!url) {
        // Without --database the generic message replaces the parser's error.
        err << "opd-admin: "
            << (line.has(QStringLiteral("database")) ? error : QStringLiteral("--database URL is required."))
            << "\n";
        return 2;
    }
    QVariantMap byName;
    // The pair splits at the first '=', so "Title=A=B" sets Title to "A=B". "=x" and "x" are
    // rejected. When a name repeats, the later --set replaces the earlier one.
    for (const QString& pair : line.values(QStringLiteral("set"))) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            err << "opd-admin: --set needs NAME=VALUE, not \"" << pair << "\".\n";
            return 2;
        }
        byName.insert(pair.left(eq), pair.mid(eq + 1));
    }
    QVariantList positional;
    // The --param values keep their command-line order, which is matched to the template's
    // parameter order.
    for (const QString& value : line.values(QStringLiteral("param")))
        positional << value;

    try {
        // Opening inside the try lets a DbError from connecting become exit code 1.
        auto connection = db::Schema::open(*url, false);
        NoMessages messages;
        app::MemorySettingsStore store;
        app::AppContext context(messages, store);
        context.currentUser =
            std::make_unique<CommandUser>(*connection, line.value(QStringLiteral("user")).trimmed());
        // If the table is empty, the hospital name and address are left unset.
        const auto site = connection->query(
            QStringLiteral("SELECT Company, Address1 FROM patient_data.tbHospitalInfo LIMIT 1"));
        if (!site.isEmpty()) {
            context.globals.HospitalName = site.first().text(QStringLiteral("Company"));
            context.globals.HospitalAddress = site.first().text(QStringLiteral("Address1"));
        }
        reports::ReportSession& session = reports::ReportSession::of(context);
        if (line.has(QStringLiteral("reports")))
            session.setReportsFolder(line.value(QStringLiteral("reports")));
        if (entry) {
            // As the menu's dialog would: its parameters, preparation, sub-reports and caption.
            reports::ReportLauncher(session, context)
                .prepare(*entry, reportEntryInputs(*entry, line, *connection));
        } else {
            // An existing file is used as given. Any other name is resolved in the session's
            // reports folder, which --reports may have changed above.
            const QString path = QFileInfo(name).isFile() ? name : session.templatePath(name);
            session.PrepareReport(path, positional, byName);
            // A template named directly: its rows are worked out as its menu entry would.
            prepareRows(*session.CurrentReport(), *connection);
        }
        // Both branches leave the prepared report as the session's current report.
        const auto report = session.CurrentReport();
        if (!pdf.isEmpty()) {
            report->exportPdf(pdf);
            // Only the PDF branch reports a page count.
            out << "Wrote " << report->pages().pageCount() << " page(s) of " << report->definition().name
                << " to " << pdf << ".\n";
        } else {
            report->exportXlsx(xlsx);
            out << "Wrote " << report->definition().name << " to " << xlsx << ".\n";
        }
        session.ReleaseReport();
    } catch (const reports::ReportError& e) {
        err << "opd-admin: " << e.message() << "\n";
        return 1;
    } catch (const db::DbError& e) {
        err << "opd-admin: " << e.message() << "\n";
        return 1;
    }
    return 0;
}

} // namespace opd::cli
