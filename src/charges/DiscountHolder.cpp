/*
 * Holds the rules for discounts tied to a person's ID card and age, read per type from
 * build_file.tbCoDiscountType. The desk reads the rule and the patient's age to build its
 * question. refusal then checks the answer before it is saved, and record writes it inside the
 * caller's transaction. The patient's birth date and stored card number come from the patient_data
 * master tables.
 */
#include "DiscountHolder.h"

#include "db/Connection.h"

namespace opd::charges {

const QString DiscountHolders::noIdNumber =
    QStringLiteral("The %1 discount needs the number of the patient's ID card. Nothing was saved.");
const QString DiscountHolders::underAge = QStringLiteral(
    "This patient is %1 years old; the %2 discount is for patients aged %3 and over. Give it anyway?");
const QString DiscountHolders::ageUnknown = QStringLiteral(
    "The patient's birth date is not recorded, so the age for the %1 discount cannot be checked. Give it "
    "anyway?");
const QString DiscountHolders::underAgeRefused = QStringLiteral(
    "The patient is %1 years old, under the %2 years of the %3 discount, and the discount was not "
    "confirmed. Nothing was saved.");
const QString DiscountHolders::ageUnknownRefused = QStringLiteral(
    "The patient's birth date is not recorded, so the age for the %1 discount cannot be checked, and the "
    "discount was not confirmed. Nothing was saved.");
const QString DiscountHolders::idNumberPrompt = QStringLiteral("%1 ID number:");

DiscountHolders::DiscountHolders(db::Connection& connection) : connection_(connection) {}

DiscountRule DiscountHolders::ruleOf(const QString& discountType) const {
    DiscountRule rule;
    rule.type = discountType.trimmed();
    // A blank type yields a rule with no requirements without running a query; an unknown type
    // does the same after the query.
    if (rule.type.isEmpty())
        return rule;
    const db::ResultSet rows = connection_.query(
        QStringLiteral("SELECT Description, IDRequired, MinimumAge FROM build_file.tbCoDiscountType WHERE "
                       "DiscountType = ?"),
        {rule.type});
    if (rows.isEmpty())
        return rule;
    const auto r = rows.first();
    rule.description = r.text(QStringLiteral("Description")).trimmed();
    rule.idRequired = r.text(QStringLiteral("IDRequired")).trimmed() == QLatin1String("Y");
    // A null MinimumAge leaves the rule with no age limit, which skips every age check below.
    if (!r.value(QStringLiteral("MinimumAge")).isNull())
        rule.minimumAge = int(r.integer(QStringLiteral("MinimumAge")));
    return rule;
}

std::optional<int> DiscountHolders::ageOf(const QString& hospNum, const QDate& on) const {
    const QVariant birth = connection_.scalar(
        QStringLiteral("SELECT BirthDate FROM patient_data.tbMaster WHERE HospNum = ?"), {hospNum.trimmed()});
    const QDate born = birth.toDateTime().date();
    // A missing birth date, or one later than the day, gives no age.
    if (!born.isValid() || born > on)
        return std::nullopt;
    // Counts whole years: the year difference drops by one until the birthday is reached, so a
    // patient born 64 years earlier whose birthday falls the next day is 63.
    int years = on.year() - born.year();
    if (on.month() < born.month() || (on.month() == born.month() && on.day() < born.day()))
        --years;
    return years;
}

QString DiscountHolders::knownIdNumber(const QString& hospNum) const {
    return connection_
        .scalar(QStringLiteral("SELECT COALESCE(SeniorCitizenID, '') FROM patient_data.tbMaster2 WHERE HospNum = ?"),
                {hospNum.trimmed()})
        .toString()
        .trimmed();
}

QString DiscountHolders::ageQuestion(const DiscountRule& rule, std::optional<int> age) {
    // Without a minimum age there is nothing to ask, whatever the age.
    if (!rule.minimumAge)
        return {};
    // The description names the discount when it has one, else its type code is used.
    const QString name = rule.description.isEmpty() ? rule.type : rule.description;
    if (!age)
        return ageUnknown.arg(name);
    // Reaching the minimum exactly passes: an age of 60 against a minimum of 60 asks nothing.
    if (*age >= *rule.minimumAge)
        return {};
    return underAge.arg(*age).arg(name).arg(*rule.minimumAge);
}

QString DiscountHolders::refusal(const QString& discountType, const QString& hospNum,
                                 const DiscountHolder& holder, const QDate& on) const {
    const DiscountRule rule = ruleOf(discountType);
    const QString name = rule.description.isEmpty() ? rule.type : rule.description;
    // The ID check comes before the age check, so a missing number is reported even for an
    // under-age patient.
    if (rule.idRequired && holder.idNumber.trimmed().isEmpty())
        return noIdNumber.arg(name);
    // Length is measured after trimming, and exactly 30 characters is accepted.
    if (holder.idNumber.trimmed().size() > 30)
        return QStringLiteral("The %1 ID number is longer than 30 characters. Nothing was saved.").arg(name);
    // A patient the desk knowingly accepted under age, or of unknown age, skips the age checks
    // entirely.
    if (rule.minimumAge && !holder.underAgeAccepted) {
        const std::optional<int> age = ageOf(hospNum, on);
        if (!age)
            return ageUnknownRefused.arg(name);
        if (*age < *rule.minimumAge)
            return underAgeRefused.arg(*age).arg(*rule.minimumAge).arg(name);
    }
    return {};
}

void DiscountHolders::record(const QString& idNum, const QString& hospNum, const QString& refNum,
                             const QString& discountType, const DiscountHolder& holder, const QString& userId,
                             const QDateTime& at) {
    const DiscountRule rule = ruleOf(discountType);
    // Nothing is written only when the type needs no number and none was given; a number given for
    // such a type is still recorded.
    if (!rule.idRequired && holder.idNumber.trimmed().isEmpty())
        return;
    // The age is taken on the day of the transaction and stored as NULL when it is unknown.
    const std::optional<int> age = ageOf(hospNum, at.date());
    connection_.execute(
        QStringLiteral("INSERT INTO patient_data.tbDiscountHolder (IDNum, RefNum, DiscountType, IDNumber, Age, "
                       "UnderAgeAccepted, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {idNum.trimmed(), refNum.trimmed(), rule.type, holder.idNumber.trimmed(),
         age ? QVariant(*age) : QVariant(), holder.underAgeAccepted ? QStringLiteral("Y") : QStringLiteral("N"),
         userId, at});
}

} // namespace opd::charges
