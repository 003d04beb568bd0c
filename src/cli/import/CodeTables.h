#pragma once

#include <QList>
#include <QString>

namespace opd::db {
class Connection;
}

namespace opd::cli::codetables {

// The writers of the code tables a hospital keeps, shared by `opd-admin import` and the demo hospital.
// A row whose key is already there is updated (Update) or left as it is (Keep). Each returns how many
// rows it added and updated; the caller owns the transaction.
enum class OnExisting { Update, Keep };

struct Written {
    int added = 0;
    int updated = 0;
};

struct Service {
    QString id;
    QString name;
    QString status = QStringLiteral("A");
};
Written writeServices(db::Connection& c, const QList<Service>& rows, OnExisting existing);

struct Doctor {
    QString id;
    QString lastName;
    QString firstName;
    QString middleName;
    QString specialization;
    QString clinic;
    QString serviceId;
    QString status = QStringLiteral("A");
};
Written writeDoctors(db::Connection& c, const QList<Doctor>& rows, OnExisting existing);

// Towns are known by town and province together (letter case aside).
struct Town {
    QString town;
    QString province;
    QString zipCode;
};
Written writeTowns(db::Connection& c, const QList<Town>& rows, OnExisting existing);

struct Company {
    QString account;
    QString name;
    QString address;
    bool hmo = false;
    bool rateH = false;
    QString status = QStringLiteral("A");
};
Written writeCompanies(db::Connection& c, const QList<Company>& rows, OnExisting existing);

struct CompanyRate {
    QString account;
    QString revenueId;
    QString itemId;
    QString rate; // decimal text, two decimals
};
Written writeCompanyRates(db::Connection& c, const QList<CompanyRate>& rows, OnExisting existing);

// Departments: the revenue codes charges and orders are filed under.
struct Department {
    QString id;
    QString name;
    bool opdActive = true;
    QString locationId; // the stock location of a stocked department, else empty
    QString stockCardRevenueId;
    bool isPackage = false;
    QString drcr = QStringLiteral("D");
    QString lgrp; // "D": a discount type (with DRCR "C")
    QString status = QStringLiteral("A");
};
Written writeDepartments(db::Connection& c, const QList<Department>& rows, OnExisting existing);

} // namespace opd::cli::codetables
