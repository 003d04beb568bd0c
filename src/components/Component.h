#pragma once

#include <QObject>
#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::components {

class CurrentUser;

// An in-process module of the product family, made by its program identifier at start-up. The
// properties start-up hands over (server names, captions, paths) are kept as the object's
// properties; a module with behaviour of its own derives from this class.
class Component : public QObject {
    Q_OBJECT
  public:
    explicit Component(const QString& programId, QObject* parent = nullptr);

    QString programId() const { return objectName(); }

    // The members start-up calls on several modules.
    virtual void Initialize_Classes() { initialised_ = true; }
    // Hands over the one connection (never a connection string: it would carry the password).
    virtual bool InitConnection(db::Connection* connection);
    virtual void SetOrvaleUser(CurrentUser* user) { user_ = user; }

    bool initialised() const { return initialised_; }
    db::Connection* connection() const { return connection_; }
    CurrentUser* currentUser() const { return user_; }

  private:
    bool initialised_ = false;
    db::Connection* connection_ = nullptr;
    CurrentUser* user_ = nullptr;
};

} // namespace opd::components
