#pragma once

// The demo hospital's generator: one class whose steps live in a file per part of the hospital
// (Generator.cpp: the run, employees, ICD-10 and counters; SiteDemo.cpp: site settings and code tables;
// RegistryDemo.cpp: patients and visits).

#include "DemoCatalogue.h"

#include "cli/DemoHospital.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace opd::app {
class NumberFormat;
}

namespace opd::cli::demo {

class Generator {
  public:
    Generator(db::Connection& c, const DemoHospital::Options& options, const QString& icd10File,
              const std::function<void(const QString&)>& progress);
    DemoHospital::Summary run();

  private:
    void say(const QString& text) const;
    bool isEmpty(const QString& table);
    void refuseUsedDatabase();
    void writeSiteSettings();
    void writeCodeTables();
    QList<DemoHospital::Login> writeEmployees();
    int loadIcd10();
    // When each patient was first registered: most before the year of visits, the others during it,
    // numbered in the order they came.
    void planPatients();
    bool isHoliday(qint64 days) const;
    // Visit times over the past 365 days up to now: clinics from 07:00 to 19:00, busiest in the morning
    // and on weekdays; the emergency room round the clock. Then each visit gets its patient: a patient
    // registered during the year comes on the day of registration, the others return at random.
    void planVisits();
    void writePatients();
    // "12-345678901-2"
    QVariant philHealthNumber();
    void writeVisits();
    // Numbers continue from the counters, in the formats the site gives its numbers.
    void readCounters();
    void writeCounters();

    db::Connection& c_;
    const DemoHospital::Options& options_;
    QString icd10File_;
    std::function<void(const QString&)> progress_;
    Stamp now_ = 0;
    qint64 today_ = 0;
    int thisYear_ = 0;

    std::vector<QVariant> serviceIds_;
    std::vector<qint64> serviceWeights_;
    std::vector<std::vector<QVariant>> complaints_;
    std::vector<std::vector<QVariant>> doctorsOf_;
    Weighted serviceChoice_;
    std::vector<std::array<QVariant, 3>> townValues_;
    Weighted townChoice_;
    std::vector<QVariant> companyAccounts_;
    std::vector<int> holidayMonthDays_;
    QVariant clerk_, nurse_;

    Random* patientRandom_ = nullptr;
    std::vector<Patient> patients_;
    int firstNewPatient_ = 0;
    std::vector<PlannedVisit> visits_;
    qint64 lastHospNum_ = 0, lastIdNum_ = 0, lastErNum_ = 0;
    std::unique_ptr<app::NumberFormat> hospNumFormat_, idNumFormat_, erNumFormat_;
};

} // namespace opd::cli::demo
