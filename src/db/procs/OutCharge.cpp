/*
 * Rounds a double amount to two decimals: 1.234 gives 1.23.
 */
#include "OutCharge.h"

#include <cmath>

namespace opd::db {

double centavos(double amount) {
    return std::round(amount * 100.0) / 100.0;
}

} // namespace opd::db
