#pragma once

#include "DemoBasics.h"

#include "db/Connection.h"

#include <functional>

namespace opd::cli::demo {

// The results the departments returned for the demo's requests: every resulted laboratory request gets
// its measured values (units and reference ranges as a laboratory reports them, now and then out of
// range), every resulted X-ray and ultrasound request its findings and impression by a reading doctor.
// Some of those visits also have a CT scan, heart-station, rehabilitation, nuclear or pulmonary result.
// Only the request demo's visits (a bounded number of the newest) get results. Runs inside the caller's
// transaction after the requests are written; returns the results written.
qint64 writeDepartmentResultDemo(db::Connection& c, quint64 seed, Stamp now,
                                 const std::function<void(const QString&)>& progress);

} // namespace opd::cli::demo
