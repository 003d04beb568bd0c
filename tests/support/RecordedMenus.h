#pragma once

#include "main/clsUserSetting.h"

#include <QHash>
#include <QString>

namespace opd::test {

// Records what the rights do to the main window's menus, by name.
class RecordedMenus : public mainwindow::MenuAccess {
  public:
    QHash<QString, bool> state;     // what the rights allow
    QHash<QString, bool> requested; // what screens ask for
    void setMenuEnabled(const QString& name, bool enabled) override { state.insert(name, enabled); }
    void setMenuRequested(const QString& name, bool on) override { requested.insert(name, on); }
};

} // namespace opd::test
