// Figures of the report engine, each end to end: the template read, the rows read through the
// connection, the pages laid out or the worksheet built, and the file written. The data is made in a
// scratch database beside the measured one, so that the figures do not depend on how busy the
// measured database's days happen to be. The bare figure is the template's queries alone.
#include "Bench.h"

#include "db/Connection.h"
#include "reports/BoundStatement.h"
#include "reports/Report.h"
#include "reports/ReportData.h"
#include "reports/TemplateReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <ctime>

namespace opd::bench {

namespace {

constexpr int logbookVisits = 2000;
constexpr int censusDays = 30;
constexpr int censusVisitsPerDay = 1000;
const QDate lastDay(2024, 3, 31);

QString templatePath(const QString& name) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") + name +
           QStringLiteral(".xml");
}

// Rows many at a time: one statement per batch keeps the set-up short on both backends.
class Batch {
  public:
    Batch(db::Connection& c, QString table, QStringList columns)
        : c_(c), table_(std::move(table)), columns_(std::move(columns)) {}
    ~Batch() { flush(); }
    void add(const QVariantList& row) {
        values_ << row;
        if (++rows_ == perStatement)
            flush();
    }
    void flush() {
        if (rows_ == 0)
            return;
        QStringList tuples;
        const QString one = QStringLiteral("(") +
                            QStringList(columns_.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                            QLatin1Char(')');
        for (int i = 0; i < rows_; ++i)
            tuples << one;
        c_.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                       .arg(table_, columns_.join(QLatin1Char(',')), tuples.join(QLatin1Char(','))),
                   values_);
        values_.clear();
        rows_ = 0;
    }

