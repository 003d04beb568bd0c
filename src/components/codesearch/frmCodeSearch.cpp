/*
 * Builds the pick list for one code list. The constructor turns the request's list number into a
 * caption and columns. PickListDialog then calls rowsFor with the typed text, and rowsFor keeps
 * the fetched records in rows_ so that Picked can map the chosen row index back to a record.
 * picker wraps all of this as a modal dialog over the active window and returns what was picked.
 */
#include "frmCodeSearch.h"

#include "db/DbError.h"

#include <QApplication>
#include <QLocale>

namespace opd::components {

namespace {

// An unknown list number throws DbError rather than returning null. The constructor calls this
// before the base class is built, so a bad number fails before any dialog exists.
const CodeKind& kindOf(int number) {
    const CodeKind* k = CodeListing::kind(number);
    if (!k)
        throw db::DbError(QStringLiteral("The code search has no list number %1.").arg(number));
    return *k;
}

QList<PickListColumn> columnsOf(const CodeKind& kind) {
    // The code column always comes first, eight characters wide, followed by one column for each
    // column of the kind, in its order.
    QList<PickListColumn> columns{{QStringLiteral("Code"), 8}};
    for (const CodeColumn& c : kind.columns)
        columns << PickListColumn{c.heading, c.characters, c.amount};
    return columns;
}

QString cell(const CodeRecord& record, const CodeColumn& column) {
    const QVariant v = record.value(column.property);
    if (v.isNull())
        return {};
    // A null value gives an empty cell. Amounts get two decimals in the system locale, so 1234.5
    // shows as "1,234.50" in an English locale. Any other value is shown as text with its spaces
    // trimmed.
    return column.amount ? QLocale::system().toString(v.toDouble(), 'f', 2) : v.toString().trimmed();
}

} // namespace

frmCodeSearch::frmCodeSearch(const CodeListing& listing, const CodeSearchRequest& request,
                             app::Messages& messages, QWidget* parent)
    : PickListDialog(kindOf(request.kind).caption, columnsOf(kindOf(request.kind)), messages, parent),
      listing_(listing), request_(request), kind_(kindOf(request.kind)) {
    setObjectName(QStringLiteral("frmCodeSearch"));
    start(request.text);
}

QList<QStringList> frmCodeSearch::rowsFor(const QString& text, int limit) {
    // rows_ is replaced on every call, so the index from pickedRow always refers to the latest
    // list shown.
    rows_ = listing_.list(kind_.number, text, request_.sectionId, limit, request_.serviceId);
    QList<QStringList> cells;
    for (const CodeRecord& r : rows_) {
        QStringList line{r.ResultCode};
        for (const CodeColumn& c : kind_.columns)
            line << cell(r, c);
        cells << line;
    }
    return cells;
}

std::optional<CodeRecord> frmCodeSearch::Picked() const {
    const int row = pickedRow();
    // An index outside rows_, such as a negative one, yields nullopt.
    if (row < 0 || row >= rows_.size())
        return std::nullopt;
    return rows_[row];
}

clsCodeSearch::Picker frmCodeSearch::picker(app::Messages& messages) {
    // messages is captured by reference, so it must outlive the returned picker.
    return [&messages](const CodeListing& listing,
                       const CodeSearchRequest& request) -> std::optional<CodeRecord> {
        frmCodeSearch dialog(listing, request, messages, QApplication::activeWindow());
        dialog.exec();
        return dialog.Picked();
    };
}

} // namespace opd::components
