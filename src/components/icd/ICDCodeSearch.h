#pragma once

#include "components/Component.h"
#include "db/procs/BuildFileIcd.h"

#include <functional>
#include <optional>

namespace opd::components {

class ComponentRegistry;

// The diagnosis picked or validated last: the code as stored ("A099"), its title, whom it applies to
// and whether it may stand alone as the first diagnosis.
struct clsICDRecord {
    QString ICDCode;
    QString Description;
    QString Sex;            // "M", "F" or empty
    QString AllowAsPrimary; // "Y" or "N"
    // The code as people read it ("A09.9").
    QString DottedCode() const { return db::build_file::dottedIcdCode(ICDCode); }
};

// The ICD-10 search module. ValidateICDCode(code[, searchMode]) takes a typed code with or without its
// dot, in any case, with blanks:
// - a billable code of the list is taken at once;
// - otherwise, with searchMode on (the default), the pick list opens on the text (a category lists the
//   codes under it; other text lists the codes whose description has words beginning with the words
//   typed) and the code the user picks is taken;
// True when a code was taken; clsICD then describes it. The list is read from the code file beside
// the program the first time a database without it is searched.
class ICDCodeSearch : public Component {
    Q_OBJECT
  public:
    static const QString programIdentifier; // "ICD10.ICDCodeSearch"

    // Shows the pick list for a text over the module's connection; the code picked, nothing on cancel.
    using Picker = std::function<std::optional<db::build_file::IcdCode>(ICDCodeSearch&, const QString& text)>;

    explicit ICDCodeSearch(Picker picker = {}, QObject* parent = nullptr);
    static void addTo(ComponentRegistry& registry, const Picker& picker);

    bool ValidateICDCode(const QString& code, bool searchMode = true);
    clsICDRecord clsICD;

    // The codes for a typed text, for the pick list; loads the list first when the database has none.
    QList<db::build_file::IcdCode> search(const QString& text, int limit);
    // Loads the code list into a database that has none yet; the file beside the program unless told.
    void ensureLoaded(const QString& file = {});
    static QString defaultFile();

  private:
    db::Connection& db();
    void take(const db::build_file::IcdCode& code);

    Picker picker_;
    bool loaded_ = false;
};

} // namespace opd::components
