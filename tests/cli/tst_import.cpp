#include "TestDatabase.h"
#include "cli/CommandLine.h"
#include "cli/SetupCommands.h"
#include "cli/import/CodeImport.h"
#include "cli/import/PatientImport.h"
#include "components/registration/RegistrationService.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using opd::cli::ImportProblem;
using opd::cli::ImportRefused;
using opd::cli::ImportSummary;
using opd::db::Connection;
using opd::test::TestDatabase;

namespace {

QByteArray exampleFile(const QString& kind) {
    QFile file(QStringLiteral(OPD_SOURCE_DIR "/examples/%1.csv").arg(kind));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing example file %s", qPrintable(file.fileName()));
    return file.readAll();
}

// The problems of a refused import, as the command prints them; empty when it was not refused.
QStringList problemsOf(Connection& c, const QString& kind, const QByteArray& bytes) {
    try {
        opd::cli::importCsv(c, *opd::cli::importKind(kind), bytes);
    } catch (const ImportRefused& refused) {
        QStringList texts;
        for (const ImportProblem& p : refused.problems())
            texts << p.text();
        return texts;
    }
    return {};
}

qint64 count(Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

const QByteArray patientHeader = "HospNum,LastName,FirstName,MiddleName,Sex,BirthDate\n";

} // namespace

class TestImport : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    Connection& c() { return db->connection(); }

    ImportSummary import(const QString& kind, const QByteArray& bytes) {
        return opd::cli::importCsv(c(), *opd::cli::importKind(kind), bytes);
    }

