#pragma once

#include "cli/import/CodeImport.h"

#include <optional>

namespace opd::cli {

// `opd-admin import patients`: a master file brought from a previous system. A given hospital number is
// kept (a patient already under it is updated); a blank one gets a new number from the counter, which
// is first moved past every kept number that the site's format could give.
std::shared_ptr<ImportKind> makePatientImport();

// The running number inside a hospital number written in `format` ("{seq:8}", "P{yy}{seq:6}"), if
// the number has that form.
std::optional<qint64> sequenceInNumber(const QString& format, const QString& number);

} // namespace opd::cli
