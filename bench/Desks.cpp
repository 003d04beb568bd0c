/*
 * Runs several desks at once, each in its own thread on its own connection, and gathers what they
 * report into one DeskRun that summary turns into a single line. One mutex guards every write to
 * the run, from record() and from the failure handlers alike. The wall time runs from starting the
 * first thread to the last join.
 */
#include "Desks.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <thread>

namespace opd::bench {

qint64 DeskRun::duplicates() const {
    // Counts repeats: for "A", "B", "A" the set holds 2, so 3 − 2 = 1.
    return numbers.size() - QSet<QString>(numbers.begin(), numbers.end()).size();
}

QString DeskRun::summary(const QString& noun, qint64 lost) const {
    // With no numbers handed back at all, the timed steps are counted instead.
    const qint64 done = numbers.isEmpty() ? qint64(samplesMs.size()) : qint64(numbers.size());
    return QStringLiteral("desks=%1 %2=%3 %2_per_s=%4 dup=%5 lost=%6 failed=%7")
        .arg(desks)
        .arg(noun)
        .arg(done)
        .arg(done / std::max(seconds, 1e-9), 0, 'f', 1)
        .arg(duplicates())
        .arg(lost)
        .arg(failures.size());
}

DeskRun runDesks(int desks, const db::DatabaseUrl& url,
                 const std::function<void(int desk, db::Connection& own, const DeskRecord& record)>& work) {
    DeskRun run;
    run.desks = desks;
    std::mutex lock;
    const DeskRecord record = [&](const QString& number, double ms) {
        std::lock_guard<std::mutex> guard(lock);
        // A null number still records its time, but adds nothing to the duplicate count.
        if (!number.isNull())
            run.numbers << number;
        run.samplesMs.push_back(ms);
    };
    auto desk = [&](int which) {
        // A desk that throws stops there and its message joins the failures; the other desks go
        // on.
        try {
            auto own = db::Connection::open(url);
            work(which, *own, record);
        } catch (const db::DbError& e) {
            std::lock_guard<std::mutex> guard(lock);
            run.failures << e.message();
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> guard(lock);
            run.failures << QString::fromUtf8(e.what());
        }
    };
    QElapsedTimer wall;
    wall.start();
    std::vector<std::thread> threads;
    for (int d = 0; d < desks; ++d)
        threads.emplace_back(desk, d);
    for (std::thread& t : threads)
        t.join();
    run.seconds = wall.nsecsElapsed() / 1e9;
    return run;
}

} // namespace opd::bench
