/*
 * Pick-list dialog over an ICD-10 search module. rowsFor asks the module for matching codes, keeps
 * them in rows_ and turns each into its dotted code and description for the list. Picked maps the
 * base dialog's picked row back into rows_, and picker wraps the dialog as the module's Picker.
 */
#include "frmICDSearch.h"

#include <QApplication>

namespace opd::components {

frmICDSearch::frmICDSearch(ICDCodeSearch& search, const QString& text, app::Messages& messages,
                           QWidget* parent)
    : PickListDialog(QStringLiteral("ICD-10 Codes"),
                     {{QStringLiteral("Code"), 8}, {QStringLiteral("Description"), 60}}, messages, parent),
      search_(search) {
    setObjectName(QStringLiteral("frmICDSearch"));
    setPrompt(QStringLiteral("&Code or words:"), QStringLiteral("No billable ICD-10 code matches \"%1\"."));
    start(text);
}

QList<QStringList> frmICDSearch::rowsFor(const QString& text, int limit) {
    // rows_ is replaced on every search so the indices of the listed rows stay aligned with what
    // Picked reads.
    rows_ = search_.search(text, limit);
    QList<QStringList> cells;
    for (const auto& code : rows_)
        cells << QStringList{db::build_file::dottedIcdCode(code.code), code.description};
    return cells;
}

std::optional<db::build_file::IcdCode> frmICDSearch::Picked() const {
    const int row = pickedRow();
    // Any row outside rows_, such as a negative one, gives nothing.
    if (row < 0 || row >= rows_.size())
        return std::nullopt;
    return rows_[row];
}

ICDCodeSearch::Picker frmICDSearch::picker(app::Messages& messages) {
    // messages is captured by reference, so it must outlive every module holding this picker.
    return [&messages](ICDCodeSearch& search, const QString& text) -> std::optional<db::build_file::IcdCode> {
        frmICDSearch dialog(search, text, messages, QApplication::activeWindow());
        dialog.exec();
        return dialog.Picked();
    };
}

} // namespace opd::components
