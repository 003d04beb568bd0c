#pragma once

#include <QString>
#include <vector>

namespace opd::db {
class Connection;
}

namespace opd::registry {

// One entry of the locale or service drop-down: what it shows and the value it filters on.
struct SearchChoice {
    QString text;
    QString value;
};

// The entries of the list's locale and service drop-downs, after their "(All)" / "(ALL)" entry.
class SearchChoices {
  public:
    static const QString allLocales;  // "(All)"
    static const QString allServices; // "(ALL)"

    // "address (zip)", filtering on the zip code (empty when the address has none).
    static std::vector<SearchChoice> locales(db::Connection& connection);
    // The service's name, filtering on its id.
    static std::vector<SearchChoice> services(db::Connection& connection);
};

} // namespace opd::registry
