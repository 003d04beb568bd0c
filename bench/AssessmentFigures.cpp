// Cash assessments saved and committed, on a scratch database of the measured server (never on the
// measured database itself): one assessment of twenty lines, and several desks assessing at once, each
// on its own connection, counting assessment numbers given twice and lines that went missing.
#include "Bench.h"
#include "Desks.h"

#include "app/SiteSettings.h"
#include "assessment/AssessmentSave.h"
#include "db/DbError.h"


namespace opd::bench {

namespace {

// Samples for save20 when --samples is not given.
constexpr int assessmentSamples = 30;
// Saves per desk in concurrent; samplesOverride replaces it there too.
constexpr int assessmentsPerDesk = 100;

const char* const departments[] = {"XR", "LB", "US", "CT", "HS", "OR", "PT", "MD"};

// Each desk gets its own patient. Desk 3 gives hospNum "B0000003": the number is padded to seven
// digits.
assessment::AssessmentHeader header(int desk) {
    assessment::AssessmentHeader h;
    h.patientName = QStringLiteral("BENCH, DESK %1").arg(desk);
    h.idNum = QStringLiteral("BV%1").arg(desk);
    h.hospNum = QStringLiteral("B%1").arg(desk, 7, 10, QLatin1Char('0'));
    h.doctorId = QStringLiteral("0");
    h.employeeCode = QStringLiteral("BENCH");
    return h;
}

QList<assessment::AssessmentLine> lines(int count) {
    QList<assessment::AssessmentLine> all;
    for (int i = 0; i < count; ++i) {
        assessment::AssessmentLine l;
        l[assessment::DepartmentColumn] = QString::fromLatin1(departments[i % std::size(departments)]);
        l[assessment::CodeColumn] = QStringLiteral("I%1").arg(i);
        l[assessment::ParticularColumn] = QStringLiteral("BENCH ITEM %1").arg(i);
        l[assessment::PriceColumn] = QStringLiteral("100.00");
        l[assessment::QuantityColumn] = QStringLiteral("1");
        l[assessment::AmountColumn] = QStringLiteral("100.00");
        all << l;
    }
    all << assessment::AssessmentLine{};
    return all;
}

// Counts the whole table; concurrent compares the count before and after the desks run.
qint64 rowsWritten(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")).toLongLong();
}

// Saves the same header and twenty lines repeatedly on one scratch connection, timing each save.
// The measured database is never written.
Measurement save20(Context& context) {
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    app::SiteSettings settings;
    assessment::AssessmentSave saving(scratch->connection(), settings);
    const auto h = header(0);
    const auto all = lines(20);
    Measurement m;
    m.samplesMs = repeat(context.samples(assessmentSamples), [&] { saving.save(h, all); });
    return m;
}

Measurement concurrent(Context& context) {
    // SQLite runs 4 desks, any other backend 8.
    const int desks = context.url.backend == db::Backend::Sqlite ? 4 : 8;
    const int perDesk = context.samplesOverride.value_or(assessmentsPerDesk);
    constexpr int linesPerAssessment = 5;
    QString why;
    auto scratch = ScratchDatabase::create(context.url, &why);
    if (!scratch)
        return Measurement::skip(why);
    // The count taken before the run means only rows added by the desks are compared.
    const qint64 before = rowsWritten(scratch->connection());

    app::SiteSettings settings;
    const DeskRun run =
        runDesks(desks, scratch->url(), [&](int which, db::Connection& own, const DeskRecord& record) {
            assessment::AssessmentSave saving(own, settings);
            const auto h = header(which);
            const auto all = lines(linesPerAssessment);
            for (int i = 0; i < perDesk; ++i) {
                QString number;
                const double ms = timeMs([&] { number = saving.save(h, all); });
                record(number, ms);
            }
        });
    // Expected rows are the recorded numbers times five. With 800 numbers, 4000 rows are expected;
    // if 3990 were added, lost is 10.
    const qint64 lost =
        qint64(run.numbers.size()) * linesPerAssessment - (rowsWritten(scratch->connection()) - before);
    Measurement m;
    m.samplesMs = run.samplesMs;
    m.extra = run.summary(QStringLiteral("assessments"), lost);
    // Only the first desk failure is printed.
    if (!run.failures.isEmpty())
        context.note(QStringLiteral("a desk stopped: %1").arg(run.failures.first()));
    return m;
}

// Both figures join the registry during static initialisation.
const Registration saveFigure("assessment.save20", save20);
const Registration concurrentFigure("assessment.concurrent8", concurrent);

} // namespace

} // namespace opd::bench
