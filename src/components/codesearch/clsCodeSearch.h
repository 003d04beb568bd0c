#pragma once

#include "CodeListing.h"
#include "components/Component.h"

#include <QHash>
#include <functional>
#include <optional>

namespace opd::components {

class ComponentRegistry;

// What a pick list is opened for: the kind, the typed value and the department that narrows it.
struct CodeSearchRequest {
    int kind = 0;
    QString text;
    QString sectionId;
    QString serviceId; // the doctor list shows this service's doctors first
};

// The code search module: finds a code of one of the code lists for a typed value, through a pick list
// when the value is not a code. After SearchListing the picked row is the record of that kind
// (AddressRecord(), DoctorRecord(), ...); a search that picks nothing leaves every record empty, so no
// earlier pick is ever read back.
//
// SearchListing(value, kind):
// - the value is exactly an active code of the kind (trimmed, regardless of case): it is picked at once;
// - otherwise, when no name of the kind begins with the value, or SearchMode is off: nothing is picked
//   and no list is shown;
// - otherwise the pick list opens on the names beginning with the value: the user picks a row or cancels.
class clsCodeSearch : public Component {
    Q_OBJECT
    Q_PROPERTY(bool SearchMode MEMBER SearchMode)
    Q_PROPERTY(QString OtherSectionID MEMBER OtherSectionID)
    Q_PROPERTY(QString ServiceID MEMBER ServiceID)
    Q_PROPERTY(bool Cancelled READ cancelled)
  public:
    static const QString programIdentifier; // "CodeSearchForm.clsCodeSearch"
    static const QString otherSpelling;     // "CodeSearchform.clsCodeSearch"

    // Shows the pick list for a request and returns the row picked, nothing when the user cancels.
    using Picker = std::function<std::optional<CodeRecord>(const CodeListing&, const CodeSearchRequest&)>;

    explicit clsCodeSearch(const QString& programId = programIdentifier, Picker picker = {},
                           QObject* parent = nullptr);

    // Makes start-up create this module for both of its program identifiers.
    static void addTo(ComponentRegistry& registry, const Picker& picker);

    // On: a value that is not a code opens the pick list; off: only a code is taken.
    bool SearchMode = true;
    // The department whose rows the other-revenue (21) and respiratory (25) lists keep; empty: all.
    QString OtherSectionID;
    // The service whose doctors the doctor list (1) shows first; empty: every doctor by name.
    QString ServiceID;

    // True when a row was picked. Unknown kinds and database failures throw.
    bool SearchListing(const QString& value, int kind);
    // True when the last search picked nothing.
    bool Cancelled = false;
    bool cancelled() const { return Cancelled; }

    // The row the last search picked for the kind; empty when it picked nothing or another kind.
    const CodeRecord& record(int kind) const;
    const CodeRecord& AddressRecord() const { return record(0); }
    const CodeRecord& DoctorRecord() const { return record(1); }
    const CodeRecord& ServiceRecord() const { return record(9); }
    const CodeRecord& AudioExamRecord() const { return record(12); }
    const CodeRecord& CivilStatusRecord() const { return record(13); }
    const CodeRecord& CTExamRecord() const { return record(14); }
    const CodeRecord& DosageRecord() const { return record(16); }
    const CodeRecord& HSExamRecord() const { return record(17); }
    const CodeRecord& LABExamRecord() const { return record(18); }
    const CodeRecord& NuclearExamRecord() const { return record(20); }
    const CodeRecord& OtherRevenueRecord() const { return record(21); }
    const CodeRecord& PTExamRecord() const { return record(23); }
    const CodeRecord& RTSExamRecord() const { return record(25); }
    const CodeRecord& UltraSoundRecord() const { return record(27); }
    const CodeRecord& XRayExamRecord() const { return record(29); }

    // The lists, over the connection handed over at start-up; throws DbError before InitConnection.
    CodeListing listing() const;

  private:
    Picker picker_;
    int pickedKind_ = -1;
    CodeRecord picked_;
};

} // namespace opd::components
