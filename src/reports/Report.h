#pragma once

#include "FilledReport.h"
#include "PageDocument.h"
#include "ParameterValues.h"
#include "ReportTemplate.h"
#include "SheetDocument.h"

#include <QHash>
#include <QImage>
#include <memory>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::reports {

// A prepared report: a template with its parameter values (and its sub-reports' values) and the
// report's information texts. Its rows are read through the application's own connection when a
// page document or a worksheet is first asked for, and again after a parameter changes.
class Report {
  public:
    Report(std::shared_ptr<const ReportTemplate> definition, db::Connection& connection);

    const ReportTemplate& definition() const { return *definition_; }
    const ParameterValues& parameters() const { return parameters_; }
    // Throws ReportError when the template has no sub-report of that name.
    const ParameterValues& subreportParameters(const QString& name) const;

    // Value i to field i; extra values are ignored, fields without a value keep theirs. Returns the
    // number of ignored values.
    int assignByPosition(const QVariantList& values);
    void assignByName(const QString& name, const QVariant& value);
    void assignSubreport(const QString& subreport, const QVariantList& values);

    void setInformation(const QString& name, const QVariant& value);
    const QHash<QString, QVariant>& information() const { return information_; }
    void setLogo(const QImage& logo);

    // The template filled with the rows of its data sets; read once until something changes.
    const FilledReport& filled();
    const PageDocument& pages();
    SheetDocument sheet();

    void exportPdf(const QString& path);
    void exportXlsx(const QString& path);

  private:
    ParameterValues& subreportValues(const QString& name);
    std::shared_ptr<FilledReport> fill(const std::shared_ptr<const ReportTemplate>& definition,
                                       const ParameterValues& values, const ParameterValues* parent);
    void changed();

    std::shared_ptr<const ReportTemplate> definition_;
    db::Connection& connection_;
    ParameterValues parameters_;
    QHash<QString, ParameterValues> subreports_;
    QHash<QString, QVariant> information_;
    QImage logo_;
    std::shared_ptr<FilledReport> filled_;
    std::optional<PageDocument> pages_;
};

} // namespace opd::reports
