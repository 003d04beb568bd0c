#pragma once

#include "cli/PasswordPrompt.h"

#include <QList>
#include <QString>
#include <QTextStream>
#include <stdexcept>

namespace opd::db {
class Connection;
}

namespace opd::cli {

class CommandLine;

// A request that was refused; the message says what is wrong and that nothing was changed.
class UserRefused : public std::runtime_error {
  public:
    explicit UserRefused(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

  private:
    QString message_;
};

// Employees, their passwords and their per-user rights (menu ids of tbOPDUserSetting). Every change
// runs in one transaction; a refusal leaves the database untouched. Passwords come only from the
// prompt and are stored only as Argon2id hashes.
class UserAdministration {
  public:
    static constexpr int firstMenuId = 1;
    static constexpr int lastMenuId = 95;
    static constexpr int minimumPasswordLength = 8;

    struct NewEmployee {
        QString id;
        QString lastName;
        QString firstName;
        QString middleName;
        QString department = QStringLiteral("18");
        QString position;
        bool administrator = false; // every right granted
    };
    struct RightsChange {
        bool all = false;  // every menu id "True" ...
        bool none = false; // ... or "False", before the grants and revocations
        QList<int> grant;
        QList<int> revoke;
    };
    struct Right {
        QString menuId;
        QString status; // as stored
        QString name;   // empty when the id has no known meaning
    };
    struct Employee {
        QString id;
        QString name;
        bool hasPasswordHash = false;
        int grantedRights = 0;
    };

    UserAdministration(db::Connection& connection, PasswordPrompt& prompt)
        : connection_(connection), prompt_(prompt) {}

    void add(const NewEmployee& employee);
    void changePassword(const QString& employeeId);
    // Returns how many rows were written.
    int changeRights(const QString& employeeId, const RightsChange& change);
    // The employee's rows, by menu id as a number.
    QList<Right> rights(const QString& employeeId);
    // Everyone with a master or a password row, by ID.
    QList<Employee> employees();
    QString employeeName(const QString& employeeId);

    // "61,62,21-45": distinct ids in ascending order; refuses bad syntax and ids outside 1..95.
    static QList<int> parseMenuIds(const QString& list);
    static QString rightName(int menuId);
    // A stored Status counts as granted when its text is "True".
    static bool isGranted(const QVariant& status);

  private:
    bool exists(const QString& employeeId);
    QString readNewPassword(const QString& employeeId);

    db::Connection& connection_;
    PasswordPrompt& prompt_;
};

// opd-admin user SUBCOMMAND ...; returns the exit code (0 done, 1 refused or failed, 2 usage).
int runUserCommand(const CommandLine& line, PasswordPrompt& prompt, QTextStream& out, QTextStream& err);

} // namespace opd::cli
