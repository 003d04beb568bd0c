#pragma once

#include "db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace opd::cli {

// Fills a database with a demo hospital: site information and switches, code tables, employees with
// their rights, patients and visits of the past year. The same seed and reference time give the
// same data. Everything is written in one transaction; a database that already holds patients is
// refused, so that demo data never mixes with other data.
class DemoHospital {
  public:
    // The largest demo hospital the generator makes; counts stay within int on every path.
    static constexpr long long maxPatients = 20'000'000;
    static constexpr long long maxVisits = 100'000'000;

    struct Options {
        int patients = 2000; // 1 .. maxPatients
        int visits = 5000;
        quint64 seed = 1;
        // Folder holding icd10cm_codes.tsv; empty means the data folder beside the program.
        QString dataFolder;
        // The demo's "now": visits lie in the year before it. Invalid means the current local time.
        QDateTime referenceTime;
    };
    struct Login {
        QString employeeId;
        QString password;
        QString role;
    };
    struct Summary {
        int patients = 0;
        int visits = 0;
        int icd10Codes = 0;
        QList<Login> logins;
    };

    static const QString icd10FileName;

    DemoHospital(db::Connection& connection, Options options);
    Summary generate(const std::function<void(const QString&)>& progress = {});

    // The ICD-10 list file that generate() loads; throws DbError when there is none.
    QString icd10File() const;

  private:
    db::Connection& connection_;
    Options options_;
};

} // namespace opd::cli
