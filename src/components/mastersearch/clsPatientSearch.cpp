/*
 * Registers the master-search module with start-up and serves its reads from the connection held
 * by the Component base. Every read goes through database(), which throws DbError when no
 * connection is set, so callers deal with one kind of failure. PatientMaster reads one master
 * record and computes its age against the server's date, fetched in the same query. ExecuteCommand
 * maps each PatientCommand alternative onto its stored procedure with std::visit. patientclass
 * hands out a fresh clsOutPatient bound to the same connection on each call.
 */
#include "clsPatientSearch.h"

#include "components/ComponentRegistry.h"
#include "components/registration/RegistrationService.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/PatientData.h"

namespace opd::components {

namespace pd = db::patient_data;

const QString clsPatientSearch::programIdentifier = QStringLiteral("MasterSearch.clsPatientSearch");

clsPatientSearch::clsPatientSearch(QObject* parent) : Component(programIdentifier, parent) {}

void clsPatientSearch::addTo(ComponentRegistry& registry) {
    // The lambda captures nothing, so each creation yields a new, parentless module that has not
    // yet received a connection.
    registry.add(programIdentifier, [] { return std::make_unique<clsPatientSearch>(); });
}

db::Connection& clsPatientSearch::database() const {
    // A null connection becomes a DbError, which the form's runReported reports like any database
    // failure.
    if (!connection())
        throw db::DbError(QStringLiteral("The master patient search has no database connection."));
    return *connection();
}

std::unique_ptr<clsOutPatient> clsPatientSearch::patientclass() const {
    // A new object on every call, owned by the caller. It keeps a reference to the connection, so
    // it must not outlive that connection.
    return std::make_unique<clsOutPatient>(database());
}

std::optional<MasterPatient> clsPatientSearch::PatientMaster(const QString& hospNum) const {
    db::Connection& c = database();
    // The dialect supplies the SQL for the current time, so "Today" comes from the server rather
    // than from the workstation clock.
    const db::ResultSet rows =
        c.query(QStringLiteral(
                    "SELECT HospNum, LastName, FirstName, MiddleName, Sex, CivilStatus, BirthDate, BloodType,"
                    " AccountNum, %1 AS Today FROM patient_data.tbMaster WHERE HospNum = ?")
                    .arg(c.dialect().now()),
                {hospNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const auto row = rows.first();
    MasterPatient p;
    p.HospNum = row.text(QStringLiteral("HospNum"));
    p.LastName = row.text(QStringLiteral("LastName"));
    p.FirstName = row.text(QStringLiteral("FirstName"));
    p.MiddleName = row.text(QStringLiteral("MiddleName"));
    p.Sex = row.text(QStringLiteral("Sex"));
    p.CivilStatus = row.text(QStringLiteral("CivilStatus"));
    p.BirthDate = row.date(QStringLiteral("BirthDate"));
    p.BloodType = row.text(QStringLiteral("BloodType"));
    p.AccountNumber = row.text(QStringLiteral("AccountNum"));
    // With an invalid or missing birth date, Age is left empty instead of being computed.
    if (p.BirthDate.isValid())
        p.Age = RegistrationService::ageText(p.BirthDate, row.date(QStringLiteral("Today")));
    return p;
}

db::ResultSet clsPatientSearch::ExecuteCommand(const PatientCommand& command) const {
    db::Connection& c = database();
    // std::visit requires an operator() for every alternative of the variant, so a new command
    // type added to PatientCommand without a handler here fails to compile.
    struct Dispatch {
        db::Connection& c;
        db::ResultSet operator()(const command::MasterPatientSearch& s) const {
            return pd::sp_Adm_MasterPatientSearch(c, s.lastName, s.firstName, s.middleName, s.sex, s.hospNum,
                                                  s.birthDateFilter, s.lowerAge, s.upperAge);
        }
    };
    return std::visit(Dispatch{c}, command);
}

} // namespace opd::components
