// Figures of the report engine, each end to end: the template read, the rows read through the
// connection, the pages laid out or the worksheet built, and the file written. The data is made in a
// scratch database beside the measured one, so that the figures do not depend on how busy the
// measured database's days happen to be. The bare figure is the template's queries alone.
#include "Bench.h"

#include "db/Connection.h"
#include "reports/BoundStatement.h"
#include "reports/Report.h"
#include "reports/ReportData.h"
#include "reports/ReportDates.h"
#include "reports/TemplateReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace opd::bench {

namespace {

constexpr int logbookVisits = 2000;
constexpr int censusDays = 30;
constexpr int censusVisitsPerDay = 1000;
const QDate lastDay(2024, 3, 31);
constexpr int incomeVisitsPerDay = 2600;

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

// --- a month of the measured database ------------------------------------------------------------
// These figures read the database under measurement (they write nothing there): a month of a hospital
// the size of the demo's, through the same template a clerk's menu opens.

// The last whole month of the measured database's visits: the month before the latest visit's.
std::optional<reports::ReportDates::Month> lastWholeMonth(db::Connection& c) {
    const db::ResultSet latest =
        c.query(QStringLiteral("SELECT MAX(AdmDate) AS Latest FROM patient_data.tbOutPatient"));
    if (latest.isEmpty() || latest.first().isNull(QStringLiteral("Latest")))
        return std::nullopt;
    const QDate day = latest.first().date(QStringLiteral("Latest"));
    return reports::ReportDates::monthOf(QDate(day.year(), day.month(), 1).addDays(-1));
}

// A statement's "?" placeholders as PostgreSQL's $1, $2 ... (quoted texts left alone).
QString numberedPlaceholders(const QString& sql) {
    QString out;
    bool quoted = false;
    int n = 0;
    for (const QChar ch : sql) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (ch == QLatin1Char('?') && !quoted)
            out += QStringLiteral("$%1").arg(++n);
        else
            out += ch;
    }
    return out;
}

// The plan of one of a template's queries for the given values, a line per step: EXPLAIN QUERY PLAN
// on SQLite; on PostgreSQL, whose EXPLAIN cannot be prepared, EXPLAIN run by a temporary function of
// this session that takes the values as its arguments (bound, as every value is).
QStringList planOf(db::Connection& c, const reports::ReportTemplate& t, const QString& dataset,
                   const reports::ParameterValues& values) {
    QStringList lines;
    for (const reports::DataSet& d : t.datasets) {
        if (d.name.compare(dataset, Qt::CaseInsensitive) != 0)
            continue;
        const auto statement = reports::BoundStatement::compile(d.sql, c.dialect());
        const QVariantList bound = statement.values([&](const QString& name) { return values.value(name); });
        if (c.backend() == db::Backend::Sqlite) {
            for (const auto row : c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql(), bound))
                lines << row.text(QStringLiteral("detail"));
            continue;
        }
        QStringList arguments;
        QStringList names;
        for (int i = 0; i < bound.size(); ++i) {
            const int type = bound[i].typeId();
            const QString sqlType =
                type == QMetaType::QDate || type == QMetaType::QDateTime ? QStringLiteral("timestamp")
                : type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong
                    ? QStringLiteral("numeric")
                    : QStringLiteral("text");
            names << QStringLiteral("a%1").arg(i + 1);
            arguments << names.last() + QLatin1Char(' ') + sqlType;
        }
        c.execute(
            QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.opd_bench_plan(%1) RETURNS SETOF text "
                           "LANGUAGE plpgsql AS $plan$ BEGIN RETURN QUERY EXECUTE $sql$EXPLAIN %2$sql$%3; "
                           "END $plan$")
                .arg(arguments.join(QStringLiteral(", ")), numberedPlaceholders(statement.sql()),
                     names.isEmpty() ? QString()
                                     : QStringLiteral(" USING ") + names.join(QStringLiteral(", "))));
        QStringList marks;
        for (int i = 0; i < bound.size(); ++i)
            marks << QStringLiteral("?");
        for (const auto row : c.query(QStringLiteral("SELECT * FROM pg_temp.opd_bench_plan(%1)")
                                          .arg(marks.join(QStringLiteral(", "))),
                                      bound))
            lines << row.text(QStringLiteral("opd_bench_plan"));
    }
    return lines;
}

