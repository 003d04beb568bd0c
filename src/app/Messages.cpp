/*
 * Implements the convenience calls of Messages. Each fills a Message record and passes it to the
 * one virtual show, so the subclass that implements show decides how every box appears and what it
 * answers. The one-button calls discard show's answer.
 */
#include "Messages.h"

namespace opd::app {

void Messages::information(const QString& text, const QString& caption) {
    show({text, caption, Icon::Information, Buttons::Ok, Answer::Ok});
}

void Messages::exclamation(const QString& text, const QString& caption) {
    show({text, caption, Icon::Exclamation, Buttons::Ok, Answer::Ok});
}

void Messages::critical(const QString& text, const QString& caption) {
    show({text, caption, Icon::Critical, Buttons::Ok, Answer::Ok});
}

void Messages::plain(const QString& text, const QString& caption) {
    show({text, caption, Icon::None, Buttons::Ok, Answer::Ok});
}

Messages::Answer Messages::question(const QString& text, const QString& caption, Icon icon, Answer defaultAnswer) {
    return show({text, caption, icon, Buttons::YesNo, defaultAnswer});
}

QString Messages::applicationErrorText(const QString& description, const QString& module, const QString& procedure,
                                       int line) {
    return description + QLatin1Char('\n') + QStringLiteral("in prjOPDRegistration.") + module + QLatin1Char('.') +
           procedure + QLatin1Char(' ') + QStringLiteral("at line ") + QString::number(line);
}

void Messages::applicationError(const QString& description, const QString& module, const QString& procedure,
                                int line) {
    // The caption is fixed here instead of defaulting to the program title like the other calls.
    show({applicationErrorText(description, module, procedure, line), QStringLiteral("Application Error"),
          Icon::Exclamation, Buttons::Ok, Answer::Ok});
}

} // namespace opd::app
