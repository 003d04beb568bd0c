/*
 * Tests the start-up dialogs as widgets: the log-off form's credential check, its Enter handling
 * and close confirmation, the registration type form's list and saving, and the splash log. Every
 * message goes to ScriptedMessages, whose scripted answers also decide the confirmations. init
 * gives each test a fresh database with a password set for NURSE through CredentialVerifier, and
 * the log-off cases log in with that account. openLogOff records in ended each employee the form
 * ends for.
 */
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/CredentialVerifier.h"
#include "app/SettingsStore.h"
#include "app/ui/EnterOnButtons.h"
#include "app/ui/frmLogOff.h"
#include "app/ui/frmRegistrationType.h"
#include "app/ui/frmSplash.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using opd::app::Messages;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

class TestStartupDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    QStringList ended; // who logged off; "" for a plain close
    std::unique_ptr<opd::app::frmLogOff> logOff;

    // Clears ended first, so an earlier log-off never leaks into the next check; the callback
    // appends the employee id the form passes.
    void openLogOff() {
        ended.clear();
        logOff = std::make_unique<opd::app::frmLogOff>(db->connection(), messages,
                                                       [this](const QString& employee) { ended << employee; });
        logOff->show();
    }
    // Clears the box first because a test may fill the same box more than once; keyClicks sends
    // real key events instead of setting the text.
    void type(const char* box, const QString& text) {
        auto* edit = logOff->findChild<QLineEdit*>(QString::fromLatin1(box));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Finds the button by object name and clicks it in code, so no focus or window activation is
    // needed.
    void click(QWidget* form, const char* button) { form->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        // NURSE is the only account the log-off cases use, so any other id is unknown.
        opd::app::CredentialVerifier(db->connection()).setPassword(QStringLiteral("NURSE"), QStringLiteral("demo-nurse"));
    }
    void cleanup() {
        logOff.reset();
        db.reset();
    }

    void logOffChecksBeforeItEnds_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("endedBy");
        const QString invalid = QStringLiteral("Invalid Username or Password");
        // Each blank field gets its own message, id before password, and then the common invalid
        // message.
        QTest::newRow("empty id") << QString() << QStringLiteral("demo-nurse")
                                  << QStringList{QStringLiteral("Employee ID is blank."), invalid} << QStringList();
        QTest::newRow("both empty") << QString() << QString()
                                    << QStringList{QStringLiteral("Employee ID is blank."),
                                                   QStringLiteral("Password is blank."), invalid}
                                    << QStringList();
        QTest::newRow("wrong password") << QStringLiteral("NURSE") << QStringLiteral("guess")
                                        << QStringList{invalid} << QStringList();
        QTest::newRow("unknown id") << QStringLiteral("GHOST") << QStringLiteral("demo-nurse") << QStringList{invalid}
                                    << QStringList();
        QTest::newRow("right") << QStringLiteral("NURSE") << QStringLiteral("demo-nurse") << QStringList()
                               << QStringList{QStringLiteral("NURSE")};
    }
    void logOffChecksBeforeItEnds() {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, endedBy);
        openLogOff();
        type("txtUserName", id);
        type("txtPassword", password);
        click(logOff.get(), "cmdOK");
        QCOMPARE(messages.texts(), shown);
        QCOMPARE(ended, endedBy);
        if (!shown.isEmpty()) // the same icon whichever part was wrong
            QCOMPARE(messages.last().icon, Messages::Icon::Question);
        // The form hides only after someone is logged off; on any failure it stays open.
        QCOMPARE(logOff->isVisible(), endedBy.isEmpty());
    }

    void enterMovesThroughTheFields() {
        openLogOff();
        // Key focus moves only within the active window, so the form is activated first.
        QApplication::setActiveWindow(logOff.get());
        auto* name = logOff->findChild<QLineEdit*>(QStringLiteral("txtUserName"));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), logOff->findChild<QLineEdit*>(QStringLiteral("txtPassword")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), logOff->findChild<QPushButton*>(QStringLiteral("cmdOK")));
        QVERIFY(messages.shown.isEmpty());
        // Enter on the focused "&OK" presses it, as the program's windows all do.
        opd::app::pressFocusedButtonsOnEnter(qApp);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Polls, so the press can be handled on a later pass of the event loop.
        QTRY_VERIFY(!messages.shown.isEmpty());
        QCOMPARE(messages.texts().first(), QStringLiteral("Employee ID is blank."));
    }

    void closeAsksFirst() {
        openLogOff();
        // The scripted answer to the next question: No keeps the form open and ends nothing.
        messages.answer(Messages::Answer::No);
        click(logOff.get(), "cmdClose");
        QCOMPARE(messages.last().text, QStringLiteral("Are you sure you want to exit the OUT-PATIENT REGISTRATION program ?"));
        QCOMPARE(messages.last().caption, QStringLiteral("Verification"));
        QVERIFY(ended.isEmpty());
        messages.answer(Messages::Answer::Yes);
        click(logOff.get(), "cmdClose");
        // A plain close ends with one empty employee id, not anyone's id.
        QCOMPARE(ended, QStringList{QString()});
    }

    void registrationTypeSavesNameAndPosition() {
        auto& c = db->connection();
        // The test's own list of registration types replaces the fixed one of a new database.
        c.execute(QStringLiteral("DELETE FROM build_file.tbCoRegistrationType"));
        for (const auto& [code, name] : QList<QPair<int, QString>>{{1, QStringLiteral("Online")},
                                                                   {2, QStringLiteral("On-Site")},
                                                                   {3, QStringLiteral("Referral")},
                                                                   {10, QStringLiteral("Home Visit")}})
            c.execute(QStringLiteral("INSERT INTO build_file.tbCoRegistrationType (Code, Name) VALUES (?, ?)"),
                      {code, name});
        opd::app::MemorySettingsStore store; // no setting: the first entry
        opd::app::frmRegistrationType first(c, messages, store);
        auto* visible = first.findChild<QComboBox*>(QStringLiteral("cmbRegistrationType"));
        auto* hidden = first.findChild<QComboBox*>(QStringLiteral("cmbRegistrationTypeID"));
        // With no stored setting, the entry with the lowest code is selected.
        QCOMPARE(visible->currentText(), QStringLiteral("Online"));
        QCOMPARE(visible->count(), 4);
        // Sorted as text, "10" would fall between "1" and "2"; as a number it comes last.
        QCOMPARE(visible->itemText(3), QStringLiteral("Home Visit")); // ordered by code as a number
        visible->setCurrentIndex(3);
        // The hidden box follows the visible one and holds the code.
        QCOMPARE(hidden->currentText(), QStringLiteral("10"));
        click(&first, "cmdSave");
        QCOMPARE(messages.last().text, QStringLiteral("Registration Type successfully saved!"));
        QCOMPARE(store.value(QStringLiteral("OPDRegistrationType")), QStringLiteral("Home Visit"));
        // The saved ID is the one-based position, 4, not the code 10.
        QCOMPARE(store.value(QStringLiteral("OPDRegistrationTypeID")), QStringLiteral("4"));

        // Position 2 selects the second entry, On-Site; Cancel leaves the saved name as it was.
        store.setValue(QStringLiteral("OPDRegistrationTypeID"), QStringLiteral("2"));
        opd::app::frmRegistrationType second(c, messages, store);
        QCOMPARE(second.findChild<QComboBox*>(QStringLiteral("cmbRegistrationType"))->currentText(), QStringLiteral("On-Site"));
        click(&second, "cmdCancel");
        QCOMPARE(store.value(QStringLiteral("OPDRegistrationType")), QStringLiteral("Home Visit"));
    }

    // After repeated failures the next try waits, but the window stays responsive meanwhile.
    void failedAttemptsWaitWithoutFreezing() {
        openLogOff();
        auto* ok = logOff->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        // Two failed tries in a row start the wait.
        for (int attempt = 0; attempt < 2; ++attempt) {
            type("txtUserName", QStringLiteral("NURSE"));
            type("txtPassword", QStringLiteral("guess"));
            ok->click();
        }
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(!ok->isEnabled());
        // After two failures the wait is one second, and the disabled button shows it.
        QCOMPARE(ok->text(), QStringLiteral("Wait 1 s"));
        type("txtPassword", QStringLiteral("demo-nurse"));
        ok->click(); // ignored while waiting
        QVERIFY(ended.isEmpty());
        // Polls for up to three seconds while the event loop runs, so the wait can end; the button
        // then gets its own text back.
        QTRY_VERIFY_WITH_TIMEOUT(ok->isEnabled(), 3000);
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        ok->click();
        QCOMPARE(ended, QStringList{QStringLiteral("NURSE")});
    }

    // A settings file that cannot be written is reported; the dialog stays for another try.
    void registrationTypeSaveFailureIsReported() {
        db->connection().execute(QStringLiteral("INSERT INTO build_file.tbCoRegistrationType (Code, Name) VALUES (?, ?)"),
                                 {77, QStringLiteral("Test Type")});
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        QVERIFY(QDir().mkpath(file)); // a folder where the file should be: nothing can be written
        opd::app::PlatformSettingsStore store(file);
        opd::app::frmRegistrationType dialog(db->connection(), messages, store);
        dialog.show();
        click(&dialog, "cmdSave");
        // Compared with settingsNotSavedMessage instead of fixed text.
        QCOMPARE(messages.last().text, opd::app::settingsNotSavedMessage());
        QVERIFY(!messages.texts().contains(QStringLiteral("Registration Type successfully saved!")));
        QVERIFY(dialog.isVisible());
    }

    void splashShowsTheNewestLineFirst() {
        opd::app::frmSplash splash;
        splash.ShowStartupProgress(QStringLiteral("CF4 Entries"));
        splash.ShowStartupProgress(QStringLiteral("Setting Webcam."));
        // Newer lines go above older ones, separated by a newline.
        QCOMPARE(splash.log(), QStringLiteral("Setting Webcam.\nCF4 Entries"));
    }
};

QTEST_MAIN(TestStartupDialogs)
#include "tst_startupdialogs.moc"
