/*
 * Builds the whole demo hospital in one transaction. It checks that the database has no patients
 * and none of the demo employees, reads the number counters, and writes the site settings, code
 * tables, employees and ICD-10 list. It then plans and writes patients and visits, hands the
 * connection to each department's demo writer in turn, and writes the counters back. The plan
 * steps fill member vectors (patients_, visits_) that the write steps and the summary read, so
 * planning has to come before writing. After the commit the main tables get fresh statistics, and
 * progress messages go through say to the optional callback.
 */
#include "Generator.h"

#include "AssessmentDemo.h"
#include "AdminDemo.h"
#include "ChargeDemo.h"
#include "ConfinementDemo.h"
#include "DepartmentResultDemo.h"
#include "ExamineeDemo.h"
#include "NursingDemo.h"
#include "OrderDemo.h"
#include "PickDemo.h"
#include "RequestDemo.h"
#include "SupplyDemo.h"

#include "app/NumberFormat.h"
#include "app/PasswordHash.h"
#include "cli/BatchInsert.h"
#include "cli/import/CodeTables.h"
#include "db/DbError.h"
#include "db/procs/BuildFileIcd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

namespace opd::cli::demo {

Generator::Generator(db::Connection& c, const DemoHospital::Options& options, const QString& icd10File,
                     const std::function<void(const QString&)>& progress)
    : c_(c), options_(options), icd10File_(icd10File), progress_(progress) {
    // An invalid reference time means the demo is built up to the current moment.
    const QDateTime reference =
        options.referenceTime.isValid() ? options.referenceTime : QDateTime::currentDateTime();
    now_ = stampOf(reference);
    // today_ is the day number of now_, the stamp divided by day and rounded down by floorDiv;
    // thisYear_ is the calendar year of that day.
    today_ = floorDiv(now_, day);
    thisYear_ = civilFromDays(today_).year;
}

DemoHospital::Summary Generator::run() {
    DemoHospital::Summary summary;
    // These checks run before the transaction opens, so bad options write nothing.
    if (options_.patients < 0 || options_.visits < 0)
        throw db::DbError(QStringLiteral("The numbers of patients and visits cannot be negative."));
    // Zero patients with zero visits is allowed; visits with nobody to visit are not.
    if (options_.visits > 0 && options_.patients == 0)
        throw db::DbError(QStringLiteral("Visits need patients: ask for at least one patient."));
    // Checked inside the transaction: a second demo started at the same time waits and is then refused.
    db::TransactionGuard transaction(c_);
    // This runs first inside the transaction, before anything is written, so a refusal has changed
    // nothing.
    refuseUsedDatabase();
    // The counters are read before any patient is numbered, and writeCounters stores them again
    // just before the commit.
    readCounters();
    writeSiteSettings();
    writeCodeTables();
    summary.logins = writeEmployees();
    summary.icd10Codes = loadIcd10();
    planPatients();
    planVisits();
    writePatients();
    writeVisits();
    // The department demos come after writeVisits because several of them read the visits back
    // from the database. The department results follow the requests they answer.
    writeConfinementDemo(c_, options_.seed, patients_, now_, progress_);
    writeAdminDemo(c_);
    writeChargeDemo(c_, options_.seed, stampText(now_), progress_);
    writeOrderDemo(c_);
    writeSupplyDemo(c_);
    writePickDemo(c_);
    writeRequestDemo(c_, options_.seed, now_, progress_);
    writeDepartmentResultDemo(c_, options_.seed, now_, progress_);
    writeAssessmentDemo(c_, options_.seed);
    writeNursingDemo(c_, options_.seed, now_);
    writeExamineeDemo(c_, options_.seed);
    writeCounters();
    say(QStringLiteral("Committing"));
    // The commit is reached only when every step above returned without throwing.
    transaction.commit();
    // Fresh statistics, so that the first queries on the demo already plan well; on PostgreSQL
    // also a vacuum, whose map of all-visible pages lets searches read an index alone.
    say(QStringLiteral("Gathering statistics"));
    // This runs after the commit because PostgreSQL refuses VACUUM inside a transaction block. The
    // table names are fixed literals pasted into the statement.
    for (const char* table : {"patient_data.tbMaster", "patient_data.tbMaster2", "patient_data.tbOutPatient",
                              "patient_data.tbOutPatientHistory", "station.tbNurseVitalSigns",
                              "billing.tbPatientBill", "billing.tbCardHeader", "build_file.tbCoICD10",
                              "build_file.tbCoICD10Word"})
        c_.execute((c_.backend() == db::Backend::Postgres ? QStringLiteral("VACUUM ANALYZE %1")
                                                          : QStringLiteral("ANALYZE %1"))
                       .arg(QLatin1String(table)));
    if (c_.backend() == db::Backend::Postgres) {
        // The pages written so far go to disk now rather than during the first searches. Only a
        // superuser or a member of pg_checkpoint may ask; the server does it later otherwise.
        try {
            // A refused checkpoint is ignored, since the demo is already committed.
            c_.execute(QStringLiteral("CHECKPOINT"));
        } catch (const db::DbError&) {
        }
    }
    // The counts come from the planned vectors, not from the database.
    summary.patients = static_cast<int>(patients_.size());
    summary.visits = static_cast<int>(visits_.size());
    return summary;
}

void Generator::say(const QString& text) const {
    // The progress callback is optional; an empty one silences all messages.
    if (progress_)
        progress_(text);
}

bool Generator::isEmpty(const QString& table) {
    // The table name is pasted into the SQL, so only fixed names are passed in.
    return c_.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)).isEmpty();
}

