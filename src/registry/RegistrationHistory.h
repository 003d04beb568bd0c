#pragma once

#include "db/ResultSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::registry {

// A patient's registration history: who the patient of a visit is, the out-patient consultations and
// the in-patient confinements with discharge instructions or medicines, and what printing one of
// them asks of the report engine. No widgets: the history screen shows what this reads.
class RegistrationHistory {
  public:
    enum class List { Consultations, Confinements };

    struct Identity {
        QString hospNum;
        QString lastName, firstName, middleName;
        QString age; // as recorded with the visit
        QDate birthDate;
        bool male = false;
    };

    // The lines of one list as its grid shows them: the headers and the texts of each row.
    struct Lines {
        QStringList headers;
        QList<QStringList> rows;
    };

    struct PrintRequest {
        QString templateName;
        QVariantList values;
        QString caption;
    };

    explicit RegistrationHistory(db::Connection& connection) : connection_(connection) {}

    // The patient of the visit; nothing when there is no such visit.
    std::optional<Identity> identity(const QString& idNum) const;
    Lines consultations(const QString& hospNum) const;
    Lines confinements(const QString& hospNum) const;
    Lines lines(List list, const QString& hospNum) const {
        return list == List::Consultations ? consultations(hospNum) : confinements(hospNum);
    }

    static QStringList headers(List list);
    // A value as the grids show it: timestamps "MM/dd/yyyy hh:mm AM", NULL empty.
    static QString cellText(const QVariant& value);
    static Lines linesOf(const db::ResultSet& rows, const QStringList& headers);

    // What "Print" prints for the highlighted row (its texts in grid order, the hospital number
    // first, the admission number second); nothing when no row with a hospital number is highlighted.
    // The consultations report prints all the patient's visits with the highlighted one in bold; the
    // discharge sheet prints the highlighted confinement.
    static std::optional<PrintRequest> printRequest(List list, const QStringList& row,
                                                    const QString& hospNumber, const QString& hospitalName,
                                                    const QString& hospitalAddress);

  private:
    db::Connection& connection_;
};

} // namespace opd::registry
