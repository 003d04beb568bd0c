#pragma once

#include "db/Connection.h"

#include <QString>

// The billing database's (BILLING) statements that pricing reads: each item's billing flags and the
// patient-card setting.
namespace opd::db::billing {

// Whether the unit price of an item may be typed: never for medicines and supplies ("PH", "CS");
// otherwise when its billing row's FixRate is "N".
bool IsOpenRateItem(Connection& c, const QString& revenueId, const QString& itemId);
// Whether the item earns patient-card points (its billing row's IsPatientCard is 1).
bool IsPatientCardItem(Connection& c, const QString& revenueId, const QString& itemId);
// The amount that earns one patient-card point (0 when the hospital has set none).
double CardPointsValue(Connection& c);

} // namespace opd::db::billing
