/*
 * Drives the master search form as a clerk would, through named controls, keys and clicks, over
 * eight patients inserted into a fresh TestDatabase before each test. Message boxes go to
 * ScriptedMessages, which records each text, caption, icon and button set and gives back scripted
 * answers; cleanup fails any test that raised a message nobody scripted. open() builds the form on
 * the search object and the messages. Its newRegistration and previousRecords callbacks stand in
 * for the screens the form would hand on to. The tests cover searching and its grid, the checks
 * run on leaving a box, access keys, choosing a patient, new registration and previous records.
 */
#include "AccessKeys.h"
#include "ScriptedMessages.h"
#include "app/ui/AltKeys.h"
#include "TestDatabase.h"
#include "components/mastersearch/clsPatientSearch.h"
#include "components/mastersearch/frmMasterSearch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using opd::app::Messages;
using opd::components::clsPatientSearch;
using opd::components::frmMasterSearch;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;
using Answer = Messages::Answer;
using Bills = QList<QPair<double, double>>; // amount billed, amount paid

// Lets a list of scripted answers serve as a data-table column.
Q_DECLARE_METATYPE(QList<Answer>)

namespace {

// Message texts are compared whole, so these must match the form's wording exactly, line breaks
// included.
const QString labelsMessage =
    QStringLiteral("Please enter labels like Jr, Sr, II, VI or the like in the patient's firstname...");
const QString registrationQuestion = QStringLiteral(
    "There is at least one record that matches your search criteria.\n"
    "You can choose to use that registration by double-click on the person's name on the list.\n"
    "Are you sure you want to create a new hospital no. instead?");

// Raw Latin-1 strings, converted with QString::fromLatin1 when the rows are inserted in init.
struct Patient {
    const char* hospNum;
    const char* last;
    const char* first;
    const char* middle;
    const char* sex;
    QDate born;
};

// The patients of every test; ages are kept relative to today so that they stay true.
QList<Patient> patients() {
    // Patient 4 turns 30 today and patient 5 turns 30 tomorrow, so patient 5 is still 29; patient
    // 6 is 41. The age rows of the search tests rest on these three.
    const QDate today = QDate::currentDate();
    // Hospital number 00000042 lets a search without leading zeros be tested, and O'BRIEN gives a
    // last name with an apostrophe.
    return {
        {"1", "DELA CRUZ", "JUAN", "SANTOS", "M", QDate(1980, 5, 7)},
        {"2", "DELA CRUZ", "MARIA", "REYES", "F", QDate(1980, 5, 20)},
        {"3", "DELA ROSA", "JUAN", "GARCIA", "M", QDate(1975, 11, 2)},
        {"4", "SANTOS", "ANA", "CRUZ", "F", today.addYears(-30)},
        {"5", "SANTOS", "PEDRO", "LIM", "M", today.addYears(-30).addDays(1)},
        {"6", "SANTOS", "LUIS", "TAN", "M", today.addYears(-41)},
        {"7", "O'BRIEN", "JOHN", "PAUL", "M", QDate(1960, 1, 1)},
        {"00000042", "REYES", "LIZA", "CRUZ", "F", QDate(1999, 9, 9)},
    };
}

} // namespace

class TestMasterSearchForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<clsPatientSearch> search;
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<frmMasterSearch> form;
    QStringList registered; // what "New &Registration" handed on

    // qFatal stops the whole run and names the missing control, instead of letting a test
    // dereference null.
    template <typename T> T* control(const QString& name) {
        T* widget = form->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QLineEdit* box(const QString& name) { return control<QLineEdit>(name); }
    QPushButton* button(const QString& name) { return control<QPushButton>(name); }
    QTableWidget* grid() { return control<QTableWidget>(QStringLiteral("grdPatient")); }

    // Reads the hospital-number column from top to bottom, so the expected lists below also check
    // the grid's order.
    QStringList listedHospNums() {
        QStringList list;
        for (int r = 0; r < grid()->rowCount(); ++r)
            list << grid()->item(r, frmMasterSearch::colHospNum)->text();
        return list;
    }

    // Each call replaces the form, and a last name set before show() is searched for at once. The
    // wait for an active window matters because keyboard focus, which many tests check, needs the
    // window to be active.
    void open(const QString& lastName = {}) {
        form = std::make_unique<frmMasterSearch>(*search, *messages);
        form->LastName = lastName;
        // Records what the form hands on for a new registration; registered stays empty when this
        // is never called.
        form->newRegistration = [this](const QString& last, const QString& first, const QString& middle) {
            registered = {last, first, middle};
        };
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Types the last name, which offers "&Search" again, and searches.
    void searchFor(const QString& last) {
        // Typed with key clicks rather than setText, so the typing filter and the re-enabling of
        // Search apply as they would for the clerk.
        QLineEdit* name = box(QStringLiteral("txtName_0"));
        name->clear();
        QTest::keyClicks(name, last);
        button(QStringLiteral("Command1_0"))->click();
    }
    void addBill(const QString& hospNum, double amount, double paid) {
        // Each bill gets visit number V plus the hospital number, with the current time as its
        // date.
        db->connection().insertRow(QStringLiteral("billing.tbPatientBill"),
                                   {{QStringLiteral("HospNum"), hospNum},
                                    {QStringLiteral("IDNum"), QStringLiteral("V") + hospNum},
                                    {QStringLiteral("BillDate"), QDateTime::currentDateTime()},
                                    {QStringLiteral("Amount"), amount},
                                    {QStringLiteral("AmountPaid"), paid}});
    }
    // Leaves the box with Enter, as the clerk does, and lets a refused check take the focus back.
    void leave(QLineEdit* from) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        // Processing events lets a check that sends the focus back finish before the test reads
        // the focus.
        QCoreApplication::processEvents();
    }

  private Q_SLOTS:
    void initTestCase() { opd::app::dropUnansweredAltKeys(qApp); }
    void init() {
        db = std::make_unique<TestDatabase>();
        // Inserted anew for each test, so every test starts from the same eight patients.
        for (const Patient& p : patients())
            db->connection().insertRow(QStringLiteral("patient_data.tbMaster"),
                                       {{QStringLiteral("HospNum"), QString::fromLatin1(p.hospNum)},
                                        {QStringLiteral("LastName"), QString::fromLatin1(p.last)},
                                        {QStringLiteral("FirstName"), QString::fromLatin1(p.first)},
                                        {QStringLiteral("MiddleName"), QString::fromLatin1(p.middle)},
                                        {QStringLiteral("Sex"), QString::fromLatin1(p.sex)},
                                        {QStringLiteral("BirthDate"), p.born.startOfDay()}});
        search = std::make_unique<clsPatientSearch>();
        search->InitConnection(&db->connection());
        messages = std::make_unique<ScriptedMessages>();
        registered.clear();
    }
    void cleanup() {
        // Checked before anything is reset, while messages still holds what was raised.
        if (messages)
            QVERIFY2(messages->unexpected.isEmpty(), qPrintable(messages->unexpected.join(QLatin1Char('|'))));
        // The form goes first because it was built on the search object and the messages.
        form.reset();
        search.reset();
        messages.reset();
        db.reset();
    }

    // --- Searching ---------------------------------------------------------------------------------

    void searchFindsWhatTheBoxesAskFor_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("boxes"); // "name=text" for the text boxes and the two lists
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("expected");

        // The last name matches as a prefix, and results are listed by last name and then first
        // name. The SANTOS rows show this as 4, 6, 5 for ANA, LUIS, PEDRO.
        QTest::newRow("last-name prefix")
            << 0 << QStringList{"txtName_0=DELA"} << QStringList{} << QStringList{"1", "2", "3"};
        // setText bypasses the typing filter, so this row shows that the search itself ignores
        // case and outer blanks.
        QTest::newRow("small letters and blanks, pasted")
            << 0 << QStringList{"txtName_0= dela cruz "} << QStringList{} << QStringList{"1", "2"};
        QTest::newRow("full name") << 0
                                   << QStringList{"txtName_0=DELA CRUZ", "txtName_1=JUAN", "txtName_2=SAN"}
                                   << QStringList{} << QStringList{"1"};
        QTest::newRow("female") << 0 << QStringList{"txtName_0=DELA"} << QStringList{"Option1_1"}
                                << QStringList{"2"};
        QTest::newRow("hospital number on its tab")
            << 1 << QStringList{"txtHospNum=3"} << QStringList{} << QStringList{"3"};
        // Typing 42 finds 00000042, so leading zeros are not needed.
        QTest::newRow("hospital number without its leading zeros")
            << 1 << QStringList{"txtHospNum=42"} << QStringList{} << QStringList{"00000042"};
        // On the names tab a typed hospital number is left out, so all three SANTOS patients are
        // listed.
        QTest::newRow("hospital number only counts on its tab")
            << 0 << QStringList{"txtName_0=SANTOS", "txtHospNum=3"} << QStringList{}
            << QStringList{"4", "6", "5"};
        QTest::newRow("birth year") << 2 << QStringList{"txtBirthYear=1980"} << QStringList{}
                                    << QStringList{"1", "2"};
        QTest::newRow("birth year and month") << 2 << QStringList{"txtBirthYear=1980", "cboBirthMonth=5"}
                                              << QStringList{} << QStringList{"1", "2"};
        QTest::newRow("whole birth date")
            << 2 << QStringList{"txtBirthYear=1980", "cboBirthMonth=5", "cboBirthDay=7"} << QStringList{}
            << QStringList{"1"};
        QTest::newRow("another whole birth date")
            << 2 << QStringList{"txtBirthYear=1975", "cboBirthMonth=11", "cboBirthDay=2"} << QStringList{}
            << QStringList{"3"};
        // Without a month the day is dropped, so both 1980 patients are found.
        QTest::newRow("a day without a month") << 2 << QStringList{"txtBirthYear=1980", "cboBirthDay=7"}
                                               << QStringList{} << QStringList{"1", "2"};
        QTest::newRow("age equal to")
            << 2 << QStringList{"txtAge_0=30"} << QStringList{"optAge_0"} << QStringList{"4"};
        // The minus sign is ignored, so -30 finds the same patient as 30.
        QTest::newRow("age typed negative")
            << 2 << QStringList{"txtAge_0=-30"} << QStringList{"optAge_0"} << QStringList{"4"};
        QTest::newRow("age between") << 2 << QStringList{"txtAge_1=29", "txtAge_2=30"}
                                     << QStringList{"optAge_1"} << QStringList{"4", "5"};
        // Reversed bounds give the same patients as 29 to 30.
        QTest::newRow("age between, bounds reversed") << 2 << QStringList{"txtAge_1=30", "txtAge_2=29"}
                                                      << QStringList{"optAge_1"} << QStringList{"4", "5"};
        QTest::newRow("age between 30 and 41") << 2 << QStringList{"txtAge_1=30", "txtAge_2=41"}
                                               << QStringList{"optAge_1"} << QStringList{"4", "6"};
        QTest::newRow("names, sex and ages together")
            << 2 << QStringList{"txtName_0=SANTOS", "txtAge_1=29", "txtAge_2=41"}
            << QStringList{"Option1_0", "optAge_1"} << QStringList{"6", "5"};
        // An apostrophe can only arrive by pasting, since typing removes it, and it must still
        // find O'BRIEN.
        QTest::newRow("apostrophe pasted")
            << 0 << QStringList{"txtName_0=O'BRIEN"} << QStringList{} << QStringList{"7"};
        // A pasted statement is just a name that no patient has; the row count at the end shows
        // the table is untouched.
        QTest::newRow("statement pasted as a name")
            << 0 << QStringList{"txtName_0='; DROP TABLE patient_data.tbMaster; --"} << QStringList{}
            << QStringList{};
    }
    void searchFindsWhatTheBoxesAskFor() {
        QFETCH(int, tab);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, options);
        QFETCH(QStringList, expected);
        open();
        // The focus waits on "&Search", so that leaving the last-name box (tested below) plays no part.
        button(QStringLiteral("Command1_0"))->setFocus();
        for (const QString& option : options) {
            // Options of a hidden tab are clicked as the clerk would, on their own tab.
            auto* o = control<QRadioButton>(option);
            control<QTabWidget>(QStringLiteral("tabSearch"))
                ->setCurrentIndex(option.startsWith(u'O') ? 0 : 2);
            o->click();
        }
        control<QTabWidget>(QStringLiteral("tabSearch"))->setCurrentIndex(tab);
        for (const QString& entry : boxes) {
            const QString name = entry.section(u'=', 0, 0);
            const QString text = entry.section(u'=', 1);
            // Birth month and day are lists, set by their text; every other entry is a line edit.
            if (auto* list = form->findChild<QComboBox*>(name))
                list->setCurrentText(text);
            else
                box(name)->setText(text);
        }
        button(QStringLiteral("Command1_0"))->click();
        QCOMPARE(listedHospNums(), expected);
        // The grid is enabled only when the search found someone.
        QCOMPARE(grid()->isEnabled(), !expected.isEmpty());
        // After a search, Search stays disabled until something is typed, and Command1_3, the
        // new-registration button, is offered.
        QVERIFY(!button(QStringLiteral("Command1_0"))->isEnabled());
        QVERIFY(button(QStringLiteral("Command1_3"))->isEnabled());
        // PreviousRecords stays N unless the clerk leaves for previous records, as
        // previousRecordsWaitForTheirScreen shows.
        QCOMPARE(form->PreviousRecords, QStringLiteral("N"));
        if (!expected.isEmpty()) {
            QVERIFY(grid()->hasFocus());
            QCOMPARE(grid()->currentRow(), 0);
            QCOMPARE(grid()->currentColumn(), 0);
        }
        // Every search, pasted statements included, leaves all eight patients in the table.
        QCOMPARE(
            db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")).toInt(),
            int(patients().size()));
    }

    void aLastNameGivenSearchesAtOnce() {
        open(QStringLiteral("DELA CRUZ"));
        QCOMPARE(box(QStringLiteral("txtName_0"))->text(), QStringLiteral("DELA CRUZ"));
        // The name given through LastName is put in the box and searched for at once, without any
        // click.
        QCOMPARE(listedHospNums(), (QStringList{"1", "2"}));
    }

    void newSearchKeepsTheSexChosen() {
        open();
        control<QRadioButton>(QStringLiteral("Option1_1"))->click();
        searchFor(QStringLiteral("DELA CRUZ"));
        QCOMPARE(listedHospNums(), QStringList{"2"});
        // Command1_1 empties the last-name box and unchecks the female option. The second search
        // still finds only the woman, so the chosen sex is kept.
        button(QStringLiteral("Command1_1"))->click();
        QVERIFY(box(QStringLiteral("txtName_0"))->text().isEmpty());
        QVERIFY(!control<QRadioButton>(QStringLiteral("Option1_1"))->isChecked());
        searchFor(QStringLiteral("DELA CRUZ"));
        QCOMPARE(listedHospNums(), QStringList{"2"});
    }

    void typingRules() {
        open();
        QLineEdit* last = box(QStringLiteral("txtName_0"));
        last->setFocus();
        // Letters are upper-cased, and the apostrophe, full stop and digit are dropped, while the
        // hyphen, comma and blank stay.
        QTest::keyClicks(last, QStringLiteral("o'bri-en, jr.1"));
        QCOMPARE(last->text(), QStringLiteral("OBRI-EN, JR"));
        control<QTabWidget>(QStringLiteral("tabSearch"))->setCurrentIndex(1);
        QLineEdit* number = box(QStringLiteral("txtHospNum"));
        number->setFocus();
        // In the hospital-number box letters are upper-cased and digits kept, but the apostrophe
        // is dropped.
        QTest::keyClicks(number, QStringLiteral("a'1"));
        QCOMPARE(number->text(), QStringLiteral("A1"));
        // Typing after a search offers "&Search" again.
        button(QStringLiteral("Command1_0"))->click();
        QVERIFY(!button(QStringLiteral("Command1_0"))->isEnabled());
        QTest::keyClicks(number, QStringLiteral("2"));
        QVERIFY(button(QStringLiteral("Command1_0"))->isEnabled());
    }

    // --- Leaving a name box or the year box --------------------------------------------------------

    void leavingANameBoxChecksIt_data() {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("staysInBox");

        // Every row starts with no scripted answers, since none of these checks asks a question.
        QTest::newRow("known last name") << "txtName_0"
                                         << "DELA CRUZ" << QList<Answer>{} << QStringList{} << false;
        // An empty last name keeps the focus without showing any message.
        QTest::newRow("empty last name") << "txtName_0"
                                         << "" << QList<Answer>{} << QStringList{} << true;
        // JR, III and IV at the end of a last name are refused with the labels message, and the
        // focus stays in the box.
        QTest::newRow("JR at the end") << "txtName_0"
                                       << "CRUZ JR" << QList<Answer>{} << QStringList{labelsMessage} << true;
        QTest::newRow("III at the end")
            << "txtName_0"
            << "SANTOS III" << QList<Answer>{} << QStringList{labelsMessage} << true;
        QTest::newRow("IV at the end") << "txtName_0"
                                       << "CRUZ IV" << QList<Answer>{} << QStringList{labelsMessage} << true;
        // A name no patient has yet is said beside the boxes (below), not asked: the clerk goes on.
        QTest::newRow("IVES, a name no patient has yet")
            << "txtName_0"
            << "IVES" << QList<Answer>{} << QStringList{} << false;
        QTest::newRow("empty middle name") << "txtName_2"
                                           << "" << QList<Answer>{} << QStringList{} << false;
        // The middle name gets the same suffix check but may be empty. The first name is not
        // checked, as it is where the labels belong.
        QTest::newRow("middle name with a suffix")
            << "txtName_2"
            << "SR" << QList<Answer>{} << QStringList{labelsMessage} << true;
        QTest::newRow("first name is not checked") << "txtName_1"
                                                   << "JR" << QList<Answer>{} << QStringList{} << false;
    }
    void leavingANameBoxChecksIt() {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QList<Answer>, answers);
        QFETCH(QStringList, shown);
        QFETCH(bool, staysInBox);
        open();
        messages->answers = answers;
        QLineEdit* name = box(boxName);
        name->setText(typed);
        leave(name);
        QCOMPARE(messages->texts(), shown);
        // QTRY_COMPARE waits because the focus may come back to the box only after queued events.
        QTRY_COMPARE(name->hasFocus(), staysInBox);
        if (!shown.isEmpty())
            QCOMPARE(messages->last().icon, Messages::Icon::Critical);
        auto* doubt = control<QLabel>(QStringLiteral("lblSpellingDoubt"));
        // Among these rows the spelling doubt shows for IVES alone, and it quotes the name with a
        // blank on each side.
        QCOMPARE(doubt->isVisible(), typed == QLatin1String("IVES"));
        if (doubt->isVisible())
            QVERIFY(doubt->text().startsWith(
                QStringLiteral("The last name ' IVES ' may not be spelled correctly.")));
    }

    // Keys typed on after leaving a doubtful last name reach the next box: nothing opens to take them.
    void keysTypedAheadReachTheNextBox() {
        open();
        QLineEdit* last = box(QStringLiteral("txtName_0"));
        // The window must be active for the key clicks to follow QApplication::focusWidget.
        last->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(last->window()));
        last->setFocus();
        // Each key goes to whatever has the focus at that moment, so the Tab moves on to the
        // first-name box, where JOSE must land.
        for (const QString& key : {QStringLiteral("REYES SANTOS"), QStringLiteral("\t"), QStringLiteral("JOSE")})
            for (const QChar ch : key)
                if (ch == QLatin1Char('\t'))
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                else
                    QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        // REYES SANTOS is no patient's last name, which is what brings up the doubt label checked
        // below.
        QCOMPARE(last->text(), QStringLiteral("REYES SANTOS"));
        QCOMPARE(box(QStringLiteral("txtName_1"))->text(), QStringLiteral("JOSE"));
        QVERIFY(messages->shown.isEmpty());
        QVERIFY(control<QLabel>(QStringLiteral("lblSpellingDoubt"))->isVisible());
    }

    // Alt + a letter moves to the control that carries it and never types into the box with the focus,
    // where the letter would have changed the name searched for.
    void altKeysReachTheirControls_data() {
        // QKeyCombination holds a key and its modifiers in one data-table cell.
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("focused");
        QTest::newRow("Alt+F first name") << (Qt::AltModifier | Qt::Key_F) << "txtName_1";
        QTest::newRow("Alt+I middle name") << (Qt::AltModifier | Qt::Key_I) << "txtName_2";
        QTest::newRow("Alt+M male") << (Qt::AltModifier | Qt::Key_M) << "Option1_0";
        // Alt with a letter or digit that no control carries leaves the focus where it was.
        QTest::newRow("Alt+Q no control") << (Qt::AltModifier | Qt::Key_Q) << "txtName_0";
        QTest::newRow("Alt+7 no control") << (Qt::AltModifier | Qt::Key_7) << "txtName_0";
    }
    void altKeysReachTheirControls() {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, focused);
        open();
        // No two controls on the form may share an access key, or one of these rows could reach
        // the wrong control.
        QCOMPARE(opd::test::duplicateAccessKeys(form.get()), QStringList());
        QLineEdit* last = box(QStringLiteral("txtName_0"));
        last->setFocus();
        // DELA is typed first so the rows can show that Alt never adds its letter to the name.
        QTest::keyClicks(last, QStringLiteral("DELA"));
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        QCOMPARE(last->text(), QStringLiteral("DELA"));
        // Nor does the letter reach the first-name or middle-name box.
        for (int i = 1; i < 3; ++i)
            QCOMPARE(box(QStringLiteral("txtName_%1").arg(i))->text(), QString());
    }

    void leavingTheYearBoxChecksIt_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        // These are the same bounds as the birth-year check: 1799 and next year are refused with a
        // message and keep the focus, while an empty box passes.
        QTest::newRow("1799") << "1799" << true;
        QTest::newRow("1800") << "1800" << false;
        QTest::newRow("next year") << QString::number(QDate::currentDate().year() + 1) << true;
        QTest::newRow("empty") << "" << false;
    }
    void leavingTheYearBoxChecksIt() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        open();
        control<QTabWidget>(QStringLiteral("tabSearch"))->setCurrentIndex(2);
        QLineEdit* year = box(QStringLiteral("txtBirthYear"));
        year->setText(typed);
        leave(year);
        QCOMPARE(messages->texts(),
                 refused ? QStringList{QStringLiteral("Invalid year of birth...")} : QStringList{});
        QTRY_COMPARE(year->hasFocus(), refused);
    }

    // --- Choosing a patient ----------------------------------------------------------------------

    void choosingReturnsThePatientAndTellsOfUnpaidBills_data() {
        QTest::addColumn<Bills>("bills");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no bill") << Bills{} << QStringList{};
        QTest::newRow("bill paid") << Bills{{500.0, 500.0}} << QStringList{};
        // Unpaid amounts are summed over the bills: 500 - 349.75 + 20 - 0 = 170.25.
        QTest::newRow("bill partly paid")
            << Bills{{500.0, 349.75}, {20.0, 0.0}}
            << QStringList{QStringLiteral("The patient has unpaid bill of 170.25")};
    }
    void choosingReturnsThePatientAndTellsOfUnpaidBills() {
        QFETCH(Bills, bills);
        QFETCH(QStringList, shown);
        // All bills belong to patient 2, MARIA, the second of the two DELA CRUZ rows.
        for (const auto& [amount, paid] : bills)
            addBill(QStringLiteral("2"), amount, paid);
        open();
        searchFor(QStringLiteral("DELA CRUZ"));
        // Row 1 is MARIA, and Enter on the grid chooses her and closes the form as accepted.
        grid()->setCurrentCell(1, 0);
        QTest::keyClick(grid(), Qt::Key_Return);
        QCOMPARE(messages->texts(), shown);
        if (!shown.isEmpty()) {
            QCOMPARE(messages->last().caption, QStringLiteral("Message"));
            QCOMPARE(messages->last().icon, Messages::Icon::Information);
        }
        QCOMPARE(form->ReturnedValue, QStringLiteral("2"));
        // The chosen name reads LAST, FIRST MIDDLE.
        QCOMPARE(form->ChosenName, QStringLiteral("DELA CRUZ, MARIA REYES"));
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QVERIFY(!form->isVisible());
    }

    void anEmptyValueIsNotAChoice() {
        // Patient 1's unpaid bill must not be reported, since no choice is made.
        addBill(QStringLiteral("1"), 100.0, 0.0);
        open();
        form->ReturnColumn = frmMasterSearch::colLastVisit; // nobody here has visited yet
        searchFor(QStringLiteral("DELA CRUZ"));
        // A double click is a click and then the double click, as the window system sends them.
        const QPoint at = grid()->visualRect(grid()->model()->index(0, 0)).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        // The refusal is the only message, and the form stays open with no value returned.
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("You must choose a name from the list")});
        QCOMPARE(messages->last().caption, QStringLiteral("Notification"));
        QVERIFY(form->ReturnedValue.isEmpty());
        QVERIFY(form->isVisible());
    }

    // --- New registration and previous records ----------------------------------------------------

    void newRegistrationAfterAMatch_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("registers");
        QTest::newRow("Yes") << Answer::Yes << true;
        QTest::newRow("No") << Answer::No << false;
        QTest::newRow("Cancel") << Answer::Cancel << false;
    }
    void newRegistrationAfterAMatch() {
        QFETCH(Answer, answer);
        QFETCH(bool, registers);
        open();
        // With JUAN as first name, DELA CRUZ JUAN matches patient 1, so the question is asked.
        box(QStringLiteral("txtName_1"))->setText(QStringLiteral("JUAN"));
        searchFor(QStringLiteral("DELA CRUZ"));
        // The answer is scripted before the click that raises the question.
        messages->answer(answer);
        button(QStringLiteral("Command1_3"))->click();
        QCOMPARE(messages->texts(), QStringList{registrationQuestion});
        const Messages::Message& asked = messages->last();
        QCOMPARE(asked.caption, QStringLiteral("Verification"));
        QCOMPARE(asked.icon, Messages::Icon::Exclamation);
        QCOMPARE(asked.buttons, Messages::Buttons::YesNoCancel);
        // The default is Cancel, and only Yes hands the names on and closes the form; the middle
        // name is handed on empty.
        QCOMPARE(asked.defaultAnswer, Answer::Cancel);
        const QStringList expected = registers ? QStringList{"DELA CRUZ", "JUAN", ""} : QStringList{};
        QCOMPARE(registered, expected);
        QCOMPARE(form->isVisible(), !registers);
    }

    void newRegistrationWithoutAMatchAsksNothing() {
        open();
        searchFor(QStringLiteral("ZAMORA"));
        // ZAMORA matches nobody, and the disabled grid shows there is no match to warn about.
        QVERIFY(!grid()->isEnabled());
        button(QStringLiteral("Command1_3"))->click();
        QVERIFY(messages->shown.isEmpty());
        QCOMPARE(registered, (QStringList{"ZAMORA", "", ""}));
        QVERIFY(!form->isVisible());
    }

    void previousRecordsWaitForTheirScreen() {
        open();
        // Without a previousRecords callback the button stays disabled, both before and after a
        // search.
        QVERIFY(!button(QStringLiteral("cmdConsultation"))->isEnabled());
        searchFor(QStringLiteral("DELA CRUZ"));
        QVERIFY(!button(QStringLiteral("cmdConsultation"))->isEnabled());
        // Escape closes while previous records cannot be shown.
        QTest::keyClick(grid(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        QVERIFY(form->ReturnedValue.isEmpty());

        QString shownFor;
        // Opening again replaces the first form.
        open();
        // The callback is set before searching.
        form->previousRecords = [&](const QString& value) { shownFor = value; };
        searchFor(QStringLiteral("DELA CRUZ"));
        QVERIFY(button(QStringLiteral("cmdConsultation"))->isEnabled());
        grid()->setCurrentCell(1, 0);
        // With the callback set, Escape on the grid leaves for the previous records of the current
        // row, patient 2, marks PreviousRecords Y and closes the form.
        QTest::keyClick(grid(), Qt::Key_Escape);
        QCOMPARE(form->PreviousRecords, QStringLiteral("Y"));
        QCOMPARE(shownFor, QStringLiteral("2"));
        QVERIFY(!form->isVisible());
    }
};

QTEST_MAIN(TestMasterSearchForm)
#include "tst_mastersearchform.moc"
