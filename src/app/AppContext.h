#pragma once

#include "GlobalValues.h"
#include "SiteSettings.h"
#include "components/Component.h"
#include "components/CurrentUser.h"

#include <QMap>
#include <memory>
#include <vector>

namespace opd::app {

class Messages;
class SettingsStore;

// What start-up builds and the screens share: the global values, the settings record, the modules of
// the product family and the services. Passed to the classes that need it; never a global.
struct AppContext {
    AppContext(Messages& messagesService, SettingsStore& store) : messages(messagesService), userSettings(store) {}

    GlobalValues globals;
    SiteSettings settings;
    Messages& messages;
    SettingsStore& userSettings;

    std::unique_ptr<components::CurrentUser> currentUser;
    // The other modules by their role (a program identifier can be made twice).
    QMap<QString, std::shared_ptr<components::Component>> modules;

    db::Connection* connection() const { return currentUser ? currentUser->sqlconnection() : nullptr; }
    components::Component* module(const QString& role) const {
        const auto it = modules.constFind(role);
        return it == modules.constEnd() ? nullptr : it->get();
    }
};

} // namespace opd::app
