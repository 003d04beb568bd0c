/*
 * Tests renaming a patient's master record, both through NameEditing's lookup and save and through
 * the frmEditName form driven by key clicks and button presses. Each test builds a fresh database
 * with patients 100 and 200, adds visits from short codes, and scripts the answers to the form's
 * Yes/No questions; cleanup fails a test that showed a question nobody scripted. In these cases a
 * number can be edited only when its one counted visit is an out-patient one registered or
 * discharged today. The save then runs its checks in a fixed order, may make the same employee
 * identify again, and writes the names only when every check passes.
 */
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "registry/NameEditing.h"
#include "registry/ui/frmEditName.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using opd::app::Messages;
using opd::registry::frmEditName;
using opd::registry::NameEditing;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;
using Answer = Messages::Answer;
using Outcome = NameEditing::Lookup::Outcome;

// Lets QFETCH carry answer lists and lookup outcomes as test-data columns.
Q_DECLARE_METATYPE(QList<Answer>)
Q_DECLARE_METATYPE(Outcome)

namespace {

const QString patientNumber = QStringLiteral("100");
// The text names hospital number 100, so it matches only messages about patientNumber.
const QString moreThanOnce = QStringLiteral(
    "Hospital # 100 has already been admitted more than once before either as an outpatient or an inpatient. "
    "You "
    "must go to the MEDICAL RECORDS department if you really want to change the patient's name.");
const QString notToday = QStringLiteral("You can only change names of outpatient admitted today.");
const QString success = QStringLiteral("Patient's name was updated.");

// The confirmation asked when the last name ends in a suffix such as JR.
QString suffixQuestion(const char* suffix) {
    return QStringLiteral("It is imperative that you place %1 at the patient's first name. Is this correct ?")
        .arg(QLatin1String(suffix));
}

} // namespace

