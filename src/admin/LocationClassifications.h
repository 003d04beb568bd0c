#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace opd::db {
class Connection;
}

namespace opd::admin {

// One classification as the lists show it; status is "A" (active) or "I" (inactive).
struct LocationClassification {
    qint64 id = 0;
    QString description;
    QString status;
    bool isActive() const { return status == QLatin1String("A"); }
};

// The site-wide list of out-patient location classifications (build_file.tbcoOPDLocationClassification).
// Callers decide who may change it; every failure throws db::DbError.
class LocationClassifications {
  public:
    static const QString defaultItemsRefusal;

    // An edit of one classification: what the row held when it was picked and what the user entered.
    struct Edit {
        qint64 id = 0;
        bool wasActive = true;
        QString oldDescription;
        bool active = true;
        QString description;
    };
    enum class EditSaved { Nothing, Status, Description, Both };

    explicit LocationClassifications(db::Connection& connection) : connection_(connection) {}

    // Every classification, by ID.
    std::vector<LocationClassification> all() const;
    // The active ones, by ID: the choices of a workstation's classification.
    std::vector<LocationClassification> active() const;

    // The ID the next classification would get; only a preview, add() takes its own.
    qint64 nextId() const;
    // Adds a classification under the highest ID plus one, taken by the insert itself so that two
    // workstations adding at once never share an ID. Returns the ID it got.
    qint64 add(const QString& description, bool active);

    void setStatus(qint64 id, bool active);
    void setDescription(qint64 id, const QString& description);
    // Saves an edit: what changed of the status and the description, together in one statement.
    EditSaved saveEdit(const Edit& edit);

    static bool isDefaultItem(qint64 id) { return id == 1 || id == 2; }
    // Deletes a classification; the default items are refused (false) and stay.
    bool remove(qint64 id);

  private:
    db::Connection& connection_;
};

} // namespace opd::admin
