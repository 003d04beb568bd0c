#pragma once

#include <QString>
#include <vector>

namespace opd::db {
class Connection;
}

namespace opd::registry {

struct PatientName {
    QString last;
    QString first;
    QString middle;
};

// The rules of correcting a patient's name: only a patient whose one registration is an out-patient
// visit of today may be renamed, the new name must pass the checks below, and no other patient may
// carry exactly the same name.
class NameEditing {
  public:
    enum class Field { None, LastName, FirstName, MiddleName };

    struct Lookup {
        enum class Outcome {
            Editable,
            NeverOutpatient,
            RegisteredMoreThanOnce,
            NotOutpatientOfToday,
            NotInMasterFile
        };
        Outcome outcome = Outcome::NeverOutpatient;
        QString hospNum;     // trimmed and in capitals; as on file once found
        PatientName current; // the names on file, when editable

        bool editable() const { return outcome == Outcome::Editable; }
        // What the user is told when the patient cannot be renamed; empty when editable.
        QString message() const;
    };

    // One check of the save. A refusal stops the save; a question stops it unless answered Yes. Either
    // way the focus goes to the field named.
    struct SaveCheck {
        enum class Kind { Refusal, Question };
        Kind kind = Kind::Refusal;
        QString text;
        QString caption;
        Field focus = Field::None;
    };

    enum class SaveOutcome { Renamed, Duplicate, NoLongerEditable, TooLong };
    struct SaveResult {
        SaveOutcome outcome = SaveOutcome::Renamed;
        QString message; // what the user is told
    };

    static const QString caption;        // "Notification"
    static const QString successCaption; // "Notifiication", as the other modules show it
    static const QString failureMessage;
    static const QString successMessage;

    explicit NameEditing(db::Connection& connection) : connection_(connection) {}

    // Whether the patient with this hospital number may be renamed today, with the names on file.
    Lookup lookup(const QString& hospNum) const;

    // The checks that the typed names meet, in the order the save runs them.
    static std::vector<SaveCheck> saveChecks(const PatientName& current, const PatientName& typed);
    // Whether the typed names differ from those on file (compared in capitals).
    static bool differs(const PatientName& current, const PatientName& typed);

    // The one spelling of the typed names (NameText.h), trimmed, as the save writes them.
    static PatientName normalised(const PatientName& typed);

    // Renames the patient in one transaction: the lookup's rule is checked again (a registration may have
    // come since), then the duplicate test, then the rename. Throws DbError when the database fails or
    // the patient is gone.
    SaveResult save(const QString& hospNum, const PatientName& typed);

  private:
    db::Connection& connection_;
};

} // namespace opd::registry
