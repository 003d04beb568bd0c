/*
 * Stands in for the clerk answering each lookup dialog of the charge window, with answers taken
 * from the test database or from fixed values. Each override first appends a short record of its
 * arguments to calls. A test can then check which dialogs were opened and with what text, even
 * when the answer was a cancel. The public fields, set before a lookup, decide the answers: cancel
 * closes the search lists, while specimen and fee are returned as they stand.
 */
#pragma once

// The clerk at the charge window's pick lists, for tests.
#include "charges/ItemLookup.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"

#include <QStringList>

namespace opd::test {

using charges::DoctorPick;
using charges::ItemRecord;
using charges::LookupPickers;

// The user at the pick lists: an exact code is taken, a name opens the list and the user takes its first
// row, unless told to cancel. Every call is written down.
class ScriptedPickers : public LookupPickers {
  public:
    // Only a reference is kept, so the connection has to outlive the pickers.
    explicit ScriptedPickers(opd::db::Connection& c) : c_(c) {}

    bool cancel = false;
    QString specimen;
    std::optional<opd::app::Money> fee;
    QStringList calls;

    // An exact match from global_FindExam is taken even when cancel is set; only a text with no
    // exact match opens the list, and cancel closes it with no pick. Otherwise the first row
    // global_SearchExam returns becomes the item, named from the name column of the listing's exam
    // table.
    std::optional<ItemRecord> searchListing(int listing, const QString& text,
                                            const QString& section) override {
        calls << QStringLiteral("%1:%2:%3").arg(listing).arg(text, section);
        const opd::db::catalogue::ExamTable* table = opd::db::catalogue::examTable(listing);
        auto rows = opd::db::build_file::global_FindExam(c_, listing, text, section);
        if (rows.isEmpty()) {
            if (cancel)
                return std::nullopt;
            rows = opd::db::build_file::global_SearchExam(c_, listing, text, section, 1);
        }
        if (rows.isEmpty())
            return std::nullopt;
        return ItemRecord::fromListing(listing, QString(), QString::fromLatin1(table->nameColumn),
                                       rows.values(0), rows.columns());
    }
    // Answers with the same doctor whatever the text, unless cancel is set.
    std::optional<DoctorPick> searchDoctor(const QString& text) override {
        calls << QStringLiteral("doctor:") + text;
        if (cancel)
            return std::nullopt;
        return DoctorPick{QStringLiteral("D001"), QStringLiteral("SANTOS"), QStringLiteral("JOSE"),
                          QStringLiteral("R")};
    }
    // The picked drug is always 100 unless cancel is set; the location is only recorded.
    std::optional<QString> showDrugList(const QString& text, const QString& location) override {
        calls << QStringLiteral("drugs:%1:%2").arg(text, location);
        if (cancel)
            return std::nullopt;
        return QStringLiteral("100");
    }
    // Neither the specimen pick nor the fee pick looks at cancel: they return whatever the test
    // put in the fields, an empty text or no value by default.
    QString pickSpecimen(const QString& labExamId) override {
        calls << QStringLiteral("specimen:") + labExamId;
        return specimen;
    }
    std::optional<opd::app::Money> pickDoctorFee(const QString& doctorId, const QString& name) override {
        calls << QStringLiteral("fee:%1:%2").arg(doctorId, name);
        return fee;
    }

  private:
    opd::db::Connection& c_;
};

} // namespace opd::test
