/*
 * Stores the program identifier as the object name and the handed-over connection, reporting
 * whether one was given.
 */
#include "Component.h"

namespace opd::components {

Component::Component(const QString& programId, QObject* parent) : QObject(parent) {
    setObjectName(programId);
}

bool Component::InitConnection(db::Connection* connection) {
    connection_ = connection;
    return connection != nullptr;
}

} // namespace opd::components