// The processor time this process has used so far, in milliseconds: on a machine shared with other
// work the wall-clock figure waits for a processor, this one does not.
double processorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct MonthlyRun {
    QString templateName;
    QString mainDataset;
    // The template's values for the month, in the catalogue's order.
    std::function<QVariantList(const reports::ReportDates::Month&)> values;
    bool pdf = true;
};

Measurement measureMonth(Context& context, db::Connection& c, const reports::ReportDates::Month& month,
                         const MonthlyRun& run) {
    const auto definition = reports::TemplateReader::read(templatePath(run.templateName));
    const QVariantList values = run.values(month);
    QTemporaryDir out;
    const QString file =
        out.filePath(run.templateName + (run.pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx")));
    qint64 rows = 0;
    int pages = 0;
    const auto work = [&] {
        reports::Report report(definition, c);
        report.setInformation(QStringLiteral("HospitalName"), QStringLiteral("BENCH GENERAL HOSPITAL"));
        report.assignByPosition(values);
        if (run.pdf) {
            report.exportPdf(file);
            pages = report.pages().pageCount();
        } else {
            report.exportXlsx(file);
        }
        rows = report.filled().data.set(run.mainDataset).size();
    };
    work(); // once beforehand: statements prepared, fonts loaded, pages in the cache
    Measurement m;
    std::vector<double> bare;
    reports::ParameterValues bound(definition->parameters);
    bound.assignByPosition(values);
    std::vector<double> processor;
    for (int i = 0; i < context.samples(5); ++i) {
        const double before = processorMs();
        m.samplesMs.push_back(timeMs(work));
        processor.push_back(processorMs() - before);
        bare.push_back(timeMs([&] { reports::ReportData::load(c, *definition, bound); }));
    }
    m.bareMs = median(bare);
    // On PostgreSQL the queries' own work is the server's, not counted here.
    m.extra = QStringLiteral("cpu_ms=%1").arg(median(processor), 0, 'f', 1);
    const qint64 visits =
        c.scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE AdmDate >= ? AND AdmDate < ?"),
                 {QDateTime(month.first, QTime(0, 0)), QDateTime(month.last.addDays(1), QTime(0, 0))})
            .toLongLong();
    context.note(
        QStringLiteral("%1, %2 to %3: %4 visits in the month, %5 rows of %6%7, %8 KB")
            .arg(run.templateName, month.first.toString(Qt::ISODate), month.last.toString(Qt::ISODate))
            .arg(visits)
            .arg(rows)
            .arg(run.mainDataset)
            .arg(run.pdf ? QStringLiteral(" on %1 pages").arg(pages) : QString())
            .arg(QFileInfo(file).size() / 1024));
    context.note(QStringLiteral("plan of %1.%2:").arg(run.templateName, run.mainDataset));
    for (const QString& line : planOf(c, *definition, run.mainDataset, bound))
        context.note(QStringLiteral("  ") + line);
    return m;
}

Measurement monthOfTheDatabase(Context& context, const MonthlyRun& run) {
    const auto month = lastWholeMonth(context.connection);
    if (!month)
        return Measurement::skip(QStringLiteral("the database has no visits (opd-admin demo makes some)"));
    return measureMonth(context, context.connection, *month, run);
}

// A month of charges as a busy out-patient department posts them: three lines per visit (laboratory,
// X-ray, pharmacy) under one slip, and one visit in ten with its laboratory line credited back.
void postMonthOfCharges(db::Connection& c) {
    db::TransactionGuard unit(c);
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, OPDActive) VALUES "
                             "('LB', 'LABORATORY', 'Y'), ('XR', 'X-RAY', 'Y'), ('PH', 'PHARMACY', 'Y')"));
    c.execute(QStringLiteral(
        "INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Description, Amount, Quantity, "
        "TransDate, RevenueID, DRCR, RefNum, UserID) "
        "WITH items (ItemID, Description, Amount, RevenueID) AS "
        "(VALUES ('CBC', 'COMPLETE BLOOD COUNT', 350, 'LB'), ('CXR', 'CHEST X-RAY PA', 600, 'XR'), "
        "('PCM', 'PARACETAMOL 500 MG TAB', 45, 'PH')) "
        "SELECT o.HospNum, o.IDNum, i.ItemID, i.Description, i.Amount, 1, o.AdmDate, i.RevenueID, 'D', "
        "'CS' || o.IDNum, 'BENCH' FROM patient_data.tbOutPatient o CROSS JOIN items i"));
    c.execute(QStringLiteral(
        "INSERT INTO billing.tbBillOPDailyOut (HospNum, IDNum, ItemID, Description, Amount, Quantity, "
        "TransDate, RevenueID, DRCR, RefNum, UserID) "
        "SELECT o.HospNum, o.IDNum, 'CBC', 'COMPLETE BLOOD COUNT', 350, 1, o.DcrDate, 'LB', 'C', "
        "'CS' || o.IDNum, 'BENCH' FROM patient_data.tbOutPatient o WHERE o.IDNum LIKE '%7'"));
    unit.commit();
    // The server's statistics, as its autovacuum would have them for a month already posted.
    if (c.backend() == db::Backend::Postgres)
        c.execute(QStringLiteral("ANALYZE billing.tbBillOPDailyOut"));
}