class TestEditName : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Held by pointer so cleanup can destroy them in a set order, the form first, since it uses
    // the user, messages and connection.
    std::unique_ptr<ScriptedMessages> messages;
    std::unique_ptr<FakeCurrentUser> user;
    std::unique_ptr<frmEditName> form;
    // Numbers the visits V1, V2 and so on, so every added visit gets its own IDNum; reset in init.
    int visitCount = 0;

    void addPatient(const QString& hospNum, const QString& last, const QString& first,
                    const QString& middle) {
        db->connection().insertRow(QStringLiteral("patient_data.tbMaster"),
                                   {{QStringLiteral("HospNum"), hospNum},
                                    {QStringLiteral("LastName"), last},
                                    {QStringLiteral("FirstName"), first},
                                    {QStringLiteral("MiddleName"), middle}});
    }
    // A registration described as "kind:registered days ago[:discharged days ago]": O an out-patient
    // visit, E an emergency-room one, R a revoked one.
    void addVisit(const QString& hospNum, const QString& description) {
        // Example: "O:2:1" is an out-patient visit registered two days ago and discharged
        // yesterday; a missing day count reads as 0 through value(1).
        const QStringList parts = description.split(u':');
        const QDateTime now = QDateTime::currentDateTime();
        QVariantMap row{
            {QStringLiteral("IDNum"), QStringLiteral("V%1").arg(++visitCount)},
            {QStringLiteral("HospNum"), hospNum},
            {QStringLiteral("AdmDate"), now.addDays(-parts.value(1).toInt())},
            {QStringLiteral("OPDStatus"), parts[0] == u"R" ? QStringLiteral("R") : QStringLiteral("A")}};
        // Every kind but R is stored with status A; only E gets an ER number, which is what makes
        // it an emergency visit here.
        if (parts[0] == u"E")
            row.insert(QStringLiteral("ERNum"), QStringLiteral("ER%1").arg(visitCount));
        if (parts.size() > 2)
            row.insert(QStringLiteral("DcrDate"), now.addDays(-parts[2].toInt()));
        db->connection().insertRow(QStringLiteral("patient_data.tbOutPatient"), row);
    }
    QStringList storedName(const QString& hospNum) {
        const opd::db::ResultSet rows = db->connection().query(
            QStringLiteral(
                "SELECT LastName, FirstName, MiddleName FROM patient_data.tbMaster WHERE HospNum = ?"),
            {hospNum});
        // Assumes the patient exists; the tests ask only for 100 and 200.
        const auto row = rows.first();
        return {row.text(QStringLiteral("LastName")), row.text(QStringLiteral("FirstName")),
                row.text(QStringLiteral("MiddleName"))};
    }

    // Stops the whole run at once when a control name is wrong, rather than dereferencing null.
    template <typename T> T* control(const QString& name) {
        T* widget = form->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QLineEdit* box(const QString& name) { return control<QLineEdit>(name); }
    // Object name of the widget holding application focus, or empty when nothing has focus.
    QString focused() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    // revalidate is passed to the form; when set, the save asks the user to identify again.
    void open(bool revalidate = false) {
        form = std::make_unique<frmEditName>(db->connection(), *messages, *user, revalidate);
        form->show();
        // Waits until the window is active so that key clicks and focus checks reach it.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Types the hospital number and presses Enter, as the clerk does.
    void find(const QString& hospNum) {
        QLineEdit* number = box(QStringLiteral("txtHospNum"));
        // Focused first, since the keys are sent to the box the clerk would be typing in.
        number->setFocus();
        QTest::keyClicks(number, hospNum);
        QTest::keyClick(number, Qt::Key_Return);
    }
    void typeNames(const QStringList& names) {
        // Text is set directly, skipping the boxes' key filtering, so a pasted apostrophe still
        // reaches the save.
        box(QStringLiteral("txtNewLastName"))->setText(names.value(0));
        box(QStringLiteral("txtNewFirstName"))->setText(names.value(1));
        box(QStringLiteral("txtNewMiddleName"))->setText(names.value(2));
    }
    void save() { control<QPushButton>(QStringLiteral("cmdSave"))->click(); }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = std::make_unique<ScriptedMessages>();
        // Logged in as CLERK1; saveWaitsForTheSameEmployee checks this code is unchanged after
        // someone identifies again.
        user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("CLERK1"));
        user->EmployeeCode = QStringLiteral("CLERK1");
        visitCount = 0;
        addPatient(patientNumber, QStringLiteral("SANTOS"), QStringLiteral("ANA"), QStringLiteral("CRUZ"));
        addPatient(QStringLiteral("200"), QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN"),
                   QStringLiteral("SANTOS"));
    }
    // unexpected is checked before teardown, so a question shown without a scripted answer fails
    // the test that showed it.
    void cleanup() {
        if (messages)
            QVERIFY2(messages->unexpected.isEmpty(), qPrintable(messages->unexpected.join(QLatin1Char('|'))));
        form.reset();
        user.reset();
        messages.reset();
        db.reset();
    }

    // --- Who may be renamed --------------------------------------------------------------------------

    void lookup_data() {
        // visits are addVisit codes for patient 100, typed is what the clerk enters, and message
        // is empty when the name may be edited.
        QTest::addColumn<QStringList>("visits");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message");
        const QString never = QStringLiteral("Hospital # 100 was never an outpatient.");
        QTest::newRow("never registered") << QStringList{} << "100" << Outcome::NeverOutpatient << never;
        // A revoked visit is not counted, so the patient counts as never registered.
        QTest::newRow("only a revoked visit")
            << QStringList{"R:0"} << "100" << Outcome::NeverOutpatient << never;
        // Two visits refuse editing whatever their dates.
        QTest::newRow("two visits") << QStringList{"O:0", "O:30"} << "100" << Outcome::RegisteredMoreThanOnce
                                    << moreThanOnce;
        QTest::newRow("out-patient visit of yesterday")
            << QStringList{"O:1"} << "100" << Outcome::NotOutpatientOfToday << notToday;
        // Registered today, but as an emergency visit, so not an out-patient of today.
        QTest::newRow("emergency visit of today")
            << QStringList{"E:0"} << "100" << Outcome::NotOutpatientOfToday << notToday;
        QTest::newRow("discharged yesterday")
            << QStringList{"O:2:1"} << "100" << Outcome::NotOutpatientOfToday << notToday;
        QTest::newRow("out-patient visit of today")
            << QStringList{"O:0"} << "100" << Outcome::Editable << QString();
        QTest::newRow("discharged today") << QStringList{"O:1:0"} << "100" << Outcome::Editable << QString();
        QTest::newRow("a revoked visit does not count")
            << QStringList{"R:3", "O:0"} << "100" << Outcome::Editable << QString();
        // The lookup trims the number itself; the screen half of the test types it already
        // trimmed.
        QTest::newRow("blanks around the number")
            << QStringList{"O:0"} << " 100 " << Outcome::Editable << QString();
    }
    void lookup() {
        QFETCH(QStringList, visits);
        QFETCH(QString, typed);
        QFETCH(Outcome, outcome);
        QFETCH(QString, message);
        for (const QString& v : visits)
            addVisit(patientNumber, v);
        // The rule is checked in NameEditing first, then the same case is replayed on the screen.
        NameEditing editing(db->connection());
        const NameEditing::Lookup found = editing.lookup(typed);
        QCOMPARE(found.outcome, outcome);
        QCOMPARE(found.message(), message);
        // Only an editable result carries the current name, compared here with the stored one.
        if (found.editable())
            QCOMPARE((QStringList{found.current.last, found.current.first, found.current.middle}),
                     storedName(patientNumber));

        // The screen tells the same and stays on the number.
        open();
        // The number is typed without surrounding blanks.
        find(typed.trimmed());
        QCOMPARE(messages->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(messages->last().caption, QStringLiteral("Notification"));
        // Save is enabled, and the number box hidden, exactly when the lookup allows editing.
        QCOMPARE(control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled(), found.editable());
        QCOMPARE(box(QStringLiteral("txtHospNum"))->isVisible(), !found.editable());
    }

    void aNumberThatIsNoNumberIsIgnored_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("blank") << QString();
        QTest::newRow("letters") << QStringLiteral("A100");
    }
    // Letters stay in the box (1a'-00 becomes 1A00 below), yet Enter on a value that is not a
    // number shows nothing and leaves Save disabled.
    void aNumberThatIsNoNumberIsIgnored() {
        QFETCH(QString, typed);
        addVisit(patientNumber, QStringLiteral("O:0"));
        open();
        find(typed);
        QVERIFY(messages->shown.isEmpty());
        QVERIFY(!control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
    }

    void findingThePatientOpensTheEditing() {
        addVisit(patientNumber, QStringLiteral("O:0"));
        open();
        QCOMPARE(control<QLabel>(QStringLiteral("lbl1"))->text(),
                 QStringLiteral("Type the hospital number of the patient whose name you want changed."));
        // Find starts disabled and is enabled once the box holds a number.
        QVERIFY(!control<QPushButton>(QStringLiteral("cmdFind"))->isEnabled());
        QLineEdit* number = box(QStringLiteral("txtHospNum"));
        number->setFocus();
        // The box upper-cases letters and drops the apostrophe and the hyphen: 1a'-00 becomes
        // 1A00.
        QTest::keyClicks(number, QStringLiteral("1a'-00"));
        QCOMPARE(number->text(), QStringLiteral("1A00"));
        number->setText(patientNumber);
        QVERIFY(control<QPushButton>(QStringLiteral("cmdFind"))->isEnabled());
        control<QPushButton>(QStringLiteral("cmdFind"))->click();

        QCOMPARE(control<QLabel>(QStringLiteral("lblLastName"))->text(), QStringLiteral("SANTOS"));
        QCOMPARE(control<QLabel>(QStringLiteral("lblMiddleName"))->text(), QStringLiteral("CRUZ"));
        QCOMPARE(control<QLabel>(QStringLiteral("lblHospNum"))->text(), patientNumber);
        QCOMPARE(control<QPushButton>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("&Cancel"));
        QVERIFY(!number->isVisible());
        QVERIFY(control<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
        QCOMPARE(focused(), QStringLiteral("txtNewLastName"));
        QCOMPARE(control<QLabel>(QStringLiteral("lbl1"))->text(),
                 QStringLiteral("Type the new last name of the patient."));

        QLineEdit* last = box(QStringLiteral("txtNewLastName"));
        // Name boxes upper-case letters, keep blanks, hyphens and periods, and drop apostrophes
        // and digits: de la-cruz.'1 gives DE LA-CRUZ.
        QTest::keyClicks(last, QStringLiteral("de la-cruz.'1"));
        QCOMPARE(last->text(), QStringLiteral("DE LA-CRUZ."));
        // picture3 copies the current middle name into the new middle-name box.
        control<QToolButton>(QStringLiteral("picture3"))->click();
        QCOMPARE(box(QStringLiteral("txtNewMiddleName"))->text(), QStringLiteral("CRUZ"));

        // Enter and Down go on from name to name and to "Sa&ve"; Up goes back.
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("txtNewFirstName"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(focused(), QStringLiteral("txtNewMiddleName"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // From the middle name Enter moves on to Save, and the hint label follows whichever
        // control has focus.
        QCOMPARE(focused(), QStringLiteral("cmdSave"));
        QCOMPARE(control<QLabel>(QStringLiteral("lbl1"))->text(),
                 QStringLiteral("Updates the patient's name in the master file."));
        box(QStringLiteral("txtNewMiddleName"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(focused(), QStringLiteral("txtNewFirstName"));
        control<QPushButton>(QStringLiteral("cmdCancel"))->setFocus();
        QCOMPARE(control<QLabel>(QStringLiteral("lbl1"))->text(),
                 QStringLiteral("Exits this editing session without updating the patient's name."));

        // Escape closes the form without saving, although the last-name box was edited.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!form->isVisible());
        QCOMPARE(storedName(patientNumber), (QStringList{"SANTOS", "ANA", "CRUZ"}));
    }

    // --- The save's checks, in their order ---------------------------------------------------------

    // Ñ and ñ are typed into the name editor's boxes (they used to be swallowed); accents fold.
    void enyeIsTyped() {
        addVisit(patientNumber, QStringLiteral("O:0"));
        open();
        find(patientNumber);
        QLineEdit* last = box(QStringLiteral("txtNewLastName"));
        last->setFocus();
        // ASCII characters go through keyClicks; Ñ, ñ and é are sent as key events carrying the
        // character, with its upper-case code as the key.
        for (const QChar ch : QStringLiteral("peña Ñé")) {
            if (ch.unicode() < 128)
                QTest::keyClicks(last, QString(ch));
            else
                QTest::sendKeyEvent(QTest::Click, last, Qt::Key(ch.toUpper().unicode()), QString(ch),
                                    Qt::NoModifier);
        }
        // ñ becomes Ñ, Ñ is kept, and é becomes a plain E.
        QCOMPARE(last->text(), QStringLiteral("PEÑA ÑE"));
        box(QStringLiteral("txtNewFirstName"))->setText(QStringLiteral("ANA"));
        box(QStringLiteral("txtNewMiddleName"))->setText(QStringLiteral("CRUZ"));
        save();
        QCOMPARE(messages->texts(), QStringList{success});
        QCOMPARE(storedName(patientNumber), (QStringList{"PEÑA ÑE", "ANA", "CRUZ"}));
    }

    // The boxes hold what the master file holds (60 characters, not 30); a longer name is refused by
    // the save with the field's name, the same on both backends, and nothing is written.
    void namesStopAtTheirColumns() {
        addVisit(patientNumber, QStringLiteral("O:0"));
        open();
        find(patientNumber);
        QCOMPARE(box(QStringLiteral("txtNewLastName"))->maxLength(), 60);
        QCOMPARE(box(QStringLiteral("txtNewMiddleName"))->maxLength(), 60);
        // 45 characters would not fit a 30-character box, so a successful save shows the limit is
        // 60.
        const QString fortyFive(45, QLatin1Char('A'));
        typeNames({fortyFive, QStringLiteral("ANA"), QStringLiteral("CRUZ")});
        save();
        QCOMPARE(messages->texts(), QStringList{success});
        QCOMPARE(storedName(patientNumber).first(), fortyFive);

        // Calling NameEditing directly skips the box's maxLength, so 61 characters reach the
        // save's own length check.
        opd::registry::NameEditing editing(db->connection());
        addVisit(QStringLiteral("200"), QStringLiteral("O:0"));
        // The middle name is left empty.
        const auto result =
            editing.save(QStringLiteral("200"), {QString(61, QLatin1Char('B')), QStringLiteral("JUAN"), {}});
        QCOMPARE(result.outcome, opd::registry::NameEditing::SaveOutcome::TooLong);
        QCOMPARE(result.message, QStringLiteral("Last Name is too long: it holds at most 60 characters."));
        // Patient 200 keeps the name it had.
        QCOMPARE(storedName(QStringLiteral("200")).first(), QStringLiteral("DELA CRUZ"));
    }

    // A hospital number typed without its leading zeros finds the patient; a short number that is a
    // patient's own stays as typed.
    void hospitalNumberIsCompleted() {
        addPatient(QStringLiteral("00000042"), QStringLiteral("REYES"), QStringLiteral("LIZA"), QString());
        addVisit(QStringLiteral("00000042"), QStringLiteral("O:0"));
        open();
        // 42 is padded with leading zeros to the stored eight-digit number 00000042.
        find(QStringLiteral("42"));
        QVERIFY(messages->texts().isEmpty());
        QCOMPARE(control<QLabel>(QStringLiteral("lblHospNum"))->text(), QStringLiteral("00000042"));
        QCOMPARE(control<QLabel>(QStringLiteral("lblLastName"))->text(), QStringLiteral("REYES"));
    }

    // Each row types three names, queues the Yes/No answers and lists every expected message in
    // order; focus is the box left focused when the save stops, and stored is the master row
    // afterwards.
    void saveChecksInOrder_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("focus"); // where the focus is left when the save stops
        QTest::addColumn<QStringList>("stored");

        const QStringList unchanged{"SANTOS", "ANA", "CRUZ"};
        const QString middleQuestion = QStringLiteral(
            "The patient's name has a middle name. Are you sure you don't want to retain this ?");
        const QString doubleSpaces = QStringLiteral("Double spaces are not allowed.");
        const QString duplicate = QStringLiteral(
            "There is already another patient with exactly the same name as the one you entered.");

        // A single blank counts as blank, so names are trimmed before this check.
        QTest::newRow("blank last name")
            << QStringList{" ", "ANA", "CRUZ"} << QList<Answer>{}
            << QStringList{"Last name cannot be left blank."} << "txtNewLastName" << unchanged;
        QTest::newRow("blank last name comes before a double blank")
            << QStringList{"", "A  NA", "CRUZ"} << QList<Answer>{}
            << QStringList{"Last name cannot be left blank."} << "txtNewLastName" << unchanged;
        QTest::newRow("blank first name")
            << QStringList{"SANTOS", "", "CRUZ"} << QList<Answer>{}
            << QStringList{"First name cannot be left blank."} << "txtNewFirstName" << unchanged;
        // Answering No to the middle-name question stops the save and returns focus to the middle
        // name.
        QTest::newRow("middle name dropped, answered No")
            << QStringList{"SANTOS", "ANA", ""} << QList<Answer>{Answer::No} << QStringList{middleQuestion}
            << "txtNewMiddleName" << unchanged;
        QTest::newRow("middle name dropped, answered Yes")
            << QStringList{"SANTOS", "ANA", ""} << QList<Answer>{Answer::Yes}
            << QStringList{middleQuestion, success} << "" << QStringList{"SANTOS", "ANA", ""};
        QTest::newRow("JR, answered No")
            << QStringList{"SANTOS JR", "ANA", "CRUZ"} << QList<Answer>{Answer::No}
            << QStringList{suffixQuestion("JR")} << "txtNewLastName" << unchanged;
        QTest::newRow("SR, answered No")
            << QStringList{"SANTOS SR.", "ANA", "CRUZ"} << QList<Answer>{Answer::No}
            << QStringList{suffixQuestion("SR")} << "txtNewLastName" << unchanged;
        // III is matched as a whole rather than as II inside it, and the question names III.
        QTest::newRow("III, not II") << QStringList{"SANTOS III", "ANA", "CRUZ"} << QList<Answer>{Answer::No}
                                     << QStringList{suffixQuestion("III")} << "txtNewLastName" << unchanged;
        QTest::newRow("II, answered No")
            << QStringList{"SANTOS II", "ANA", "CRUZ"} << QList<Answer>{Answer::No}
            << QStringList{suffixQuestion("II")} << "txtNewLastName" << unchanged;
        QTest::newRow("IV, answered No")
            << QStringList{"SANTOS IV", "ANA", "CRUZ"} << QList<Answer>{Answer::No}
            << QStringList{suffixQuestion("IV")} << "txtNewLastName" << unchanged;
        QTest::newRow("III, answered Yes")
            << QStringList{"SANTOS III", "ANA", "CRUZ"} << QList<Answer>{Answer::Yes}
            << QStringList{suffixQuestion("III"), success} << "" << QStringList{"SANTOS III", "ANA", "CRUZ"};
        // A suffix matches only as a whole word, so IVES asks nothing.
        QTest::newRow("IVES is a name, not a suffix")
            << QStringList{"SANTOS IVES", "ANA", "CRUZ"} << QList<Answer>{} << QStringList{success} << ""
            << QStringList{"SANTOS IVES", "ANA", "CRUZ"};
        QTest::newRow("middle name question, then the suffix question")
            << QStringList{"SANTOS JR", "ANA", ""} << QList<Answer>{Answer::Yes, Answer::No}
            << QStringList{middleQuestion, suffixQuestion("JR")} << "txtNewLastName" << unchanged;
        QTest::newRow("double blank in the last name")
            << QStringList{"DELA  CRUZ", "ANA", "CRUZ"} << QList<Answer>{} << QStringList{doubleSpaces}
            << "txtNewLastName" << unchanged;
        QTest::newRow("double blank in the first name")
            << QStringList{"SANTOS", "MARIA  ANA", "CRUZ"} << QList<Answer>{} << QStringList{doubleSpaces}
            << "txtNewFirstName" << unchanged;
        QTest::newRow("double blank in the middle name")
            << QStringList{"SANTOS", "ANA", "DE  LA CRUZ"} << QList<Answer>{} << QStringList{doubleSpaces}
            << "txtNewMiddleName" << unchanged;
        QTest::newRow("another patient's name")
            << QStringList{"DELA CRUZ", "JUAN", "SANTOS"} << QList<Answer>{} << QStringList{duplicate} << ""
            << unchanged;
        // The duplicate check ignores letter case.
        QTest::newRow("another patient's name in small letters")
            << QStringList{"dela cruz", "juan", "santos"} << QList<Answer>{} << QStringList{duplicate} << ""
            << unchanged;
        // The trailing blank is trimmed, so the patient's own name counts as a successful save and
        // the row ends as it was.
        QTest::newRow("the patient's own name, with blanks")
            << QStringList{"SANTOS ", "ANA", "CRUZ"} << QList<Answer>{} << QStringList{success} << ""
            << unchanged;
        QTest::newRow("a new name") << QStringList{"SANTOS-REYES", "ANNA", "CRUZ"} << QList<Answer>{}
                                    << QStringList{success} << ""
                                    << QStringList{"SANTOS-REYES", "ANNA", "CRUZ"};
        // The apostrophe, set directly rather than typed, is removed by the save, and the name is
        // upper-cased.
        QTest::newRow("apostrophe pasted")
            << QStringList{"o'neil", "ANA", "CRUZ"} << QList<Answer>{} << QStringList{success} << ""
            << QStringList{"ONEIL", "ANA", "CRUZ"};
    }
    void saveChecksInOrder() {
        QFETCH(QStringList, typed);
        QFETCH(QList<Answer>, answers);
        QFETCH(QStringList, shown);
        QFETCH(QString, focus);
        QFETCH(QStringList, stored);
        addVisit(patientNumber, QStringLiteral("O:0"));
        open();
        find(patientNumber);
        typeNames(typed);
        // Queued after the lookup, so none is used by it; the next checks require all of them to
        // be used.
        messages->answers = answers;
        save();
        QCOMPARE(messages->texts(), shown);
        QVERIFY(messages->answers.isEmpty());
        QCOMPARE(storedName(patientNumber), stored);
        // Patient 200 is never changed, even when its name is the one typed.
        QCOMPARE(storedName(QStringLiteral("200")), (QStringList{"DELA CRUZ", "JUAN", "SANTOS"}));
        const bool renamed = shown.last() == success;
        // The form closes only after a successful rename.
        QCOMPARE(form->isVisible(), !renamed);
        if (!focus.isEmpty())
            QCOMPARE(focused(), focus);
        // Every Yes/No question defaults to No with an exclamation icon; the suffix questions,
        // which start with It is, carry the Verification caption, the others Notification.
        for (const Messages::Message& m : messages->shown) {
            if (m.buttons == Messages::Buttons::YesNo) {
                QCOMPARE(m.defaultAnswer, Answer::No);
                QCOMPARE(m.icon, Messages::Icon::Exclamation);
                QCOMPARE(m.caption, m.text.startsWith(u"It is") ? QStringLiteral("Verification")
                                                                : QStringLiteral("Notification"));
            }
        }
        if (renamed)
            QCOMPARE(messages->last().caption, QStringLiteral("Notifiication"));
    }

    // --- The save itself -------------------------------------------------------------------------------

    void saveWaitsForTheSameEmployee_data() {
        // revalidate opens the form with re-identification; confirmed is the code the fake
        // validate returns, empty when the clerk gives up.
        QTest::addColumn<bool>("revalidate");
        QTest::addColumn<QString>("confirmed"); // who identified again
        QTest::addColumn<bool>("saved");
        QTest::newRow("not asked for") << false << "" << true;
        QTest::newRow("the same employee") << true << "CLERK1" << true;
        // The code is compared without regard to letter case.
        QTest::newRow("the same employee in small letters") << true << "clerk1" << true;
        QTest::newRow("another employee") << true << "NURSE2" << false;
        QTest::newRow("given up") << true << "" << false;
    }
    void saveWaitsForTheSameEmployee() {
        QFETCH(bool, revalidate);
        QFETCH(QString, confirmed);
        QFETCH(bool, saved);
        user->validate = [confirmed](const QString&) { return confirmed; };
        addVisit(patientNumber, QStringLiteral("O:0"));
        open(revalidate);
        find(patientNumber);
        typeNames({QStringLiteral("REYES"), QStringLiteral("ANA"), QStringLiteral("CRUZ")});
        save();
        // Asked exactly once with revalidation and never without; the logged-in code stays CLERK1
        // even after another employee identifies.
        QCOMPARE(user->validateCalls, revalidate ? 1 : 0);
        QCOMPARE(user->EmployeeCode, QStringLiteral("CLERK1"));
        QCOMPARE(storedName(patientNumber).first(),
                 saved ? QStringLiteral("REYES") : QStringLiteral("SANTOS"));
        QCOMPARE(messages->texts(), saved ? QStringList{success} : QStringList{});
    }

    void aRegistrationSinceTheLookupStopsTheSave() {
        addVisit(patientNumber, QStringLiteral("O:0"));
        open();
        find(patientNumber);
        addVisit(patientNumber, QStringLiteral("O:0")); // another desk registers the patient meanwhile
        typeNames({QStringLiteral("REYES"), QStringLiteral("ANA"), QStringLiteral("CRUZ")});
        save();
        // The save applies the lookup's rule again, so the second visit brings the more-than-once
        // message and the form stays open.
        QCOMPARE(messages->texts(), QStringList{moreThanOnce});
        QCOMPARE(storedName(patientNumber).first(), QStringLiteral("SANTOS"));
        QVERIFY(form->isVisible());
    }

    void aFailedRenameKeepsTheScreen() {
        addVisit(patientNumber, QStringLiteral("O:0"));
        auto& c = db->connection();
        // A trigger that aborts every update of tbMaster makes the rename fail; SQLite puts the
        // schema on the trigger's name, while PostgreSQL first needs a trigger function.
        if (TestDatabase::backend() == opd::db::Backend::Sqlite) {
            c.execute(QStringLiteral("CREATE TRIGGER patient_data.refuse_rename BEFORE UPDATE ON tbMaster"
                                     " BEGIN SELECT RAISE(ABORT, 'renames refused'); END"));
        } else {
            c.execute(
                QStringLiteral("CREATE FUNCTION patient_data.refuse_rename() RETURNS trigger LANGUAGE plpgsql"
                               " AS 'BEGIN RAISE EXCEPTION ''renames refused''; END'"));
            c.execute(QStringLiteral("CREATE TRIGGER refuse_rename BEFORE UPDATE ON patient_data.tbMaster"
                                     " FOR EACH ROW EXECUTE FUNCTION patient_data.refuse_rename()"));
        }
        open();
        find(patientNumber);
        typeNames({QStringLiteral("REYES"), QStringLiteral("ANA"), QStringLiteral("CRUZ")});
        save();
        QCOMPARE(
            messages->texts(),
            QStringList{"An error occured while updating the patient's name. You may click on SAVE again."});
        QCOMPARE(messages->last().caption, QStringLiteral("Notification"));
        QVERIFY(form->isVisible());
        // No transaction is left open after the failure, and the stored name is unchanged.
        QCOMPARE(c.transactionDepth(), 0);
        QCOMPARE(storedName(patientNumber).first(), QStringLiteral("SANTOS"));
    }
};

// A full application, since the form needs windows, focus and key events.
QTEST_MAIN(TestEditName)
#include "tst_editname.moc"
