#pragma once

#include "app/Messages.h"

#include <QList>
#include <QStringList>

namespace opd::test {

// Messages for tests: records every box and answers from a script; a question nobody scripted fails
// the test, so a test never passes on an answer it did not choose.
class ScriptedMessages : public app::Messages {
  public:
    Answer show(const Message& message) override {
        shown.append(message);
        if (message.buttons == Buttons::Ok)
            return Answer::Ok;
        if (answers.isEmpty()) {
            unexpected << message.text;
            return message.defaultAnswer;
        }
        return answers.takeFirst();
    }

    void answer(Answer a) { answers.append(a); }
    QStringList texts() const {
        QStringList list;
        for (const auto& m : shown)
            list << m.text;
        return list;
    }
    const Message& last() const { return shown.last(); }

    QList<Message> shown;
    QList<Answer> answers;
    QStringList unexpected;
};

} // namespace opd::test
