/*
 * Installs an application-wide filter that turns Alt plus a letter or digit, when it reaches a
 * widget outside a menu, into a press of the window's button with that access key. The key is
 * swallowed whether or not such a button exists. pressButtonWithAccessKey can also be called on
 * its own by a widget that catches its Alt keys itself.
 */
#include "AltKeys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace opd::app {

namespace {

class UnansweredAltKeys : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || qobject_cast<QMenu*>(watched))
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Alt is AltGr on some keyboards, which types letters of its own.
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        // Only plain Alt counts; Alt together with Ctrl or Meta passes on untouched.
        if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
            return QObject::eventFilter(watched, event);
        const bool letterOrDigit = (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) ||
                                   (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9);
        if (!letterOrDigit)
            return QObject::eventFilter(watched, event);
        // A key press reaches a widget only when no shortcut took it first.
        pressButtonWithAccessKey(static_cast<QWidget*>(watched)->window(), *key);
        // Returning true even when no button matched keeps the letter out of the box that has the
        // focus.
        return true;
    }
};

} // namespace

bool pressButtonWithAccessKey(QWidget* window, const QKeyEvent& key) {
    // The keypad flag is cleared so that Alt with a digit from the number pad matches the same
    // mnemonic as the top-row digit.
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // The first match in findChildren order wins, and hidden or disabled buttons with the same
        // key are passed over.
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == pressed) {
            button->animateClick();
            return true;
        }
    }
    return false;
}

void dropUnansweredAltKeys(QCoreApplication* application) {
    // The filter is parented to the application, so it lives as long as the application does.
    application->installEventFilter(new UnansweredAltKeys(application));
}

} // namespace opd::app
