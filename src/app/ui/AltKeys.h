#pragma once

class QCoreApplication;
class QKeyEvent;
class QWidget;

namespace opd::app {

// Alt with a letter or digit that reaches a control (no shortcut took it) presses the visible button of
// the window that carries the letter as its access key, when there is one, and is dropped otherwise, in
// every window of the program: it never types its letter into the box that has the focus, where it
// would change a name or a code without a word.
void dropUnansweredAltKeys(QCoreApplication* application);

// Presses the visible, enabled button of the window whose access key is the pressed Alt + letter;
// whether there was one.
bool pressButtonWithAccessKey(QWidget* window, const QKeyEvent& key);

} // namespace opd::app
