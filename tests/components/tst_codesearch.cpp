/*
 * Tests clsCodeSearch and the CodeListing queries behind it, against a TestDatabase filled by
 * addCodeSearchFixture. Every test gets a fresh database and a clsCodeSearch whose pick-list
 * callback logs each request in opened and returns the listed row whose code equals userTakes. A
 * test therefore sets userTakes before calling SearchListing, then reads opened to see whether the
 * list was shown. CodeListing is checked directly for name-prefix listing, exact-code lookup and
 * the rate fields of examination records. SearchListing is checked for its choice between taking a
 * code, opening the list or doing neither, and ComponentRegistry for building modules by
 * identifier.
 */
#include "CodeSearchFixture.h"
#include "TestDatabase.h"
#include "components/ComponentRegistry.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/drugs/clsDrug.h"
#include "components/drugs/clsListDrugs.h"
#include "db/DbError.h"

#include <QtTest>

using opd::components::clsCodeSearch;
using opd::components::CodeListing;
using opd::components::CodeRecord;
using opd::components::CodeSearchRequest;
using opd::components::ComponentRegistry;
using opd::test::TestDatabase;

namespace {

// Joins the result codes in list order with commas, so a data row can state the expected order as
// one string. For example, records D002 then D001 give "D002,D001", and an empty list gives an
// empty string.
QString codesOf(const QList<CodeRecord>& records) {
    QStringList codes;
    for (const CodeRecord& r : records)
        codes << r.ResultCode;
    return codes.join(QLatin1Char(','));
}

// Twenty-eight characters. The tests expect such a value to give a plain miss from find and
// SearchListing, not an exception.
const QString longCode = QStringLiteral("LB01LB01LB01LB01LB01LB01LB01"); // longer than any code column

} // namespace

class TestCodeSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Rebuilt in init for every test function and data row, wired to the scripted pick list and to
    // the fresh database's connection.
    std::unique_ptr<clsCodeSearch> search;
    // The pick list as the module shows it: what it was asked for, and the code the user takes
    // (empty: the user cancels).
    QList<CodeSearchRequest> opened;
    // Compared with each listed ResultCode. Left empty it matches no listed row, so the callback
    // returns nullopt and the search counts as cancelled.
    QString userTakes;

    // Built anew on every call, over the current test database's connection.
    CodeListing listing() { return CodeListing(db->connection()); }

  private Q_SLOTS:
    // QtTest runs init before every test function and every data row. Each one therefore starts
    // with only the fixture rows, an empty request log and no choice made.
    void init() {
        db = std::make_unique<TestDatabase>();
        opd::test::addCodeSearchFixture(db->connection());
        opened.clear();
        userTakes.clear();
        search = std::make_unique<clsCodeSearch>(
            clsCodeSearch::programIdentifier,
            [this](const CodeListing& codes, const CodeSearchRequest& request) -> std::optional<CodeRecord> {
                // Logged before anything is listed, so opened counts every time the list is shown,
                // including the ones that end in a cancel.
                opened << request;
                // Lists up to 100 rows with the request's own kind, text and section. The callback
                // can only hand back a row the shown list would contain.
                for (const CodeRecord& r : codes.list(request.kind, request.text, request.sectionId, 100))
                    if (r.ResultCode == userTakes)
                        return r;
                return std::nullopt;
            });
        // The search keeps the connection's address, and every later query in the test goes
        // through it.
        QVERIFY(search->InitConnection(&db->connection()));
    }
    void cleanup() {
        // The search is destroyed before the database because init handed it the address of the
        // database's connection.
        search.reset();
        db.reset();
    }

    // Every kind lists the active rows whose names begin with the text, by name, with the record's values.
    void listsEachKind_data() {
        // The number at the start of each row name is the kind passed to list. section is the
        // department filter, which only some kinds apply.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("property"); // of the first row
        // Compared after trimming the first row's text for property.
        QTest::addColumn<QString>("value");
        // Matching ignores case: the lower-case "ma" finds addresses 1 and 2.
        QTest::newRow("0 addresses by town") << 0 << "ma"
                                             << ""
                                             << "1,2"
                                             << "Province"
                                             << "METRO MANILA";
        // With a comma the text matches town and province, so "QUEZON CITY, M" keeps only address
        // 3.
        QTest::newRow("0 town and province") << 0 << "QUEZON CITY, M"
                                             << ""
                                             << "3"
                                             << "Town"
                                             << "QUEZON CITY";
        // Inactive D003 is left out (find misses it too). D002 comes before D001 because rows are
        // ordered by name, not by code.
        QTest::newRow("1 doctors, inactive left out") << 1 << "sant"
                                                      << ""
                                                      << "D002,D001"
                                                      << "FirstName"
                                                      << "MARIA";
        // In "LAST, FIRST" form, "SANTOS, J" narrows the two SANTOS doctors to D001.
        QTest::newRow("1 last and first name") << 1 << "SANTOS, J"
                                               << ""
                                               << "D001"
                                               << "MiddleName"
                                               << "CRUZ";
        QTest::newRow("9 services") << 9 << "MED"
                                    << ""
                                    << "S03,S01"
                                    << "Service"
                                    << "MEDICAL GENETICS";
        // Empty text lists every active service by name, so MEDICAL GENETICS (S03) still comes
        // first.
        QTest::newRow("9 empty text lists all") << 9 << ""
                                                << ""
                                                << "S03,S01,S02"
                                                << "Service"
                                                << "MEDICAL GENETICS";
        QTest::newRow("12 audiometry") << 12 << "PURE"
                                       << ""
                                       << "AU01"
                                       << "AudioExam"
                                       << "PURE TONE AUDIOMETRY";
        QTest::newRow("13 civil status") << 13 << "S"
                                         << ""
                                         << "SP,S"
                                         << "CivilStatus"
                                         << "SEPARATED";
        QTest::newRow("14 CT") << 14 << "CT"
                               << ""
                               << "CT01"
                               << "ctExam"
                               << "CT SCAN, HEAD PLAIN";
        // Ordered by name, TID comes before BID. The first row's Frequency reads 3 once trimmed.
        QTest::newRow("16 dosage") << 16 << "T"
                                   << ""
                                   << "TID,BID"
                                   << "Frequency"
                                   << "3";
        QTest::newRow("17 heart station") << 17 << "ECG"
                                          << ""
                                          << "HS01"
                                          << "hsExam"
                                          << "ECG 12 LEADS";
        // Prefix C keeps active LB01 and LB02 and drops inactive LB03. The first row's
        // LabSectionID is HEM.
        QTest::newRow("18 laboratory, inactive left out") << 18 << "C"
                                                          << ""
                                                          << "LB01,LB02"
                                                          << "LabSectionID"
                                                          << "HEM";
        QTest::newRow("20 nuclear") << 20 << "THY"
                                    << ""
                                    << "NU01"
                                    << "nuclearExam"
                                    << "THYROID SCAN";
        // With empty text and no section, all six other revenues are listed by name, starting with
        // "50% PACK".
        QTest::newRow("21 other revenues, all departments") << 21 << ""
                                                            << ""
                                                            << "OR04,OR06,OR05,OR01,OR02,OR03"
                                                            << "OtherRevenue"
                                                            << "50% PACK";
        // Section PA narrows kind 21 to OR02 alone. Combined with prefix E, section HS keeps OR01.
        QTest::newRow("21 narrowed to a department") << 21 << ""
                                                     << "PA"
                                                     << "OR02"
                                                     << "Fixrate"
                                                     << "N";
        QTest::newRow("21 section and prefix") << 21 << "E"
                                               << "HS"
                                               << "OR01"
                                               << "Fixrate"
                                               << "Y";
        QTest::newRow("23 physical therapy") << 23 << "ULTRA"
                                             << ""
                                             << "PT01"
                                             << "PTExam"
                                             << "ULTRASOUND THERAPY";
        // Without a section, PA01 and RT01 both begin with SP. Section RT keeps only RT01, whose
        // OtherSectionID is RT.
        QTest::newRow("25 respiratory") << 25 << "SP"
                                        << ""
                                        << "PA01,RT01"
                                        << "RtsExam"
                                        << "SPIROMETRY";
        QTest::newRow("25 narrowed to a department") << 25 << "SP"
                                                     << "RT"
                                                     << "RT01"
                                                     << "OtherSectionID"
                                                     << "RT";
        QTest::newRow("27 ultrasound") << 27 << "who"
                                       << ""
                                       << "US01"
                                       << "UltraExam"
                                       << "WHOLE ABDOMEN";
        QTest::newRow("29 x-ray") << 29 << "CHEST"
                                  << ""
                                  << "XR01"
                                  << "XrayExam"
                                  << "CHEST PA";
        // A name prefix is a prefix, never a pattern.
        QTest::newRow("a quote is text") << 21 << "O'N"
                                         << ""
                                         << "OR03"
                                         << "OtherRevenue"
                                         << "O'NEIL KIT";
        // A percent sign is matched literally, so "50%" finds only "50% PACK". A lone "%" begins
        // no name and lists nothing.
        QTest::newRow("percent is text") << 21 << "50%"
                                         << ""
                                         << "OR04"
                                         << "OtherRevenue"
                                         << "50% PACK";
        QTest::newRow("percent matches nothing else") << 21 << "%"
                                                      << ""
                                                      << ""
                                                      << ""
                                                      << "";
        // An underscore is literal too, so "A_" finds "A_B TEST" and no other name with some
        // character after A.
        QTest::newRow("underscore is text") << 21 << "A_"
                                            << ""
                                            << "OR05"
                                            << "OtherRevenue"
                                            << "A_B TEST";
        // A quote inside a prefix must not break the query; it finds O'HARA.
        QTest::newRow("a quote in a doctor's name") << 1 << "O'"
                                                    << ""
                                                    << "D004"
                                                    << "LastName"
                                                    << "O'HARA";
        // No row matches, so anyBeginsWith must be false and the first-row checks are skipped.
        QTest::newRow("nothing begins so") << 18 << "ZZ"
                                           << ""
                                           << ""
                                           << ""
                                           << "";
    }
    void listsEachKind() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, section);
        QFETCH(QString, codes);
        QFETCH(QString, property);
        QFETCH(QString, value);
        // A limit of 50 exceeds every expected count here (at most six), so the list is complete.
        const QList<CodeRecord> rows = listing().list(kind, text, section, 50);
        QCOMPARE(codesOf(rows), codes);
        // anyBeginsWith must agree with list on whether anything matches, in every case including
        // quotes and patterns.
        QCOMPARE(listing().anyBeginsWith(kind, text, section), !codes.isEmpty());
        if (!rows.isEmpty()) {
            QVERIFY(rows.first().has(property));
            QCOMPARE(rows.first().text(property).trimmed(), value);
        }
        // The limit caps the result. With limit 1, two matches give min(1, 2) = 1 row, and no
        // match gives 0.
        QCOMPARE(listing().list(kind, text, section, 1).size(), std::min<qsizetype>(1, rows.size()));
    }

    // The exact code: trimmed, regardless of case, active rows only, within the department.
    void findsTheExactCode_data() {
        // value is passed exactly as typed. find is expected to trim it and ignore case, so " lb01
        // " finds LB01.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("code"); // empty: not found
        QTest::newRow("address by its number") << 0 << " 2 "
                                               << ""
                                               << "2";
        QTest::newRow("doctor, lower case") << 1 << "d002"
                                            << ""
                                            << "D002";
        QTest::newRow("inactive doctor") << 1 << "D003"
                                         << ""
                                         << "";
        // Lower-case m finds civil status M, and prn finds dosage PRN.
        QTest::newRow("civil status") << 13 << "m"
                                      << ""
                                      << "M";
        QTest::newRow("dosage") << 16 << "prn"
                                << ""
                                << "PRN";
        QTest::newRow("laboratory") << 18 << " lb01 "
                                    << ""
                                    << "LB01";
        // LB03 exists but is inactive, so it is not found.
        QTest::newRow("inactive examination") << 18 << "LB03"
                                              << ""
                                              << "";
        // For kind 21 the department counts: OR02 is found under PA but not under LB.
        QTest::newRow("other revenue of its department") << 21 << "OR02"
                                                         << "PA"
                                                         << "OR02";
        QTest::newRow("other revenue of another department") << 21 << "OR02"
                                                             << "LB"
                                                             << "";
        // The department applies to kind 25 as well: PA01 is not found under RT.
        QTest::newRow("respiratory of another department") << 25 << "PA01"
                                                           << "RT"
                                                           << "";
        // find compares whole codes only. A full name, a code prefix or an over-long value is
        // never a hit.
        QTest::newRow("a name is no code") << 29 << "CHEST PA"
                                           << ""
                                           << "";
        QTest::newRow("a prefix of a code is no code") << 18 << "LB"
                                                       << ""
                                                       << "";
        QTest::newRow("a code longer than the column") << 18 << longCode << ""
                                                       << "";
        // Quotes and percent signs are taken as part of the code, so neither matches S01 nor
        // anything else.
        QTest::newRow("a quote") << 9 << "S01' OR '1'='1"
                                 << ""
                                 << "";
        QTest::newRow("a pattern") << 9 << "S%"
                                   << ""
                                   << "";
        // Whitespace alone trims to empty, which finds nothing.
        QTest::newRow("empty") << 9 << "  "
                               << ""
                               << "";
    }
    void findsTheExactCode() {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, section);
        QFETCH(QString, code);
        const std::optional<CodeRecord> found = listing().find(kind, value, section);
        // A result must exist exactly when a code is expected, and it must carry that code.
        QCOMPARE(found.has_value(), !code.isEmpty());
        if (found)
            QCOMPARE(found->ResultCode, code);
    }

    // Examination records carry the name and every rate; the laboratory its section, other revenues
    // their department and open-rate flag.
    void examinationRecordsCarryTheirRates_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("rateA");
        // Each tuple is kind, code, the record's name property and its RateA. In the fixture the
        // other priced rates sit at fixed offsets from RateA.
        for (const auto& [kind, code, name, rate] : {std::tuple{12, "AU01", "AudioExam", 100.0},
                                                     {14, "CT01", "ctExam", 200.0},
                                                     {17, "HS01", "hsExam", 300.0},
                                                     {18, "LB01", "LabExam", 400.0},
                                                     {20, "NU01", "nuclearExam", 700.0},
                                                     {21, "OR01", "OtherRevenue", 800.0},
                                                     {23, "PT01", "PTExam", 1400.0},
                                                     {25, "PA01", "RtsExam", 1500.0},
                                                     {27, "US01", "UltraExam", 1700.0},
                                                     {29, "XR01", "XrayExam", 1800.0}})
            QTest::newRow(code) << kind << QString::fromLatin1(code) << QString::fromLatin1(name) << rate;
    }
    void examinationRecordsCarryTheirRates() {
        QFETCH(int, kind);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(double, rateA);
        // An exact code is taken without showing the list, and record(kind) then returns that row.
        QVERIFY(search->SearchListing(code, kind));
        const CodeRecord& r = search->record(kind);
        QCOMPARE(r.ResultCode, code);
        QVERIFY(!r.text(name).isEmpty());
        // The kind's nameProperty must name the same column the record's name was read from.
        QCOMPARE(CodeListing::kind(kind)->nameProperty, name);
        QCOMPARE(r.number(QStringLiteral("RateA")), rateA);
        // For example, LB01 with RateA 400 has RateB 410, RateSA 450 and RateF 380.
        QCOMPARE(r.number(QStringLiteral("RateB")), rateA + 10);
        QCOMPARE(r.number(QStringLiteral("RateSA")), rateA + 50);
        QCOMPARE(r.number(QStringLiteral("RateF")), rateA - 20);
        // These rates exist as fields but hold null. The form shows such a value as an empty cell.
        for (const char* rate : {"RateC", "RateD", "RateE", "RateH", "RateI"}) {
            QVERIFY2(r.has(QLatin1String(rate)), rate);
            QVERIFY2(r.value(QLatin1String(rate)).isNull(), rate); // no price for that class
        }
        // Only the laboratory (kind 18) carries LabSectionID, and only other revenues (kind 21)
        // carry Fixrate.
        QCOMPARE(r.has(QStringLiteral("LabSectionID")), kind == 18);
        QCOMPARE(r.has(QStringLiteral("Fixrate")), kind == 21);
    }

    // SearchListing: a code is taken at once; a name prefix opens the list; nothing opens nothing.
    void searchListing_data() {
        // Each row sets kind, value, OtherSectionID, SearchMode and the user's pick. listShown
        // says whether the callback ran; picked is the expected ResultCode, empty when
        // SearchListing should return false.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("section"); // OtherSectionID
        QTest::addColumn<bool>("searchMode");
        QTest::addColumn<QString>("userTakes"); // in the list; empty: Escape
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<QString>("picked"); // empty: false
        // An exact code is taken without the list, even with SearchMode off.
        QTest::newRow("code: at once") << 18 << "lb02"
                                       << "" << true << "" << false << "LB02";
        QTest::newRow("code with search mode off") << 1 << "D001"
                                                   << "" << false << "" << false << "D001";
        // A name prefix opens the list only while SearchMode is on. With it off, nothing is picked
        // even though D001 would have been taken.
        QTest::newRow("prefix: the list, picked") << 1 << "SANT"
                                                  << "" << true << "D001" << true << "D001";
        QTest::newRow("prefix: the list, cancelled") << 1 << "SANT"
                                                     << "" << true << "" << true << "";
        QTest::newRow("prefix with search mode off") << 1 << "SANT"
                                                     << "" << false << "D001" << false << "";
        // No active row begins with the value, so the list stays closed and userTakes is never
        // consulted.
        QTest::newRow("nothing begins so") << 29 << "ZEBRA"
                                           << "" << true << "XR01" << false << "";
        // An inactive code is neither taken as a code nor listed.
        QTest::newRow("inactive code only") << 18 << "LB03"
                                            << "" << true << "LB01" << false << "";
        // N under PA lists OR02. Under LB nothing begins with N, so the list does not open.
        QTest::newRow("department: its list") << 21 << "N"
                                              << "PA" << true << "OR02" << true << "OR02";
        QTest::newRow("department: nothing of it") << 21 << "N"
                                                   << "LB" << true << "OR02" << false << "";
        QTest::newRow("department narrows respiratory") << 25 << "SP"
                                                        << "RT" << true << "RT01" << true << "RT01";
        // Kind 18 ignores the section: XR hides nothing, and the request carries an empty
        // sectionId.
        QTest::newRow("department ignored elsewhere") << 18 << "CB"
                                                      << "XR" << true << "LB01" << true << "LB01";
        // Taken literally, a quote, percent sign or underscore begins no name, so no list opens.
        QTest::newRow("a quote") << 9 << "'"
                                 << "" << true << "S01" << false << "";
        QTest::newRow("percent") << 9 << "%"
                                 << "" << true << "S01" << false << "";
        QTest::newRow("underscore") << 9 << "_"
                                    << "" << true << "S01" << false << "";
        QTest::newRow("a code longer than the column")
            << 18 << longCode << "" << true << "LB01" << false << "";
        // Empty text opens the whole list, from which S02 is taken.
        QTest::newRow("empty lists everything") << 9 << ""
                                                << "" << true << "S02" << true << "S02";
    }
    void searchListing() {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, section);
        QFETCH(bool, searchMode);
        QFETCH(QString, userTakes);
        QFETCH(bool, listShown);
        QFETCH(QString, picked);
        // The fetched local shadows the member, and the callback reads the member.
        this->userTakes = userTakes;
        search->SearchMode = searchMode;
        search->OtherSectionID = section;
        // The return value, the Cancelled field and the Cancelled property must agree: false and
        // cancelled exactly when nothing is picked.
        QCOMPARE(search->SearchListing(value, kind), !picked.isEmpty());
        QCOMPARE(search->Cancelled, picked.isEmpty());
        QCOMPARE(search->property("Cancelled").toBool(), picked.isEmpty());
        // record(kind) is empty whenever nothing was picked, so its ResultCode matches the empty
        // expectation.
        QCOMPARE(search->record(kind).ResultCode, picked);
        QCOMPARE(opened.size(), listShown ? 1 : 0);
        if (listShown) {
            QCOMPARE(opened.first().kind, kind);
            // The request must carry the value trimmed, and carry the section only for kinds whose
            // narrowsBySection is set.
            QCOMPARE(opened.first().text, value.trimmed());
            QCOMPARE(opened.first().sectionId,
                     CodeListing::kind(kind)->narrowsBySection ? section : QString());
        }
    }

    // A search that picks nothing never hands back an earlier pick, of this kind or another.
    void aSearchThatPicksNothingLeavesNoRecord() {
        QVERIFY(search->SearchListing(QStringLiteral("D001"), 1));
        QCOMPARE(search->DoctorRecord().text(QStringLiteral("LastName")), QStringLiteral("SANTOS"));
        QVERIFY(search->SearchListing(QStringLiteral("lb01"), 18));
        QCOMPARE(search->LABExamRecord().ResultCode, QStringLiteral("LB01"));
        QVERIFY(search->DoctorRecord().isEmpty()); // one pick at a time
        userTakes.clear();
        // The list opens on C, and the empty userTakes makes the callback return nothing.
        QVERIFY(!search->SearchListing(QStringLiteral("C"), 18)); // the list, then Escape
        QCOMPARE(opened.size(), 1);
        QVERIFY(search->Cancelled);
        // The cancelled search also clears the LB01 picked before, so a caller never sees a stale
        // record.
        QVERIFY(search->LABExamRecord().isEmpty());
        QVERIFY(search->LABExamRecord().ResultCode.isEmpty());
        QVERIFY(!search->SearchListing(QStringLiteral("ZZ"), 18)); // no list at all
        QVERIFY(search->LABExamRecord().isEmpty());
    }

    // Start-up's properties reach the members; the module is made for both spellings, with the drugs'.
    void startUpMakesTheModules() {
        const ComponentRegistry registry = ComponentRegistry::standard();
        // Both identifiers must build a clsCodeSearch that reports the identifier it was created
        // with.
        for (const QString& id : {clsCodeSearch::programIdentifier, clsCodeSearch::otherSpelling}) {
            auto made = registry.create(id);
            auto* codeSearch = qobject_cast<clsCodeSearch*>(made.get());
            QVERIFY2(codeSearch, qPrintable(id));
            QCOMPARE(codeSearch->programId(), id);
            // Properties set by name, the way start-up sets them, must land in the public members.
            codeSearch->setProperty("SearchMode", false);
            codeSearch->setProperty("OtherSectionID", QStringLiteral("PA"));
            QVERIFY(!codeSearch->SearchMode);
            QCOMPARE(codeSearch->OtherSectionID, QStringLiteral("PA"));
        }
        QVERIFY(qobject_cast<opd::components::clsDrug*>(
            registry.create(QStringLiteral("prjDrugDLL.clsDrug")).get()));
        auto list = registry.create(QStringLiteral("prjListDrugs.clsListDrugs"));
        QVERIFY(qobject_cast<opd::components::clsListDrugs*>(list.get()));
        // The two list identifiers must build distinct types: clsListDrugs must not also be a
        // clsListGeneric.
        QVERIFY(!qobject_cast<opd::components::clsListGeneric*>(list.get()));
        QVERIFY(qobject_cast<opd::components::clsListGeneric*>(
            registry.create(QStringLiteral("prjListDrugsByGeneric.clsListGeneric")).get()));
    }

    void refusesWhatItCannotDo() {
        // Kind 5 through SearchListing and kind 30 through list throw DbError rather than
        // returning false or an empty list.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, search->SearchListing(QStringLiteral("X"), 5));
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, listing().list(30, QString(), QString(), 10));
        clsCodeSearch unconnected;
        // A default-built search has no connection, so even a valid laboratory code throws.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, unconnected.SearchListing(QStringLiteral("LB01"), 18));
    }
};

QTEST_MAIN(TestCodeSearch)
#include "tst_codesearch.moc"
