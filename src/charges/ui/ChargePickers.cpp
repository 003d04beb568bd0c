/*
 * Implements the item lookup's pickers on top of the desktop's code-search and drug-list modules
 * and the charge dialogs. Each search method puts its module in search mode, runs the search, and
 * turns the module's current record into the lookup's own type. A search that fails or is
 * cancelled gives nothing.
 */
#include "ChargePickers.h"

#include "ChargeDialogs.h"
#include "app/ui/frmSpecimenEntry.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/drugs/clsListDrugs.h"
#include "db/procs/Catalogue.h"

#include <QApplication>

namespace opd::charges {

std::optional<ItemRecord> ChargePickers::searchListing(int listing, const QString& text,
                                                       const QString& sectionId) {
    // Mode and section are set before every search so settings from an earlier caller don't carry
    // over. The section also goes into the returned record.
    items_.SearchMode = true;
    items_.OtherSectionID = sectionId;
    if (!items_.SearchListing(text, listing))
        return std::nullopt;
    const components::CodeRecord& record = items_.record(listing);
    // ResultCode comes first, then each named value in the record's order, so columns and values
    // stay paired index by index.
    QVariantList values{record.ResultCode};
    QStringList columns{QStringLiteral("ResultCode")};
    for (const auto& [name, value] : record.values) {
        columns << name;
        values << value;
    }
    // A listing with no exam table gives an empty name column.
    const db::catalogue::ExamTable* table = db::catalogue::examTable(listing);
    return ItemRecord::fromListing(
        listing, sectionId, table ? QString::fromLatin1(table->nameColumn) : QString(), values, columns);
}

std::optional<DoctorPick> ChargePickers::searchDoctor(const QString& text) {
    doctors_.SearchMode = true;
    if (!doctors_.SearchListing(text, 1))
        return std::nullopt;
    const components::CodeRecord& r = doctors_.DoctorRecord();
    return DoctorPick{r.ResultCode, r.text(QStringLiteral("LastName")), r.text(QStringLiteral("FirstName")),
                      r.text(QStringLiteral("MiddleName"))};
}

std::optional<QString> ChargePickers::showDrugList(const QString& text, const QString& locationId) {
    const QString code = drugs_.ShowList(text, false, locationId);
    // A blank or all-space code counts as no pick; any other code is returned trimmed.
    return code.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(code.trimmed());
}

QString ChargePickers::pickSpecimen(const QString& labExamId) {
    app::frmSpecimenEntry dialog(connection_, QApplication::activeWindow());
    dialog.ItemID = labExamId;
    dialog.LoadData();
    // The dialog is shown only when loading found more than one specimen; otherwise the loaded
    // specimen is returned without asking.
    if (dialog.Morethan1)
        dialog.exec();
    return dialog.specimenId();
}

std::optional<app::Money> ChargePickers::pickDoctorFee(const QString& doctorId, const QString& doctorName) {
    frmDoctorsFee dialog(connection_, doctorId, doctorName, QApplication::activeWindow());
    dialog.exec();
    // Nothing is chosen after a cancel or when the doctor has no fees. The amount becomes Money
    // only when a fee was picked.
    if (!dialog.SelectedDoctorFee)
        return std::nullopt;
    return app::Money::fromDb(*dialog.SelectedDoctorFee);
}

} // namespace opd::charges
