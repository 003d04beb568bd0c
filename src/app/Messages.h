#pragma once

#include <QString>

namespace opd::app {

// The caption of message boxes that name none: the program's title.
inline const QString programTitle = QStringLiteral("OPDRegistration");

// Every message box of the program goes through one Messages service: the desktop shows real
// boxes, tests script the answers.
class Messages {
  public:
    enum class Icon { None, Information, Exclamation, Critical, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    struct Message {
        QString text;
        QString caption;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
        Answer defaultAnswer = Answer::Ok;
    };

    virtual ~Messages() = default;
    virtual Answer show(const Message& message) = 0;

    void information(const QString& text, const QString& caption = programTitle);
    void exclamation(const QString& text, const QString& caption = programTitle);
    void critical(const QString& text, const QString& caption = programTitle);
    void plain(const QString& text, const QString& caption = programTitle);
    // Yes/No with the question icon unless another is given; Yes is the default button unless told.
    Answer question(const QString& text, const QString& caption = programTitle, Icon icon = Icon::Question,
                    Answer defaultAnswer = Answer::Yes);
    bool confirm(const QString& text, const QString& caption = programTitle, Icon icon = Icon::Question,
                 Answer defaultAnswer = Answer::Yes) {
        return question(text, caption, icon, defaultAnswer) == Answer::Yes;
    }

    // The common error report: the description, a line break, "in prjOPDRegistration.<module>.<procedure> "
    // and "at line <n>", exclamation icon, caption "Application Error".
    void applicationError(const QString& description, const QString& module, const QString& procedure, int line);
    static QString applicationErrorText(const QString& description, const QString& module, const QString& procedure,
                                        int line);
};

} // namespace opd::app
