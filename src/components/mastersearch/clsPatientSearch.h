#pragma once

#include "MasterPatient.h"
#include "PatientCommand.h"
#include "clsOutPatient.h"
#include "components/Component.h"
#include "db/ResultSet.h"

#include <memory>
#include <optional>

namespace opd::components {

class ComponentRegistry;

// The master-search module: the master patient file, visits opened per window, and the fixed searches
// the screens send. It keeps no "current" visit or patient of its own: every caller gets its own
// objects, so that one window never changes another's.
class clsPatientSearch : public Component {
    Q_OBJECT
    // Start-up names the program that uses the module; the user's rights say whether a patient may be
    // registered under a new hospital number.
    Q_PROPERTY(QString EXEName MEMBER EXEName)
    Q_PROPERTY(bool RegisterWithNewHospNum MEMBER RegisterWithNewHospNum)
  public:
    static const QString programIdentifier; // "MasterSearch.clsPatientSearch"

    explicit clsPatientSearch(QObject* parent = nullptr);

    // Makes start-up create this module for its program identifier.
    static void addTo(ComponentRegistry& registry);

    QString EXEName;
    bool RegisterWithNewHospNum = false;

    // A visit object of its own for the window that asks; the window opens its visit in it.
    std::unique_ptr<clsOutPatient> patientclass() const;
    // The patient's master record, with the age as of the server's date; nothing for an unknown number.
    std::optional<MasterPatient> PatientMaster(const QString& hospNum) const;
    // Runs one of the fixed searches and returns its rows.
    db::ResultSet ExecuteCommand(const PatientCommand& command) const;

    // The connection handed over at start-up; throws DbError before InitConnection.
    db::Connection& database() const;
};

} // namespace opd::components
