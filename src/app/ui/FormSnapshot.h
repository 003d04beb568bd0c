#pragma once

#include <QString>

class QWidget;

namespace opd::app {

// What the boxes of a window hold, as one text: taken when the window opens and again when it is
// about to close, it tells whether anything was typed or chosen since.
QString formSnapshot(const QWidget* root);

} // namespace opd::app
