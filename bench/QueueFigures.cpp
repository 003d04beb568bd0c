// The queue slip of a visit at the desk: its number taken from the day's counter, and the slip laid
// out from its template. The numbers are taken inside one transaction that is rolled back, so the
// measured database keeps none of them; a desk printing meanwhile waits a moment for the counter.
#include "Bench.h"

#include "registry/QueueNumbers.h"
#include "reports/Report.h"
#include "reports/TemplateReader.h"

#include <QCoreApplication>

namespace opd::bench {

namespace {

constexpr int defaultSamples = 30;

QStringList latestVisits(db::Connection& c, int count) {
    QStringList ids;
    for (const auto& row : c.query(QStringLiteral("SELECT IDNum FROM patient_data.tbOutPatient "
                                                  "ORDER BY AdmDate DESC LIMIT ?"),
                                   {count}))
        ids << row.text(QStringLiteral("IDNum"));
    return ids;
}

Measurement takeNumbers(Context& context) {
    db::Connection& c = context.connection;
    const int samples = context.samples(defaultSamples);
    const QStringList visits = latestVisits(c, samples);
    if (visits.size() < samples)
        return Measurement::skip(QStringLiteral("the database holds fewer visits than samples"));
    registry::QueueNumbers queue(c);
    Measurement m;
    int sample = 0;
    db::TransactionGuard sandbox(c); // never committed
    try {
        m.samplesMs = repeat(samples, [&] { queue.numberFor(visits.at(sample++)); });
    } catch (const std::exception& e) {
        m = Measurement::skip(QString::fromUtf8(e.what()));
    }
    return m;
}

Measurement laySlips(Context& context) {
    db::Connection& c = context.connection;
    const QStringList visits = latestVisits(c, 1);
    if (visits.isEmpty())
        return Measurement::skip(QStringLiteral("the database holds no visit"));
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/PatientQueue.xml");
    Measurement m;
    try {
        m.samplesMs = repeat(context.samples(defaultSamples), [&] {
            reports::Report slip(reports::TemplateReader::read(path), c);
            slip.setInformation(QStringLiteral("HospitalName"), QStringLiteral("BENCH HOSPITAL"));
            slip.assignByPosition({visits.first()});
            if (slip.pages().pageCount() != 1)
                throw std::runtime_error("the queue slip is not one page");
        });
    } catch (const std::exception& e) {
        m = Measurement::skip(QString::fromUtf8(e.what()));
    }
    return m;
}

const Registration take("queue.take", takeNumbers);
const Registration slip("queue.slip", laySlips);

} // namespace

} // namespace opd::bench
