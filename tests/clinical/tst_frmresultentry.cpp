// The result entry window driven by keys: who may save, entering services and diagnoses, saving, and
// a save that fails half-way.
#include "../components/IcdFixture.h"
#include "../registry/RegistryFixture.h"
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "clinical/ui/frmResultEntry.h"
#include "components/codesearch/clsCodeSearch.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>

using opd::clinical::frmResultEntry;
using opd::components::clsCodeSearch;
using opd::components::ICDCodeSearch;
using opd::db::build_file::IcdCode;
using opd::test::at;
using opd::test::FakeCurrentUser;
using opd::test::IcdFixture;
using opd::test::RegistryFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {
// Both tests open this patient, and open() defaults to this visit. stored() always binds this
// visit to its query, even when open() was given another idNum, so a query after a refused load
// reads this visit's rows.
const QString hospNum = QStringLiteral("00000031");
const QString visit = QStringLiteral("V-31");
} // namespace

// QtTest calls init() before and cleanup() after every test function and every data row, so each
// test starts on a new database with freshly built searches and messages.
class TestFrmResultEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Filled into the ICD search by init(), so the word lookups and the code checks below have
    // codes to find.
    IcdFixture icdList;
    ScriptedMessages messages;
    // Held by pointer so init() can rebuild it for every test and cleanup() can destroy it before
    // the database it was built from.
    std::unique_ptr<FakeCurrentUser> user;
    // The code search whose picker, set in init(), never chooses anything.
    std::unique_ptr<clsCodeSearch> codes;
    std::unique_ptr<ICDCodeSearch> icd;
    QString icdPick; // the code the scripted user picks from the ICD list

    // Builds the window with only the first right (viewResults) settable and the other two false.
    // HospNum and AdmissionNumber are set before Form_Load, which loads that visit. An idNum with
    // no visit makes the load report "Hosp. # (...) was never an out-patient." The window is made
    // active so that focus moves can be checked through QApplication::focusWidget().
    std::unique_ptr<frmResultEntry> open(bool viewResults, const QString& idNum = visit) {
        auto w = std::make_unique<frmResultEntry>(
            frmResultEntry::Services{db->connection(), messages, *user, *codes, *icd},
            frmResultEntry::Rights{viewResults, false, false});
        w->HospNum = hospNum;
        w->AdmissionNumber = idNum;
        w->show();
        QApplication::setActiveWindow(w.get());
        w->Form_Load();
        return w;
    }
    // A missing control stops the whole run with qFatal instead of failing one check, because
    // every later step would use the null pointer. T defaults to QLineEdit, the type of most entry
    // boxes.
    template <typename T = QLineEdit> static T* find(QWidget& w, const QString& name) {
        auto* child = w.findChild<T*>(name);
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }
    // selectAll makes the typed text replace whatever the box already holds. The closing Return
    // commits the entry, and that is what fills the neighbouring boxes and moves focus in the
    // tests below.
    static void typeInto(QWidget& w, const QString& name, const QString& text) {
        auto* box = find(w, name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Returns the single value of the query, with the visit bound to its one placeholder.
    QVariant stored(const QString& sql) { return db->connection().scalar(sql, {visit}); }

  private Q_SLOTS:
    // The patient is a male of 40; refusals() depends on the sex when it picks the gynecology
    // service. Services 1 and 9 are the only codes the service boxes can resolve.
    void init() {
        db = std::make_unique<TestDatabase>();
        auto& c = db->connection();
        RegistryFixture fixture(c);
        fixture.patient(
            hospNum, QStringLiteral("LIM"), QStringLiteral("JOSE"),
            {{QStringLiteral("Sex"), QStringLiteral("M")}, {QStringLiteral("Age"), QStringLiteral("40")}});
        fixture.visit(visit, hospNum, at(2025, 3, 4, 8));
        fixture.service(QStringLiteral("1"), QStringLiteral("MEDICINE"));
        fixture.service(QStringLiteral("9"), QStringLiteral("GYNECOLOGY"));
        // Resetting the messages keeps recorded texts and scripted answers from carrying over
        // between tests.
        messages = ScriptedMessages();
        user = std::make_unique<FakeCurrentUser>(db->url());
        codes = std::make_unique<clsCodeSearch>(clsCodeSearch::programIdentifier,
                                                [](const auto&, const auto&) { return std::nullopt; });
        codes->InitConnection(&c);
        icdPick.clear();
        // Stands in for the user choosing from the ICD list. It searches up to 100 matches for the
        // typed words and returns the one whose code equals icdPick. If none matches, it returns
        // nullopt, as when the list is cancelled. With icdPick "J209", the text "acute bronch"
        // resolves to J209.
        icd = std::make_unique<ICDCodeSearch>(
            [this](ICDCodeSearch& s, const QString& text) -> std::optional<IcdCode> {
                for (const IcdCode& code : s.search(text, 100))
                    if (code.code == icdPick)
                        return code;
                return std::nullopt;
            });
        icd->InitConnection(&c);
        icdList.load(*icd);
    }
    // The searches hold a pointer to the database's connection through InitConnection, so they are
    // reset before the database. Any message nobody scripted fails the test here, listed with '|'
    // between the texts.
    void cleanup() {
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        icd.reset();
        codes.reset();
        user.reset();
        db.reset();
    }

    // Save is offered only with the right and only over a visit that loaded.
    void saveNeedsRightAndVisit_data() {
        QTest::addColumn<bool>("viewResults");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("enabled");
        // The enabled column is also the number of history rows expected after cmdSave_Click.
        QTest::newRow("right, visit") << true << visit << true;
        QTest::newRow("no right, visit") << false << visit << false;
        QTest::newRow("right, no such visit") << true << QStringLiteral("NONE") << false;
    }
    void saveNeedsRightAndVisit() {
        QFETCH(bool, viewResults);
        QFETCH(QString, idNum);
        QFETCH(bool, enabled);
        auto w = open(viewResults, idNum);
        QCOMPARE(find<QPushButton>(*w, QStringLiteral("cmdSave"))->isEnabled(), enabled);
        if (idNum != visit)
            QCOMPARE(messages.texts(),
                     QStringList{QStringLiteral("Hosp. # (%1) was never an out-patient.").arg(hospNum)});
        // The slot is called directly, bypassing the button, so the disabled cases also check that
        // saving itself writes no history row.
        w->cmdSave_Click();
        QCOMPARE(
            stored(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatientHistory WHERE IDNum = ?"))
                .toInt(),
            enabled ? 1 : 0);
    }

    // The main window's work area at 1366x768 is about 1340x600: the window fits it and its buttons are
    // all in sight; the entries scroll instead.
    void fitsALowScreen() {
        auto w = open(true);
        // 560 leaves room inside the 600-pixel work area. The height check below fails if a
        // minimum size forces the window taller.
        w->resize(1340, 560);
        QCoreApplication::processEvents();
        QCOMPARE(w->height(), 560);
        for (const char* name : {"cmdCF4", "cmdOK", "cmdSave", "cmdCancel"}) {
            auto* button = find<QPushButton>(*w, QLatin1String(name));
            // mapTo gives the button's top-left corner in the window's coordinates, so the
            // rectangle can be compared with the window's own rect().
            const QRect where(button->mapTo(w.get(), QPoint(0, 0)), button->size());
            QVERIFY2(w->rect().contains(where), name);
        }
    }

    // "&Search" opens the master search on the names typed; the patient picked opens at his latest
    // visit; one without a visit is told so and the window stays on its own.
    void searchOpensThePickedPatientsLatestVisit() {
        // H2 has two visits, and V2B on 2025-05-06 is the later one. H3 has none.
        RegistryFixture fixture(db->connection());
        fixture.patient(QStringLiteral("H2"), QStringLiteral("REYES"), QStringLiteral("ANA"), {});
        fixture.visit(QStringLiteral("V2A"), QStringLiteral("H2"), at(2025, 1, 2, 8));
        fixture.visit(QStringLiteral("V2B"), QStringLiteral("H2"), at(2025, 5, 6, 9));
        fixture.patient(QStringLiteral("H3"), QStringLiteral("SANTOS"), QStringLiteral("LEA"), {});
        auto w = open(true);
        QStringList asked;
        QString pick = QStringLiteral("H2");
        // Records the three names it was asked with and returns whichever patient `pick` holds at
        // the time of the click.
        w->openMasterSearch = [&](const QString& last, const QString& first, const QString& middle) {
            asked << QStringList{last, first, middle}.join(QLatin1Char('|'));
            return std::optional<QString>(pick);
        };
        w->Form_Load(); // as the installer does: the search is set before the window loads
        find<QPushButton>(*w, QStringLiteral("cmdOK"))->click();
        // The middle name is empty, so the joined request ends with a bare separator.
        QCOMPARE(asked, QStringList{QStringLiteral("LIM|JOSE|")});
        QCOMPARE(find(*w, QStringLiteral("txtOPDNum"))->text(), QStringLiteral("V2B"));
        QCOMPARE(find(*w, QStringLiteral("txtLastName"))->text(), QStringLiteral("REYES"));
        pick = QStringLiteral("H3");
        find<QPushButton>(*w, QStringLiteral("cmdOK"))->click();
        QCOMPARE(messages.last().text, frmResultEntry::noVisit.arg(QStringLiteral("H3")));
        // After the refusal, the window still shows the visit of the previous pick.
        QCOMPARE(find(*w, QStringLiteral("txtOPDNum"))->text(), QStringLiteral("V2B"));
    }

    // A service, a diagnosis found by words and the notes, entered by keys and saved.
    void entryByKeysIsSaved() {
        auto w = open(true);
        // Code "1" resolves to its name in the next box, txtService_1.
        typeInto(*w, QStringLiteral("txtService_0"), QStringLiteral("1"));
        QCOMPARE(find(*w, QStringLiteral("txtService_1"))->text(), QStringLiteral("MEDICINE"));
        QVERIFY(find<QTimeEdit>(*w, QStringLiteral("dtServEndTime_0"))->isEnabled());
        QVERIFY(!find<QTimeEdit>(*w, QStringLiteral("dtServEndTime_1"))->isEnabled());
        find<QTimeEdit>(*w, QStringLiteral("dtServStartTime_0"))->setTime(QTime(8, 0));
        icdPick = QStringLiteral("J209");
        // The ICD list picks J209, and the boxes show it with a dot (J20.9) plus its description
        // in txtIcdCode_1. Focus then jumps to txtIcdCode_2, the next diagnosis code.
        typeInto(*w, QStringLiteral("txtIcdCode_0"), QStringLiteral("acute bronch"));
        QCOMPARE(find(*w, QStringLiteral("txtIcdCode_0"))->text(), QStringLiteral("J20.9"));
        QCOMPARE(find(*w, QStringLiteral("txtIcdCode_1"))->text(),
                 QStringLiteral("Acute bronchitis, unspecified"));
        QCOMPARE(QApplication::focusWidget(), find(*w, QStringLiteral("txtIcdCode_2")));
        // A code typed in full is accepted without the list, and it is stored as "R509": upper
        // case, without the dot.
        typeInto(*w, QStringLiteral("txtIcdCode_2"), QStringLiteral("r50.9"));
        auto* remarks = find<QPlainTextEdit>(*w, QStringLiteral("txtRemarks"));
        // The remarks time is enabled only once the remarks hold text.
        QVERIFY(!find<QTimeEdit>(*w, QStringLiteral("dtpRemarks_1"))->isEnabled());
        remarks->setFocus();
        // The apostrophe and the double quotes check that the text reaches the database unaltered.
        QTest::keyClicks(remarks, QStringLiteral("Patient's \"fever\" is gone"));
        QVERIFY(find<QTimeEdit>(*w, QStringLiteral("dtpRemarks_1"))->isEnabled());
        QTest::mouseClick(find<QPushButton>(*w, QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Data Successfully saved!")});
        QCOMPARE(stored(QStringLiteral("SELECT ServiceID1 FROM patient_data.tbOutPatient WHERE IDNum = ?"))
                     .toString(),
                 QStringLiteral("1"));
        QCOMPARE(stored(QStringLiteral("SELECT DiagnosisID1 FROM patient_data.tbOutPatient WHERE IDNum = ?"))
                     .toString(),
                 QStringLiteral("J209"));
        QCOMPARE(stored(QStringLiteral("SELECT DiagnosisID2 FROM patient_data.tbOutPatient WHERE IDNum = ?"))
                     .toString(),
                 QStringLiteral("R509"));
        QCOMPARE(stored(QStringLiteral("SELECT Remarks FROM patient_data.tbOutPatient WHERE IDNum = ?"))
                     .toString(),
                 QStringLiteral("Patient's \"fever\" is gone"));
        // Only the time is compared, since the date part of the start comes from elsewhere than
        // the time box.
        QCOMPARE(
            stored(QStringLiteral("SELECT ServDateStart1 FROM patient_data.tbOutPatient WHERE IDNum = ?"))
                .toDateTime()
                .time(),
            QTime(8, 0));
        // A successful save closes the window.
        QVERIFY(!w->isVisible());
    }

    // Entry refusals: a male patient's gynecology service, the same diagnosis twice, a code that needs
    // more characters when the list is cancelled, an end time before the start.
    void refusals() {
        auto w = open(true);
        // The patient is male, so service 9 (GYNECOLOGY) is refused and its name box stays empty.
        typeInto(*w, QStringLiteral("txtService_0"), QStringLiteral("9"));
        QCOMPARE(messages.texts().last(), QStringLiteral("Cannot use this service for male patient..."));
        QCOMPARE(find(*w, QStringLiteral("txtService_1"))->text(), QString());
        typeInto(*w, QStringLiteral("txtIcdCode_0"), QStringLiteral("J20.9"));
        // Box 4 holds the third diagnosis. "j209" matches J20.9 after case and dot are ignored,
        // and the message names the earlier entry's diagnosis number.
        typeInto(*w, QStringLiteral("txtIcdCode_4"), QStringLiteral("j209"));
        QCOMPARE(messages.texts().last(),
                 QStringLiteral("ICD Code J20.9 is already entered as Diagnosis ID 1."));
        QCOMPARE(find(*w, QStringLiteral("txtIcdCode_5"))->text(), QString());
        // icdPick is empty here, so the list lookup finds nothing, as if cancelled. E11 stays in
        // the box with no description.
        typeInto(*w, QStringLiteral("txtIcdCode_6"), QStringLiteral("E11"));
        QCOMPARE(find(*w, QStringLiteral("txtIcdCode_7"))->text(), QString());
        // Saving with a code never looked up is refused, and so is an end before the start.
        QTest::mouseClick(find<QPushButton>(*w, QStringLiteral("cmdSave")), Qt::LeftButton);
        // Box 6 is diagnosis 4: the code boxes sit at even indices, so index 6 gives 6/2 + 1 = 4.
        QVERIFY2(messages.texts().last().startsWith(QStringLiteral("Diagnosis ID 4: E11 is not")),
                 qPrintable(messages.texts().last()));
        // Removing the unresolved codes lets the next save pass the code check and reach the time
        // check.
        find(*w, QStringLiteral("txtIcdCode_4"))->clear();
        find(*w, QStringLiteral("txtIcdCode_6"))->clear();
        auto* findings = find<QPlainTextEdit>(*w, QStringLiteral("txtFindings"));
        findings->setPlainText(QStringLiteral("Bronchitis"));
        find<QTimeEdit>(*w, QStringLiteral("dtpFinalDiag_1"))->setTime(QTime(10, 0));
        // 10:00 in one Final Diagnosis time box and 9:00 in the other put the end an hour before
        // the start.
        find<QTimeEdit>(*w, QStringLiteral("dtpFinalDiag_3"))->setTime(QTime(9, 0));
        QTest::mouseClick(find<QPushButton>(*w, QStringLiteral("cmdSave")), Qt::LeftButton);
        QCOMPARE(messages.texts().last(),
                 QStringLiteral("The end time of Final Diagnosis / Findings comes before its start time."));
        // Neither refused save wrote the diagnosis J20.9.
        QVERIFY(stored(QStringLiteral("SELECT DiagnosisID1 FROM patient_data.tbOutPatient WHERE IDNum = ?"))
                    .toString()
                    .isEmpty());
    }

    // The remarks' times cannot be written: the user is told, the window keeps its contents, and
    // nothing of the save is left in the database.
    void failedSaveKeepsWindowAndChangesNothing() {
        auto& c = db->connection();
        // The trigger aborts any update that sets RemarksDateTime to a value. A save with remarks
        // therefore fails only after its earlier writes. SQLite takes the body inline; PostgreSQL
        // needs a trigger function first.
        if (TestDatabase::backend() == opd::db::Backend::Sqlite) {
            c.execute(
                QStringLiteral("CREATE TRIGGER patient_data.fail_remarks BEFORE UPDATE OF RemarksDateTime ON "
                               "tbOutPatient WHEN NEW.RemarksDateTime IS NOT NULL BEGIN "
                               "SELECT RAISE(ABORT, 'injected failure'); END"));
        } else {
            c.execute(QStringLiteral(
                "CREATE FUNCTION patient_data.fail_remarks() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION 'injected failure'; END $$"));
            c.execute(QStringLiteral(
                "CREATE TRIGGER fail_remarks BEFORE UPDATE OF RemarksDateTime ON "
                "patient_data.tbOutPatient FOR EACH ROW WHEN (NEW.RemarksDateTime IS NOT NULL) "
                "EXECUTE FUNCTION patient_data.fail_remarks()"));
        }
        auto w = open(true);
        typeInto(*w, QStringLiteral("txtService_0"), QStringLiteral("1"));
        // HEENT and a service give the save other writes before the remarks time. The checks at
        // the end show that none of them remained.
        find<QPlainTextEdit>(*w, QStringLiteral("txtHEENT"))->setPlainText(QStringLiteral("normal"));
        find<QPlainTextEdit>(*w, QStringLiteral("txtRemarks"))->setPlainText(QStringLiteral("follow up"));
        QTest::mouseClick(find<QPushButton>(*w, QStringLiteral("cmdSave")), Qt::LeftButton);
        const QStringList texts = messages.texts();
        // The first message carries the database's own error text; the second is the window's
        // notice asking to save again.
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].contains(QStringLiteral("injected failure")), qPrintable(texts[0]));
        QCOMPARE(
            texts[1],
            QStringLiteral("An error has occured while saving the data. Please click on SAVE to try again."));
        QCOMPARE(messages.last().caption, QStringLiteral("Notification"));
        QVERIFY(w->isVisible());
        QCOMPARE(find<QPlainTextEdit>(*w, QStringLiteral("txtRemarks"))->toPlainText(),
                 QStringLiteral("follow up"));
        // COALESCE makes a NULL and an empty string read alike, so the check holds whichever way
        // an unsaved column looks.
        QVERIFY(stored(QStringLiteral(
                           "SELECT COALESCE(ServiceID1, '') FROM patient_data.tbOutPatient WHERE IDNum = ?"))
                    .toString()
                    .isEmpty());
        QCOMPARE(
            stored(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatientProfile WHERE IDNum = ?"))
                .toInt(),
            0);
    }
};

QTEST_MAIN(TestFrmResultEntry)
#include "tst_frmresultentry.moc"
