#pragma once

#include "db/Connection.h"

#include <QList>
#include <QString>
#include <functional>

namespace opd::cli {

// Fills a database with a demo hospital: site information and switches, code tables, employees with
// their rights, patients and visits of the past year. The same seed gives the same data.
class DemoHospital {
  public:
    struct Options {
        int patients = 2000;
        int visits = 5000;
        quint64 seed = 1;
        // Folder holding icd10cm_codes.tsv; empty means the data folder beside the program.
        QString dataFolder;
    };
    struct Login {
        QString employeeId;
        QString password;
        QString role;
    };
    struct Summary {
        int patients = 0;
        int visits = 0;
        QList<Login> logins;
    };

    DemoHospital(db::Connection& connection, Options options);
    Summary generate(const std::function<void(const QString&)>& progress = {});

  private:
    db::Connection& connection_;
    Options options_;
};

} // namespace opd::cli
