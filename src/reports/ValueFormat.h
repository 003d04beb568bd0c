#pragma once

#include "ReportTemplate.h"

#include <QString>
#include <QVariant>

namespace opd::reports {

// How values read from the database are shown on a page and typed in a spreadsheet. Timestamps come as
// text from SQLite and as date-times from PostgreSQL; both are read the same way.
namespace ValueFormat {

// format: empty (the value as text), "upper", "lower", a number pattern ("0", "0.00", "#,##0.00") or a
// date pattern of QDateTime ("MM/dd/yyyy", "hh:mm AP", "MMMM d, yyyy").
QString format(const QVariant& value, const QString& format);
// A table cell: the column's format, or the default of its type.
QString column(const QVariant& value, const Column& column);
// The value as the column's type: a double for numbers, a QDateTime for dates and times, else text;
// a number or date that cannot be read stays text, and empty values become null.
QVariant typed(const QVariant& value, ColumnType type);
QString defaultFormat(ColumnType type);

} // namespace ValueFormat

} // namespace opd::reports
