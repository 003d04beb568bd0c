#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SettingsStore.h"
#include "components/registration/clsRegistration.h"
#include "components/registration/frmRegistration.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using opd::components::clsRegistration;
using opd::components::frmRegistration;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

class Owner : public opd::components::RegistrationOwner {
  public:
    QStringList got;
    void setRegisteredVisit(const QString& hospNum, const QString& idNum, const QString& name) override {
        got = {hospNum, idNum, name};
    }
};

} // namespace

class TestFrmRegistration : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;

    template <typename T> static T* child(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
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
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        auto& c = db->connection();
        // The test's own list of registration types replaces the fixed one of a new database.
        c.execute(QStringLiteral("DELETE FROM build_file.tbCoRegistrationType"));
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoRegistrationType (Code, Name) VALUES (1, 'Online'), (2, 'On-Site')"));
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoService (ServiceID, Service) VALUES ('IM', 'INTERNAL MEDICINE')"));
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, DrClinic) VALUES "
                                 "('D1', 'REYES', 'JOSE', 'RM 204')"));
    }
    void cleanup() { db.reset(); }

    void newPatientIsRegisteredFromTheScreen() {
        frmRegistration::Setup setup;
        setup.registrationTypePosition = 2;
        setup.userId = QStringLiteral("CLERK");
        frmRegistration screen(db->connection(), messages, setup);
        QCOMPARE(child<QComboBox>(&screen, "cboRegistrationType")->currentText(), QStringLiteral("On-Site"));
        fillNewPatient(screen);
        child<QPushButton>(&screen, "cmdSave")->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QVERIFY(screen.result().has_value());
        const auto row = db->connection().query(QStringLiteral(
            "SELECT m.LastName, m.FirstName, o.ServiceID1, o.DoctorID1, o.RegistrationType, o.ChiefComplaint, o.UserID"
            " FROM patient_data.tbOutPatient o JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum"));
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.first().text(QStringLiteral("LastName")), QStringLiteral("DELA CRUZ"));
        QCOMPARE(row.first().text(QStringLiteral("FirstName")), QStringLiteral("MARIA"));
        QCOMPARE(row.first().text(QStringLiteral("ServiceID1")), QStringLiteral("IM"));
        QCOMPARE(row.first().text(QStringLiteral("DoctorID1")), QStringLiteral("D1"));
        QCOMPARE(row.first().integer(QStringLiteral("RegistrationType")), 2);
        QCOMPARE(row.first().text(QStringLiteral("ChiefComplaint")), QStringLiteral("HEADACHE"));
        QCOMPARE(row.first().text(QStringLiteral("UserID")), QStringLiteral("CLERK"));
    }

    void missingEntriesAreNamedAndNothingIsWritten() {
        frmRegistration screen(db->connection(), messages, {});
        QTest::keyClicks(child<QLineEdit>(&screen, "txtFirstName"), QStringLiteral("ANA"));
        child<QPushButton>(&screen, "cmdSave")->click();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.last().text.contains(QLatin1String("Last name cannot be left blank.")));
        QVERIFY(messages.last().text.contains(QLatin1String("Please choose at least one service.")));
        // The birth date starts blank and must be entered.
        QVERIFY(messages.last().text.contains(QLatin1String("Please enter a valid birth date.")));
        QVERIFY(!screen.result().has_value());
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbMaster")).toInt(), 0);
    }

    // The module registers through the screen and hands the numbers to the list that asked.
    void moduleHandsTheNumbersBack() {
        opd::app::MemorySettingsStore store;
        clsRegistration module(messages, store);
        opd::test::FakeCurrentUser user(db->url(), QStringLiteral("CLERK"));
        user.showmain();
        module.SetOrvaleUser(&user);
        Owner owner;
        module.OwnerForm = &owner;
        module.masterSearch = [](QWidget*) {
            clsRegistration::SearchAnswer answer;
            answer.kind = clsRegistration::SearchAnswer::Kind::NewPatient;
            answer.lastName = QStringLiteral("DELA CRUZ");
            answer.firstName = QStringLiteral("MARIA");
            return answer;
        };
        // Fill and save the screen once it is up.
        QTimer::singleShot(0, [&] {
            auto* screen = qobject_cast<frmRegistration*>(QApplication::activeModalWidget());
            QVERIFY(screen);
            QCOMPARE(child<QLineEdit>(screen, "txtLastName")->text(), QStringLiteral("DELA CRUZ"));
            child<QRadioButton>(screen, "optFemale")->setChecked(true);
            QTest::keyClicks(child<QLineEdit>(screen, "txtBirthDate"), QStringLiteral("06011990"));
            child<QComboBox>(screen, "cboService_0")->setCurrentIndex(1);
            child<QPushButton>(screen, "cmdSave")->click();
        });
        module.GetPatientAndRegister();
        QVERIFY(module.AlreadyRegistered);
        QCOMPARE(owner.got.size(), 3);
        QCOMPARE(owner.got.at(0), module.HospNum);
        QCOMPARE(owner.got.at(1), module.AdmissionNumber);
        QCOMPARE(owner.got.at(2), QStringLiteral("DELA CRUZ"));
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT IDNum FROM patient_data.tbOutPatient")).toString(),
                 module.AdmissionNumber);
    }

    void editOpensTheVisitAndSavesIt() {
        frmRegistration::Setup setup;
        frmRegistration first(db->connection(), messages, setup);
        fillNewPatient(first);
        child<QPushButton>(&first, "cmdSave")->click();
        const auto created = *first.result();
        frmRegistration::Setup editing;
        editing.hospNum = created.hospNum;
        editing.idNum = created.idNum;
        frmRegistration edit(db->connection(), messages, editing);
        QCOMPARE(child<QLineEdit>(&edit, "txtChiefComplaint")->text(), QStringLiteral("HEADACHE"));
        QCOMPARE(child<QLineEdit>(&edit, "txtBirthDate")->text(), QStringLiteral("02/29/1988"));
        auto* complaint = child<QLineEdit>(&edit, "txtChiefComplaint");
        complaint->clear();
        QTest::keyClicks(complaint, QStringLiteral("dizziness"));
        child<QPushButton>(&edit, "cmdSave")->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT ChiefComplaint FROM patient_data.tbOutPatient")).toString(),
                 QStringLiteral("DIZZINESS"));
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient")).toInt(), 1);
    }
};

QTEST_MAIN(TestFrmRegistration)
#include "tst_frmregistration.moc"