void Generator::refuseUsedDatabase() {
    // Any patient at all refuses the run, whatever its source.
    const qint64 held = c_.scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")).toLongLong();
    if (held > 0)
        throw db::DbError(
            QStringLiteral("The database %1 already holds %2 patients. The demo hospital is only "
                           "written into a database without patients, so that demo data never "
                           "mixes with real or earlier demo data; use a new database.")
                .arg(c_.url().toString())
                .arg(held));
    for (const Employee& e : employees()) {
        const QString id = QString::fromUtf8(e.id);
        // Each catalogue employee ID is looked for in both password tables at once, so the ID is
        // bound twice, once for each half of the UNION ALL.
        if (!c_.query(QStringLiteral("SELECT 1 FROM password.tbPasswordMaster WHERE EmployeeID = ? UNION ALL "
                                     "SELECT 1 FROM password.tbPasswordMain WHERE EmployeeID = ?"),
                      {id, id})
                 .isEmpty())
            throw db::DbError(QStringLiteral("The database %1 already has an employee %2; the demo hospital "
                                             "would give that employee a demo password. Use a new database.")
                                  .arg(c_.url().toString(), id));
    }
}

QList<DemoHospital::Login> Generator::writeEmployees() {
    QList<DemoHospital::Login> logins;
    BatchInsert master(c_, QStringLiteral("password.tbPasswordMaster"),
                       {QStringLiteral("EmployeeID"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                        QStringLiteral("MiddleName"), QStringLiteral("DepartmentID"),
                        QStringLiteral("Position"), QStringLiteral("Status")});
    BatchInsert logon(c_, QStringLiteral("password.tbPasswordMain"),
                      {QStringLiteral("EmployeeID"), QStringLiteral("DepartmentID"),
                       QStringLiteral("Password"), QStringLiteral("PasswordHash"), QStringLiteral("LastName"),
                       QStringLiteral("FirstName")});
    BatchInsert rights(c_, QStringLiteral("patient_data.tbOPDUserSetting"),
                       {QStringLiteral("EmployeeID"), QStringLiteral("menuid"), QStringLiteral("Status")});
    for (const Employee& e : employees()) {
        const QString id = QString::fromUtf8(e.id);
        const QString password = QString::fromUtf8(e.password);
        master.add({id, text(e.lastName), text(e.firstName), text(e.middleName), QStringLiteral("18"),
                    text(e.position), QStringLiteral("A")});
        // The Password column stays null and only the hash from PasswordHash is stored; the plain
        // password goes back to the caller in the logins.
        logon.add({id, QStringLiteral("18"), null, app::PasswordHash::hash(password), text(e.lastName),
                   text(e.firstName)});
        // Every employee gets one row for each menu from 1 to lastMenuId, granted or not. Ranges
        // include both ends: with rights {1,5} and {20,22}, menus 3 and 21 are True and menu 10 is
        // False.
        for (int menu = 1; menu <= lastMenuId; ++menu) {
            const bool granted = std::any_of(e.rights.begin(), e.rights.end(), [menu](const auto& range) {
                return menu >= range.first && menu <= range.second;
            });
            rights.add(
                {id, QString::number(menu), granted ? QStringLiteral("True") : QStringLiteral("False")});
        }
        logins.append({id, password, QString::fromUtf8(e.role)});
    }
    master.flush();
    logon.flush();
    rights.flush();
    clerk_ = QStringLiteral("CLERK");
    nurse_ = QStringLiteral("NURSE");
    say(QStringLiteral("Employees and their rights: %1").arg(logins.size()));
    return logins;
}

int Generator::loadIcd10() {
    // An existing ICD-10 list is kept and counted as zero codes loaded.
    if (!isEmpty(QStringLiteral("build_file.tbCoICD10"))) {
        say(QStringLiteral("ICD-10 codes: kept the list already in the database"));
        return 0;
    }
    const int codes = db::build_file::loadIcdCodes(c_, icd10File_);
    say(QStringLiteral("ICD-10 codes: %1").arg(codes));
    return codes;
}

// Numbers continue from the counters, in the formats the site gives its numbers.
void Generator::readCounters() {
    const auto rows =
        c_.query(QStringLiteral("SELECT HospNum, OPDIDNum, ERNum, HospNumFormat, IDNumFormat, "
                                "ERNumFormat FROM patient_data.tbAdmNewLastNumber WHERE CounterID = 1"));
    // Without the row whose CounterID is 1 the numbers cannot continue, so the run stops.
    if (rows.isEmpty())
        throw db::DbError(QStringLiteral("The number counters are missing (tbAdmNewLastNumber has no row)."));
    const auto row = rows.first();
    lastHospNum_ = row.integer(QStringLiteral("HospNum"));
    lastIdNum_ = row.integer(QStringLiteral("OPDIDNum"));
    lastErNum_ = row.integer(QStringLiteral("ERNum"));
    // Each counter's format text is parsed once here, and the generator owns the result.
    hospNumFormat_ = std::make_unique<app::NumberFormat>(row.text(QStringLiteral("HospNumFormat")));
    idNumFormat_ = std::make_unique<app::NumberFormat>(row.text(QStringLiteral("IDNumFormat")));
    erNumFormat_ = std::make_unique<app::NumberFormat>(row.text(QStringLiteral("ERNumFormat")));
}

void Generator::writeCounters() {
    // Stores the last numbers used, so numbering after the demo continues from them.
    c_.execute(
        QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET HospNum = ?, OPDIDNum = ?, ERNum = ? "
                       "WHERE CounterID = 1"),
        {lastHospNum_, lastIdNum_, lastErNum_});
}

} // namespace opd::cli::demo
