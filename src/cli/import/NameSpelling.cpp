#include "NameSpelling.h"

#include "app/NameText.h"

namespace opd::cli {

QString spellNameAsRegistration(const QString& name) {
    // The one spelling of names that the registration service keeps, blanks at the ends trimmed.
    return app::normaliseName(name).trimmed();
}

} // namespace opd::cli
