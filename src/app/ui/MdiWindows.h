#pragma once

#include <Qt>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace opd::app {

// Puts a window into the main window's work area (the caller shows the frame). Both go when closed, and the
// frame goes with the window however the window closes itself (its own Exit, a save that ends it), so no
// empty frame stays behind under the window's title.
QMdiSubWindow* addToArea(QMdiArea& area, QWidget* window, Qt::WindowFlags flags = {});

} // namespace opd::app