  private Q_SLOTS:
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    // Every example file imports as it is, after the kinds it refers to; one check of what it wrote.
    void everyExampleImports_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("oneRow");
        QTest::newRow("services")
            << "services" << QStringList{} << "build_file.tbCoService" << 4
            << "ServiceID = 'OB' AND Service = 'OBSTETRICS AND GYNECOLOGY' AND Status = 'A'";
        QTest::newRow("doctors") << "doctors" << QStringList{"services"} << "build_file.tbCoDoctor" << 4
                                 << "DoctorID = '1002' AND LastName = 'PEÑA' AND FirstName = 'JOSE' AND "
                                    "DrClinic = 'RM 310' AND ServiceID = 'PED' AND MiddleName = 'REYES'";
        QTest::newRow("towns") << "towns" << QStringList{} << "build_file.tbCoAddress" << 4
                               << "Town = 'CAPAS' AND Province = 'TARLAC' AND ZipCode = '2315'";
        QTest::newRow("departments")
            << "departments" << QStringList{} << "build_file.tbCoRevenueCode" << 9
            << "RevenueID = 'PH' AND LocationID = '21' AND StockCardRevenueID = 'PH' AND "
               "OPDActive = 'Y' AND Ispackage = 0";
        QTest::newRow("departments, a discount type")
            << "departments" << QStringList{} << "build_file.tbCoRevenueCode" << 9
            << "RevenueID = 'SC' AND DRCR = 'C' AND LGRP = 'D' AND OPDActive = 'N'";
        QTest::newRow("companies") << "companies" << QStringList{} << "build_file.tbCoCompany" << 3
                                   << "AccountNum = 'H0001' AND Company = 'KALINGA HEALTH PLANS, INC.' AND "
                                      "Address = 'ORTIGAS CENTER, PASIG CITY' AND IsHMO = 1 AND IsRateH = 1";
        QTest::newRow("company-rates")
            << "company-rates" << QStringList{"companies", "departments"} << "build_file.tbCoCompanyItemRate"
            << 3
            << "AccountNum = 'C0001' AND RevenueID = 'LB' AND ItemID = 'LB0001' AND "
               "RateA = 1200";
        QTest::newRow("examinations")
            << "examinations" << QStringList{"departments"} << "billing.tbBillExamListing" << 5
            << "RevenueID = 'OP' AND ItemID = 'OP0002' AND FixRate = 'N' AND IsPatientCard = 0";
        QTest::newRow("stock-items") << "stock-items" << QStringList{"departments"} << "inventory.tbinvent"
                                     << 4 << "ItemID = '100001' AND LocationID = '22' AND OnHand = 50";
        QTest::newRow("packages") << "packages" << QStringList{"departments"} << "build_file.tbCoPackageItems"
                                  << 4
                                  << "PackageID = 'PK0001' AND RevenueID = 'CS' AND ItemID = '500001' AND "
                                     "Quantity = 2 AND LocationID = '22'";
        QTest::newRow("patients") << "patients" << QStringList{} << "patient_data.tbMaster" << 3
                                  << "HospNum = '00000101' AND LastName = 'SANTOS' AND HouseStreet = "
                                     "'12 MABINI ST., PHASE 2' AND BirthDate = '1980-03-15 00:00:00'";
    }
    void everyExampleImports() {
        QFETCH(QString, kind);
        QFETCH(QStringList, before);
        QFETCH(QString, table);
        QFETCH(int, rows);
        QFETCH(QString, oneRow);
        for (const QString& first : before)
            import(first, exampleFile(first));
        const ImportSummary summary = import(kind, exampleFile(kind));
        QCOMPARE(summary.added, rows);
        QCOMPARE(summary.updated, 0);
        QCOMPARE(count(c(), table), rows);
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, oneRow)).toInt(),
                 1);
        // The same file again updates what it wrote.
        const ImportSummary again = import(kind, exampleFile(kind));
        QCOMPARE(again.added, 0);
        QCOMPARE(again.updated, rows);
        QCOMPARE(count(c(), table), rows);
    }

    // Empty columns a spreadsheet saves after the last one are no columns at all.
    void emptyTrailingColumnsAreIgnored() {
        QCOMPARE(import(QStringLiteral("services"), "ServiceID,Service,,\r\nIM,A,,\r\nPED,B,,\r\n").added, 2);
    }

    void aCorrectedFileUpdatesByCode() {
        import(QStringLiteral("services"), "ServiceID,Service\nIM,INTERNAL MEDICNE\nPED,PEDIATRICS\n");
        const ImportSummary summary =
            import(QStringLiteral("services"),
                   "ServiceID,Service,Active\nIM,Internal Medicine,Y\nPED,Pediatrics,N\nENT,ENT,\n");
        QCOMPARE(summary.added, 1);
        QCOMPARE(summary.updated, 2);
        const auto rows = c().query(QStringLiteral(
            "SELECT ServiceID, Service, Status FROM build_file.tbCoService ORDER BY ServiceID"));
        QStringList stored;
        for (const auto row : rows)
            stored << row.text(QStringLiteral("ServiceID")) + QLatin1Char('=') +
                          row.text(QStringLiteral("Service")) + QLatin1Char('/') +
                          row.text(QStringLiteral("Status"));
        QCOMPARE(stored, (QStringList{QStringLiteral("ENT=ENT/A"), QStringLiteral("IM=INTERNAL MEDICINE/A"),
                                      QStringLiteral("PED=PEDIATRICS/I")}));
    }

    // Each refusal names its line, column and reason, and leaves the database as it was.
    void refusals_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("table");
        QTest::newRow("missing column") << "services" << QByteArray("ServiceID\nIM\n")
                                        << "line 1, column Service: is missing from the first line."
                                        << "build_file.tbCoService";
        QTest::newRow("unknown column")
            << "services" << QByteArray("ServiceID,Service,Colour\nIM,A,red\n")
            << "line 1, column Colour: is not a column of services; the columns are "
               "ServiceID, Service, Active."
            << "build_file.tbCoService";
        QTest::newRow("duplicate code") << "services" << QByteArray("ServiceID,Service\nIM,A\nPED,B\nIM,C\n")
                                        << "line 4, column ServiceID: IM is already on line 2."
                                        << "build_file.tbCoService";
        QTest::newRow("duplicate town")
            << "towns" << QByteArray("Town,Province\nCapas,Tarlac\nCAPAS ,TARLAC\n")
            << "line 3, column Town+Province: CAPAS / TARLAC is already on line 2."
            << "build_file.tbCoAddress";
        QTest::newRow("10,000 characters")
            << "services" << QByteArray("ServiceID,Service\nIM,OK\nPED,") + QByteArray(10000, 'A') + "\n"
            << "line 3, column Service: 10000 characters long; at most 80 fit."
            << "build_file.tbCoService";
        QTest::newRow("bad date")
            << "patients" << patientHeader + "P1,SANTOS,JUAN,,M,02/30/1990\n"
            << "line 2, column BirthDate: \"02/30/1990\" is not a date (MM/DD/YYYY or YYYY-MM-DD)."
            << "patient_data.tbMaster";
        QTest::newRow("latin-1")
            << "services"
            << QByteArray("ServiceID,Service\nIM,A\nPED,PE\xD1"
                          "A\n")
            << "line 3, column Service: is not UTF-8 text; save the file as \"CSV UTF-8\"."
            << "build_file.tbCoService";
        QTest::newRow("empty file") << "services" << QByteArray()
                                    << "The file is empty: its first line must name the columns (ServiceID)."
                                    << "build_file.tbCoService";
        QTest::newRow("only a byte-order mark and blank lines")
            << "doctors" << QByteArray("\xEF\xBB\xBF\r\n\r\n")
            << "The file is empty: its first line must name the columns (DoctorID)."
            << "build_file.tbCoDoctor";
        QTest::newRow("header only") << "services" << QByteArray("ServiceID,Service\r\n")
                                     << "The file names its columns but holds no rows."
                                     << "build_file.tbCoService";
        QTest::newRow("blank required value") << "services" << QByteArray("ServiceID,Service\nIM,\n")
                                              << "line 2, column Service: cannot be left blank."
                                              << "build_file.tbCoService";
        QTest::newRow("value in an unnamed column")
            << "services" << QByteArray("ServiceID,Service,,\nIM,A,,\nPED,B,,x\n")
            << "line 3, column 4: holds a value, but the first line names no column there."
            << "build_file.tbCoService";
        QTest::newRow("missing values") << "services" << QByteArray("ServiceID,Service\nIM\n")
                                        << "line 2: has 1 values where the first line names 2 columns."
                                        << "build_file.tbCoService";
        QTest::newRow("open quote") << "services" << QByteArray("ServiceID,Service\nIM,\"A\nPED,B\n")
                                    << "line 2: a quoted field is not closed before the end of the file."
                                    << "build_file.tbCoService";
        QTest::newRow("unknown service")
            << "doctors" << QByteArray("DoctorID,LastName,FirstName,ServiceID\n1,REYES,ANA,XX\n")
            << "line 2, column ServiceID: service \"XX\" is not defined; import it with "
               "opd-admin import services first."
            << "build_file.tbCoDoctor";
        QTest::newRow("bad flag") << "companies" << QByteArray("AccountNum,Company,HMO\nH1,A,maybe\n")
                                  << "line 2, column HMO: \"maybe\" is not Y or N."
                                  << "build_file.tbCoCompany";
        QTest::newRow("negative amount")
            << "company-rates" << QByteArray("AccountNum,RevenueID,ItemID,Rate\nH1,LB,X,-5\n")
            << "line 2, column Rate: Rate may not be below 0; \"-5\" is."
            << "build_file.tbCoCompanyItemRate";
        QTest::newRow("amount that is no number")
            << "company-rates" << QByteArray("AccountNum,RevenueID,ItemID,Rate\nH1,LB,X,NaN\n")
            << "line 2, column Rate: Rate must be a number such as 1,250.50; \"NaN\" is not."
            << "build_file.tbCoCompanyItemRate";
        QTest::newRow("amount beyond the column")
            << "company-rates" << QByteArray("AccountNum,RevenueID,ItemID,Rate\nH1,LB,X,99999999999999.99\n")
            << "line 2, column Rate: Rate may not be more than 999,999,999,999.99"
            << "build_file.tbCoCompanyItemRate";
        QTest::newRow("stock that is no number")
            << "stock-items"
            << QByteArray("ItemID,Name,Cost,SellingPriceIn,SellingPriceOut,LocationID,OnHand\n1,X,1,1,1,21,inf\n")
            << "line 2, column OnHand: OnHand must be a number such as 2 or 0.5; \"inf\" is not."
            << "inventory.tbinvent";
        QTest::newRow("quantity with a third decimal")
            << "packages"
            << QByteArray("PackageID,Package,PackageRevenueID,Amount,RevenueID,ItemID,Quantity,LocationID\n"
                          "P1,A,PK,100,LB,LB1,0.004,21\n")
            << "line 2, column Quantity: Quantity takes at most two decimals; \"0.004\" has more."
            << "build_file.tbCoPackageItems";
        QTest::newRow("examination of an unknown department")
            << "examinations" << QByteArray("RevenueID,ItemID,Name,RateA\nZZ,Z1,X,10\n")
            << "line 2, column RevenueID: department \"ZZ\" is not defined; import it with opd-admin import "
               "departments first."
            << "build_file.tbCoOtherRevenue";
        QTest::newRow("laboratory examination without its section")
            << "examinations" << QByteArray("RevenueID,ItemID,Name,RateA\nLB,LB1,CBC,350\n")
            << "line 2, column LabSectionID: a laboratory examination needs its section."
            << "build_file.tbCoLabExam";
        QTest::newRow("stock at no stock location")
            << "stock-items"
            << QByteArray("ItemID,Name,Cost,SellingPriceIn,SellingPriceOut,LocationID\n1,X,1,1,1,99\n")
            << "line 2, column LocationID: no department keeps its stock at location \"99\""
            << "inventory.tbinvent";
        QTest::newRow("package sold under no department of packages")
            << "packages"
            << QByteArray("PackageID,Package,PackageRevenueID,Amount,RevenueID,ItemID,Quantity,LocationID\n"
                          "P1,A,PK,100,LB,LB1,1,21\n")
            << "line 2, column PackageRevenueID: \"PK\" is no department of packages"
            << "build_file.tbCoPackageItems";
        QTest::newRow("suffix in the last name")
            << "patients" << patientHeader + "P1,SANTOS JR,JUAN,,M,01/02/1990\n"
            << "line 2, column LastName: Please enter labels like Jr"
            << "patient_data.tbMaster";
        QTest::newRow("sex") << "patients" << patientHeader + "P1,SANTOS,JUAN,,X,01/02/1990\n"
                             << "line 2, column Sex: Please choose the patient's sex."
                             << "patient_data.tbMaster";
        QTest::newRow("born tomorrow")
            << "patients"
            << patientHeader + "P1,SANTOS,JUAN,,M," +
                   QDate::currentDate().addDays(2).toString(Qt::ISODate).toLatin1() + "\n"
            << "line 2, column BirthDate: The birth date cannot be in the future."
            << "patient_data.tbMaster";
        QTest::newRow("same patient twice without a number")
            << "patients" << patientHeader + ",SANTOS,JUAN,,M,01/02/1990\n,Santos,Juan,,M,1990-01-02\n"
            << "line 3: the same patient (name and birth date) as line 2; give each a hospital number if "
               "they are two."
            << "patient_data.tbMaster";
    }
    void refusals() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        QFETCH(QString, table);
        const qint64 before = count(c(), table);
        const QStringList problems = problemsOf(c(), kind, file);
        QVERIFY2(!problems.isEmpty(), "the file was imported");
        bool found = false;
        for (const QString& p : problems)
            found = found || p.startsWith(problem);
        QVERIFY2(found, qPrintable(problems.join(QLatin1Char('|'))));
        QCOMPARE(count(c(), table), before);
    }

    // A package's medicines and supplies come from their own department's stock location.
    void packageComponentAtItsDepartmentsLocation() {
        import(QStringLiteral("departments"), exampleFile(QStringLiteral("departments")));
        const QStringList problems =
            problemsOf(c(), QStringLiteral("packages"),
                       "PackageID,Package,PackageRevenueID,Amount,RevenueID,ItemID,Quantity,LocationID\n"
                       "P1,A,PK,100,LB,LB1,1,21\nP1,A,PK,100,PH,100001,1,22\nP1,A,PK,100,CS,500001,1,22\n");
        QCOMPARE(problems,
                 (QStringList{QStringLiteral("line 2, column LocationID: department LB keeps no stock at "
                                             "location \"21\"."),
                              QStringLiteral("line 3, column LocationID: department PH keeps no stock at "
                                             "location \"22\".")}));
        QCOMPARE(count(c(), QStringLiteral("build_file.tbCoPackageItems")), 0);
    }

    // A refused file writes nothing, even from its good lines, and every bad line is listed.
    void oneBadLineRefusesTheWholeFile() {
        const QStringList problems = problemsOf(
            c(), QStringLiteral("patients"),
            patientHeader +
                "P1,SANTOS,JUAN,,M,01/02/1990\nP2,CRUZ,,,F,01/02/1990\nP3,REYES,ANA,,F,13/01/1990\n");
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems[0].startsWith(QLatin1String("line 3")));
        QVERIFY(problems[1].startsWith(QLatin1String("line 4, column BirthDate")));
        QCOMPARE(count(c(), QStringLiteral("patient_data.tbMaster")), 0);
        QCOMPARE(count(c(), QStringLiteral("patient_data.tbMaster2")), 0);
    }

    // What spreadsheets write: a byte-order mark, Windows line ends, quoted commas, doubled quotes and a
    // line break inside a field; a later line is still named by its own line number.
    void spreadsheetCsvIsRead() {
        const QByteArray file =
            "\xEF\xBB\xBF"
            "AccountNum,Company,Address\r\n"
            "H1,\"KALINGA HEALTH PLANS, INC.\",\"UNIT 5, \"\"THE TOWER\"\"\r\nORTIGAS\"\r\n"
            "H2,PAÑAMAN,\r\n";
        const ImportSummary summary = import(QStringLiteral("companies"), file);
        QCOMPARE(summary.added, 2);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Company FROM build_file.tbCoCompany WHERE AccountNum = 'H1'"))
                .toString(),
            QStringLiteral("KALINGA HEALTH PLANS, INC."));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Address FROM build_file.tbCoCompany WHERE AccountNum = 'H1'"))
                .toString(),
            QStringLiteral("UNIT 5, \"THE TOWER\" ORTIGAS"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Company FROM build_file.tbCoCompany WHERE AccountNum = 'H2'"))
                .toString(),
            QStringLiteral("PAÑAMAN"));
        const QStringList problems =
            problemsOf(c(), QStringLiteral("companies"),
                       "AccountNum,Company,HMO\r\nH1,\"A\r\nB\",Y\r\nH2,C,perhaps\r\n");
        QCOMPARE(problems, QStringList{QStringLiteral("line 4, column HMO: \"perhaps\" is not Y or N.")});
    }

    // Names are spelt as the registration screen spells them; the hospital numbers given are kept and
    // the counter moves past them, blank ones are numbered in the site's format.
    void patientsKeepTheirNumbersAndTheCounterMovesPast() {
        c().execute(QStringLiteral(
            "UPDATE patient_data.tbAdmNewLastNumber SET HospNumFormat = 'P{seq:5}', HospNum = 7"));
        const ImportSummary summary = import(
            QStringLiteral("patients"),
            patientHeader + "P00120,dela\tcruz,  pedro jr. "
                            ",,m,1990-01-02\n,Reyes,Ana,,F,03/04/1985\nOLD-9,Cruz,Rosa,,Female,03/04/1970\n");
        QCOMPARE(summary.added, 3);
        const auto name = [&](const QString& hospNum) {
            const auto rows = c().query(
                QStringLiteral("SELECT LastName, FirstName, Sex, AccountNum FROM patient_data.tbMaster "
                               "WHERE HospNum = ?"),
                {hospNum});
            return rows.isEmpty() ? QString()
                                  : QStringList{rows.first().text(QStringLiteral("LastName")),
                                                rows.first().text(QStringLiteral("FirstName")),
                                                rows.first().text(QStringLiteral("Sex")),
                                                rows.first().text(QStringLiteral("AccountNum"))}
                                        .join(QLatin1Char('|'));
        };
        QCOMPARE(name(QStringLiteral("P00120")), QStringLiteral("DELA CRUZ|PEDRO JR.|M|P00120"));
        QCOMPARE(name(QStringLiteral("P00121")), QStringLiteral("REYES|ANA|F|P00121"));
        QCOMPARE(name(QStringLiteral("OLD-9")), QStringLiteral("CRUZ|ROSA|F|OLD-9"));
        QCOMPARE(count(c(), QStringLiteral("patient_data.tbMaster2")), 3);
        // The next registration does not collide with an imported number.
        opd::components::RegistrationService registration(c());
        opd::components::PatientRecord p;
        p.lastName = QStringLiteral("Bautista");
        p.firstName = QStringLiteral("Lito");
        p.sex = QStringLiteral("M");
        p.birthDate = QDate(2001, 5, 6);
        opd::components::VisitRecord v;
        v.registrationType = 2;
        c().execute(
            QStringLiteral("INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES ('IM', 'IM')"));
        v.serviceIds = {QStringLiteral("IM")};
        QCOMPARE(registration.registerVisit(p, v).hospNum, QStringLiteral("P00122"));
        // The same file again finds everyone, with or without a number.
        const ImportSummary again = import(
            QStringLiteral("patients"),
            patientHeader + "P00120,dela\tcruz,  pedro jr. "
                            ",,m,1990-01-02\n,Reyes,Ana,,F,03/04/1985\nOLD-9,Cruz,Rosa,,Female,03/04/1970\n");
        QCOMPARE(again.added, 0);
        QCOMPARE(again.updated, 3);
        QCOMPARE(count(c(), QStringLiteral("patient_data.tbMaster")), 4);
    }

    // The README's table of import files names every kind and every column the program reads.
    void readmeListsEveryColumn() {
        QFile readme(QStringLiteral(OPD_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
        QHash<QString, QString> rowOf;
        for (const QString& line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("| `")))
                rowOf.insert(line.section(QLatin1Char('`'), 1, 1), line);
        for (const auto& kind : opd::cli::importKinds()) {
            QVERIFY2(rowOf.contains(kind->name()), qPrintable(kind->name()));
            for (const opd::cli::ImportColumn& column : kind->columns()) {
                const QString named = column.name + (column.required ? QStringLiteral("*") : QString());
                QVERIFY2(
                    QRegularExpression(QStringLiteral("[|,] %1[ ,|]").arg(QRegularExpression::escape(named)))
                        .match(rowOf.value(kind->name()))
                        .hasMatch(),
                    qPrintable(kind->name() + QLatin1Char(' ') + named));
            }
        }
    }

    // The command: exit codes, and what it prints of a refused file (at most a hundred problems).
    void importCommand_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("imported") << "services" << QByteArray("ServiceID,Service\nIM,A\n") << 0
                                  << QStringList{"into services: 1 added, 0 updated"};
        QTest::newRow("unknown kind")
            << "nurses" << QByteArray("X\n") << 2
            << QStringList{"there is no import kind \"nurses\"; the kinds are services, doctors"};
        QTest::newRow("no such file") << "services" << QByteArray() << 1 << QStringList{"cannot read"};
        QByteArray many = "ServiceID,Service\n";
        for (int i = 0; i < 150; ++i)
            many += "S" + QByteArray::number(i) + ",\n";
        QTest::newRow("150 problems")
            << "services" << many << 1
            << QStringList{"was not imported; nothing was changed. 150 problems:",
                           "  line 2, column Service: cannot be left blank.",
                           "  line 101, column Service: cannot be left blank.", "  ... and 50 more."};
    }
    void importCommand() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, file);
        QFETCH(int, code);
        QFETCH(QStringList, printed);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("file.csv"));
        if (!file.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        QString output;
        QTextStream out(&output);
        QTextStream err(&output);
        const int exit = opd::cli::runImportCommand(
            opd::cli::CommandLine({kind, path, QStringLiteral("--database"), db->url().toString()}), out,
            err);
        out.flush();
        err.flush();
        QCOMPARE(exit, code);
        for (const QString& text : printed)
            QVERIFY2(output.contains(text), qPrintable(output));
        QVERIFY(!output.contains(QLatin1String("line 102,")));
        QCOMPARE(count(c(), QStringLiteral("build_file.tbCoService")), code == 0 ? 1 : 0);
    }

    void sequenceInNumber_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("sequence"); // -1: not a number of that format
        QTest::newRow("plain") << "{seq:8}"
                               << "00000120" << qint64(120);
        QTest::newRow("grown past its width") << "{seq:3}"
                                              << "12345" << qint64(12345);
        QTest::newRow("too short") << "{seq:8}"
                                   << "120" << qint64(-1);
        QTest::newRow("year and letter") << "{yy}{seq:6}B"
                                         << "26000042B" << qint64(42);
        QTest::newRow("other letter") << "{yy}{seq:6}B"
                                      << "26000042A" << qint64(-1);
        QTest::newRow("prefix") << "P{seq:5}"
                                << "P00007" << qint64(7);
        QTest::newRow("text") << "{seq:8}"
                              << "OLD-9" << qint64(-1);
    }
    void sequenceInNumber() {
        QFETCH(QString, format);
        QFETCH(QString, number);
        QFETCH(qint64, sequence);
        const auto found = opd::cli::sequenceInNumber(format, number);
        QCOMPARE(found.value_or(-1), sequence);
    }

    // A hospital's whole master file: every row written, with a progress report that ends at the total.
    void aHundredThousandPatients() {
        constexpr int patients = 100000;
        QByteArray file = "LastName,FirstName,Sex,BirthDate\r\n";
        file.reserve(patients * 32);
        for (int i = 0; i < patients; ++i)
            file += "SANTOS,JUAN " + QByteArray::number(i) + (i % 2 ? ",M," : ",F,") + "0" +
                    QByteArray::number(1 + i % 9) + "/15/19" + QByteArray::number(10 + i % 90) + "\r\n";
        QList<qint64> reports;
        const ImportSummary summary = opd::cli::importCsv(
            c(), *opd::cli::importKind(QStringLiteral("patients")), file, [&](qint64 done, qint64 total) {
                QCOMPARE(total, qint64(patients));
                reports << done;
            });
        QCOMPARE(summary.added, patients);
        QCOMPARE(count(c(), QStringLiteral("patient_data.tbMaster")), patients);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT HospNum FROM patient_data.tbAdmNewLastNumber")).toLongLong(),
            patients);
        QVERIFY(reports.size() > 10);
        QCOMPARE(reports.last(), qint64(patients));
        QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
