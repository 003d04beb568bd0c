#pragma once

#include "app/Money.h"

#include <QVariant>

// Test tables keep their amounts as plain numbers; these turn them into the program's exact values.
namespace opd::test {

inline app::Money moneyOf(double value) {
    return app::Money::fromDb(QVariant(value));
}
inline app::Quantity quantityOf(double value) {
    return app::Quantity::fromDb(QVariant(value));
}
inline app::Percent percentOf(double value) {
    return app::Percent::fromDb(QVariant(value));
}

} // namespace opd::test
