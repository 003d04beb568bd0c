#pragma once

#include "CodeRecord.h"

#include <QList>
#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::components {

// A column the pick list shows after the code: the record's value and its heading.
struct CodeColumn {
    QString property;
    QString heading;
    int characters = 12; // the room its values take
    bool amount = false; // a price: shown with two decimals, on the right
};

// One kind of code list of the code search, by its number.
struct CodeKind {
    int number;
    QString caption;      // what the pick list lists: "Laboratory Examinations"
    QString recordName;   // "LABExamRecord"
    QString nameProperty; // the record's description, the value a typed name is compared with
    QList<CodeColumn> columns;
    bool narrowsBySection = false; // OtherSectionID keeps the rows of one department
};

// The code lists of the code search: addresses (0), doctors (1), services (9), audiometry (12), civil
// statuses (13), CT (14), dosages (16), heart station (17), laboratory (18), nuclear medicine (20), other
// revenues (21), physical therapy (23), respiratory therapy (25), ultrasound (27) and X-ray (29). Only
// active rows are found. A name prefix is compared in capitals and is a prefix, never a pattern.
class CodeListing {
  public:
    explicit CodeListing(db::Connection& connection) : connection_(connection) {}

    static const QList<CodeKind>& kinds();
    // nullptr for a number that is no code list.
    static const CodeKind* kind(int number);

    // The row whose code is exactly the trimmed value (regardless of case); nothing when there is none.
    // sectionId narrows the kinds that keep a department. Throws DbError for an unknown kind.
    std::optional<CodeRecord> find(int kind, const QString& code, const QString& sectionId = {}) const;
    // The rows whose name begins with the trimmed text (every row for an empty text), by name, at most
    // limit of them; in the doctor list (1) the doctors of firstService come first. Throws DbError for an
    // unknown kind.
    QList<CodeRecord> list(int kind, const QString& text, const QString& sectionId, int limit,
                           const QString& firstService = {}) const;
    // Whether any row's name begins with the text.
    bool anyBeginsWith(int kind, const QString& text, const QString& sectionId = {}) const {
        return !list(kind, text, sectionId, 1).isEmpty();
    }

    db::Connection& connection() const { return connection_; }

  private:
    db::Connection& connection_;
};

} // namespace opd::components
