#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace opd::reports {

// The dialog a report menu opens.
enum class ReportDialog { Date, Period, Month, WithRevenue, Census, Index, None };

// A sub-report a report prepares after its main template, with its own parameters.
struct SubreportRequest {
    QString name;
    QStringList parameters;
};

// One report of the Reports menu: the dialog and report type it opens, the template, the parameter
// values in order, and the viewer's caption. Parameter words: start, end (the period), date (the one
// date), first, last (the month's first and last day), name, address (the hospital's), user (the
// employee's name), usercode (the employee's code), revenue (the chosen revenue), service (the first
// two characters of the chosen service), code and description (an index's validated code and the text
// of its description box); a word in single quotes is that text.
struct CatalogueEntry {
    ReportDialog dialog = ReportDialog::None;
    QString reportType;
    QString menu; // the main window's menu entry
    // The report's own title, as its menu entry names it (with the menu above it where the entry
    // alone does not say which report it is): the dialog's heading and the printed report's title.
    // The viewer's caption is `caption`, which may differ.
    QString title;
    QString templateName;
    QStringList parameters;
    QString caption;
    QList<SubreportRequest> subreports;
    bool exportOffer = false; // the menu raises the export offer before the dialog
    QString preparation;      // a server procedure run before the template is opened
};

class ReportCatalogue {
  public:
    static const QList<CatalogueEntry>& entries();
    // The entry of a dialog's report type; nullptr for a type the dialog does not know.
    static const CatalogueEntry* find(ReportDialog dialog, const QString& reportType);
    static const CatalogueEntry* findByMenu(const QString& menu);
};

} // namespace opd::reports
