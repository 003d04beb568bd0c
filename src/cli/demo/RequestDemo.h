#pragma once

#include "DemoBasics.h"

#include "db/Connection.h"

#include <functional>

namespace opd::cli::demo {

// The demo hospital's requests to the departments and the wards' records of the newest visits: about
// one visit in three of the last few hundred has examinations in the nursing log book, in every state
// (today's mostly pending; older ones processed, resulted, now and then cancelled), grouped by
// transaction number, with the log book's counter advanced past them. Some visits under care have a
// diet, a few brought their own medicines, and a few departments have cleared theirs. Runs inside the
// caller's transaction after the visits are written. Returns the request lines written.
qint64 writeRequestDemo(db::Connection& c, quint64 seed, Stamp now,
                        const std::function<void(const QString&)>& progress);

} // namespace opd::cli::demo
