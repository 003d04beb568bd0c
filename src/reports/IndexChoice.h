#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace opd::reports {

enum class IndexKind { Physician, Service, Disease };

// A code the index dialogs' lookups found, and the text its description box shows.
struct IndexPick {
    QString code;
    QString description;
};

// The choice of an index dialog: the doctor, service or ICD-10 code the index is for. OK is enabled
// only while the code box holds the code a lookup validated; once the box holds anything else, the
// description is cleared and OK disabled, so an index can never run for one code under another's name.
class IndexChoice {
  public:
    // Finds the typed code (or, when a search was asked for, lets the user pick one from the whole
    // list); nothing when there is none. May throw DbError.
    using Lookup = std::function<std::optional<IndexPick>(const QString& typed, bool searchRequested)>;

    explicit IndexChoice(IndexKind kind) : kind_(kind) {}

    // The code box is left: returns true when the focus may move on. Blank physician codes are
    // cleared and let the user move on (with OK disabled); a blank service code keeps the focus; the
    // disease dialog always looks the text up.
    bool leave(const QString& typed, bool searchRequested, const Lookup& lookup);
    // The user changed the box: a text other than the validated code withdraws the choice.
    void edited(const QString& text);

    bool valid() const { return valid_; }
    QString code() const { return valid_ ? code_ : QString(); }
    QString boxText() const { return boxText_; }
    QString description() const { return valid_ ? description_ : QString(); }

  private:
    void withdraw();

    IndexKind kind_;
    bool valid_ = false;
    QString code_;
    QString description_;
    QString boxText_;
};

} // namespace opd::reports
