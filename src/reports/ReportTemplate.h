#pragma once

#include <QList>
#include <QMap>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace opd::reports {

enum class ParameterType { Text, Date, Number };

// One parameter field of a template, in the template's order.
struct ParameterField {
    QString name;
    ParameterType type = ParameterType::Text;
    // What the field holds when the caller gives it no value (null when the template says nothing).
    QVariant defaultValue;
    // Sub-reports only: the main report's field whose value this field takes unless given its own.
    QString link;
};

// A named query; its text names parameters as :Name and may use the engine's dialect hooks.
struct DataSet {
    QString name;
    QString sql;
};

enum class Align { Left, Center, Right };

struct TextStyle {
    double size = 9; // points
    bool bold = false;
    bool italic = false;
};

// How a table column's value is shown and exported: numbers and dates become typed spreadsheet cells.
enum class ColumnType { Text, Number, Date, DateTime, Time };

struct Column {
    QString field;
    QString heading;
    double width = 1; // share of the table's width
    ColumnType type = ColumnType::Text;
    QString format;
    Align align = Align::Left;
    // Subtotals and totals: "count" (rows with a value) or "sum"; empty for none.
    QString aggregate;
    bool wrap = false;
};

struct TableLayout {
    QList<Column> columns;
    // One grouping level: rows arrive ordered by this field from the data set's SQL.
    QString groupField;
    QString groupHeader; // text with placeholders of the group's first row
    QString groupFooter; // text with {count} and the group's placeholders; empty for no subtotal row
    QString totalLabel;  // text with {count}; empty for no total row
    QString emptyText = QStringLiteral("No records found.");
    // A row whose highlightField equals the resolved highlightValue is printed in bold.
    QString highlightField;
    QString highlightValue;
};

// A chart of one data set: a horizontal bar per row, or a pie with a legend (the largest slices, the
// rest as one).
struct ChartLayout {
    enum class Kind { Bar, Pie };
    QString title;
    QString categoryField;
    QString valueField;
    Kind kind = Kind::Bar;
};

struct FieldItem {
    QString label;
    QString value; // text with placeholders
};

struct Signature {
    QString name;  // printed above the line
    QString label; // printed below the line
};

// A block of the report body; the blocks are laid out one below the other.
struct Section {
    enum class Kind {
        Title,
        Text,
        Fields,
        Table,
        Chart,
        Barcode,
        Spacer,
        Line,
        Signatures,
        Subreport,
        PageBreak
    };
    Kind kind = Kind::Text;
    // The data set whose first row fills placeholders (the rows of a table or chart).
    QString dataset;
    QString text;
    TextStyle style;
    Align align = Align::Left;
    double height = 0; // millimetres: spacer, barcode
    double width = 0;  // millimetres: barcode
    int columns = 2;   // fields: label and value pairs per line
    QList<FieldItem> fields;
    QList<Signature> signatures;
    TableLayout table;
    ChartLayout chart;
    QString subreport; // the sub-report laid out here
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::Letter;
    // Paper of its own size (a receipt roll, a card, a label), width x height in millimetres; used
    // instead of size when set.
    QSizeF customMm;
    bool landscape = false;
    double marginMm = 12;
};

struct PageHeader {
    bool hospital = true; // the hospital's name and address
    bool logo = true;
    double spaceMm = 0; // blank space at the top (paper with a printed letterhead)
    // The data set whose first row fills the title's and subtitles' placeholders.
    QString dataset;
    QString title;
    QStringList subtitles; // texts with placeholders
};

struct PageFooter {
    QString left;
    QString center;
    QString right = QStringLiteral("Page {PageNumber} of {PageCount}");
    // A footer with no text takes no room (slips, cards and labels).
    bool isEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
};

// A report template as read from its file. A sub-report is a template of its own (its header and
// footer are not used) under its name.
struct ReportTemplate {
    QString name;
    QString path;
    PageSetup page;
    QList<ParameterField> parameters;
    QList<DataSet> datasets;
    PageHeader header;
    PageFooter footer;
    QList<Section> body;
    QMap<QString, std::shared_ptr<const ReportTemplate>> subreports;

    int parameterIndex(const QString& fieldName) const {
        for (int i = 0; i < parameters.size(); ++i)
            if (parameters[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    const DataSet* dataset(const QString& setName) const {
        for (const DataSet& d : datasets)
            if (d.name.compare(setName, Qt::CaseInsensitive) == 0)
                return &d;
        return nullptr;
    }
};

} // namespace opd::reports
