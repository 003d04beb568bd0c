#pragma once

#include "clinical/WardReports.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace opd::app {
struct GlobalValues;
}

namespace opd::db {
class Connection;
}

namespace opd::clinical {

struct ClinicalVisit;

// The departments that return results to the ward, in the order of their tabs.
enum class ResultDepartment { Xray, Ultrasound, CT, Laboratory, Heart, Rehab, Nuclear, Pulmonary };

// How a department's results are shown: the list's headings, what a click shows and what prints.
struct ResultDescription {
    enum class Details { Imaging, Laboratory, Heart, Rehab };
    ResultDepartment department;
    QString caption;    // the tab's caption, with its mnemonic
    QString name;       // "X-ray": in the sentence saying there are no results
    QString objectName; // the list's object name
    QString infoPrefix; // the detail labels' object name prefix (lblXrayInfo_6 ...)
    // Transaction no., transaction date, result date, examination, doctor (heart station: then the
    // cardiologist).
    QList<int> infoLabels;
    QString interpName;   // the interpretation box's object name
    QString buttonPrefix; // the buttons' object name prefix (cmdResultX_0 ...)
    QStringList headings;
    Details details;
    bool prints; // a result can be printed from the tab
};

// Every department's description, in tab order.
const QList<ResultDescription>& resultDescriptions();
const ResultDescription& resultDescription(ResultDepartment department);

// The result list of one department for a visit: the cells of every row in the order of the headings.
// Imaging rows: transaction no., examination, transaction and result dates, the reading doctor's last,
// first and middle names, the interpretation. Laboratory rows: request no., result date, examination
// code and name, section, reference (the charge slip). Heart station: request no., examination,
// transaction and result dates, form, attending doctor and cardiologist codes. Rehabilitation: reference,
// request no., examination, result date, result, initial evaluation, endorsement.
using ResultRows = QList<QStringList>;

// What an imaging result prints with: the row of the department's inquiry.
struct ImagingInquiry {
    QString transNum, examination, roomId, interpretation, radiologist, radiologist2, fileNum, remarks;
    QString xraySectionId;
    QDateTime transDate;
};

// Reads the visit's results of each department; only reads.
class ResultViews {
  public:
    explicit ResultViews(db::Connection& connection) : c_(connection) {}

    ResultRows list(ResultDepartment department, const QString& idNum) const;
    // "DR. First Last" of a doctor code; empty when the code is blank or unknown.
    QString doctorName(const QString& doctorId) const;
    // The imaging result under its transaction number; nothing for another department or no row.
    std::optional<ImagingInquiry> inquiry(ResultDepartment department, const QString& transNum) const;

    // The printout of an imaging result: the department's section title, the hospital, the user and the
    // visit, and the result's own numbers.
    static ReportRequest imagingReport(ResultDepartment department, const ImagingInquiry& inquiry,
                                       const app::GlobalValues& globals, const QString& idNum);
    // The echocardiography report of a heart-station row (its cells as listed); nothing when the row's
    // form is not "A". Above 14 years the adult report, otherwise the paediatric one.
    static std::optional<ReportRequest> echoReport(const QStringList& row, const ClinicalVisit& visit,
                                                   const app::GlobalValues& globals);
    // The graph of one examination's values over the visit (the tabular view's row).
    static ReportRequest labGraph(const QString& idNum, const QString& labExamId);

  private:
    db::Connection& c_;
};

} // namespace opd::clinical
