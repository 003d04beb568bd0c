#pragma once

#include <QString>

namespace opd::app {
class SettingsStore;
struct SiteSettings;
} // namespace opd::app

namespace opd::admin {

// What the location dialog stores for this workstation.
struct LocationChoice {
    QString location; // as typed
    // The position of the chosen classification among the active ones, counted from 1, as text;
    // empty when the site does not classify locations or nothing is chosen.
    QString classCode;
    QString classDescription;
};

// The workstation's out-patient location and its classification, kept in the per-user settings store.
class ModuleLocation {
  public:
    static const QString locationKey;
    static const QString classKey;
    static const QString classDescriptionKey;

    ModuleLocation(app::SettingsStore& store, const app::SiteSettings& site) : store_(store), site_(site) {}

    // Whether the site files locations under a classification.
    bool isClassified() const;

    QString storedLocation() const;
    // The list position (from 0) of the stored classification among `count` active ones: the stored
    // code less one, the first entry when the code is unset or no longer names an entry, -1 for an
    // empty list.
    int storedClassIndex(int count) const;

    // The choice to store for the typed location and the list entry at `classIndex` (from 0, -1 for
    // none) with its description.
    LocationChoice choice(const QString& location, int classIndex, const QString& classDescription) const;
    // The question asked before the choice is stored.
    static QString confirmationText(const LocationChoice& choice);
    // False when the workstation's settings could not be written.
    [[nodiscard]] bool save(const LocationChoice& choice);

  private:
    app::SettingsStore& store_;
    const app::SiteSettings& site_;
};

} // namespace opd::admin
