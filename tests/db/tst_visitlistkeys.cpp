/*
 * Checks that every visit row in patient_data.tbOutPatient carries list keys taken from its
 * patient in tbMaster: the last name in capitals in ListLastName, and the zip code in ListZipCode.
 * It checks this whichever statement, stored procedure or other module writes the patient or the
 * visit. It also checks that OutPatientListing filters on these keys, and that upgrading a
 * database built only with the steps below version 5 fills in the keys of existing visits. Each
 * data row carries a list of Write callbacks. The test seeds the registry with addRegistry,
 * applies the callbacks inside one committed transaction, and compares keysOf, one
 * "IDNum:LAST/ZIP" text per visit, against the expected list.
 */
#include "TestDatabase.h"
#include "db/Schema.h"
#include "db/procs/PatientData.h"
#include "registry/OutPatientListing.h"

#include <QtTest>
#include <functional>

using opd::db::Connection;
using opd::db::Schema;
using opd::test::TestDatabase;

namespace {

// Writes made after the base registry of a case.
using Write = std::function<void(Connection&)>;
using Writes = QList<Write>;

// The closure captures sql and values by value, so it can still run after the data function's
// locals, such as insertVisit, are gone.
Write statement(const QString& sql, const QVariantList& values) {
    return [sql, values](Connection& c) { c.execute(sql, values); };
}
// Each visit's expected (ListLastName, ListZipCode), "null" for NULL, in admission-number order.
using Keys = QStringList;

// NULL prints as "null" and an empty string prints as nothing. So "V1:DELA CRUZ/" means an empty
// zip code, not a NULL one.
QString text(const QVariant& v) {
    return v.isNull() ? QStringLiteral("null") : v.toString();
}

// The rows are ordered by IDNum so the result lines up with the expected lists, which are written
// in V1, V2, V3, V4 order.
Keys keysOf(Connection& c) {
    Keys keys;
    for (const auto row :
         c.query(QStringLiteral("SELECT IDNum, ListLastName, ListZipCode FROM patient_data.tbOutPatient"
                                " ORDER BY IDNum")))
        keys << row.text(QStringLiteral("IDNum")) + QLatin1Char(':') +
                    text(row.value(QStringLiteral("ListLastName"))) + QLatin1Char('/') +
                    text(row.value(QStringLiteral("ListZipCode")));
    return keys;
}

// Two patients, one without a zip code; the first has two visits, the second one.
void addRegistry(Connection& c) {
    // H1 has a mixed-case name and a NULL zip code, which tests capitalising and the NULL-to-empty
    // rule. H2 is already in capitals and has a zip code.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, ZipCode)"
                             " VALUES ('H1', 'dela Cruz', 'ANA', NULL), ('H2', 'SANTOS', 'JUAN', '1100')"));
    // The visits are written without ListLastName or ListZipCode, so any key they end up with
    // comes from their patient.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES"
                             " ('V1', 'H1', '2025-01-02 08:00:00'), ('V2', 'H1', '2025-01-03 09:00:00'),"
                             " ('V3', 'H2', '2025-01-03 10:00:00')"));
}

} // namespace

// The metatype declaration lets Writes be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Writes)

