#pragma once

#include <QString>

namespace opd::cli {

// A person's name from an import file, spelt exactly as the registration screen spells a typed one,
// so that one patient or doctor never has two spellings. The one place the import code normalises
// names: when registration's spelling rules change, this follows them.
QString spellNameAsRegistration(const QString& name);

} // namespace opd::cli
