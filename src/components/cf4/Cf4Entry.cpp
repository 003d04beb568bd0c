/*
 * Lets the program open and check a visit's claim form. The registry makes the module, and the
 * caller sets the visit, station and employee. showEntry then opens the entry dialog, and
 * ValidateRequirements reads the stored record and reports its blank required parts. Both need the
 * connection the component was given.
 */
#include "Cf4Entry.h"

#include "app/Messages.h"
#include "components/ComponentRegistry.h"
#include "db/DbError.h"
#include "frmCF4Entry.h"

namespace opd::components {

const QString Cf4Entry::programIdentifier = QStringLiteral("CF4.Cf4Entry");

Cf4Entry::Cf4Entry(app::Messages& messages, QObject* parent)
    : Component(programIdentifier, parent), messages_(messages) {}

void Cf4Entry::addTo(ComponentRegistry& registry, app::Messages& messages) {
    // The factory captures messages by reference, so the object must outlive the registry.
    registry.add(programIdentifier, [&messages] { return std::make_unique<Cf4Entry>(messages); });
}

bool Cf4Entry::showEntry(QWidget* parent) {
    if (!connection())
        throw db::DbError(QStringLiteral("The claim-form module has no connection."));
    frmCF4Entry dialog(*connection(), messages_, IdNum, parent);
    dialog.setWindowTitle(Title);
    dialog.StationID = StationID;
    dialog.EmployeeCode = EmployeeCode;
    // Accepted only when cmdSave_Click finished writing the record; Close rejects.
    return dialog.exec() == QDialog::Accepted;
}

bool Cf4Entry::ValidateRequirements() {
    if (!connection())
        throw db::DbError(QStringLiteral("The claim-form module has no connection."));
    // The record is read afresh, so an entry saved a moment ago counts. A visit with no claim-form
    // row gives an empty record and so fails.
    const QStringList missing = ClaimForms(*connection()).load(IdNum).missing();
    if (missing.isEmpty())
        return true;
    messages_.exclamation(
        QStringLiteral("The claim form (CF4) of this visit is not complete. Fill in with \"CF4 Entries\": ") +
            missing.join(QStringLiteral(", ")) + QLatin1Char('.'),
        QStringLiteral("CF4 Entries"));
    return false;
}

} // namespace opd::components
