// The ICD-10 search: typed codes in every spelling, codes that cannot be taken as they are, the pick
// list by code prefix and by words of the title, and the list loaded at first use.
#include "IcdFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "components/icd/ICDCodeSearch.h"
#include "components/icd/frmICDSearch.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using opd::components::frmICDSearch;
using opd::components::ICDCodeSearch;
using opd::db::build_file::IcdCode;
using opd::test::IcdFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;
namespace bf = opd::db::build_file;

class TestIcdSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    IcdFixture fixture;
    QStringList pickerTexts; // what the pick list was opened with
    QString pickCode;        // the code the scripted user picks; empty: cancel

    // Builds a search whose pick list is scripted. The callback records the text the list was
    // opened with, then runs the search's own search (at most 100 rows) and returns the row whose
    // code equals pickCode. When no row matches it returns nullopt, which the tests treat as the
    // user cancelling. The connection is set before the fixture list is loaded into the search.
    std::unique_ptr<ICDCodeSearch> makeSearch() {
        auto search = std::make_unique<ICDCodeSearch>(
            [this](ICDCodeSearch& s, const QString& text) -> std::optional<IcdCode> {
                pickerTexts << text;
                for (const IcdCode& code : s.search(text, 100))
                    if (code.code == pickCode)
                        return code;
                return std::nullopt;
            });
        search->InitConnection(&db->connection());
        fixture.load(*search);
        return search;
    }
    // Asks the database directly through bf::searchIcdCodes, not through a search object, and
    // keeps the stored codes in the order returned. The tests compare whole ordered lists, so any
    // change in result order breaks them.
    QStringList codesFor(const QString& text) {
        QStringList codes;
        for (const IcdCode& c : bf::searchIcdCodes(db->connection(), text, 100))
            codes << c.code;
        return codes;
    }

  private Q_SLOTS:
    // Runs before every test function and every data row. Each row gets an empty database, and the
    // picker state is reset so a pick or a recorded text from an earlier row cannot leak into the
    // next.
    void init() {
        db = std::make_unique<TestDatabase>();
        pickerTexts.clear();
        pickCode.clear();
    }
    void cleanup() { db.reset(); }

    // The stored form is upper case with blanks and the dot removed. The dotted form puts the dot
    // back after the third character. For example, "  E 11. 9 " becomes "E119" and then "E11.9",
    // and "s52.521a" becomes "S52521A" and then "S52.521A". A three-character category such as A09
    // gets no dot.
    void spellings_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("dotted");
        QTest::newRow("dot") << "E11.9"
                             << "E119"
                             << "E11.9";
        QTest::newRow("no dot") << "E119"
                                << "E119"
                                << "E11.9";
        QTest::newRow("lower case") << "e11.9"
                                    << "E119"
                                    << "E11.9";
        QTest::newRow("blanks") << "  E 11. 9 "
                                << "E119"
                                << "E11.9";
        QTest::newRow("category alone") << "a09"
                                        << "A09"
                                        << "A09";
        QTest::newRow("seventh character") << "s52.521a"
                                           << "S52521A"
                                           << "S52.521A";
    }
    void spellings() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, dotted);
        QCOMPARE(bf::normalIcdCode(typed), stored);
        QCOMPARE(bf::dottedIcdCode(typed), dotted);
    }

    // Each spelling of a billable code is taken at once, without a list.
    void validateTakesBillableCodes_data() { spellings_data(); }
    void validateTakesBillableCodes() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, dotted);
        if (stored == QLatin1String("S52521A"))
            QSKIP("not in the fixture list");
        auto search = makeSearch();
        // The second argument is left at its default here. An empty pickerTexts afterwards proves
        // that the code was taken without the list being opened.
        QVERIFY(search->ValidateICDCode(typed));
        QCOMPARE(search->clsICD.ICDCode, stored);
        QCOMPARE(search->clsICD.DottedCode(), dotted);
        QVERIFY(!search->clsICD.Description.isEmpty());
        QVERIFY(pickerTexts.isEmpty());
    }

    // A header that needs more characters, or an unknown code: refused without the list, and with the
    // list the code the user picks is taken.
    void codesThatNeedTheList_data() {
        // listedWith is the text the pick list must be opened with. For a header it is the stored
        // form ("E11." gives "E11"). For an unknown code or for words it is the text exactly as
        // typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listedWith");
        QTest::addColumn<QString>("pick");
        QTest::newRow("not billable") << "j20"
                                      << "J20"
                                      << "J209";
        QTest::newRow("not billable, dotted") << "E11."
                                              << "E11"
                                              << "E119";
        // An empty pick matches no listed row, so the picker returns nullopt. ValidateICDCode then
        // returns false and leaves the code empty.
        QTest::newRow("unknown code") << "J99.9"
                                      << "J99.9"
                                      << "";
        QTest::newRow("words") << "acute bronch"
                               << "acute bronch"
                               << "J200";
    }
    void codesThatNeedTheList() {
        QFETCH(QString, typed);
        QFETCH(QString, listedWith);
        QFETCH(QString, pick);
        auto search = makeSearch();
        // With false as the second argument, the code is refused without opening the list, and
        // clsICD keeps no code.
        QVERIFY(!search->ValidateICDCode(typed, false));
        QVERIFY(pickerTexts.isEmpty());
        QVERIFY(search->clsICD.ICDCode.isEmpty());

        // The same text is now validated with the list allowed. The result follows the scripted
        // pick, and the picker must have been opened exactly once.
        pickCode = pick;
        QCOMPARE(search->ValidateICDCode(typed), !pick.isEmpty());
        QCOMPARE(pickerTexts, QStringList{listedWith});
        QCOMPARE(search->clsICD.ICDCode, pick);
    }

    // Expected codes are in stored form and in result order. Words match in either order and case
    // and as prefixes ("bronch", "unsp", "myco"). Commas and a stray quote do not break the match.
    // "of" and "the" are passed over. The "mellitus" row expects the billable E119, not a header.
    void searchByPrefixAndWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("category") << "J20" << QStringList{"J200", "J209"};
        QTest::newRow("dotted prefix") << "j20.0" << QStringList{"J200"};
        QTest::newRow("two words") << "acute bronch" << QStringList{"J200", "J209", "J40", "J9801"};
        QTest::newRow("two words, other order")
            << "BRONCH ACUTE" << QStringList{"J200", "J209", "J40", "J9801"};
        QTest::newRow("word and punctuation") << "bronchitis, unsp" << QStringList{"J209"};
        QTest::newRow("three words") << "acute bronch myco" << QStringList{"J200"};
        QTest::newRow("word only in a header") << "mellitus" << QStringList{"E119"};
        QTest::newRow("no such word") << "zebra" << QStringList{};
        QTest::newRow("quote in the text") << "fever'" << QStringList{"R509"};
        QTest::newRow("little words are passed over")
            << "bronchitis of the acute" << QStringList{"J200", "J209", "J40"};
        QTest::newRow("abbreviation w/o") << "diabetes w/o" << QStringList{"E119"};
    }
    void searchByPrefixAndWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        // The returned search is dropped at once. It is only needed so that the fixture list gets
        // written into the database that codesFor reads.
        makeSearch();
        QCOMPARE(codesFor(text), codes);
    }

    // Whom a code applies to and whether it may stand alone come with the list.
    void sexAndPrimary() {
        makeSearch();
        // Dereferences the optional without a check, so every code named below must be in the
        // fixture list.
        auto code = [&](const char* c) {
            return *bf::sp_ICD_LoadICDCode(db->connection(), QLatin1String(c));
        };
        QCOMPARE(code("O80").sex, QStringLiteral("F"));
        QCOMPARE(code("N400").sex, QStringLiteral("M"));
        // J209 has no sex, and it compares equal to a null QString.
        QCOMPARE(code("J209").sex, QString());
        QCOMPARE(code("B950").allowAsPrimary, QStringLiteral("N"));
        QCOMPARE(code("J209").allowAsPrimary, QStringLiteral("Y"));
    }

    // A database without the list gets it at the first search, once; a second module finds it there.
    void loadedAtFirstUse() {
        // Precondition: a new test database starts without the list.
        QVERIFY(!bf::icdCodesLoaded(db->connection()));
        makeSearch();
        const auto count =
            db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoICD10")).toInt();
        QCOMPARE(count, 12);
        // A second search on the same connection is given a file path that does not exist. The
        // list is already in the database, so validation still succeeds and the row count stays at
        // 12.
        ICDCodeSearch again;
        again.InitConnection(&db->connection());
        again.ensureLoaded(QStringLiteral("/nonexistent/file.tsv"));
        QVERIFY(again.ValidateICDCode(QStringLiteral("a09")));
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoICD10")).toInt(),
                 12);
    }

    // The words of codes written before the word table existed are indexed by the upgrade.
    void wordsOfEarlierCodes() {
        // A plain INSERT fills only the code table and not the word index. The word search
        // therefore finds nothing until indexIcdWords indexes this row.
        db->connection().execute(
            QStringLiteral("INSERT INTO build_file.tbCoICD10 (ICDCode, Description, Billable) "
                           "VALUES ('R05', 'Cough', 1)"));
        QCOMPARE(codesFor(QStringLiteral("cough")), QStringList{});
        bf::indexIcdWords(db->connection());
        QCOMPARE(codesFor(QStringLiteral("cough")), QStringList{"R05"});
    }

    // The pick list by keys: words typed into its box narrow it, Enter takes the first row.
    void pickListByKeys() {
        ScriptedMessages messages;
        // Uses the real dialog-based picker in place of a scripted callback. Its messages go to
        // ScriptedMessages.
        auto search = std::make_unique<ICDCodeSearch>(frmICDSearch::picker(messages));
        search->InitConnection(&db->connection());
        fixture.load(*search);
        QStringList shown;
        // ValidateICDCode blocks inside the modal dialog's event loop. A zero timer queued
        // beforehand runs inside that loop, when the dialog is the active modal widget, and drives
        // it.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<frmICDSearch*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
            auto* grid = dialog->findChild<QTableWidget*>(QStringLiteral("grdList"));
            // The box is cleared before typing because the dialog may open with the validated text
            // ("J20") already in it.
            box->clear();
            QTest::keyClicks(box, QStringLiteral("bronchitis unsp"));
            // Column 0 of the grid shows the dotted code, so the check below expects "J20.9" while
            // the stored code is "J209".
            for (int r = 0; r < grid->rowCount(); ++r)
                shown << grid->item(r, 0)->text();
            // Enter takes the first row and ends the dialog, which lets ValidateICDCode return.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(search->ValidateICDCode(QStringLiteral("J20")));
        QCOMPARE(shown, QStringList{"J20.9"});
        QCOMPARE(search->clsICD.ICDCode, QStringLiteral("J209"));
    }
};

QTEST_MAIN(TestIcdSearch)
#include "tst_icdsearch.moc"
