#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::clinical {

// One problem of a patient's problem list.
struct PatientProblem {
    qint64 id = 0;
    QString hospNum;
    QString idNum; // the visit it was recorded in
    QString problem;
    QString icdCode; // as stored, without its dot ("E119"); empty when none
    QString icdDescription;
    QDate onset; // invalid when not known
    bool active = true;
    QDate resolved;
    QString recordedBy; // employee code
    QString recordedByName;
    QDateTime recorded;
    QString updatedBy;
    QDateTime updated;
};

// What the clinician typed for a problem.
struct ProblemEntry {
    QString problem;
    QString icdCode; // with or without its dot; empty for none
    QDate onset;     // invalid: not known
};

// A patient's problem list, kept across visits: problems are added, corrected, resolved and made
// active again; each change names who made it and when (the server's clock). Problems are never
// deleted: a wrong one is corrected, an old one resolved.
class PatientProblems {
  public:
    static constexpr int maxProblemLength = 500;
    enum class Outcome { Done, Gone };

    explicit PatientProblems(db::Connection& connection) : c_(connection) {}

    // Why the entry cannot be kept on the patient's list, or nothing: a problem text, a known ICD-10
    // code, an onset that is not in the future, and no active problem of the same text or code
    // (except the one being corrected).
    std::optional<QString> refusal(const QString& hospNum, const ProblemEntry& entry, qint64 correcting = 0);

    // Active problems first, then by onset and entry, newest first.
    QList<PatientProblem> list(const QString& hospNum, bool withResolved);
    std::optional<PatientProblem> problem(qint64 id);
    // The new problem's id; throws DbError with the refusal when the entry is refused.
    qint64 add(const QString& hospNum, const QString& idNum, const ProblemEntry& entry,
               const QString& employee);
    Outcome correct(qint64 id, const ProblemEntry& entry, const QString& employee);
    // Resolved on the given day (today when invalid), or made active again.
    Outcome setActive(qint64 id, bool active, const QString& employee, const QDate& resolvedOn = {});

    // The stored form of a typed code: without blanks and dot, in capitals.
    static QString storedCode(const QString& typed);

  private:
    db::Connection& c_;
};

} // namespace opd::clinical
