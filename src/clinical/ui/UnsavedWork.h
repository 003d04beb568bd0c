#pragma once

#include "app/Messages.h"

#include <QString>
#include <QStringList>

namespace opd::clinical {

// A part of the clinical window that holds typing not yet saved: what it is, in a few words ("the
// nurse's note being written"), or "" when nothing would be lost.
class UnsavedWork {
  public:
    virtual ~UnsavedWork() = default;
    virtual QString unsavedWork() const = 0;
};

// Asks before typing not yet saved is lost, naming it; Enter answers No and keeps the window.
// exitAsked: the window's own "Do you want to Exit?" goes first in the same question.
inline bool mayDiscard(app::Messages& messages, const QStringList& unsaved, const QString& title,
                       bool exitAsked = false) {
    if (unsaved.isEmpty())
        return true;
    return messages.question(
               (exitAsked ? QStringLiteral("Do you want to Exit?\n\n") : QString()) +
                   QStringLiteral("Not saved: %1. It will be lost if the window closes. Close it anyway?")
                       .arg(unsaved.join(QStringLiteral(", "))),
               title, app::Messages::Icon::Question, app::Messages::Answer::No) == app::Messages::Answer::Yes;
}

} // namespace opd::clinical
