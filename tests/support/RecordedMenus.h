#pragma once

#include "main/clsUserSetting.h"

#include <QHash>
#include <QString>

namespace opd::test {

// Records what the rights do to the main window's menus, by name.
class RecordedMenus : public mainwindow::MenuAccess {
  public:
    QHash<QString, bool> state;
    void setMenuEnabled(const QString& name, bool enabled) override { state.insert(name, enabled); }
};

} // namespace opd::test
