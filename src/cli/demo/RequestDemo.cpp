/*
 * Fills the nursing request log with demo lines for the newest visits whose OPDStatus is not 'R'.
 * It also adds diet and own-medicine marks on ward records and a few 'PH' clearances. It first
 * gathers up to 40 examinations from each LB, XR and US catalogue table and up to 40 active
 * doctors, and writes the fixed diet list. It then walks the visits newest first, drawing every
 * choice from one seeded Random, so the same seed yields the same rows. Transaction numbers
 * continue from the log book's counter, which is raised once all batches are flushed.
 */
#include "RequestDemo.h"

#include "app/DoctorName.h"
#include "cli/BatchInsert.h"
#include "db/procs/Catalogue.h"

#include <QDateTime>

namespace opd::cli::demo {

namespace {

// Second argument to Random alongside the seed, giving this writer a stream of its own.
constexpr quint64 requestStream = 117;
// Upper bound on the visits read, taken newest admission first.
constexpr int newestVisits = 600;

// Each entry is {DietID, Diet}; the IDs are also the pool that ward rows draw a diet from.
const char* const dietNames[][2] = {{"REG", "REGULAR DIET"},
                                    {"SOFT", "SOFT DIET"},
                                    {"LSLF", "LOW SALT, LOW FAT DIET"},
                                    {"DM18", "DIABETIC DIET, 1800 KCAL"},
                                    {"NPO", "NOTHING PER ORAL"},
                                    {"CL", "CLEAR LIQUIDS"}};
// Three of the eight entries are empty, which weights the drawn remark toward none.
const char* const remarks[] = {"",
                               "",
                               "",
                               "FASTING SINCE 10 PM",
                               "PLEASE RUSH",
                               "FOR PRE-OP WORK-UP",
                               "PATIENT ON WHEELCHAIR",
                               "COMPARE WITH PREVIOUS FILM"};
// One of these is drawn per line and credited as both processor and resulter.
const char* const departmentStaff[] = {"MEDTECH1", "MEDTECH2", "RADTECH1", "SONO1"};

// One orderable examination: its revenue department plus the code and name read from that
// department's catalogue table.
struct Exam {
    QVariant dept;
    QVariant code;
    QVariant name;
};

} // namespace

qint64 writeRequestDemo(db::Connection& c, quint64 seed, Stamp now,
                        const std::function<void(const QString&)>& progress) {
    Random random(seed, requestStream);
    std::vector<Exam> exams;
    // Only the LB, XR and US tables feed examinations; if none yield rows, no request lines are
    // written, though ward and diet rows still are.
    for (const db::catalogue::ExamTable& t : db::catalogue::examTables) {
        const QString dept = QString::fromLatin1(t.revenueId);
        if (dept != QLatin1String("LB") && dept != QLatin1String("XR") && dept != QLatin1String("US"))
            continue;
        // ORDER BY code with LIMIT 40 takes the same 40 rows each run for a given catalogue.
        for (const auto row : c.query(
                 QStringLiteral("SELECT %1 AS Code, %2 AS Name FROM build_file.%3 ORDER BY %1 LIMIT 40")
                     .arg(QLatin1String(t.idColumn), QLatin1String(t.nameColumn), QLatin1String(t.table))))
            exams.push_back({dept, row.value(QStringLiteral("Code")), row.value(QStringLiteral("Name"))});
    }
    // When no active doctor exists this stays empty and every request's DoctorName is null.
    std::vector<QVariant> doctors;
    for (const auto row :
         c.query(QStringLiteral("SELECT DoctorID, LastName, FirstName FROM build_file.tbCoDoctor"
                                " WHERE Status = 'A' ORDER BY DoctorID LIMIT 40")))
        doctors.emplace_back(app::doctorName(app::DoctorNameOrder::FirstLast,
                                             row.text(QStringLiteral("LastName")),
                                             row.text(QStringLiteral("FirstName"))));

    BatchInsert diet(c, QStringLiteral("build_file.tbCoDiet"),
                     {QStringLiteral("DietID"), QStringLiteral("Diet")});
    std::vector<QVariant> dietIds;
    for (const auto& d : dietNames) {
        diet.add({QString::fromLatin1(d[0]), QString::fromLatin1(d[1])});
        dietIds.emplace_back(QString::fromLatin1(d[0]));
    }
    diet.flush();

    // Fetched before the loop; the visits are only read, never changed here.
    const auto visits =
        c.query(QStringLiteral("SELECT IDNum, HospNum, AdmDate, DcrDate FROM patient_data.tbOutPatient"
                               " WHERE OPDStatus <> 'R' ORDER BY AdmDate DESC LIMIT %1")
                    .arg(newestVisits));
    // Starts from the largest counter value, or 0 for an empty table; each save below takes the
    // next number.
    qint64 transNum =
        c.scalar(QStringLiteral("SELECT COALESCE(MAX(TransNum), 0) FROM patient_data.tbAdmLastNumber"))
            .toLongLong();

    BatchInsert lines(
        c, QStringLiteral("station.tbNurseCommunicationFile"),
        {QStringLiteral("IDNum"),      QStringLiteral("HospNum"),      QStringLiteral("RevenueID"),
         QStringLiteral("ItemID"),     QStringLiteral("Description"),  QStringLiteral("Quantity"),
         QStringLiteral("RequestNum"), QStringLiteral("RecordStatus"), QStringLiteral("UserID"),
         QStringLiteral("TransDate"),  QStringLiteral("TransNum"),     QStringLiteral("DoctorName"),
         QStringLiteral("Remarks"),    QStringLiteral("StationID"),    QStringLiteral("ProcessDate"),
         QStringLiteral("ProcessBy"),  QStringLiteral("ResultDate"),   QStringLiteral("ResultBy"),
         QStringLiteral("RevokedBy"),  QStringLiteral("RevokedDate")});
    BatchInsert ward(c, QStringLiteral("patient_data.tbPatient2"),
                     {QStringLiteral("IDNum"), QStringLiteral("DietID"), QStringLiteral("PatientsMed")});
    BatchInsert cleared(c, QStringLiteral("station.tbNurseClearedDepartment"),
                        {QStringLiteral("IDNum"), QStringLiteral("DepartmentID"), QStringLiteral("ClearDate"),
                         QStringLiteral("ClearedBy")});
    // A null QVariant, written wherever a column stays empty.
    const QVariant none;
    const QVariant nurse = QStringLiteral("NURSE");
    const QVariant station = QStringLiteral("OPD");
    qint64 written = 0;
    for (const auto row : visits) {
        const QVariant idNum = row.text(QStringLiteral("IDNum"));
        const QVariant hospNum = row.text(QStringLiteral("HospNum"));
        const Stamp admitted = stampOf(row.dateTime(QStringLiteral("AdmDate")));
        // A null discharge date marks a visit still under care; only those can get a ward row (30%
        // chance), with a random diet and a 10% chance of PatientsMed 1.
        const bool underCare = row.isNull(QStringLiteral("DcrDate"));
        if (underCare && random.chance(0.3))
            ward.add({idNum, random.pick(dietIds), random.chance(0.1) ? 1 : 0});
        // Two visits in three on average get no requests; testing exams.empty() first keeps
        // random.pick off an empty list and skips the draw.
        if (exams.empty() || !random.chance(1.0 / 3))
            continue;
        // The clearance time is three hours after admission, capped at now so no row lies in the
        // future.
        if (random.chance(0.05))
            cleared.add({idNum, QStringLiteral("PH"), stampText(std::min(now, admitted + 3 * hour)), nurse});
        // One or two saves per visit, each with its own transaction number and sent an hour after
        // the previous one.
        const int saves = random.between(1, 2);
        for (int s = 0; s < saves; ++s) {
            ++transNum;
            // Example: admitted 08:00 with a 30-minute draw, the second save (s = 1) is sent
            // 09:30, unless now is earlier.
            const Stamp sent = std::min(now, admitted + random.between(10, 90) * minute + s * hour);
            const QVariant doctor = doctors.empty() ? none : random.pick(doctors);
            // Lines of one save count n down to 1, so three lines get RequestNum suffixes -3, -2
            // and -1.
            for (int n = random.between(1, 4); n > 0; --n) {
                const Exam& e = random.pick(exams);
                // The older the request, the further the department has taken it.
                const Stamp age = now - sent;
                // One roll decides the state. Below 0.06 it is revoked. Otherwise it is pending
                // under 0.8 if under two hours old, else under 0.12. Otherwise it is resulted
                // under 0.85 if over six hours old, else under 0.3. The rest are processed. A
                // request under two hours old is therefore never resulted, since reaching that
                // test needs roll ≥ 0.8. Example: roll 0.5 is pending at one hour, resulted at
                // eight.
                const double roll = random.unit();
                const bool revoked = roll < 0.06;
                const bool pending = !revoked && (age < 2 * hour ? roll < 0.8 : roll < 0.12);
                const bool resulted = !revoked && !pending && (age > 6 * hour ? roll < 0.85 : roll < 0.3);
                // Processing follows sending by 10–120 minutes and the result follows by 1–6 hours
                // more, both capped at now.
                const Stamp processed = std::min(now, sent + random.between(10, 120) * minute);
                const Stamp result = std::min(now, processed + random.between(1, 6) * hour);
                const QVariant staff =
                    QString::fromLatin1(departmentStaff[random.below(std::size(departmentStaff))]);
                // RecordStatus is R for revoked, null for pending, C for resulted and P for
                // processed. Processed columns are filled for P and C, result columns only for C,
                // and revoked columns only for R.
                lines.add({idNum,
                           hospNum,
                           e.dept,
                           e.code,
                           e.name,
                           1,
                           QString(QStringLiteral("R") + padded(transNum, 8) + QLatin1Char('-') +
                                   QString::number(n)),
                           revoked   ? QVariant(QStringLiteral("R"))
                           : pending ? none
                                     : QVariant(resulted ? QStringLiteral("C") : QStringLiteral("P")),
                           nurse,
                           stampText(sent),
                           transNum,
                           doctor,
                           QString::fromLatin1(remarks[random.below(std::size(remarks))]),
                           station,
                           revoked || pending ? none : QVariant(stampText(processed)),
                           revoked || pending ? none : staff,
                           resulted ? QVariant(stampText(result)) : none,
                           resulted ? staff : none,
                           revoked ? nurse : none,
                           revoked ? QVariant(stampText(std::min(now, sent + 15 * minute))) : none});
                ++written;
            }
        }
    }
    // All three batches are flushed before the counter update so the counter only moves once the
    // rows are sent.
    lines.flush();
    ward.flush();
    cleared.flush();
    // Raises every counter row below the last transaction number used to that number; rows already
    // at or above it stay.
    c.execute(QStringLiteral("UPDATE patient_data.tbAdmLastNumber SET TransNum = ? WHERE TransNum < ?"),
              {transNum, transNum});
    // progress is optional; an empty function is skipped.
    if (progress)
        progress(QStringLiteral("Requests to the departments: %1").arg(written));
    return written;
}

} // namespace opd::cli::demo
