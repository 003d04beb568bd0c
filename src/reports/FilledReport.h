#pragma once

#include "ParameterValues.h"
#include "ReportData.h"
#include "ReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QVariant>
#include <memory>

namespace opd::reports {

// A template with its parameter values and the rows of its data sets, and so for each sub-report:
// everything the page layout and the spreadsheet are made from.
struct FilledReport {
    std::shared_ptr<const ReportTemplate> report;
    ParameterValues parameters;
    ReportData data;
    QHash<QString, std::shared_ptr<FilledReport>> subreports;
    // The report's information texts (HospitalName, HospitalAddress, PrintDate) and its logo.
    QHash<QString, QVariant> information;
    QImage logo;
};

} // namespace opd::reports
