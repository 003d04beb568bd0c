#pragma once

class QLineEdit;

namespace opd::clinical {

// "120/80" typed into a systolic box as a nurse writes it: the slash goes on to the diastolic box, so
// the second number lands there instead of being dropped by the full systolic box.
void slashMovesToDiastolic(QLineEdit* systolic, QLineEdit* diastolic);

} // namespace opd::clinical
