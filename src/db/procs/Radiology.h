#pragma once

#include "OutCharge.h"
#include "db/Connection.h"

// The server procedures of the radiology database (RADIOLOGY) that posting charges calls.
namespace opd::db::radiology {

// The radiology type of an imaging department: "1" CT scan, "2" X-ray, "3" ultrasound, "7" nuclear
// medicine; "" for any other department.
QString radioType(const QString& revenueId);

// An out-patient charge of X-ray, CT scan, ultrasound or nuclear medicine (radioType above).
void spRadio_SaveOutCharge(Connection& c, const QString& radioType, const OutCharge& charge);
// An out-patient charge of the women's centre ("WC").
void spOB_SaveOutCharge(Connection& c, const OutCharge& charge);
// An MRI request ("MI").
void spMRI_SaveOutRequest(Connection& c, const OutCharge& charge);
// A mammography request ("MM").
void spMammo_SaveRequest(Connection& c, const OutCharge& charge);

} // namespace opd::db::radiology
