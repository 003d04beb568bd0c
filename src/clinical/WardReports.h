#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace opd::app {
struct GlobalValues;
}

namespace opd::clinical {

// A report the nurse's window shows: its template under Reports, the values of its fields in order,
// the viewer's caption, whether the viewer shows the group tree and whether it goes straight to the
// printer.
struct ReportRequest {
    QString templateName;
    QVariantList values;
    QString caption;
    bool groupTree = false;
    bool directPrint = false;
};

// The ward reports of the request-status tab and the statement of account, with the values each is
// given. The date of the day's reports is the server's date read just before (never an older one).
class WardReports {
  public:
    enum Report {
        DietList,
        Census,
        Discharges,
        RequestOrders,
        PostedMedicines,
        PostedSupplies,
        ProcessedRequests,
        count
    };
    static QStringList captions();
    static ReportRequest ward(int report, const app::GlobalValues& globals, const QString& idNum,
                              const QDate& today);
    static ReportRequest statementOfAccount(const app::GlobalValues& globals, const QString& idNum,
                                            const QString& employeeName);
};

} // namespace opd::clinical