// The heaviest of the monthly censuses (the month's visits by primary diagnosis with new and old patients,
// male and female, their shares and the chart) over the last whole month of the measured database.
Registration monthlyCensus("report.monthly_census_pdf", [](Context& context) {
    return monthOfTheDatabase(context, {QStringLiteral("ReportDiagnosis"), QStringLiteral("groups"),
                                        [](const reports::ReportDates::Month& m) {
                                            return QVariantList{reports::ReportDates::text(m.first),
                                                                reports::ReportDates::text(m.last),
                                                                QStringLiteral("BENCH GENERAL HOSPITAL"),
                                                                QStringLiteral("BENCH CITY"),
                                                                QStringLiteral("BENCH")};
                                        },
                                        true});
});

// The income report of a month, every department, to a spreadsheet: the posted charges summed by
// department and item, net of credits. The demo posts few charges, so the month is made in a scratch
// database as busy as the demo's months: 30 days of 2,600 visits with three lines each (about 250,000
// lines) and some credits.
Registration incomeMonth("report.income_month_xlsx", [](Context& context) {
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    QList<QDate> days;
    for (int d = 0; d < lastDay.day(); ++d)
        days << QDate(lastDay.year(), lastDay.month(), 1).addDays(d);
    fillClinic(scratch->connection(), days, incomeVisitsPerDay);
    postMonthOfCharges(scratch->connection());
    const reports::ReportDates::Month month = reports::ReportDates::monthOf(lastDay);
    return measureMonth(context, scratch->connection(), month,
                        {QStringLiteral("IncomeReport_Summary"), QStringLiteral("items"),
                         [](const reports::ReportDates::Month& m) {
                             return QVariantList{reports::ReportDates::text(m.first),
                                                 reports::ReportDates::text(m.last), QStringLiteral("*"),
                                                 QStringLiteral("BENCH CITY"),
                                                 QStringLiteral("BENCH GENERAL HOSPITAL")};
                         },
                         false});
});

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
        const double before = processorMs();
        m.samplesMs.push_back(timeMs(work));
        cpu.push_back(processorMs() - before);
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