  private:
    static constexpr int perStatement = 20;
    db::Connection& c_;
    QString table_;
    QStringList columns_;
    QVariantList values_;
    int rows_ = 0;
};

// A clinic of ten services: patients, and visits spread over the opening hours of the given days;
// about a third of each day's patients come back from an earlier visit.
void fillClinic(db::Connection& c, const QList<QDate>& days, int visitsPerDay) {
    db::TransactionGuard unit(c);
    c.execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (HospitalID, Company, Address1) VALUES "
                             "('B1', 'BENCH GENERAL HOSPITAL', 'BENCH CITY')"));
    c.execute(QStringLiteral(
        "INSERT INTO build_file.tbCoCompany (AccountNum, Company, IsHMO) VALUES ('H1', 'BENCH HMO', 1)"));
    {
        Batch services(c, QStringLiteral("build_file.tbCoService"),
                       {QStringLiteral("ServiceID"), QStringLiteral("Service")});
        Batch doctors(c, QStringLiteral("build_file.tbCoDoctor"),
                      {QStringLiteral("DoctorID"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                       QStringLiteral("ServiceID")});
        for (int s = 1; s <= 10; ++s) {
            services.add(
                {QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0')), QStringLiteral("SERVICE %1").arg(s)});
            for (int d = 0; d < 3; ++d)
                doctors.add({QStringLiteral("D%1%2").arg(s).arg(d),
                             QStringLiteral("DOCTOR%1%2").arg(s).arg(d), QStringLiteral("JUAN"),
                             QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'))});
        }
    }
    const int patients = std::max(visitsPerDay, static_cast<int>(days.size()) * visitsPerDay * 2 / 3);
    {
        Batch master(c, QStringLiteral("patient_data.tbMaster"),
                     {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                      QStringLiteral("MiddleName"), QStringLiteral("Sex"), QStringLiteral("BirthDate"),
                      QStringLiteral("Town"), QStringLiteral("Barangay"), QStringLiteral("AccountNum")});
        for (int p = 0; p < patients; ++p) {
            const QString hospNum = QStringLiteral("%1").arg(p + 1, 8, 10, QLatin1Char('0'));
            master.add({hospNum, QStringLiteral("PATIENT%1").arg(p), QStringLiteral("MARIA"),
                        QStringLiteral("SANTOS"), p % 2 ? QStringLiteral("M") : QStringLiteral("F"),
                        QDateTime(QDate(1950 + p % 60, 1 + p % 12, 1 + p % 28), QTime(0, 0)),
                        QStringLiteral("PASIG"), QStringLiteral("KAPITOLYO"), hospNum});
        }
    }
    Batch visits(c, QStringLiteral("patient_data.tbOutPatient"),
                 {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
                  QStringLiteral("DcrDate"), QStringLiteral("ServiceID1"), QStringLiteral("DoctorID1"),
                  QStringLiteral("AccountNum"), QStringLiteral("Age"), QStringLiteral("ChiefComplaint")});
    int number = 0;
    for (const QDate& day : days)
        for (int v = 0; v < visitsPerDay; ++v) {
            const int patient = (number * 7919) % patients;
            const QString hospNum = QStringLiteral("%1").arg(patient + 1, 8, 10, QLatin1Char('0'));
            const int service = 1 + v % 10;
            const QDateTime at(day, QTime(7, 0).addSecs(v * 12 * 3600 / visitsPerDay));
            visits.add({QStringLiteral("B%1").arg(++number, 7, 10, QLatin1Char('0')), hospNum, at,
                        at.addSecs(5400), QStringLiteral("%1").arg(service, 2, 10, QLatin1Char('0')),
                        QStringLiteral("D%1%2").arg(service).arg(v % 3),
                        v % 7 == 0 ? QStringLiteral("H1") : hospNum, QString::number(20 + patient % 60),
                        QStringLiteral("FEVER AND COUGH")});
        }
    visits.flush();
    unit.commit();
}

Measurement measure(Context& context, const QList<QDate>& days, int visitsPerDay,
                    const std::function<void(db::Connection&, const QString& folder)>& work,
                    const std::function<void(db::Connection&)>& queriesOnly) {
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    fillClinic(scratch->connection(), days, visitsPerDay);
    QTemporaryDir out;
    work(scratch->connection(), out.path()); // once beforehand: statements prepared, fonts loaded
    Measurement m;
    std::vector<double> bare;
    for (int i = 0; i < context.samples(5); ++i) {
        m.samplesMs.push_back(timeMs([&] { work(scratch->connection(), out.path()); }));
        bare.push_back(timeMs([&] { queriesOnly(scratch->connection()); }));
    }
    m.bareMs = median(bare);
    return m;
}

// The daily logbook of a day with 2,000 consultations, to PDF.
Registration logbook("report.logbook_pdf", [](Context& context) {
    int pages = 0;
    qint64 bytes = 0;
    Measurement m = measure(
        context, {lastDay}, logbookVisits,
        [&](db::Connection& c, const QString& folder) {
            reports::Report report(
                reports::TemplateReader::read(templatePath(QStringLiteral("DailyOPDLogbook"))), c);
            report.assignByPosition({lastDay.toString(QStringLiteral("MM/dd/yyyy"))});
            const QString file = folder + QStringLiteral("/logbook.pdf");
            report.exportPdf(file);
            pages = report.pages().pageCount();
            bytes = QFileInfo(file).size();
        },
        [](db::Connection& c) {
            const auto definition =
                reports::TemplateReader::read(templatePath(QStringLiteral("DailyOPDLogbook")));
            reports::ParameterValues values(definition->parameters);
            values.assignByPosition({lastDay});
            reports::ReportData::load(c, *definition, values);
        });
    context.note(QStringLiteral("%1 consultations on %2 pages, %3 KB of PDF")
                     .arg(logbookVisits)
                     .arg(pages)
                     .arg(bytes / 1024));
    return m;
});

// A month of the daily census (all patients), each day exported to a spreadsheet: 30,000 visits.
Registration census("report.census_xlsx", [](Context& context) {
    QList<QDate> days;
    for (int d = censusDays - 1; d >= 0; --d)
        days << lastDay.addDays(-d);
    qint64 rows = 0;
    auto run = [&](db::Connection& c, const QString& folder, bool write) {
        const auto definition =
            reports::TemplateReader::read(templatePath(QStringLiteral("DailyCensusReport")));
        qint64 written = 0;
        for (const QDate& day : days) {
            reports::Report report(definition, c);
            report.assignByPosition({day, QStringLiteral("3"), QStringLiteral("BENCH GENERAL HOSPITAL"),
                                     QStringLiteral("BENCH CITY"), QStringLiteral("BENCH")});
            if (write) {
                report.exportXlsx(folder + QStringLiteral("/census-%1.xlsx").arg(day.toString(Qt::ISODate)));
                written += report.filled().data.set(QStringLiteral("patients")).size();
            } else {
                report.filled();
            }
        }
        if (write)
            rows = written;
    };
    Measurement m = measure(
        context, days, censusVisitsPerDay,
        [&](db::Connection& c, const QString& folder) { run(c, folder, true); },
        [&](db::Connection& c) { run(c, {}, false); });
    context.note(QStringLiteral("%1 days, %2 patient rows in %1 spreadsheets").arg(days.size()).arg(rows));
    return m;
});

// How this backend runs a data set's query with the report's values: one line per step of the plan.
QStringList planOf(db::Connection& c, const reports::ReportTemplate& definition, const QString& dataset,
                   const reports::ParameterValues& values) {
    const reports::DataSet* set = definition.dataset(dataset);
    if (!set)
        return {};
    const auto statement = reports::BoundStatement::compile(set->sql, c.dialect());
    const QVariantList bound = statement.values([&](const QString& name) { return values.value(name); });
    if (c.backend() != db::Backend::Sqlite && bound.size() != 2)
        return {QStringLiteral("(the plan is shown for a query of two values only)")};
    const db::ResultSet rows = [&] {
        if (c.backend() == db::Backend::Sqlite)
            return c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql(), bound);
        // PostgreSQL prepares no EXPLAIN: a function of this session explains the query with the two
        // values handed to it, numbered $1 and $2 in the query's order.
        QString numbered;
        int n = 0;
        for (const QChar ch : statement.sql())
            numbered += ch == QLatin1Char('?') ? QStringLiteral("$%1").arg(++n) : QString(ch);
        c.execute(QStringLiteral(
            "CREATE OR REPLACE FUNCTION pg_temp.opd_plan(q text, a timestamp, b timestamp) RETURNS SETOF "
            "text "
            "LANGUAGE plpgsql AS $f$ BEGIN RETURN QUERY EXECUTE 'EXPLAIN ' || q USING a, b; END $f$"));
        return c.query(QStringLiteral("SELECT * FROM pg_temp.opd_plan(?, ?, ?)"),
                       {numbered, QDateTime(bound.value(0).toDate(), QTime(0, 0)),
                        QDateTime(bound.value(1).toDate(), QTime(0, 0))});
    }();
    QStringList lines;
    for (int r = 0; r < rows.size(); ++r)
        lines << rows.values(r).last().toString();
    return lines;
}

// The report to the health department for the last quarter of the measured database's visits (the
// demo's), with its two sub-reports, to PDF. It only reads, so it runs on the measured database.
Registration dohQuarter("report.doh_quarter_pdf", [](Context& context) {
    db::Connection& c = context.connection;
    const QDate end = db::ResultSet::toDateTime(
                          c.scalar(QStringLiteral("SELECT MAX(AdmDate) FROM patient_data.tbOutPatient")))
                          .date();
    if (!end.isValid())
        return Measurement::skip(QStringLiteral("the measured database has no visits"));
    const QDate start = end.addMonths(-3).addDays(1);
    const auto definition = reports::TemplateReader::read(templatePath(QStringLiteral("OPDMonthlyDOHRepor")));
    QTemporaryDir out;
    int pages = 0;
    double consultations = 0;
    const auto work = [&] {
        reports::Report report(definition, c);
        report.assignByPosition({start, end, QStringLiteral("1")});
        report.assignSubreport(QStringLiteral("ServiceRendered"), {start, end, QStringLiteral("2")});
        report.assignSubreport(QStringLiteral("CausesConsultation"), {start, end, QStringLiteral("3")});
        report.exportPdf(out.filePath(QStringLiteral("doh.pdf")));
        pages = report.pages().pageCount();
        const db::ResultSet& rows = report.filled().data.set(QStringLiteral("consultations"));
        consultations = 0;
        for (int r = 0; r < rows.size(); ++r)
            consultations += rows.row(r).value(QStringLiteral("Visits")).toDouble();
    };
    work(); // once beforehand: statements prepared, fonts loaded
    Measurement m;
    std::vector<double> bare;
    std::vector<double> cpu; // this program's processor time (on a busy machine far below the wall time)
    for (int i = 0; i < context.samples(5); ++i) {
        const std::clock_t before = std::clock();
        m.samplesMs.push_back(timeMs(work));
        cpu.push_back(1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC);
        bare.push_back(timeMs([&] {
            reports::ParameterValues values(definition->parameters);
            values.assignByPosition({start, end, QStringLiteral("1")});
            reports::ReportData::load(c, *definition, values);
            for (const auto& sub : definition->subreports) {
                reports::ParameterValues own(sub->parameters);
                own.assignByPosition({start, end});
                reports::ReportData::load(c, *sub, own);
            }
        }));
    }
    m.bareMs = median(bare);
    m.extra = QStringLiteral("cpu_ms=%1").arg(median(cpu), 0, 'f', 2);
    context.note(QStringLiteral("%1 to %2: %3 consultations, %4 page(s)")
                     .arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate))
                     .arg(consultations)
                     .arg(pages));
    reports::ParameterValues values(definition->parameters);
    values.assignByPosition({start, end, QStringLiteral("1")});
    context.note(QStringLiteral("plan of the consultations by age group:"));
    for (const QString& line : planOf(c, *definition, QStringLiteral("consultations"), values))
        context.note(QStringLiteral("  ") + line);
    return m;
});
} // namespace

} // namespace opd::bench