class TestVisitListKeys : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Whatever writes the patients or the visits, each visit carries its patient's last name in
    // capitals and zip code ('' for none), both NULL without a patient record.
    void keysFollowTheirPatient_data() {
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<Keys>("keys");
        // The insert supplies its own key values, so the test can check whether the stored keys
        // keep them or replace them with the patient's.
        const QString insertVisit = QStringLiteral(
            "INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate, ListLastName, ListZipCode)"
            " VALUES (?, ?, '2025-01-04 08:00:00', ?, ?)");
        // With no extra writes, the expected lists show the baseline: H1's visits get the name in
        // capitals with an empty zip code, and V3 gets SANTOS/1100.
        QTest::newRow("new visits") << Writes{} << Keys{"V1:DELA CRUZ/", "V2:DELA CRUZ/", "V3:SANTOS/1100"};
        // V4 is written for H2 with REYES/4000, yet it must end up with H2's SANTOS/1100. The
        // writer's keys do not survive.
        QTest::newRow("a new visit with a wrong key from its writer")
            << Writes{statement(insertVisit, {"V4", "H2", "REYES", "4000"})}
            << Keys{"V1:DELA CRUZ/", "V2:DELA CRUZ/", "V3:SANTOS/1100", "V4:SANTOS/1100"};
        QTest::newRow("a new visit with the right key from its writer")
            << Writes{statement(insertVisit, {"V4", "H1", "DELA CRUZ", ""})}
            << Keys{"V1:DELA CRUZ/", "V2:DELA CRUZ/", "V3:SANTOS/1100", "V4:DELA CRUZ/"};
        // The name passed in has spaces around it and is in lower case, but both H1 visits must
        // show "DEL ROSARIO", trimmed and in capitals.
        QTest::newRow("a name edited by the name editor") << Writes{[](Connection& c) {
            opd::db::patient_data::sp_aopd_change_name(
                c, QStringLiteral(" del rosario "), QStringLiteral("ANA"), QString(), QStringLiteral("H1"));
        }} << Keys{"V1:DEL ROSARIO/", "V2:DEL ROSARIO/", "V3:SANTOS/1100"};
        // These updates go straight to tbMaster, bypassing the procedure, and still reach the
        // visits. The last name "Reyes" must also appear in capitals.
        QTest::newRow("a name and a zip code written by another module")
            << Writes{statement(
                          QStringLiteral(
                              "UPDATE patient_data.tbMaster SET LastName = ?, ZipCode = ? WHERE HospNum = ?"),
                          {"Reyes", "4000", "H2"}),
                      statement(
                          QStringLiteral("UPDATE patient_data.tbMaster SET ZipCode = ? WHERE HospNum = ?"),
                          {"1600", "H1"})}
            << Keys{"V1:DELA CRUZ/1600", "V2:DELA CRUZ/1600", "V3:REYES/4000"};
        // Setting the zip code to NULL leaves an empty key, not a NULL one.
        QTest::newRow("a zip code removed")
            << Writes{statement(
                   QStringLiteral("UPDATE patient_data.tbMaster SET ZipCode = NULL WHERE HospNum = ?"),
                   {"H2"})}
            << Keys{"V1:DELA CRUZ/", "V2:DELA CRUZ/", "V3:SANTOS/"};
        // Moving V2 to H2 switches its keys to H2's values, while V1 keeps H1's.
        QTest::newRow("a visit moved to another patient")
            << Writes{statement(
                   QStringLiteral("UPDATE patient_data.tbOutPatient SET HospNum = ? WHERE IDNum = ?"),
                   {"H2", "V2"})}
            << Keys{"V1:DELA CRUZ/", "V2:SANTOS/1100", "V3:SANTOS/1100"};
        // Keys written directly onto a visit are replaced by the patient's values, so V3 keeps
        // SANTOS/1100.
        QTest::newRow("a key written over")
            << Writes{statement(
                   QStringLiteral("UPDATE patient_data.tbOutPatient SET ListLastName = ?, ListZipCode = ?"
                                  " WHERE IDNum = ?"),
                   {"WRONG", "9999", "V3"})}
            << Keys{"V1:DELA CRUZ/", "V2:DELA CRUZ/", "V3:SANTOS/1100"};
        // Inserting, renaming and deleting a patient who has no visits leaves every existing
        // visit's keys unchanged.
        QTest::newRow("a patient without visits written and removed")
            << Writes{statement(QStringLiteral(
                                    "INSERT INTO patient_data.tbMaster (HospNum, LastName) VALUES (?, ?)"),
                                {"H3", "REYES"}),
                      statement(
                          QStringLiteral("UPDATE patient_data.tbMaster SET LastName = ? WHERE HospNum = ?"),
                          {"CRUZ", "H3"}),
                      statement(QStringLiteral("DELETE FROM patient_data.tbMaster WHERE HospNum = ?"),
                                {"H3"})}
            << Keys{"V1:DELA CRUZ/", "V2:DELA CRUZ/", "V3:SANTOS/1100"};
        // Changing a visit column that is not part of the keys leaves the keys as they were.
        QTest::newRow("a visit's other columns written")
            << Writes{statement(
                   QStringLiteral("UPDATE patient_data.tbOutPatient SET DcrDate = AdmDate WHERE IDNum = ?"),
                   {"V1"})}
            << Keys{"V1:DELA CRUZ/", "V2:DELA CRUZ/", "V3:SANTOS/1100"};
    }
    void keysFollowTheirPatient() {
        QFETCH(Writes, writes);
        QFETCH(Keys, keys);
        TestDatabase db;
        Connection& c = db.connection();
        addRegistry(c);
        {
            // All of a row's writes share one transaction and the keys are read only after commit,
            // so the result must hold for writes grouped together.
            opd::db::TransactionGuard transaction(c);
            for (const Write& write : writes)
                write(c);
            transaction.commit();
        }
        QCOMPARE(keysOf(c), keys);
    }

    // The list finds a visit under its patient's present name and locale only.
    void listFollowsANameEdit() {
        TestDatabase db;
        Connection& c = db.connection();
        addRegistry(c);
        // After these two steps H1 is REYES with zip code 4000 and H2 is still SANTOS with 1100.
        // The counts below follow from these values.
        opd::db::patient_data::sp_aopd_change_name(c, QStringLiteral("REYES"), QStringLiteral("ANA"),
                                                   QString(), QStringLiteral("H1"));
        c.execute(QStringLiteral("UPDATE patient_data.tbMaster SET ZipCode = '4000' WHERE HospNum = 'H1'"));
        opd::registry::OutPatientListing listing(c);
        const auto count = [&](const QString& name, const std::optional<QString>& zip) {
            opd::registry::OutPatientFilter filter;
            filter.lastName = name;
            filter.zipCode = zip;
            return listing.list(filter, true).size();
        };
        // The partial name "REY" finds H1's two visits, and the old name "DELA" now finds none.
        QCOMPARE(count(QStringLiteral("REY"), std::nullopt), 2);
        QCOMPARE(count(QStringLiteral("DELA"), std::nullopt), 0);
        // Zip code 4000 finds H1's two visits and zip code 1100 finds only V3.
        QCOMPARE(count(QString(), QStringLiteral("4000")), 2);
        QCOMPARE(count(QString(), QStringLiteral("1100")), 1);
    }

    // Visits written before the keys existed get them when the schema is brought up to date.
    void upgradeFillsTheKeysOfEarlierVisits() {
        QTemporaryDir dir;
        std::unique_ptr<Connection> c;
        const QString pgName = QStringLiteral("opd_keys_%1").arg(QCoreApplication::applicationPid());
        std::unique_ptr<Connection> admin;
        if (TestDatabase::backend() == opd::db::Backend::Sqlite) {
            // On SQLite the file is opened with the {true} option, used here instead of
            // TestDatabase, so the database is not already at the latest schema.
            c = Connection::open(opd::db::DatabaseUrl::sqlite(dir.filePath(QStringLiteral("db"))), {true});
        } else {
            admin = Connection::open(opd::test::testServerUrl(QStringLiteral("postgres")));
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgName));
            admin->execute(QStringLiteral("CREATE DATABASE %1").arg(pgName));
            c = Connection::open(opd::test::testServerUrl(pgName));
        }
        // Only the steps below version 5 run here, which produces the earlier layout into which
        // the visits are written.
        std::vector<opd::db::Migration> before;
        for (const auto& m : Schema::migrations())
            if (m.version < 5)
                before.push_back(m);
        Schema::upgrade(*c, before);
        addRegistry(*c);
        // V4 has OPDStatus 'R' so the revoked-patient search at the end has exactly one row to
        // find.
        c->execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate, OPDStatus)"
                                  " VALUES ('V4', 'H2', '2025-01-05 08:00:00', 'R')"));
        // The full upgrade must fill in the keys of all four existing visits, including V4, which
        // was written with no keys at all.
        Schema::upgrade(*c);
        QCOMPARE(keysOf(*c), (Keys{"V1:DELA CRUZ/", "V2:DELA CRUZ/", "V3:SANTOS/1100", "V4:SANTOS/1100"}));
        // The lower-case partial name "san" finds one revoked visit, which shows the search uses
        // the keys filled in by the upgrade.
        QCOMPARE(opd::db::patient_data::sp_AOPD_Search_RevokedOutPatients(*c, QStringLiteral("san"),
                                                                          QString(), QString())
                     .size(),
                 1);
        // The test closes its own connection before dropping the database it was connected to.
        c.reset();
        if (admin)
            admin->execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(pgName));
    }
};

QTEST_GUILESS_MAIN(TestVisitListKeys)
#include "tst_visitlistkeys.moc"
