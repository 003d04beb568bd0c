/*
 * Keeps track of whether an index dialog's code box holds a code a lookup found. leave() runs the
 * lookup and stores the found code and description; edited() withdraws them once the box text,
 * trimmed and compared ignoring case, no longer matches that code.
 */
#include "IndexChoice.h"

namespace opd::reports {

bool IndexChoice::leave(const QString& typed, bool searchRequested, const Lookup& lookup) {
    const QString text = typed.trimmed().toUpper();
    boxText_ = typed;
    if (text.isEmpty() && !searchRequested && kind_ != IndexKind::Disease) {
        withdraw();
        if (kind_ == IndexKind::Physician) {
            boxText_.clear();
            return true;
        }
        return false;
    }
    // A requested search passes an empty text, so the pick comes from the whole list rather than
    // from what was typed.
    const std::optional<IndexPick> found = lookup(searchRequested ? QString() : text, searchRequested);
    if (!found) {
        withdraw();
        return false;
    }
    valid_ = true;
    code_ = found->code.trimmed();
    description_ = found->description;
    boxText_ = code_;
    return true;
}

void IndexChoice::edited(const QString& text) {
    boxText_ = text;
    if (!valid_ || text.trimmed().compare(code_, Qt::CaseInsensitive) != 0)
        withdraw();
}

void IndexChoice::withdraw() {
    valid_ = false;
    code_.clear();
    description_.clear();
}

} // namespace opd::reports
