#pragma once

#include "OrderLine.h"
#include "charges/ChargedToday.h"
#include "db/DbError.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace opd::app {
struct SiteSettings;
}
namespace opd::db {
class Connection;
}

namespace opd::clinical {

// One save of a visit's orders.
struct RequestSave {
    QString hospNum;
    QString idNum;
    QList<OrderLine> lines;
    QString doctorId;   // the requesting doctor's code; "0" for a name typed by hand
    QString doctorName; // as the panel shows it
    QString employeeCode;
    QString stationCode;
    QString transplantCode = QStringLiteral("0"); // the visit's states as the remarks dialog last left them
    QString dialysisCode = QStringLiteral("0");
    std::optional<QString> approvalNumber; // when the site asks for one
};

// A save refused before anything was written (a blank or unpriced line, an examination already
// pending): the message tells the nurse why.
class RequestRefused : public db::DbError {
  public:
    using db::DbError::DbError;
};

// What a save wrote.
struct SavedRequests {
    qint64 transNum = 0;
    QStringList requestNums;        // one per line, in the lines' order
    QString referenceNum;           // the charge slip of the lines charged directly; empty when none
    QStringList chargedDepartments; // the departments that charged their lines at once
    bool printList = false;         // the site prints the list of request orders after a save
};

// Turns a visit's order lines into requests: the refusals first (blank, zero amount, still pending),
// then in ONE transaction the next transaction number, one log-book row per line, the stat requests,
// the lines the site charges directly to their departments, and the approval number. Either every row
// is written or none, the counter included.
class RequestSaving {
  public:
    RequestSaving(db::Connection& connection, const app::SiteSettings& settings);

    static const QString blankRequest;
    static QString zeroAmountMessage(const QString& description);
    static QString pendingMessage(const QString& description);
    static const QString approvalNumberCaption;
    static const QString noApprovalNumber;
    static const QString noDoctor;

    // "Can't save a blank request" or the first line without an amount; "" when the lines may go on.
    static QString refusal(const QList<OrderLine>& lines);
    static bool isZeroAmount(const QString& amount);
    // The messages of every line whose examination is still pending for the visit. A failing query
    // throws: a save is never let through on a check that could not be made.
    QStringList SameRequestPending(const QString& idNum, const QList<OrderLine>& lines) const;
    // The visit's approval number as it stands (the default of the prompt).
    QString currentApprovalNumber(const QString& idNum) const;

    // The lines the site would charge directly whose examination already stands charged to the visit
    // today: the nurse is asked before each is charged again.
    QList<charges::ExamCharge> chargedAgainToday(const RequestSave& save);
    // The text that tells the nurse on which slip the save charged its lines.
    static QString chargedMessage(const SavedRequests& saved);

    // Writes the requests; throws RequestRefused or db::DbError, and then nothing was written.
    SavedRequests SaveRequest(const RequestSave& save);

  private:
    // The departments whose lines the site charges at once, read as they stand now.
    struct Switches {
        bool nursePrint = false;
        QStringList directDepartments; // in the order they are charged
    };
    Switches readSwitches();
    void chargeDirectly(const RequestSave& save, const QList<int>& lineIndexes, const QString& dept,
                        const QStringList& requestNums, const QString& referenceNum, const QDateTime& now);

    db::Connection& connection_;
    const app::SiteSettings& settings_;
};

} // namespace opd::clinical
