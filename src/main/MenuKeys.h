#pragma once

class QMenuBar;

namespace opd::mainwindow {

// The menu bar from the keyboard, as desktop programs have it: F10, or Alt pressed and released alone,
// opens the first menu that can be used; the arrows then move through the menus and Escape leaves
// them. Active while the menu bar's window is the active one.
void reachMenuBarByKeys(QMenuBar* bar);

} // namespace opd::mainwindow
