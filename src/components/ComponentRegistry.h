#pragma once

#include "Component.h"

#include <QHash>
#include <functional>
#include <memory>

namespace opd::components {

// Makes modules by program identifier, as start-up asks for them.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    void add(const QString& programId, Factory factory) { factories_.insert(programId, std::move(factory)); }
    void remove(const QString& programId) { factories_.remove(programId); }
    // nullptr when no module answers to the identifier or it cannot be made.
    std::unique_ptr<Component> create(const QString& programId) const;

    // Every identifier start-up asks for, answered by a plain module that keeps what it is given.
    static ComponentRegistry plainModules();
    // The plain modules, with the modules of behaviour of their own that need no caller's wiring added
    // over them (the code search, the drug and the drug lists). Defined with the modules' dialogs, in
    // opd_components_ui.
    static ComponentRegistry standard();

  private:
    QHash<QString, Factory> factories_;
};

} // namespace opd::components
