/*
 * Maps the program's toolkit-neutral message (caption, text, icon, button set and default answer)
 * onto a modal QMessageBox. The button that closes the box is then mapped back to an Answer.
 */
#include "QtMessages.h"

#include <QApplication>
#include <QMessageBox>

namespace opd::app {

namespace {

QMessageBox::StandardButton toButton(Messages::Answer answer) {
    switch (answer) {
    case Messages::Answer::Ok:
        return QMessageBox::Ok;
    case Messages::Answer::Cancel:
        return QMessageBox::Cancel;
    case Messages::Answer::Yes:
        return QMessageBox::Yes;
    case Messages::Answer::No:
        return QMessageBox::No;
    }
    // A value outside the four listed answers falls back to Ok.
    return QMessageBox::Ok;
}

} // namespace

Messages::Answer QtMessages::show(const Message& message) {
    // With no parent given, the window active at that moment becomes the box's parent, which may
    // be none.
    QMessageBox box(parent_ ? parent_ : QApplication::activeWindow());
    box.setWindowTitle(message.caption);
    box.setText(message.text);
    switch (message.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (message.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    box.setDefaultButton(toButton(message.defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // Ok, and any result other than Yes, No or Cancel, reads as No in a Yes/No box and as Ok in
    // every other box.
    default:
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

} // namespace opd::app
