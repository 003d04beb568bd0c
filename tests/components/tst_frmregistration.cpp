/*
 * Tests the outpatient registration screen and the `clsRegistration` module against a fresh test
 * database. Each test gets its own database, seeded with two registration types, one service and
 * one doctor. Most tests build `frmRegistration` directly with a `Setup`, type into its named
 * controls, click Save or Cancel, and then read the database and the scripted messages. The module
 * tests swap the patient search and the slip printing for lambdas, and fill the modal screen from
 * a zero timer. A few tests call `RegistrationService` and `olderOpenVisitMessage` directly to
 * check the rules and texts the screen uses.
 */
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SettingsStore.h"
#include "components/registration/clsRegistration.h"
#include "components/registration/frmRegistration.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using opd::components::clsRegistration;
using opd::components::frmRegistration;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Records the numbers the module hands back through `setRegisteredVisit`, as {hospital number,
// admission number}.
class Owner : public opd::components::RegistrationOwner {
  public:
    QStringList got;
    void setRegisteredVisit(const QString& hospNum, const QString& idNum) override { got = {hospNum, idNum}; }
};

} // namespace

class TestFrmRegistration : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;

    // Looks up a control by object name. A missing name stops the whole run with `qFatal`, so a
    // renamed control fails loudly instead of dereferencing null.
    template <typename T> static T* child(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // Fills every entry that a save of a new patient needs. Index 1 of each combo is the first
    // real choice (index 0 is left out of every list), so here it picks "IM" and "D1". The birth
    // date "02291988" is typed as digits.
    static void fillNewPatient(frmRegistration& screen) {
        QTest::keyClicks(child<QLineEdit>(&screen, "txtLastName"), QStringLiteral("dela cruz"));
        QTest::keyClicks(child<QLineEdit>(&screen, "txtFirstName"), QStringLiteral("maria"));
        child<QRadioButton>(&screen, "optFemale")->setChecked(true);
        QTest::keyClicks(child<QLineEdit>(&screen, "txtBirthDate"), QStringLiteral("02291988"));
        child<QComboBox>(&screen, "cboService_0")->setCurrentIndex(1);
        child<QComboBox>(&screen, "cboDoctor_0")->setCurrentIndex(1);
        QTest::keyClicks(child<QLineEdit>(&screen, "txtChiefComplaint"), QStringLiteral("headache"));
    }

  private Q_SLOTS:
    // A fresh database per test; `cleanup` drops it. Unlike the drug tests, no check is made for
    // leftover messages.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        auto& c = db->connection();
        // The test's own list of registration types replaces the fixed one of a new database.
        c.execute(QStringLiteral("DELETE FROM build_file.tbCoRegistrationType"));
        // Codes 1 and 2; `registrationTypePosition = 2` later selects "On-Site" and saves code 2.
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoRegistrationType (Code, Name) VALUES (1, 'Online'), (2, 'On-Site')"));
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES ('IM', 'INTERNAL MEDICINE')"));
        // D1 has a clinic but no specialization, so its combo text shows the clinic in
        // parentheses.
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, DrClinic) VALUES "
                                 "('D1', 'REYES', 'JOSE', 'RM 204')"));
    }
    void cleanup() { db.reset(); }

    // Escape on a registration with something typed asks first (No keeps it open); untouched, it closes.
    void escapeAsksBeforeLosingWhatWasTyped() {
        frmRegistration::Setup setup;
        setup.registrationTypePosition = 2;
        // A screen never typed into closes on Escape without asking anything.
        frmRegistration untouched(db->connection(), messages, setup);
        untouched.show();
        QTest::keyClick(&untouched, Qt::Key_Escape);
        QVERIFY(!untouched.isVisible());
        QVERIFY(messages.shown.isEmpty());

        frmRegistration screen(db->connection(), messages, setup);
        screen.show();
        QTest::keyClicks(child<QLineEdit>(&screen, "txtLastName"), QStringLiteral("dela cruz"));
        // The No answer is queued before the Escape that triggers the question.
        messages.answer(opd::app::Messages::Answer::No);
        QTest::keyClick(child<QLineEdit>(&screen, "txtLastName"), Qt::Key_Escape);
        QVERIFY(screen.isVisible());
        QCOMPARE(messages.last().text, frmRegistration::discardQuestion);
        QCOMPARE(messages.last().defaultAnswer, opd::app::Messages::Answer::No);
        // The screen keeps what was typed, in capitals, after the clerk answers No.
        QCOMPARE(child<QLineEdit>(&screen, "txtLastName")->text(), QStringLiteral("DELA CRUZ"));
        // Yes then lets Cancel close the screen, so Cancel asks the same question as Escape.
        messages.answer(opd::app::Messages::Answer::Yes);
        child<QPushButton>(&screen, "cmdCancel")->click();
        QVERIFY(!screen.isVisible());
    }

    void newPatientIsRegisteredFromTheScreen() {
        frmRegistration::Setup setup;
        setup.registrationTypePosition = 2;
        setup.userId = QStringLiteral("CLERK");
        frmRegistration screen(db->connection(), messages, setup);
        QCOMPARE(child<QComboBox>(&screen, "cboRegistrationType")->currentText(), QStringLiteral("On-Site"));
        fillNewPatient(screen);
        child<QPushButton>(&screen, "cmdSave")->click();
        // `result()` is filled only by a successful save; tests use it to get the new hospital and
        // admission numbers.
        QVERIFY(screen.result().has_value());
        // The clerk is told the new numbers.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Registered: Hospital # %1, Admission # %2")
                                                   .arg(screen.result()->hospNum, screen.result()->idNum)});
        // The join must return one row, so a single save writes both the patient master and the
        // visit.
        const auto row = db->connection().query(QStringLiteral(
            "SELECT m.LastName, m.FirstName, o.ServiceID1, o.DoctorID1, o.RegistrationType, o.ChiefComplaint, o.UserID"
            " FROM patient_data.tbOutPatient o JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum"));
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.first().text(QStringLiteral("LastName")), QStringLiteral("DELA CRUZ"));
        QCOMPARE(row.first().text(QStringLiteral("FirstName")), QStringLiteral("MARIA"));
        QCOMPARE(row.first().text(QStringLiteral("ServiceID1")), QStringLiteral("IM"));
        QCOMPARE(row.first().text(QStringLiteral("DoctorID1")), QStringLiteral("D1"));
        // The position chosen in `Setup` is stored as that type's code (2, "On-Site").
        QCOMPARE(row.first().integer(QStringLiteral("RegistrationType")), 2);
        QCOMPARE(row.first().text(QStringLiteral("ChiefComplaint")), QStringLiteral("HEADACHE"));
        // `UserID` comes from `setup.userId`.
        QCOMPARE(row.first().text(QStringLiteral("UserID")), QStringLiteral("CLERK"));
    }

    void missingEntriesAreNamedAndNothingIsWritten() {
        // Default `Setup`: a new patient, nothing filled but the first name.
        frmRegistration screen(db->connection(), messages, {});
        QTest::keyClicks(child<QLineEdit>(&screen, "txtFirstName"), QStringLiteral("ANA"));
        child<QPushButton>(&screen, "cmdSave")->click();
        // All problems come together in one message, not one message each.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.last().text.contains(QLatin1String("Last name cannot be left blank.")));
        QVERIFY(messages.last().text.contains(QLatin1String("Please choose at least one service.")));
        // The birth date starts blank and must be entered.
        QVERIFY(messages.last().text.contains(QLatin1String("Please enter a valid birth date.")));
        QVERIFY(!screen.result().has_value());
        // A failed validation writes nothing, not even the patient master.
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")).toInt(), 0);
    }

    // The module registers through the screen and hands the numbers to the list that asked.
    void moduleHandsTheNumbersBack() {
        // An in-memory settings store, so the test reads and writes no real settings.
        opd::app::MemorySettingsStore store;
        clsRegistration module(messages, store);
        opd::test::FakeCurrentUser user(db->url(), QStringLiteral("CLERK"));
        // `showmain` is called before the user is handed to the module with `SetOrvaleUser`.
        user.showmain();
        module.SetOrvaleUser(&user);
        Owner owner;
        module.OwnerForm = &owner;
        // Replaces the patient search dialog with an answer of "new patient" with these names.
        module.masterSearch = [](QWidget*) {
            clsRegistration::SearchAnswer answer;
            answer.kind = clsRegistration::SearchAnswer::Kind::NewPatient;
            answer.lastName = QStringLiteral("DELA CRUZ");
            // An accented first name arrives at the screen as "MARIA", so names from the search
            // get the same spelling rules as typed ones.
            answer.firstName = QStringLiteral("María");
            return answer;
        };
        // Fill and save the screen once it is up.
        QTimer::singleShot(0, [&] {
            auto* screen = qobject_cast<frmRegistration*>(QApplication::activeModalWidget());
            QVERIFY(screen);
            QCOMPARE(child<QLineEdit>(screen, "txtLastName")->text(), QStringLiteral("DELA CRUZ"));
            QCOMPARE(child<QLineEdit>(screen, "txtFirstName")->text(), QStringLiteral("MARIA"));
            child<QRadioButton>(screen, "optFemale")->setChecked(true);
            QTest::keyClicks(child<QLineEdit>(screen, "txtBirthDate"), QStringLiteral("06011990"));
            child<QComboBox>(screen, "cboService_0")->setCurrentIndex(1);
            // No doctor is chosen, so a doctor is not required for a save.
            child<QPushButton>(screen, "cmdSave")->click();
        });
        module.GetPatientAndRegister();
        QVERIFY(module.AlreadyRegistered);
        // The owner form gets the numbers the module holds after the save.
        QCOMPARE(owner.got, (QStringList{module.HospNum, module.AdmissionNumber}));
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT IDNum FROM patient_data.tbOutPatient")).toString(),
                 module.AdmissionNumber);
    }

    // "Auto Print Queue No." ticked: the saved visit's slip is printed, once, for its own numbers.
    void queueSlipAfterASavedRegistration_data() {
        QTest::addColumn<bool>("autoPrint");
        QTest::newRow("ticked") << true;
        QTest::newRow("not ticked") << false;
    }
    void queueSlipAfterASavedRegistration() {
        QFETCH(bool, autoPrint);
        opd::app::MemorySettingsStore store;
        clsRegistration module(messages, store);
        opd::test::FakeCurrentUser user(db->url(), QStringLiteral("CLERK"));
        user.showmain();
        module.SetOrvaleUser(&user);
        // The module reads this flag after a save to decide whether to print.
        module.blnPrintQueueNo = autoPrint;
        QList<QStringList> slips;
        // Replaces the printer. Each call records the numbers of one slip, so the count and the
        // numbers can be checked.
        module.printQueueSlip = [&](const QString& hospNum, const QString& idNum) {
            slips << QStringList{hospNum, idNum};
        };
        module.masterSearch = [](QWidget*) {
            clsRegistration::SearchAnswer answer;
            answer.kind = clsRegistration::SearchAnswer::Kind::NewPatient;
            answer.lastName = QStringLiteral("RAMOS");
            answer.firstName = QStringLiteral("LITO");
            return answer;
        };
        QTimer::singleShot(0, [&] {
            auto* screen = qobject_cast<frmRegistration*>(QApplication::activeModalWidget());
            QVERIFY(screen);
            child<QRadioButton>(screen, "optMale")->setChecked(true);
            QTest::keyClicks(child<QLineEdit>(screen, "txtBirthDate"), QStringLiteral("06011990"));
            child<QComboBox>(screen, "cboService_0")->setCurrentIndex(1);
            child<QPushButton>(screen, "cmdSave")->click();
        });
        module.GetPatientAndRegister();
        QVERIFY(module.AlreadyRegistered);
        if (autoPrint)
            QCOMPARE(slips, (QList<QStringList>{{module.HospNum, module.AdmissionNumber}}));
        else
            QVERIFY(slips.isEmpty());
    }

    // Typed accented letters fold to their capitals (they used to vanish), Ñ stays, the apostrophe
    // stays out; a pasted name gets the same spelling as a typed one.
    void namesHaveOneSpellingTypedOrPasted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("accents") << QStringLiteral("José María") << QStringLiteral("JOSE MARIA");
        QTest::newRow("enye") << QStringLiteral("Peña") << QStringLiteral("PEÑA");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien") << QStringLiteral("OBRIEN");
        QTest::newRow("tab") << QStringLiteral("DELA\tCRUZ") << QStringLiteral("DELA CRUZ");
    }
    void namesHaveOneSpellingTypedOrPasted() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        frmRegistration screen(db->connection(), messages, {});
        auto* typed = child<QLineEdit>(&screen, "txtLastName");
        for (const QChar ch : text) {
            // ASCII characters are typed as plain keys. Others are sent as a key event whose key
            // is the capital's code point and whose text is the character, as a keyboard would.
            if (ch.unicode() < 128)
                QTest::keyClicks(typed, QString(ch));
            else
                QTest::sendKeyEvent(QTest::Click, typed, Qt::Key(ch.toUpper().unicode()), QString(ch),
                                    Qt::NoModifier);
        }
        // A typed Tab is a key press, not text in the box, so for that row only the pasted text is
        // compared.
        if (!text.contains(QLatin1Char('\t')))
            QCOMPARE(typed->text(), kept);
        auto* pasted = child<QLineEdit>(&screen, "txtFirstName");
        QGuiApplication::clipboard()->setText(text);
        pasted->paste();
        // Pasting goes through the same folding: "O'Brien" loses its apostrophe and a tab becomes
        // a space.
        QCOMPARE(pasted->text(), kept);
    }

    // Every box stops at its column's length and says so; the service refuses a longer value with the
    // name of the box, before the database sees it (the same on both backends).
    void lengthsStopAtTheColumns() {
        frmRegistration screen(db->connection(), messages, {});
        screen.show();
        auto* last = child<QLineEdit>(&screen, "txtLastName");
        // The box limits: last name 60, house/street 120, chief complaint 500.
        QCOMPARE(last->maxLength(), 60);
        QCOMPARE(child<QLineEdit>(&screen, "txtHouseStreet")->maxLength(), 120);
        QCOMPARE(child<QLineEdit>(&screen, "txtChiefComplaint")->maxLength(), 500);
        QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('A')));
        // The box gets focus before the paste, and the paste cuts 300 characters to 60 and shows a
        // tooltip naming the box.
        last->setFocus();
        last->paste();
        QCOMPARE(last->text().size(), 60);
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("Last Name holds at most 60 characters; the rest was left out."));

        // The service checks lengths by itself, so input that skips the screen's limits is still
        // refused.
        opd::components::RegistrationService service(db->connection());
        opd::components::PatientRecord p;
        p.lastName = QString(61, QLatin1Char('A'));
        p.firstName = QStringLiteral("ANA");
        p.barangay = QString(81, QLatin1Char('B'));
        opd::components::VisitRecord v;
        // An empty visit gives other problems too; only the two length problems are looked for.
        const QStringList problems = service.validate(p, v, QDate::currentDate());
        QVERIFY(problems.contains(QStringLiteral("Last Name is too long: it holds at most 60 characters.")));
        QVERIFY(problems.contains(QStringLiteral("Barangay is too long: it holds at most 80 characters.")));
        // Everything else is now made valid, and the barangay cleared, so the last name is the
        // only thing left to refuse.
        v.registrationType = 1;
        v.serviceIds = {QStringLiteral("IM")};
        p.sex = QStringLiteral("F");
        p.birthDate = QDate(1990, 1, 1);
        p.barangay.clear();
        try {
            service.registerVisit(p, v);
            QFAIL("a 61-character last name was saved");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Last Name is too long: it holds at most 60 characters."));
        }
        // The refused save leaves no patient row behind.
        QCOMPARE(
            db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")).toInt(), 0);
    }

    // The same patient registered again on a day with an open visit: the visit is named and the clerk
    // is asked; No registers nothing, Yes a second visit.
    void anOpenVisitTodayIsNamedBeforeAnother() {
        frmRegistration first(db->connection(), messages, {});
        fillNewPatient(first);
        child<QPushButton>(&first, "cmdSave")->click();
        // The first save's numbers are kept to name the open visit in the later questions.
        const auto created = *first.result();
        const auto visits = [&] {
            return db->connection()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient"))
                .toInt();
        };
        // No is tried first and Yes second. After No only one visit exists, and after Yes the
        // patient has two visits open today.
        for (const auto answer : {opd::app::Messages::Answer::No, opd::app::Messages::Answer::Yes}) {
            // Fresh messages each pass, so `shown.first()` is the question asked by this save.
            messages = ScriptedMessages();
            messages.answer(answer);
            frmRegistration::Setup again;
            again.hospNum = created.hospNum;
            frmRegistration screen(db->connection(), messages, again);
            // Only the service is set; the patient's details come from the master for `hospNum`.
            child<QComboBox>(&screen, "cboService_0")->setCurrentIndex(1);
            child<QPushButton>(&screen, "cmdSave")->click();
            // Every message had a scripted answer, so nothing was shown that the script did not
            // expect.
            QVERIFY(messages.unexpected.isEmpty());
            QVERIFY(!messages.shown.isEmpty());
            const auto& asked = messages.shown.first();
            QCOMPARE(asked.buttons, opd::app::Messages::Buttons::YesNo);
            QCOMPARE(asked.defaultAnswer, opd::app::Messages::Answer::No);
            QVERIFY2(asked.text.startsWith(
                         QStringLiteral("Hospital # %1 already has an open visit today: Admission # %2,")
                             .arg(created.hospNum, created.idNum)),
                     qPrintable(asked.text));
            QVERIFY(asked.text.endsWith(QStringLiteral("Register another visit?")));
            // No leaves the screen without a result and the visit count at 1; Yes saves a second
            // visit.
            QCOMPARE(screen.result().has_value(), answer == opd::app::Messages::Answer::Yes);
            QCOMPARE(visits(), answer == opd::app::Messages::Answer::Yes ? 2 : 1);
        }
        // A discharged visit is no longer open.
        db->connection().execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET DcrDate = AdmDate"));
        messages = ScriptedMessages();
        frmRegistration::Setup third;
        third.hospNum = created.hospNum;
        frmRegistration screen(db->connection(), messages, third);
        child<QComboBox>(&screen, "cboService_0")->setCurrentIndex(1);
        child<QPushButton>(&screen, "cmdSave")->click();
        QVERIFY(screen.result().has_value());
        // With no open visit, the only message is the "Registered: " notice.
        QCOMPARE(messages.texts().size(), 1);
        QVERIFY(messages.texts().first().startsWith(QLatin1String("Registered: ")));
    }

    // The doctor boxes name each doctor's specialty, and list the doctors of the chosen service first.
    void doctorsShowSpecialtyAndTheServicesFirst() {
        auto& c = db->connection();
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES ('PED', 'PEDIATRICS')"));
        c.execute(QStringLiteral(
            "INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, Specialization, ServiceID) VALUES "
            "('D2', 'ABAD', 'ANA', 'PEDIATRICIAN', 'PED'), ('D3', 'CRUZ', 'BEN', 'INTERNIST', 'IM')"));
        frmRegistration screen(c, messages, {});
        // The second doctor box; its order follows the service chosen in the first service box.
        auto* doctor = child<QComboBox>(&screen, "cboDoctor_1");
        const auto doctors = [doctor] {
            QStringList texts;
            // Starts at 1 to skip the empty entry at index 0.
            for (int i = 1; i < doctor->count(); ++i)
                texts << doctor->itemText(i);
            return texts;
        };
        // With no service chosen the doctors are in name order. A doctor with a specialization
        // shows it after " - "; D1, which has none, shows its clinic after two spaces.
        QCOMPARE(doctors(), (QStringList{"ABAD, ANA - PEDIATRICIAN", "CRUZ, BEN - INTERNIST", "REYES, JOSE  (RM 204)"}));
        doctor->setCurrentIndex(doctor->findData(QStringLiteral("D1")));
        auto* service = child<QComboBox>(&screen, "cboService_0");
        service->setCurrentIndex(service->findData(QStringLiteral("IM")));
        // Choosing IM moves IM's doctor CRUZ to the top; the others keep their order.
        QCOMPARE(doctors(), (QStringList{"CRUZ, BEN - INTERNIST", "ABAD, ANA - PEDIATRICIAN", "REYES, JOSE  (RM 204)"}));
        // Reordering keeps the chosen doctor by its data, not by its row.
        QCOMPARE(doctor->currentData().toString(), QStringLiteral("D1")); // what was chosen stays chosen
        service->setCurrentIndex(service->findData(QStringLiteral("PED")));
        QCOMPARE(doctors().first(), QStringLiteral("ABAD, ANA - PEDIATRICIAN"));
        QCOMPARE(doctor->currentData().toString(), QStringLiteral("D1"));
    }

    // A known patient's new visit: the last visit's services and doctors are offered, and a visit of an
    // earlier day still open is told; a revoked visit offers nothing, a discharged one is not told.
    void followUpOffersTheLastVisitAndTellsAnOpenOne() {
        auto& c = db->connection();
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES ('PED', 'PEDIATRICS')"));
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, ServiceID) VALUES "
                                 "('D2', 'ABAD', 'ANA', 'PED')"));
        // A known patient, H9, with no visit yet; the two visits below set the scene.
        c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, Sex, BirthDate) "
                                 "VALUES ('H9', 'LUNA', 'ROSA', 'F', '1990-05-01 00:00:00')"));
        // The server's clock, so the visit dates line up with the dates the registration code
        // compares them with.
        const QDateTime now = c.serverNow();
        const auto visit = [&c](const char* id, const QDateTime& at, const char* service, const char* doctor,
                                const QVariant& discharged, const char* status) {
            c.insertRow(QStringLiteral("patient_data.tbOutPatient"),
                        {{QStringLiteral("IDNum"), QLatin1String(id)},
                         {QStringLiteral("HospNum"), QStringLiteral("H9")},
                         {QStringLiteral("AdmDate"), at},
                         {QStringLiteral("ServiceID1"), QLatin1String(service)},
                         {QStringLiteral("DoctorID1"), QLatin1String(doctor)},
                         {QStringLiteral("DcrDate"), discharged},
                         {QStringLiteral("OPDStatus"), QLatin1String(status)}});
        };
        // OLD1 is nine days old and discharged (status "E"). OLD2 is two days old, undischarged
        // and active, so it is the open visit of an earlier day.
        visit("OLD1", now.addDays(-9), "IM", "D1", now.addDays(-9), "E");
        visit("OLD2", now.addDays(-2), "PED", "D2", QVariant(), "A");
        // Each call resets the messages and builds a new screen for H9. Building the screen is
        // what offers the last visit and tells of an open one.
        const auto open = [&] {
            messages = ScriptedMessages();
            frmRegistration::Setup setup;
            setup.hospNum = QStringLiteral("H9");
            return std::make_unique<frmRegistration>(c, messages, setup);
        };
        auto screen = open();
        // The expected text is built with the same function the screen uses, from OLD2's number
        // and date.
        const QString told = frmRegistration::olderOpenVisitMessage(
            QStringLiteral("H9"), {QStringLiteral("OLD2"), now.addDays(-2)});
        QVERIFY(told.contains(QLatin1String("OLD2")));
        QCOMPARE(messages.texts(), QStringList{told});
        // The notice is also kept in the hospital-number label, not only shown once as a message.
        QVERIFY(child<QLabel>(screen.get(), "lblHospNum")->text().contains(told));
        // The last visit, OLD2, gives the offered service and doctor: PED and D2.
        QCOMPARE(child<QComboBox>(screen.get(), "cboService_0")->currentData().toString(), QStringLiteral("PED"));
        QCOMPARE(child<QComboBox>(screen.get(), "cboDoctor_0")->currentData().toString(), QStringLiteral("D2"));
        child<QPushButton>(screen.get(), "cmdSave")->click();
        QVERIFY(screen->result().has_value());
        // `||` joins the two columns, so "PEDD2" proves both were saved as offered.
        QCOMPARE(c.scalar(QStringLiteral("SELECT ServiceID1 || DoctorID1 FROM patient_data.tbOutPatient WHERE IDNum = ?"),
                          {screen->result()->idNum})
                     .toString(),
                 QStringLiteral("PEDD2"));

        // Both later visits revoked and the old one discharged: the discharged visit's choices, nothing told.
        c.execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET OPDStatus = 'R' WHERE IDNum <> 'OLD1'"));
        screen = open();
        // A discharged visit is not told; a revoked visit is neither offered nor told.
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(child<QComboBox>(screen.get(), "cboService_0")->currentData().toString(), QStringLiteral("IM"));
        QCOMPARE(child<QComboBox>(screen.get(), "cboDoctor_0")->currentData().toString(), QStringLiteral("D1"));
        // A screen closed untouched asks nothing: what was offered is not what the clerk typed.
        screen->show();
        QTest::keyClick(screen.get(), Qt::Key_Escape);
        QVERIFY(!screen->isVisible());
        // Filling the boxes from the last visit does not count as the clerk typing, so Escape
        // closes without the discard question.
        QVERIFY(messages.shown.isEmpty());
    }

    // Leaving a service or doctor box with part of a name takes the match; a text that matches nothing
    // is said at once.
    void codeBoxesSettleOnLeaving_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("service part") << "cboService_0"
                                      << "inter"
                                      << "INTERNAL MEDICINE"
                                      << "";
        QTest::newRow("service in small letters") << "cboService_0"
                                                  << "internal medicine"
                                                  << "INTERNAL MEDICINE"
                                                  << "";
        // A doctor is matched by the start of the shown text, "REYES, JOSE  (RM 204)".
        QTest::newRow("doctor part") << "cboDoctor_0"
                                     << "rey"
                                     << "REYES, JOSE  (RM 204)"
                                     << "";
        QTest::newRow("service matching nothing") << "cboService_0"
                                                  << "xyz"
                                                  << ""
                                                  << "\"xyz\" matches no service.";
        QTest::newRow("doctor matching nothing") << "cboDoctor_0"
                                                 << "xyz"
                                                 << ""
                                                 << "\"xyz\" matches no doctor.";
    }
    void codeBoxesSettleOnLeaving() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        frmRegistration screen(db->connection(), messages, {});
        screen.show();
        screen.activateWindow();
        // The window must be active for the focus and the Tab below to reach the combo.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        auto* code = child<QComboBox>(&screen, box.toLatin1().constData());
        code->setFocus();
        QTRY_VERIFY(code->hasFocus());
        QTest::keyClicks(code, typed);
        // Tab goes to whatever holds focus (it may be the combo's own edit), so leaving the box is
        // a real focus change.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(code->currentText(), shown);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // A text that matches nothing keeps focus in the box, and the message quotes the text as
        // typed. A match selects a real entry, above the blank index 0.
        if (!message.isEmpty())
            QVERIFY(code->hasFocus());
        else
            QVERIFY(code->currentIndex() > 0);
    }

    // Each Alt key of the registration screen belongs to one control.
    void accessKeysAreUnique() {
        frmRegistration screen(db->connection(), messages, {});
        QHash<QChar, QStringList> owners;
        // Captures the character after an "&" that is not followed by another "&", which is the
        // Alt key of a label or button text.
        const QRegularExpression key(QStringLiteral("&([^&])"));
        const auto note = [&](const QString& text) {
            const auto m = key.match(text);
            if (m.hasMatch())
                owners[m.captured(1).at(0).toUpper()] << text;
        };
        for (const QLabel* label : screen.findChildren<QLabel*>())
            note(label->text());
        for (const QAbstractButton* button : screen.findChildren<QAbstractButton*>())
            note(button->text());
        // At least one control uses S, so the scan does find access keys.
        QVERIFY(owners.contains(QLatin1Char('S')));
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(QStringLiteral(", "))));
    }

    void editOpensTheVisitAndSavesIt() {
        frmRegistration::Setup setup;
        frmRegistration first(db->connection(), messages, setup);
        fillNewPatient(first);
        child<QPushButton>(&first, "cmdSave")->click();
        const auto created = *first.result();
        frmRegistration::Setup editing;
        editing.hospNum = created.hospNum;
        // With both numbers set, the screen opens the saved visit for editing, not a new
        // registration.
        editing.idNum = created.idNum;
        frmRegistration edit(db->connection(), messages, editing);
        QCOMPARE(child<QLineEdit>(&edit, "txtChiefComplaint")->text(), QStringLiteral("HEADACHE"));
        // The birth date typed as "02291988" comes back shown as 02/29/1988.
        QCOMPARE(child<QLineEdit>(&edit, "txtBirthDate")->text(), QStringLiteral("02/29/1988"));
        auto* complaint = child<QLineEdit>(&edit, "txtChiefComplaint");
        complaint->clear();
        QTest::keyClicks(complaint, QStringLiteral("dizziness"));
        // Clears the "Registered:" notice of the first save, so only messages from the edit are
        // checked.
        messages = ScriptedMessages();
        child<QPushButton>(&edit, "cmdSave")->click();
        // Saving an edit shows no message at all.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT ChiefComplaint FROM patient_data.tbOutPatient")).toString(),
                 QStringLiteral("DIZZINESS"));
        // Still one visit: the edit updated the row instead of adding one.
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient")).toInt(), 1);
    }
};

QTEST_MAIN(TestFrmRegistration)
#include "tst_frmregistration.moc"
