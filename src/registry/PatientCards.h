#pragma once

#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::registry {

// The patients' loyalty cards: the number on a patient's master record, and the card's points kept
// by billing (billing.tbCardHeader).
class PatientCards {
  public:
    struct Card {
        QString cardNumber;
        QString hospNum;
        // "LAST, FIRST MIDDLE" of the patient whose record carries the card.
        QString holder;
        double points = 0;
        double oddPoints = 0;
    };

    explicit PatientCards(db::Connection& connection) : connection_(connection) {}

    // The card on file under that number, or nothing. The holder is the patient the card was found
    // on, never a patient whose hospital number happens to read like the card's. A card without a
    // header row has 0 points and 0 odd points.
    std::optional<Card> find(const QString& cardNumber);

  private:
    db::Connection& connection_;
};

} // namespace opd::registry
