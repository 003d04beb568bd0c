#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::admin {

// One right of the catalogue: its menu id, what it allows, and the menu or property of the program
// it governs (empty for the rights kept as flags).
struct RightDefinition {
    int menuId = 0;
    QString description;
    QString governs;
};

// The rights shown together on one tab of the user settings window.
struct RightGroup {
    QString tab;  // "Menu", "File", ...
    QString grid; // the grid's name
    QList<RightDefinition> rights;
};

// An employee whose rights may be set.
struct RightsHolder {
    QString id;
    QString name; // "LAST, FIRST MIDDLE" in capitals
    QString department;
};

// The per-user rights of patient_data.tbOPDUserSetting: one row per employee and menu id, Status
// "True" when granted. Every change of an employee's rights is one transaction.
class UserRights {
  public:
    static constexpr int settingsMenuId = 61; // the right to the settings windows

    explicit UserRights(db::Connection& connection) : connection_(connection) {}

    // The six tabs of the user settings window, each with its rights in menu-id order.
    static const QList<RightGroup>& groups();
    // The catalogue's name of a menu id ("Module Settings (mnuOPDSettings)"); empty when unknown.
    static QString rightName(int menuId);
    // A stored Status counts as granted when its text is "True".
    static bool isGranted(const QVariant& status);
    // Writes one right inside the caller's transaction.
    static void write(db::Connection& connection, const QString& employeeId, int menuId, bool granted);

    // The employees of the departments whose rights are set here ("00" and "18"), by ID.
    QList<RightsHolder> holders() const;
    static bool mayHoldRights(const QString& department);
    // Every right of the catalogue with the employee's status, by menu id.
    QMap<int, bool> granted(const QString& employeeId) const;

    // Stores the changed rights (menu id to granted) of an employee for the editing user. Refused,
    // with the reason, when the editing user would withdraw their own settings right: another
    // administrator must do that, so that the last one cannot lock everybody out.
    std::optional<QString> save(const QString& employeeId, const QMap<int, bool>& changes,
                                const QString& editorId);

  private:
    db::Connection& connection_;
};

} // namespace opd::admin
