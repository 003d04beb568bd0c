#pragma once

#include "charges/DiscountHolder.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace opd::app {
class Messages;
}
namespace opd::db {
class Connection;
}

namespace opd::charges {

// A discount type is a credit revenue code of the discount group: a code typed in full is taken,
// anything else opens the list of discount types (list). The code and its description; nothing when
// none was chosen.
using DiscountTypeList = std::function<std::optional<std::pair<QString, QString>>(const QString& text)>;
std::optional<std::pair<QString, QString>> pickDiscountType(db::Connection& connection, const QString& typed,
                                                            const DiscountTypeList& list);

// Asks a typed text: the prompt and the text offered; nothing when cancelled.
using AskText = std::function<std::optional<QString>(const QString& prompt, const QString& offered)>;

// What the desk asks before a discount a law ties to a person is kept: for a patient under its age (or
// of unknown age) whether to give it anyway (default No), then the number of the ID card, the one on
// the patient's record offered. Nothing when the desk declines or cancels; an empty holder for a
// discount that needs nothing. Unset askText: an input box over parent.
std::optional<DiscountHolder> askDiscountHolder(app::Messages& messages, db::Connection& connection,
                                                const QString& discountType, const QString& hospNum,
                                                const AskText& askText, QWidget* parent);

} // namespace opd::charges
