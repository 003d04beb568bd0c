/*
 * Holds a report template together with the values that fill it, and produces its outputs lazily.
 * Each setter changes parameter values, sub-report values, information texts or the logo, and then
 * drops the cached filled report and page document through changed(). filled() reads every data
 * set on its first call and recurses into sub-reports. pages() lays out that result, while sheet()
 * builds a fresh worksheet from it on each call. Both exports go through pages() or sheet(), so an
 * export made after a change reads the rows again.
 */
#include "Report.h"

#include "PageLayouter.h"
#include "PdfRenderer.h"
#include "ReportError.h"
#include "SheetBuilder.h"
#include "XlsxWriter.h"

namespace opd::reports {

Report::Report(std::shared_ptr<const ReportTemplate> definition, db::Connection& connection)
    : definition_(std::move(definition)), connection_(connection), parameters_(definition_->parameters) {
    // Each sub-report starts with its template's own parameter fields, stored under the key the
    // template uses, so fill() later finds an entry for every direct sub-report.
    for (auto it = definition_->subreports.constBegin(); it != definition_->subreports.constEnd(); ++it)
        subreports_.insert(it.key(), ParameterValues((*it)->parameters));
}

ParameterValues& Report::subreportValues(const QString& name) {
    // The name is matched case-insensitively, so "servicerendered" reaches "ServiceRendered", and
    // the first match in hash order is returned.
    for (auto it = subreports_.begin(); it != subreports_.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return *it;
    throw ReportError(
        QStringLiteral("The report %1 has no sub-report named %2.").arg(definition_->name, name));
}

const ParameterValues& Report::subreportParameters(const QString& name) const {
    return const_cast<Report*>(this)->subreportValues(name);
}

int Report::assignByPosition(const QVariantList& values) {
    const int ignored = parameters_.assignByPosition(values);
    changed();
    return ignored;
}

void Report::assignByName(const QString& name, const QVariant& value) {
    parameters_.assignByName(name, value);
    changed();
}

void Report::assignSubreport(const QString& subreport, const QVariantList& values) {
    subreportValues(subreport).assignByPosition(values);
    changed();
}

void Report::setInformation(const QString& name, const QVariant& value) {
    information_.insert(name, value);
    changed();
}

void Report::setLogo(const QImage& logo) {
    logo_ = logo;
    changed();
}

void Report::changed() {
    // Both caches are dropped together because the page document is laid out from the filled
    // report.
    filled_.reset();
    pages_.reset();
}

std::shared_ptr<FilledReport> Report::fill(const std::shared_ptr<const ReportTemplate>& definition,
                                           const ParameterValues& values, const ParameterValues* parent) {
    auto filled = std::make_shared<FilledReport>();
    filled->report = definition;
    filled->parameters = values;
    // A linked field without a value of its own takes the main report's value.
    if (parent) {
        for (const ParameterField& f : definition->parameters)
            if (!f.link.isEmpty() && !values.isAssigned(f.name))
                filled->parameters.assignByName(f.name, parent->value(f.link));
    }
    filled->data = ReportData::load(connection_, *definition, filled->parameters);
    filled->information = information_;
    filled->logo = logo_;
    for (auto it = definition->subreports.constBegin(); it != definition->subreports.constEnd(); ++it) {
        // Only the main report's direct sub-reports use the values the caller assigned. Deeper
        // sub-reports start from their template's fields and take linked values from their parent.
        const ParameterValues own = parent ? ParameterValues((*it)->parameters) : subreportValues(it.key());
        filled->subreports.insert(it.key(), fill(*it, own, &filled->parameters));
    }
    return filled;
}

const FilledReport& Report::filled() {
    if (!filled_)
        filled_ = fill(definition_, parameters_, nullptr);
    return *filled_;
}

const PageDocument& Report::pages() {
    if (!pages_)
        pages_ = PageLayouter(filled()).layout();
    return *pages_;
}

SheetDocument Report::sheet() {
    return SheetBuilder(filled()).build();
}

void Report::exportPdf(const QString& path) {
    PdfRenderer::write(pages(), path);
}

void Report::exportXlsx(const QString& path) {
    XlsxWriter::write(sheet(), path);
}

} // namespace opd::reports
