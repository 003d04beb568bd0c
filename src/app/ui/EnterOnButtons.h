#pragma once

class QCoreApplication;

namespace opd::app {

// Enter on a push button that has the focus presses that button, in every window of the program, as
// desktop programs do; Enter in a text box still belongs to the box or the window's default button.
void pressFocusedButtonsOnEnter(QCoreApplication* application);

} // namespace opd::app
