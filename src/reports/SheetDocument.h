#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace opd::reports {

// The report as one worksheet of typed cells, independent of the spreadsheet file: numbers are
// doubles, dates and times QDateTime, everything else text.
struct SheetCell {
    enum class Kind { Text, Number, Date, DateTime, Time };
    enum class Style { Normal, Title, Label, Heading, Group, Subtotal, Total };
    QVariant value;
    Kind kind = Kind::Text;
    Style style = Style::Normal;
    QString numberFormat; // spreadsheet format of a number cell ("0.00"); empty for the general format
};

struct SheetDocument {
    QString name;
    QList<double> columnWidths; // characters
    std::vector<std::vector<SheetCell>> rows;
    int freezeRows = 0; // rows kept in view above the first table's data
};

} // namespace opd::reports
