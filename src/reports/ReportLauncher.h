#pragma once

#include "ReportCatalogue.h"

#include <QDate>
#include <QVariantList>

namespace opd::app {
struct AppContext;
}

namespace opd::reports {

class ReportSession;

// What a report dialog asked for.
struct ReportInputs {
    QDate date;
    QDate start;
    QDate end;
    QDate first;
    QDate last;
    QString revenueId;
    QString service; // the chosen entry of the service list
    QString code;    // an index's validated code
    QString description; // the index's description box
};

// The common path of the report dialogs: the parameter values of a catalogue entry, the preparation
// step, the template and its sub-reports, and the viewer with the entry's caption.
class ReportLauncher {
  public:
    ReportLauncher(ReportSession& session, app::AppContext& context) : session_(session), context_(context) {}

    QVariantList parameters(const QStringList& words, const ReportInputs& inputs) const;
    // Throws ReportError or DbError; the dialog reports them and stays open.
    void prepare(const CatalogueEntry& entry, const ReportInputs& inputs);
    void show(const CatalogueEntry& entry);

  private:
    ReportSession& session_;
    app::AppContext& context_;
};

} // namespace opd::reports
