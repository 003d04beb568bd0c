#pragma once

// The small framework of opd-bench: named figures that register themselves, each measured as a few
// samples on the database given to the program; the program prints median and 95th percentile.

#include "db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace opd::bench {

// What a figure may use: the database under measurement and how many samples to take.
struct Context {
    db::DatabaseUrl url;
    db::Connection& connection;
    qint64 patients = 0; // in the database under measurement
    qint64 visits = 0;
    std::optional<int> samplesOverride; // --samples N

    int samples(int fallback) const { return samplesOverride.value_or(fallback); }
    // A line of progress or explanation, printed as a comment ("# ...").
    void note(const QString& text) const;
};

// The samples of one figure. bareMs, when given, is a baseline (the same work without what the figure
// is about), printed beside the figure so that a reader sees the overhead.
struct Measurement {
    std::vector<double> samplesMs;
    std::optional<double> bareMs;
    QString skipped; // not empty: why the figure could not be measured
    QString extra;   // more of the figure's findings, printed at the end of its line ("dup=0 lost=0")

    static Measurement skip(const QString& why) {
        Measurement m;
        m.skipped = why;
        return m;
    }
};

using FigureFunction = std::function<Measurement(Context&)>;

struct Figure {
    QString name; // "group.what", e.g. "demo.generate_100k_visits"
    FigureFunction run;
};

class Registry {
  public:
    static void add(const QString& name, FigureFunction run);
    // Sorted by name.
    static std::vector<Figure> all();
};

// Registers a figure from a file of its group: static Registration r("group.name", [](Context& c) {...});
struct Registration {
    Registration(const char* name, FigureFunction run) {
        Registry::add(QString::fromUtf8(name), std::move(run));
    }
};

// Milliseconds that work() takes.
double timeMs(const std::function<void()>& work);
// Runs setup (not timed), work (timed) and teardown (not timed) n times.
std::vector<double> repeat(int n, const std::function<void()>& work, const std::function<void()>& setup = {},
                           const std::function<void()>& teardown = {});

double median(std::vector<double> values);
// Nearest-rank percentile, p in 0..100.
double percentile(std::vector<double> values, double p);
// "NAME median_ms=X p95_ms=Y [bare_ms=Z] [extra]", or "NAME skipped: why".
QString resultLine(const QString& name, const Measurement& m);

// An empty database at the latest schema for a figure that writes: a temporary folder for SQLite, or
// a scratch database beside the measured one on the same PostgreSQL server (dropped again when this
// goes). create() returns nullptr and sets why when the server refuses to create it.
class ScratchDatabase {
  public:
    static std::unique_ptr<ScratchDatabase> create(const db::DatabaseUrl& near, QString* why);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const db::DatabaseUrl& url() const { return url_; }
    db::Connection& connection() { return *connection_; }

  private:
    ScratchDatabase() = default;
    db::DatabaseUrl url_;
    db::DatabaseUrl server_; // the maintenance database of the server, for the drop
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<db::Connection> connection_;
};

} // namespace opd::bench
