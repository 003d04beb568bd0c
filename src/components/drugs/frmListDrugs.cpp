/*
 * The drug pick-list dialog for a DrugListRequest. The caption and columns are fixed by the
 * request's kind and byGeneric flag. rowsFor queries clsListDrugs::rows with the typed text and
 * fills codes_ in step with the cells, so PickedCode can map the picked row back to a code. picker
 * wraps the dialog as the clsListDrugs::Picker.
 */
#include "frmListDrugs.h"

#include <QApplication>
#include <QLocale>

namespace opd::components {

namespace {

QString captionOf(const DrugListRequest& r) {
    // Any kind other than "D" or "S", empty included, gives the caption for both.
    const QString what = r.kind == QLatin1String("D")   ? QStringLiteral("Medicines")
                         : r.kind == QLatin1String("S") ? QStringLiteral("Supplies")
                                                        : QStringLiteral("Medicines and Supplies");
    return r.byGeneric ? what + QStringLiteral(" by Generic Name") : what;
}

QList<PickListColumn> columnsOf(const DrugListRequest& r) {
    const PickListColumn brand{QStringLiteral("Item Name"), 66};
    const PickListColumn generic{QStringLiteral("Generic Name"), 32};
    QList<PickListColumn> columns{{QStringLiteral("Code"), 7}};
    // The generic list puts the generic name before the brand name. rowsFor must fill its cells in
    // this same order.
    columns << (r.byGeneric ? generic : brand) << (r.byGeneric ? brand : generic);
    // The last three columns pass true as their third value, as the code search does for its
    // amount columns.
    columns << PickListColumn{QStringLiteral("Unit"), 7} << PickListColumn{QStringLiteral("On Hand"), 8, true}
            << PickListColumn{QStringLiteral("Price In"), 9, true}
            << PickListColumn{QStringLiteral("Price Out"), 9, true};
    return columns;
}

} // namespace

frmListDrugs::frmListDrugs(db::Connection& connection, const DrugListRequest& request,
                           app::Messages& messages, QWidget* parent)
    : PickListDialog(captionOf(request), columnsOf(request), messages, parent), connection_(connection),
      request_(request) {
    setObjectName(QStringLiteral("frmListDrugs"));
    start(request.text);
}

QList<QStringList> frmListDrugs::rowsFor(const QString& text, int limit) {
    // Only the text changes. The location, kind, generic flag and stock filter of the request stay
    // as they were.
    DrugListRequest r = request_;
    r.text = text;
    const db::ResultSet rows = clsListDrugs::rows(connection_, r, limit);
    const QLocale locale = QLocale::system();
    // A null price gives an empty cell. StockOnHand has no such check and is always formatted.
    auto amount = [&](const db::ResultSet::Row& row, const char* field) {
        return row.isNull(QLatin1String(field)) ? QString()
                                                : locale.toString(row.number(QLatin1String(field)), 'f', 2);
    };
    QList<QStringList> cells;
    // codes_ is rebuilt in step with the cells, so a row index means the same thing in both.
    codes_.clear();
    for (const auto row : rows) {
        const QString code = row.text(QStringLiteral("DrugCode")).trimmed();
        const QString brand = row.text(QStringLiteral("DrugName")).trimmed();
        const QString generic = row.text(QStringLiteral("GenericName")).trimmed();
        codes_ << code;
        cells << QStringList{code,
                             request_.byGeneric ? generic : brand,
                             request_.byGeneric ? brand : generic,
                             row.text(QStringLiteral("Unit")).trimmed(),
                             locale.toString(row.number(QStringLiteral("StockOnHand")), 'f', 2),
                             amount(row, "SellingPriceIn"),
                             amount(row, "SellingPriceOut")};
    }
    return cells;
}

QString frmListDrugs::PickedCode() const {
    const int row = pickedRow();
    // An index outside codes_ gives an empty code, the same as a cancel.
    return row >= 0 && row < codes_.size() ? codes_[row] : QString();
}

clsListDrugs::Picker frmListDrugs::picker(app::Messages& messages) {
    // messages is captured by reference, so it must outlive the returned picker.
    return [&messages](db::Connection& connection, const DrugListRequest& request) {
        frmListDrugs dialog(connection, request, messages, QApplication::activeWindow());
        dialog.exec();
        return dialog.PickedCode();
    };
}

} // namespace opd::components
