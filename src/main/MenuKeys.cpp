#include "MenuKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace opd::mainwindow {

namespace {

class MenuKeys : public QObject {
  public:
    explicit MenuKeys(QMenuBar* bar) : QObject(bar), bar_(bar) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
            event->type() != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        // Only keys of the menu bar's own window, and only once: an event is filtered for every
        // object it passes.
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!widget || widget != target || widget->window() != bar_->window() ||
            QApplication::activePopupWidget())
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt with a letter that a control takes as its access key never reaches the window as a key
        // press: its shortcut override still says Alt was not pressed alone.
        if (event->type() == QEvent::ShortcutOverride) {
            if (key->key() != Qt::Key_Alt)
                altAlone_ = false;
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::KeyPress) {
            altAlone_ = key->key() == Qt::Key_Alt && !key->isAutoRepeat();
            if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
                openFirstMenu();
                return true;
            }
        } else if (key->key() == Qt::Key_Alt && altAlone_ && !key->isAutoRepeat()) {
            altAlone_ = false;
            openFirstMenu();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void openFirstMenu() {
        for (QAction* a : bar_->actions())
            if (a->isVisible() && a->isEnabled()) {
                // The focus stays where it was, so that Escape gives the clerk back the box he was in.
                bar_->setActiveAction(a);
                return;
            }
    }

    QMenuBar* bar_;
    bool altAlone_ = false;
};

} // namespace

void reachMenuBarByKeys(QMenuBar* bar) {
    new MenuKeys(bar);
}

} // namespace opd::mainwindow
