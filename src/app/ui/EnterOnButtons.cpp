/*
 * An application-wide filter that presses the focused push or tool button on a bare Return or
 * Enter. Every other key, and every other kind of widget, passes through untouched.
 */
#include "EnterOnButtons.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace opd::app {

namespace {

class EnterOnButtons : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier except the keypad flag, such as Shift+Enter, leaves the key alone.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // The key counts only when the watched object is the focus widget itself and is enabled
        // and visible.
        if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) ||
            button != QApplication::focusWidget() || !button->isEnabled() || !button->isVisible())
            return QObject::eventFilter(watched, event);
        // A push button that Enter already presses (the window's default) keeps its own handling.
        if (auto* push = qobject_cast<QPushButton*>(button); push && (push->isDefault() || push->autoDefault()))
            return QObject::eventFilter(watched, event);
        // animateClick shows the button pressed for a moment and then clicks it; returning true
        // stops the key from reaching the button as well.
        button->animateClick();
        return true;
    }
};

} // namespace

void pressFocusedButtonsOnEnter(QCoreApplication* application) {
    application->installEventFilter(new EnterOnButtons(application));
}

} // namespace opd::app
