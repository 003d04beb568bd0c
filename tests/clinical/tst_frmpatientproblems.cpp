// The patient-problem window driven by keys: a problem typed with its code found through the ICD-10
// search (the problem's words when the code box is empty), a refused entry, a correction, and a
// problem resolved and shown again with the resolved ones.
#include "AccessKeys.h"
#include "../components/IcdFixture.h"
#include "ClinicalFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "clinical/ui/frmPatientProblems.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using opd::app::Messages;
using opd::clinical::frmPatientProblems;
using opd::components::ICDCodeSearch;
using opd::db::build_file::IcdCode;
using opd::test::at;
using opd::test::ClinicalFixture;
using opd::test::IcdFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Each test slot runs against its own database, ICD search and form. `init` builds them and
// `cleanup` tears them down, so no row, message or search carries over from one test to the next.
class TestFrmPatientProblems : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    IcdFixture icdFile;
    // The form is given a raw pointer to this search, so `cleanup` resets `form` before `icd`.
    std::unique_ptr<ICDCodeSearch> icd;
    // Records every message the form shows, queues the answers the tests script, and keeps the
    // ones it did not expect. It is rebuilt in `init` so that each test starts empty.
    ScriptedMessages messages;
    std::unique_ptr<frmPatientProblems> form;
    QStringList searched; // texts the pick list was opened with

    // Looks a control up by its object name and stops the run with `qFatal` when it is missing. A
    // renamed control then fails loudly instead of crashing on a null pointer later.
    template <typename T> T* child(const char* name) {
        auto* w = form->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QTableWidget* grid() { return child<QTableWidget>("grdProblems"); }
    // `selectAll` makes the typed text replace whatever the box held. `Return` then commits it the
    // way a user would, which is what triggers the box's own handling (such as upper-casing the
    // code).
    void type(const char* box, const QString& text) {
        auto* edit = child<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Checks the button is enabled first, because a key on a disabled button does nothing and the
    // test would otherwise fail later at an unrelated comparison.
    void press(const char* name) {
        auto* b = child<QPushButton>(name);
        QVERIFY2(b->isEnabled(), name);
        QTest::keyClick(b, Qt::Key_Space);
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        searched.clear();
        // The employee `N1` must exist before the form is built with `N1` as its user, because the
        // grid later shows that employee's name, `GARCIA, ROSA`.
        ClinicalFixture f(db->connection());
        f.patient(QStringLiteral("H1"), QStringLiteral("BAUTISTA"), QStringLiteral("LUZ"));
        f.visit(QStringLiteral("V1"), QStringLiteral("H1"), at(2026, 3, 2, 8));
        f.employee(QStringLiteral("N1"), QStringLiteral("GARCIA"), QStringLiteral("ROSA"));
        // The scripted pick list takes the first code found for the text.
        icd = std::make_unique<ICDCodeSearch>(
            [this](ICDCodeSearch& s, const QString& text) -> std::optional<IcdCode> {
                searched << text;
                // Searches for at most ten codes and takes the first. An empty result gives
                // `nullopt`, so the pick list yields no code.
                const auto found = s.search(text, 10);
                return found.isEmpty() ? std::nullopt : std::optional<IcdCode>(found.first());
            });
        // The search gets its connection before `icdFile` loads the code list into it.
        icd->InitConnection(&db->connection());
        icdFile.load(*icd);
        form =
            std::make_unique<frmPatientProblems>(db->connection(), messages, icd.get(), QStringLiteral("N1"));
        form->HospNum = QStringLiteral("H1");
        form->IDNum = QStringLiteral("V1");
        form->PatientName = QStringLiteral("BAUTISTA, LUZ");
        // The patient and visit fields are set before `Form_Load` is called. The form is shown so
        // that focus and key clicks reach its controls.
        form->Form_Load();
        form->show();
    }
    void cleanup() {
        // Fails the test if the form showed any message the test had not scripted. This runs
        // before the form is destroyed.
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        form.reset();
        icd.reset();
        db.reset();
    }

    // Every Alt key of the window reaches one control.
    void accessKeysAreUnique() {
        const QStringList duplicates = opd::test::duplicateAccessKeys(form.get());
        QVERIFY2(duplicates.isEmpty(), qPrintable(duplicates.join(QLatin1Char('\n'))));
    }

    void problemByKeys() {
        type("txtProblem", QStringLiteral("Type 2 diabetes"));
        type("txtICDCode", QStringLiteral("e11.9"));
        // The code was typed in lower case. After `Return` the box holds it upper-cased, and the
        // description label is filled from the ICD list.
        QCOMPARE(child<QLineEdit>("txtICDCode")->text(), QStringLiteral("E11.9"));
        QCOMPARE(child<QLabel>("lblICDDescription")->text(),
                 QStringLiteral("Type 2 diabetes mellitus without complications"));
        press("cmdSave");
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(grid()->item(0, 0)->text(), QStringLiteral("Type 2 diabetes"));
        QCOMPARE(grid()->item(0, 1)->text(), QStringLiteral("E11.9"));
        // Column 3 holds the status and column 4 the name of the employee the form was opened
        // with.
        QCOMPARE(grid()->item(0, 3)->text(), QStringLiteral("Active"));
        QCOMPARE(grid()->item(0, 4)->text(), QStringLiteral("GARCIA, ROSA"));
        QCOMPARE(child<QLineEdit>("txtProblem")->text(), QString()); // ready for the next one
    }

    void codeFoundByTheProblemsWords() {
        type("txtProblem", QStringLiteral("acute bronchitis"));
        // The code box is empty, so Find searches with the problem's words. `searched` must hold
        // exactly that one text.
        press("cmdFind");
        QCOMPARE(searched, QStringList{QStringLiteral("acute bronchitis")});
        // Only the category `J20` is checked, because the full code is whichever the search
        // returns first for the words.
        QVERIFY(child<QLineEdit>("txtICDCode")->text().startsWith(QLatin1String("J20")));
    }

    void refusedEntries_data() {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no text") << ""
                                 << ""
                                 << "Type the problem.";
        QTest::newRow("unknown code") << "Cough"
                                      << "Z99.9"
                                      << "Z99.9 is not an ICD-10 code";
    }
    void refusedEntries() {
        QFETCH(QString, problem);
        QFETCH(QString, code);
        QFETCH(QString, message);
        // `setText` is used rather than `type`, so no `Return` is pressed and Save is the only
        // step that checks the entry.
        child<QLineEdit>("txtProblem")->setText(problem);
        child<QLineEdit>("txtICDCode")->setText(code);
        press("cmdSave");
        QCOMPARE(messages.shown.size(), 1);
        // Only the start of the message is compared, because the message may carry more text after
        // it.
        QVERIFY2(messages.last().text.startsWith(message), qPrintable(messages.last().text));
        QCOMPARE(grid()->rowCount(), 0);
    }

    void correctAndResolve() {
        type("txtProblem", QStringLiteral("Fevr"));
        press("cmdSave");
        // Right after a save, the Resolve button stays disabled until a row is selected.
        QVERIFY(!child<QPushButton>("cmdStatus")->isEnabled());
        // Selecting the row makes the next Save change that problem instead of adding one; the row
        // count staying at 1 shows it.
        grid()->setCurrentCell(0, 0);
        type("txtProblem", QStringLiteral("Fever"));
        press("cmdSave");
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(grid()->item(0, 0)->text(), QStringLiteral("Fever"));

        grid()->setCurrentCell(0, 0);
        // The Yes is queued before the press because the confirmation is asked during the button's
        // handling.
        messages.answer(Messages::Answer::Yes);
        press("cmdStatus");
        QCOMPARE(grid()->rowCount(), 0); // resolved problems are hidden
        child<QCheckBox>("chkResolved")->setChecked(true);
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(grid()->item(0, 3)->text(), QStringLiteral("Resolved"));
        // Column 6 must be filled once the problem is resolved.
        QVERIFY(!grid()->item(0, 6)->text().isEmpty());
    }
};

QTEST_MAIN(TestFrmPatientProblems)
#include "tst_frmpatientproblems.moc"
