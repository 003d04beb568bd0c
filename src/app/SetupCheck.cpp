/*
 * Checks four tables for the rows that registration depends on, and turns each absence into a
 * sentence naming the admin command that adds it, with the connection's URL filled in as its
 * --database argument. missingSetupNotice then joins those sentences into one bulleted start-up
 * notice.
 */
#include "SetupCheck.h"

#include "db/Connection.h"

namespace opd::app {

QStringList missingSetup(db::Connection& c) {
    const QString url = c.url().toString();
    // none is true when the statement returns no row; each statement selects a constant with LIMIT
    // 1, so it only tests whether a matching row exists.
    const auto none = [&](const char* select) { return c.query(QString::fromLatin1(select)).isEmpty(); };
    QStringList missing;
    if (none("SELECT 1 FROM patient_data.tbHospitalInfo LIMIT 1"))
        missing << QStringLiteral(
                       "The hospital information is missing: add it with opd-admin hospital --database %1 "
                       "--name NAME --address ADDRESS")
                       .arg(url);
    if (none("SELECT 1 FROM build_file.tbCoRegistrationType LIMIT 1"))
        missing << QStringLiteral(
                       "No registration types are defined: add them with opd-admin init --database %1")
                       .arg(url);
    // Only services whose Status is 'A' count; a table holding only rows with other statuses still
    // reports services as missing, and the doctor check below works the same way.
    if (none("SELECT 1 FROM build_file.tbCoService WHERE Status = 'A' LIMIT 1"))
        missing << QStringLiteral("No services are defined: add them with opd-admin import services FILE.csv "
                                  "--database %1")
                       .arg(url);
    if (none("SELECT 1 FROM build_file.tbCoDoctor WHERE Status = 'A' LIMIT 1"))
        missing << QStringLiteral("No doctors are defined: add them with opd-admin import doctors FILE.csv "
                                  "--database %1")
                       .arg(url);
    return missing;
}

QString missingSetupNotice(const QStringList& missing) {
    // join puts "\n- " between entries and the template supplies the first "- ", so ["a","b"]
    // becomes "- a\n- b"; an empty list would still give one bare dash, which is why start-up
    // shows the notice only for a non-empty list.
    return QStringLiteral("This hospital is not set up completely yet. Registration needs:\n\n- %1\n\n"
                          "The README's section \"Setting up a new hospital\" shows the commands and files.")
        .arg(missing.join(QStringLiteral("\n- ")));
}

} // namespace opd::app
