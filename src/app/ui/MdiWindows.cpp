#include "MdiWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace opd::app {

QMdiSubWindow* addToArea(QMdiArea& area, QWidget* window, Qt::WindowFlags flags) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* frame = area.addSubWindow(window, flags);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // Queued: the frame closes once the window is wholly gone.
    QObject::connect(window, &QObject::destroyed, frame, &QMdiSubWindow::close, Qt::QueuedConnection);
    return frame;
}

} // namespace opd::app
