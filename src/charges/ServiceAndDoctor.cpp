/*
 * Loads a doctor's name by code and checks typed discount rates. setCode clears the loaded doctor
 * before each lookup, so a code that is not found, or a database error, leaves no doctor and an
 * empty CompleteName. A discount rate is first matched against a pattern, then parsed into a
 * percent that must pass the discount-rate check.
 */
#include "ServiceAndDoctor.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/BuildFile.h"

#include <QRegularExpression>

namespace opd::charges {

void clsDoctor::clear() {
    code_.clear();
    LastName.clear();
    FirstName.clear();
    MiddleName.clear();
}

void clsDoctor::setCode(const QString& code) {
    const QString wanted = code.trimmed();
    // Typing the same nonempty code again runs no query; an empty code always clears.
    if (wanted == code_ && !wanted.isEmpty())
        return;
    clear();
    if (wanted.isEmpty())
        return;
    try {
        const auto rows = db::build_file::Doctor(connection_, wanted);
        if (rows.isEmpty())
            return;
        code_ = wanted;
        LastName = rows.first().text(QStringLiteral("LastName")).trimmed();
        FirstName = rows.first().text(QStringLiteral("FirstName")).trimmed();
        MiddleName = rows.first().text(QStringLiteral("MiddleName")).trimmed();
    } catch (const db::DbError& e) {
        // The message goes to the callback when one was given, else it is dropped; the doctor
        // stays cleared.
        if (error_)
            error_(e.message());
    }
}

QString clsDoctor::CompleteName() const {
    if (code_.isEmpty())
        return {};
    QString name = LastName + QStringLiteral(", ") + FirstName;
    if (!MiddleName.isEmpty())
        name += QStringLiteral(", ") + MiddleName;
    return name;
}

QString discountRateRefusal(const QString& typed) {
    // Up to three digits, an optional one- or two-digit decimal and an optional percent sign;
    // "150" passes here and is left to discountRateOf to refuse.
    static const QRegularExpression number(QStringLiteral("^\\s*\\d{1,3}(\\.\\d{1,2})?\\s*%?\\s*$"));
    const QString text = typed.trimmed();
    if (!number.match(text).hasMatch())
        return QStringLiteral("The discount rate must be a number of percent from 0 to 100, such as 20 or "
                              "12.5.");
    QString digits = text;
    digits.remove(QLatin1Char('%'));
    if (!discountRateOf(text))
        return QStringLiteral("The discount rate cannot be more than 100 %.");
    return {};
}

std::optional<app::Percent> discountRateOf(const QString& typed) {
    QString digits = typed.trimmed();
    digits.remove(QLatin1Char('%'));
    const auto rate = app::Money::parse(digits, QStringLiteral("The discount rate"));
    if (!rate)
        return std::nullopt;
    // Centavos are hundredths of the typed number: "12.5" gives 1250, scaled into Percent units by
    // scale / 100.
    const app::Percent percent = app::Percent::fromUnits(rate->centavos() * (app::Percent::scale / 100));
    if (!percent.isDiscountRate())
        return std::nullopt;
    return percent;
}

} // namespace opd::charges
