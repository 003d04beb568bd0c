/*
 * Drives the patient-card lookup and its dialog against a fresh test database. Each test slot gets
 * a new database seeded by addCards. It then either calls PatientCards::find directly or opens
 * frmPatientCard through openDialog and works it with simulated keys and clicks. Messages the code
 * would show go to the ScriptedMessages member, where tests read back the texts, captions and
 * icons and queue the answers to questions beforehand. The last slot runs askPatientCard, which
 * does not return until its dialog closes, so the dialog is driven from zero-delay timers.
 */
#include "RegistryFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "db/Connection.h"
#include "registry/PatientCards.h"
#include "registry/ui/frmPatientCard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using opd::app::Messages;
using opd::registry::frmPatientCard;
using opd::registry::PatientCards;
using opd::test::RegistryFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

class TestPatientCard : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Handed to every dialog and lookup by reference, and rebuilt in init so each slot starts with
    // no recorded messages and no queued answers.
    ScriptedMessages messages;

    // Card 1001 is Reyes's, with points; card 2002 is Cruz's, with no points row yet. A patient whose
    // hospital number reads "1001" is someone else.
    void addCards() {
        // The fixture writes through the same connection that the dialog and PatientCards later
        // read, so the rows are visible to them.
        RegistryFixture f(db->connection());
        f.patient(QStringLiteral("00000010"), QStringLiteral("REYES"), QStringLiteral("ANA"),
                  {{QStringLiteral("MiddleName"), QStringLiteral("LIM")},
                   {QStringLiteral("CardNumber"), QStringLiteral("1001")}});
        f.patient(QStringLiteral("00000011"), QStringLiteral("CRUZ"), QStringLiteral("BEN"),
                  {{QStringLiteral("CardNumber"), QStringLiteral("2002")}});
        f.patient(QStringLiteral("1001"), QStringLiteral("DELA PAZ"), QStringLiteral("CARLO"));
        // Card 1001's header row carries both point columns; the tests expect 152.5 points and
        // 37.25 odd points back for it.
        db->connection().insertRow(QStringLiteral("billing.tbCardHeader"),
                                   {{QStringLiteral("CardNumber"), QStringLiteral("1001")},
                                    {QStringLiteral("HospNum"), QStringLiteral("00000010")},
                                    {QStringLiteral("Points"), 152.5},
                                    {QStringLiteral("OddPoints"), 37.25}});
        // This header row has Points but no OddPoints and no HospNum, which gives the "no odd
        // points" case: 9 points, 0 odd points.
        db->connection().insertRow(
            QStringLiteral("billing.tbCardHeader"),
            {{QStringLiteral("CardNumber"), QStringLiteral("3003")}, {QStringLiteral("Points"), 9}});
        // A temporary fixture on the same connection does the same job as f. Here the patient is
        // added after its card's header row.
        RegistryFixture(db->connection())
            .patient(QStringLiteral("00000012"), QStringLiteral("SY"), QStringLiteral("DAN"),
                     {{QStringLiteral("CardNumber"), QStringLiteral("3003")}});
    }

    // CardNo is set before Form_Load so the load sees a preset card (empty by default). The window
    // is shown and activated because key clicks and the later hasFocus checks need an active
    // window. A failed activation only warns, so focus checks may then fail on their own.
    std::unique_ptr<frmPatientCard> openDialog(const QString& cardNo = {}) {
        auto dialog = std::make_unique<frmPatientCard>(db->connection(), messages);
        dialog->CardNo = cardNo;
        dialog->Form_Load();
        dialog->show();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("the dialog did not become the active window");
        return dialog;
    }
    // A missing control aborts the whole run through qFatal rather than letting a test dereference
    // null.
    template <typename T> static T* child(QWidget& form, const QString& name) {
        T* widget = form.findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    static QLineEdit* cardBox(QWidget& dialog) {
        return child<QLineEdit>(dialog, QStringLiteral("txtCardNo"));
    }

  private Q_SLOTS:
    // Runs before every test function and before each data row, so no row sees another row's
    // database or messages.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        addCards();
    }
    void cleanup() { db.reset(); }

    // For rows that are not found, the holder and point columns are never compared, because the
    // test returns early.
    void cardsOnFile_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("oddPoints");
        // The holder is the patient the card was found on, not the one numbered like the card.
        QTest::newRow("card with points") << "1001" << true << "REYES, ANA LIM" << 152.5 << 37.25;
        // The lookup is expected to trim the typed text: " 1001 " finds card 1001 and reports
        // "1001" as its number.
        QTest::newRow("blanks around") << " 1001 " << true << "REYES, ANA LIM" << 152.5 << 37.25;
        // Card 2002 is on a patient but has no header row. It still counts as found, with both
        // point values zero.
        QTest::newRow("no header row") << "2002" << true << "CRUZ, BEN" << 0.0 << 0.0;
        QTest::newRow("no odd points") << "3003" << true << "SY, DAN" << 9.0 << 0.0;
        QTest::newRow("not on file") << "9999" << false << "" << 0.0 << 0.0;
        // A hospital number that is on file is not accepted as a card number.
        QTest::newRow("a hospital number is no card") << "00000010" << false << "" << 0.0 << 0.0;
        // A quote inside the typed number must simply not be found, and the lookup must not fail.
        QTest::newRow("a quote") << "10'01" << false << "" << 0.0 << 0.0;
        QTest::newRow("empty") << "" << false << "" << 0.0 << 0.0;
    }
    void cardsOnFile() {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(QString, holder);
        QFETCH(double, points);
        QFETCH(double, oddPoints);
        // Queries without any dialog, so these rows test the lookup alone.
        const auto card = PatientCards(db->connection()).find(typed);
        QCOMPARE(card.has_value(), found);
        if (!card)
            return;
        // Compared with the trimmed text, so the padded row also expects "1001".
        QCOMPARE(card->cardNumber, typed.trimmed());
        QCOMPARE(card->holder, holder);
        QCOMPARE(card->points, points);
        QCOMPARE(card->oddPoints, oddPoints);
    }

    // A card on file, with Enter: the dialog closes with the card, its odd points, and its holder shown.
    void enterTakesACardOnFile() {
        auto dialog = openDialog();
        // Before any lookup the points box already shows zero with two decimals.
        QCOMPARE(child<QLineEdit>(*dialog, "txtPoints")->text(), QStringLiteral("0.00"));
        QTest::keyClicks(cardBox(*dialog), QStringLiteral("1001"));
        // A single Enter in the card box both looks the card up and closes the dialog.
        QTest::keyClick(cardBox(*dialog), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Accepted is the dialog's own flag, checked in addition to QDialog's result code.
        QVERIFY(dialog->Accepted);
        QCOMPARE(dialog->CardNo, QStringLiteral("1001"));
        QCOMPARE(dialog->OddPoints, 37.25);
        QCOMPARE(child<QLineEdit>(*dialog, "txtCardHolder")->text(), QStringLiteral("REYES, ANA LIM"));
        // The 152.5 points are shown with two decimals, as "152.50".
        QCOMPARE(child<QLineEdit>(*dialog, "txtPoints")->text(), QStringLiteral("152.50"));
        // A successful lookup shows no message at all.
        QVERIFY(messages.shown.isEmpty());
    }

    // A number not on file, by Enter or by Tab towards "&Accept", or with the button: said, and the
    // dialog stays with the focus in the box.
    void aNumberNotOnFileKeepsTheDialog_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("enter") << "enter";
        QTest::newRow("tab") << "tab";
        QTest::newRow("accept") << "accept";
    }
    void aNumberNotOnFileKeepsTheDialog() {
        QFETCH(QString, how);
        auto dialog = openDialog();
        // A hospital number that is on file for a patient, but not as a card.
        QTest::keyClicks(cardBox(*dialog), QStringLiteral("00000010"));
        if (how == QLatin1String("enter"))
            QTest::keyClick(cardBox(*dialog), Qt::Key_Return);
        else if (how == QLatin1String("tab"))
            QTest::keyClick(cardBox(*dialog), Qt::Key_Tab);
        else
            QTest::mouseClick(child<QPushButton>(*dialog, "cmdAccept"), Qt::LeftButton);
        // Comparing with a one-item list means the not-found message appears exactly once,
        // whichever of the three ways started the lookup.
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("Card number '00000010' is not found on file.")});
        QCOMPARE(messages.last().icon, Messages::Icon::Information);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->Accepted);
        QVERIFY(child<QLineEdit>(*dialog, "txtCardHolder")->text().isEmpty());
        // QTRY_VERIFY keeps processing events and retrying, because the focus may only come back
        // to the box after the message has been dealt with.
        QTRY_VERIFY(cardBox(*dialog)->hasFocus());
        // The clerk corrects the number and the card is taken.
        cardBox(*dialog)->clear();
        QTest::keyClicks(cardBox(*dialog), QStringLiteral("2002"));
        QTest::keyClick(cardBox(*dialog), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->CardNo, QStringLiteral("2002"));
        // Card 2002 has no header row, so its odd points come back as zero.
        QCOMPARE(dialog->OddPoints, 0.0);
    }

    // "&Accept" with no number closes without a card; Tab from an empty box does not look anything up.
    void acceptWithoutANumber() {
        auto dialog = openDialog();
        // Tab from the empty box must only move the focus to the Accept button, with no lookup and
        // so no message.
        QTest::keyClick(cardBox(*dialog), Qt::Key_Tab);
        QTRY_VERIFY(child<QPushButton>(*dialog, "cmdAccept")->hasFocus());
        // Space activates the button that has the focus.
        QTest::keyClick(child<QPushButton>(*dialog, "cmdAccept"), Qt::Key_Space);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!dialog->Accepted);
        QVERIFY(dialog->CardNo.isEmpty());
        QVERIFY(messages.shown.isEmpty());
    }

    // Escape asks first: No keeps the dialog with the typed number, Yes closes it without a card.
    void escapeAsksFirst() {
        auto dialog = openDialog();
        QTest::keyClicks(cardBox(*dialog), QStringLiteral("1001"));
        // The answer is queued before Escape, because the question is asked while the key is being
        // handled.
        messages.answer(Messages::Answer::No);
        // Escape is sent to the dialog itself, not to the card box.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(messages.last().text,
                 QStringLiteral("This Patient will not Earned Points.Do You want to proceed?"));
        QCOMPARE(messages.last().caption, QStringLiteral("Notification"));
        QCOMPARE(messages.last().icon, Messages::Icon::Critical);
        QVERIFY(dialog->isVisible());
        QCOMPARE(cardBox(*dialog)->text(), QStringLiteral("1001"));

        // Yes is queued, then the Reject button is clicked; the test expects that button to lead
        // to the same question and close the dialog without a card.
        messages.answer(Messages::Answer::Yes);
        QTest::mouseClick(child<QPushButton>(*dialog, "cmdReject"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!dialog->Accepted);
        QVERIFY(messages.unexpected.isEmpty());
    }

    // What the posting calls: the card and its odd points, or nothing.
    void theQuestionForThePosting() {
        // Each call schedules a zero-delay timer. The timer fires only once askPatientCard's modal
        // loop is running, finds the dialog as the active modal widget, types the text and presses
        // Enter. It must be scheduled before the call, because the call blocks.
        auto typeInto = [](const QString& text) {
            QTimer::singleShot(0, [text] {
                auto* dialog = qobject_cast<frmPatientCard*>(QApplication::activeModalWidget());
                // A failing QVERIFY here leaves only the lambda, but the failure is still recorded
                // for the test.
                QVERIFY(dialog);
                auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("txtCardNo"));
                QTest::keyClicks(box, text);
                QTest::keyClick(box, Qt::Key_Return);
            });
        };
        typeInto(QStringLiteral("1001"));
        // With no parent widget, the card comes back straight from the call.
        const auto card = opd::registry::askPatientCard(db->connection(), messages, nullptr);
        QVERIFY(card.has_value());
        QCOMPARE(card->cardNumber, QStringLiteral("1001"));
        QCOMPARE(card->oddPoints, 37.25);
        QCOMPARE(card->points, 152.5);

        // Second round: Escape is pressed, the queued Yes answers the question, and the call
        // returns no card.
        QTimer::singleShot(0, [] {
            auto* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        messages.answer(Messages::Answer::Yes);
        QVERIFY(!opd::registry::askPatientCard(db->connection(), messages, nullptr).has_value());
    }
};

// QTEST_MAIN creates a full QApplication, which the shown dialogs need.
QTEST_MAIN(TestPatientCard)
#include "tst_patientcard.moc"
