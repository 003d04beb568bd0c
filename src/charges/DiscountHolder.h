#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::charges {

// What a discount type asks of the patient: the number of an ID card (senior citizen, person with
// disability) and a minimum age.
struct DiscountRule {
    QString type;
    QString description;
    bool idRequired = false;
    std::optional<int> minimumAge;
};

// The patient's answer for a discount that needs one: the card's number, and whether the desk gave the
// discount knowingly to a patient under its age (or of unknown age).
struct DiscountHolder {
    QString idNumber;
    bool underAgeAccepted = false;
};

// The rule of the discounts a law ties to a person, for the charge slip and the assessment alike: what
// the desk asks, what the services refuse without, and the record kept with the slip or assessment.
class DiscountHolders {
  public:
    explicit DiscountHolders(db::Connection& connection);

    static const QString noIdNumber;  // %1: the discount's description
    static const QString underAge;    // %1 age, %2 description, %3 minimum age
    static const QString ageUnknown;  // %1 description
    static const QString underAgeRefused; // %1 age, %2 minimum age, %3 description
    static const QString ageUnknownRefused; // %1 description
    static const QString idNumberPrompt;  // %1 description

    DiscountRule ruleOf(const QString& discountType) const;
    // The patient's age in whole years on a day; nothing when the birth date is not kept.
    std::optional<int> ageOf(const QString& hospNum, const QDate& on) const;
    // The ID number kept with the patient's record (the senior citizen's card), to offer first.
    QString knownIdNumber(const QString& hospNum) const;

    // The question to ask before a discount is given to a patient under its age or of unknown age;
    // empty when there is none to ask.
    static QString ageQuestion(const DiscountRule& rule, std::optional<int> age);
    // Why the discount cannot be saved as given; empty when it can.
    QString refusal(const QString& discountType, const QString& hospNum, const DiscountHolder& holder,
                    const QDate& on) const;
    // Keeps the holder's number with the slip or assessment (refNum), inside the caller's transaction;
    // nothing for a discount that needs no number.
    void record(const QString& idNum, const QString& hospNum, const QString& refNum,
                const QString& discountType, const DiscountHolder& holder, const QString& userId,
                const QDateTime& at);

  private:
    db::Connection& connection_;
};

} // namespace opd::charges
