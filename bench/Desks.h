#pragma once

#include "db/DatabaseUrl.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace opd::db {
class Connection;
}

namespace opd::bench {

// What several desks working on one database at once gave: every timed step, the number each step
// handed back (slip, assessment, request), and what stopped a desk.
struct DeskRun {
    int desks = 0;
    std::vector<double> samplesMs;
    QStringList numbers;
    QStringList failures;
    double seconds = 0;

    qint64 duplicates() const; // numbers handed out twice
    // "desks=4 slips=400 slips_per_s=27.3 dup=0 lost=0 failed=0" for the noun "slips".
    QString summary(const QString& noun, qint64 lost) const;
};

// Runs each desk in its own thread on its own connection to the database; a desk calls record() after
// every timed step with the number the step handed back (empty when there is none).
using DeskRecord = std::function<void(const QString& number, double ms)>;
DeskRun runDesks(int desks, const db::DatabaseUrl& url,
                 const std::function<void(int desk, db::Connection& own, const DeskRecord& record)>& work);

} // namespace opd::bench
