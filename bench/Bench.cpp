/*
 * Keeps a process-wide list of figures that Registration objects fill during static initialisation
 * and hands it out sorted by name. It also provides the timing helpers figures use to collect
 * samples, and the median and nearest-rank percentile that resultLine reduces those samples to.
 * ScratchDatabase creates a throwaway database for figures that write, at the latest schema
 * through db::Schema, and drops it again in its destructor.
 */
#include "Bench.h"

#include "db/DbError.h"
#include "db/Schema.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace opd::bench {

namespace {

// A function-local static is built on first call, so a Registration in another file's static
// initialiser finds the list ready whatever order the files are initialised in.
std::vector<Figure>& figures() {
    static std::vector<Figure> list;
    return list;
}

} // namespace

void Context::note(const QString& text) const {
    QTextStream(stdout) << "# " << text << Qt::endl;
}

void Registry::add(const QString& name, FigureFunction run) {
    figures().push_back({name, std::move(run)});
}

std::vector<Figure> Registry::all() {
    // The registered list stays in registration order; callers get a sorted copy.
    std::vector<Figure> list = figures();
    std::sort(list.begin(), list.end(), [](const Figure& a, const Figure& b) { return a.name < b.name; });
    return list;
}

double timeMs(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    // Nanoseconds are divided by a million, so 2,500,000 ns becomes 2.5 ms.
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// An empty setup or teardown is skipped; only work is inside the timer, so each sample excludes
// both.
std::vector<double> repeat(int n, const std::function<void()>& work, const std::function<void()>& setup,
                           const std::function<void()>& teardown) {
    std::vector<double> samples;
    for (int i = 0; i < n; ++i) {
        if (setup)
            setup();
        samples.push_back(timeMs(work));
        if (teardown)
            teardown();
    }
    return samples;
}

// The vector is taken by value so the caller's samples stay unsorted. An even count averages the
// two middle values: {1,2,3,4} gives 2.5. Empty input gives 0.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: 20 values at p=95 give ceil(19.0)=19, so values[18]. At p=0 the rank is 0,
    // which the clamp lifts to 1, giving the smallest value.
    const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

QString resultLine(const QString& name, const Measurement& m) {
    // A skip reason wins over samples. A measurement with neither prints "no samples".
    if (!m.skipped.isEmpty() || m.samplesMs.empty())
        return QStringLiteral("%1 skipped: %2")
            .arg(name, m.skipped.isEmpty() ? QStringLiteral("no samples") : m.skipped);
    QString line = QStringLiteral("%1 median_ms=%2 p95_ms=%3")
                       .arg(name)
                       .arg(median(m.samplesMs), 0, 'f', 2)
                       .arg(percentile(m.samplesMs, 95), 0, 'f', 2);
    if (m.bareMs)
        line += QStringLiteral(" bare_ms=%1").arg(*m.bareMs, 0, 'f', 2);
    if (!m.extra.isEmpty())
        line += QLatin1Char(' ') + m.extra;
    return line;
}

// SQLite gets a file named "scratch" in a fresh temporary folder. PostgreSQL connects to the
// "postgres" database, force-drops any leftover "<name>_bench_scratch", then creates it. Both then
// open the new database through Schema::open with true. On DbError, why is set and nullptr
// returned. Because server_ is already set, the destroyed object still tries to drop the
// PostgreSQL database.
std::unique_ptr<ScratchDatabase> ScratchDatabase::create(const db::DatabaseUrl& near, QString* why) {
    std::unique_ptr<ScratchDatabase> scratch(new ScratchDatabase);
    try {
        if (near.backend == db::Backend::Sqlite) {
            scratch->folder_ = std::make_unique<QTemporaryDir>();
            if (!scratch->folder_->isValid()) {
                *why = QStringLiteral("no temporary folder: %1").arg(scratch->folder_->errorString());
                return nullptr;
            }
            scratch->url_ = db::DatabaseUrl::sqlite(scratch->folder_->filePath(QStringLiteral("scratch")));
        } else {
            scratch->server_ = near;
            scratch->server_.databaseName = QStringLiteral("postgres");
            scratch->url_ = near;
            scratch->url_.databaseName = near.databaseName + QStringLiteral("_bench_scratch");
            auto admin = db::Connection::open(scratch->server_);
            admin->execute(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(scratch->url_.databaseName));
            admin->execute(QStringLiteral("CREATE DATABASE %1").arg(scratch->url_.databaseName));
        }
        scratch->connection_ = db::Schema::open(scratch->url_, true);
    } catch (const db::DbError& e) {
        *why = QStringLiteral("a scratch database cannot be made: %1").arg(e.message());
        scratch->connection_.reset();
        return nullptr;
    }
    return scratch;
}

// The connection is closed before the drop, so this object holds no session on the database being
// dropped. Drop errors are swallowed so the destructor never throws. For SQLite, folder_ is
// destroyed after this body, taking the temporary folder with it.
ScratchDatabase::~ScratchDatabase() {
    connection_.reset();
    if (url_.backend == db::Backend::Postgres && !server_.databaseName.isEmpty()) {
        try {
            auto admin = db::Connection::open(server_);
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(url_.databaseName));
        } catch (const db::DbError&) {
        }
    }
}

} // namespace opd::bench
