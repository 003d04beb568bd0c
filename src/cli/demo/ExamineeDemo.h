#pragma once

#include "db/Connection.h"

namespace opd::cli::demo {

// The demo hospital's sea-farer desk: about one recent visit with a company account in twenty is a
// pre- or post-employment medical examination (P.E. numbers in the order of the visits; mostly fit, some
// unfit, the last days' still pending; results released a few days after the examination), and about
// one in twenty-five is a visit under the company's occupational medicine programme. Runs inside the
// caller's transaction after the visits are written. Returns the examinees written.
qint64 writeExamineeDemo(db::Connection& c, quint64 seed);

} // namespace opd::cli::demo
