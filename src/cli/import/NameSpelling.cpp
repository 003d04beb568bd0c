#include "NameSpelling.h"

namespace opd::cli {

QString spellNameAsRegistration(const QString& name) {
    // Registration keeps names in capitals with single blanks (RegistrationService).
    return name.simplified().toUpper();
}

} // namespace opd::cli
