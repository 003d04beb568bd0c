#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace opd::db {
class Connection;
}

namespace opd::reports {

// The lists the report dialogs choose from.
namespace ReportChoices {

struct Revenue {
    QString id;
    QString name;
};
// The revenues active for the out-patient department, by name.
QList<Revenue> opdRevenues(db::Connection& connection);

// The active services as "ID - NAME" (column Service): the service census takes the first two
// characters of the chosen entry as the service's code.
QStringList sp_AOPD_Search_Services(db::Connection& connection);

} // namespace ReportChoices

} // namespace opd::reports
