#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::charges {

// An examination about to be charged to a visit: its department, code and name as the nurse sees it.
struct ExamCharge {
    QString revenueId;
    QString itemId;
    QString description;
};

// The examinations already charged to a visit on one day: a second charge of the same examination the
// same day is most often a slip of the hand, so the desk asks before it is posted again.
class ChargedToday {
  public:
    // The departments that perform examinations (not medicines, supplies, doctors' fees or amounts).
    static bool isExamination(const QString& revenueId);
    // The question asked before charging the examination again; the safe answer is No.
    static QString question(const QString& description);
    static const QString caption;

    // Those of the given examinations that stand charged to the visit on that day (their charges less
    // their cancellations): one read of the visit's billing lines of the day.
    static QList<ExamCharge> alreadyCharged(db::Connection& connection, const QString& idNum, const QDate& day,
                                            const QList<ExamCharge>& exams);
};

} // namespace opd::charges
