/*
 * Each key press on the watched widget that types exactly one character without Ctrl, Alt or Meta
 * goes through filter_. An unchanged character passes, 0 swallows the key, and any other result
 * swallows the key and sends a new key press carrying the replacement to the same widget. The
 * replaying_ flag lets that new event through without being filtered again.
 */
#include "KeyFilterEventFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace opd::app {

KeyFilterEventFilter::KeyFilterEventFilter(Filter filter, QObject* parent)
    : QObject(parent), filter_(std::move(filter)) {}

KeyFilterEventFilter* KeyFilterEventFilter::install(QWidget* widget, Filter filter) {
    auto* eventFilter = new KeyFilterEventFilter(std::move(filter), widget);
    widget->installEventFilter(eventFilter);
    return eventFilter;
}

bool KeyFilterEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (replaying_ || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    constexpr auto shortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (text.size() != 1 || (key->modifiers() & shortcutModifiers) || text.at(0) == QChar(127))
        return false;

    const char16_t typed = text.at(0).unicode();
    const char16_t result = filter_(typed);
    if (result == typed)
        return false;
    if (result == 0)
        return true;

    // Qt's key codes for Latin characters are those of their capitals.
    const QChar replacement(result);
    // A replacement that is not a letter keeps the pressed key's code; only its text changes.
    const int keyCode = replacement.isLetter() ? int(replacement.toUpper().unicode()) : key->key();
    QKeyEvent replayed(QEvent::KeyPress, keyCode, key->modifiers(), QString(replacement), key->isAutoRepeat(),
                       ushort(key->count()));
    replaying_ = true;
    // sendEvent delivers synchronously, so replaying_ is reset only after the widget has handled
    // the replacement key.
    QCoreApplication::sendEvent(watched, &replayed);
    replaying_ = false;
    return true;
}

} // namespace opd::app
