/*
 * Builds the shown text of a doctor's name in one of three orders, trimming each part. Only the
 * last-first-middle order trims the whole result, which drops the blank left by an empty middle
 * name.
 */
#include "DoctorName.h"

namespace opd::app {

QString doctorName(DoctorNameOrder order, const QString& lastName, const QString& firstName,
                   const QString& middleName) {
    const QString last = lastName.trimmed();
    const QString first = firstName.trimmed();
    switch (order) {
    case DoctorNameOrder::FirstLast:
        // A blank first name gives "DR. LAST" with no doubled blank.
        return QStringLiteral("DR. ") + (first.isEmpty() ? last : first + QLatin1Char(' ') + last);
    case DoctorNameOrder::LastFirstMiddle:
        return (QStringLiteral("DR. ") + last + QStringLiteral(", ") + first + QLatin1Char(' ') +
                middleName.trimmed())
            .trimmed();
    case DoctorNameOrder::Fee:
        return QStringLiteral("(PF) DR. ") + last + QStringLiteral(", ") + first;
    }
    return {};
}

} // namespace opd::app
