// The vital-signs window driven by keys: a reading typed box by box and saved, bad readings refused
// with the box to mend, a correction, and deletes that succeed, fail or find the reading gone.
#include "AccessKeys.h"
#include "ClinicalFixture.h"
#include "RefusedWrites.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "clinical/ui/frmVitalSigns.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using opd::app::Messages;
using opd::clinical::frmVitalSigns;
using opd::test::ClinicalFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

class TestFrmVitalSigns : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Receives the window's messages. cleanup fails the test if any message was not accounted for
    // by the script.
    ScriptedMessages messages;
    // A new window for each test, built and loaded in init.
    std::unique_ptr<frmVitalSigns> form;
    // Visit ids passed to onChanged. Saves and deletes that touch the readings add one, and
    // refused or failed ones add none.
    QStringList changed;
    // Admission time, three hours before the server's clock. beforeAdmissionRefused sets a start
    // ten minutes earlier than this.
    QDateTime admitted;

    // Looks a control up by object name and stops the run with qFatal if it is absent, so a
    // renamed control is reported by name rather than dereferenced as null.
    template <typename T> T* child(const char* name) {
        auto* w = form->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLineEdit* box(const char* name) { return child<QLineEdit>(name); }
    QTableWidget* grid() { return child<QTableWidget>("mshflexVitalSigns"); }

    // Types each value into the box that has the focus and presses Enter, as a nurse does.
    void typeReading(const QStringList& values) {
        // Starts at the systolic box and sends each value to whichever widget has the focus,
        // relying on Enter to move on. An empty value just presses Enter, which skips that box.
        box("txtBP_0")->setFocus();
        for (const QString& value : values) {
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClicks(focused, value);
            QTest::keyClick(focused, Qt::Key_Return);
        }
    }
    void pressSave() {
        QPushButton* save = child<QPushButton>("cmdSaveVitalSign");
        // Space on a focused button clicks it, so the save goes through the keyboard path.
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Space);
    }
    qint64 count(const QString& table) {
        return db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        changed.clear();
        ClinicalFixture f(db->connection());
        // The server's clock is used rather than the local one, so the admission and the reading
        // times compare on the same clock.
        admitted = db->connection().serverNow().addSecs(-3 * 3600);
        f.patient(QStringLiteral("H1"), QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN"));
        f.visit(QStringLiteral("V1"), QStringLiteral("H1"), admitted);
        // The history row is what gives the window its height of 165 on load. A saved weight also
        // lands in this row.
        db->connection().insertRow(QStringLiteral("patient_data.tbOutPatientHistory"),
                                   {{QStringLiteral("IDNum"), QStringLiteral("V1")},
                                    {QStringLiteral("HospNum"), QStringLiteral("H1")},
                                    {QStringLiteral("Height"), QStringLiteral("165")},
                                    {QStringLiteral("Transdate"), admitted}});
        // N1 is stored with each reading as NInitial.
        form = std::make_unique<frmVitalSigns>(db->connection(), messages, QStringLiteral("N1"));
        form->IdNumber = QStringLiteral("V1");
        form->HospNumber = QStringLiteral("H1");
        form->PxName = QStringLiteral("DELA CRUZ, JUAN");
        form->onChanged = [this](const QString& idNum) { changed << idNum; };
        form->Form_Load();
        form->show();
        // Makes focusWidget() meaningful, since typeReading sends keys to whatever holds the
        // focus.
        QApplication::setActiveWindow(form.get());
    }
    void cleanup() {
        // Checked before the window is destroyed, with all the unexpected texts joined into the
        // failure message.
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        form.reset();
        db.reset();
    }

    void openedEmpty() {
        QCOMPARE(grid()->rowCount(), 0);
        // Delete and Edit act on a selected reading, so they stay disabled while the list is
        // empty.
        QVERIFY(!child<QPushButton>("cmdVSbtn_0")->isEnabled()); // Delete
        QVERIFY(!child<QPushButton>("cmdVSbtn_1")->isEnabled()); // Edit
        QCOMPARE(box("txtAction")->text(), QStringLiteral("New"));
        QCOMPARE(box("txtHeight")->text(), QStringLiteral("165"));
        QCOMPARE(child<QLabel>("lblIdNum")->text(), QStringLiteral("V1"));
        // No two controls share an Alt access key.
        QCOMPARE(opd::test::duplicateAccessKeys(form.get()), QStringList());
    }

    // Escape from any box closes the window, as "Cancel" does; a reading typed and not saved is asked
    // about first, and No (Enter) keeps it.
    void escapeCloses_data() {
        QTest::addColumn<QString>("typed");
        // -1 means no question is expected, so no answer is scripted.
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("closed");
        QTest::newRow("nothing typed") << "" << -1 << true;
        QTest::newRow("typed, kept") << "12" << int(opd::app::Messages::Answer::No) << false;
        QTest::newRow("typed, thrown away") << "12" << int(opd::app::Messages::Answer::Yes) << true;
    }
    void escapeCloses() {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        if (answer >= 0)
            messages.answer(opd::app::Messages::Answer(answer));
        QTest::keyClicks(box("txtBP_0"), typed);
        QTest::keyClick(box("txtBP_0"), Qt::Key_Escape);
        QCOMPARE(!form->isVisible(), closed);
        // The question is asked only when something was typed. Its default is No, so pressing
        // Enter keeps the reading.
        QCOMPARE(messages.shown.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QVERIFY(messages.last().text.contains(QStringLiteral("the vital signs being entered")));
            QCOMPARE(messages.last().defaultAnswer, opd::app::Messages::Answer::No);
        }
        // The typed text is still in the box whether or not the window closed.
        QCOMPARE(box("txtBP_0")->text(), typed);
    }

    // "120/80" typed as written: the slash moves on to the diastolic box.
    void pressureTypedWithItsSlash() {
        box("txtBP_0")->setFocus();
        // Each character goes to the widget that has the focus at that moment. So after the slash,
        // "80" lands in the diastolic box, and the slash itself is not kept.
        for (const QChar ch : QStringLiteral("120/80"))
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QCOMPARE(box("txtBP_0")->text(), QStringLiteral("120"));
        QCOMPARE(box("txtBP_1")->text(), QStringLiteral("80"));
    }

    void readingByKeys() {
        typeReading({QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("36.5"),
                     QStringLiteral("72"), QStringLiteral("18"), QStringLiteral("98")});
        // Enter and Tab leave the two time pickers: the height is next.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("dtpVitalSigns_1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtHeight"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The weight box accepts digits only, so the x is dropped and "154" remains.
        QTest::keyClicks(box("txtWeight"), QStringLiteral("15x4"));
        QCOMPARE(box("txtWeight")->text(), QStringLiteral("154")); // the letter is dropped
        pressSave();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Vital signs successfully saved.")});
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(grid()->item(0, 2)->text(), QStringLiteral("120/80"));
        QCOMPARE(grid()->item(0, 3)->text(), QStringLiteral("36.5"));
        QCOMPARE(grid()->item(0, 6)->text(), QStringLiteral("98"));
        QCOMPARE(box("txtBP_0")->text(), QString()); // cleared for the next reading
        QCOMPARE(changed, QStringList{QStringLiteral("V1")});
        // The weight is saved into the visit's history row, not the reading. The join on IDNum
        // reads both back together.
        const auto row = db->connection().query(
            QStringLiteral("SELECT v.BP, v.NInitial, h.Weight FROM station.tbNurseVitalSigns v,"
                           " patient_data.tbOutPatientHistory h WHERE h.IDNum = v.Idnum"));
        QCOMPARE(row.first().text(QStringLiteral("BP")), QStringLiteral("120/80"));
        QCOMPARE(row.first().text(QStringLiteral("NInitial")), QStringLiteral("N1"));
        QCOMPARE(row.first().text(QStringLiteral("Weight")), QStringLiteral("154"));
    }

    void refused_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Values are typed box by box from the systolic box, with "" skipping a box. The focus
        // column is the box the nurse must mend.
        QTest::newRow("diastolic alone") << QStringList{"", "80", "37"} << "A blood pressure needs its systolic"
                                         << "txtBP_0";
        QTest::newRow("abc") << QStringList{"abc", "80"} << "The systolic pressure must be"
                             << "txtBP_0";
        QTest::newRow("fever of 60") << QStringList{"", "", "60"} << "The temperature of 60"
                                     << "txtTemperature";
        QTest::newRow("20 degrees") << QStringList{"", "", "20"} << "The temperature of 20"
                                    << "txtTemperature";
        // An oxygen reading alone does not count as an entry.
        QTest::newRow("oxygen alone")
            << QStringList{"", "", "", "", "", "97"} << "Please fill up atleast one entry on the form."
            << "txtBP_0";
        // A systolic value below the diastolic one is refused as invalid.
        QTest::newRow("pressures reversed") << QStringList{"80", "90"} << "INVALID ENTRY!"
                                            << "txtBP_0";
    }
    void refused() {
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        typeReading(values);
        pressSave();
        QCOMPARE(messages.shown.size(), 1);
        // Only the start of the text is checked, since the message goes on with the value and its
        // range.
        QVERIFY2(messages.last().text.startsWith(message), qPrintable(messages.last().text));
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(count(QStringLiteral("station.tbNurseVitalSigns")), 0);
        QVERIFY(changed.isEmpty());
    }

    void beforeAdmissionRefused() {
        typeReading({QStringLiteral("120"), QStringLiteral("80")});
        // Set directly, because the picker is not keyed: the reading starts ten minutes before
        // admission.
        child<QDateTimeEdit>("dtpVitalSigns_1")->setDateTime(admitted.addSecs(-600));
        pressSave();
        QVERIFY(messages.last().text.startsWith(QStringLiteral("The reading cannot start before")));
        QCOMPARE(count(QStringLiteral("station.tbNurseVitalSigns")), 0);
    }

    void unusualValueConfirmed_data() {
        QTest::addColumn<Messages::Answer>("answer");
        QTest::addColumn<int>("saved");
        QTest::newRow("yes") << Messages::Answer::Yes << 1;
        QTest::newRow("no") << Messages::Answer::No << 0;
    }
    void unusualValueConfirmed() {
        QFETCH(Messages::Answer, answer);
        QFETCH(int, saved);
        messages.answer(answer);
        // 210 is accepted only after the nurse confirms it.
        typeReading({QStringLiteral("210"), QStringLiteral("95")});
        pressSave();
        QVERIFY(messages.shown.first().text.endsWith(QStringLiteral("Is this Entry Correct ?")));
        QCOMPARE(count(QStringLiteral("station.tbNurseVitalSigns")), saved);
        // Answering No saves nothing and puts the focus back on the systolic box to mend.
        if (!saved)
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtBP_0"));
    }

    // A pressure felt at the pulse has its systolic value only: it is kept as "120/" and comes back
    // for correction with an empty diastolic box.
    void palpatedPressureTaken() {
        // Enter on the diastolic box with nothing typed leaves it empty.
        typeReading({QStringLiteral("120"), QString(), QStringLiteral("37")});
        pressSave();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Vital signs successfully saved.")});
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT BP FROM station.tbNurseVitalSigns")).toString(),
                 QStringLiteral("120/"));
        QCOMPARE(grid()->item(0, 2)->text(), QStringLiteral("120/"));
        grid()->setCurrentCell(0, 0);
        // Edit loads the selected reading. "120/" splits back into 120 and an empty diastolic box.
        QTest::keyClick(child<QPushButton>("cmdVSbtn_1"), Qt::Key_Space);
        QCOMPARE(box("txtBP_0")->text(), QStringLiteral("120"));
        QCOMPARE(box("txtBP_1")->text(), QString());
    }

    void correctAReading() {
        typeReading({QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("37.5")});
        pressSave();
        // Forgets the save message, so later checks count only what the correction shows.
        messages.shown.clear();
        grid()->setCurrentCell(0, 0);
        QTest::keyClick(child<QPushButton>("cmdVSbtn_1"), Qt::Key_Space);
        QCOMPARE(box("txtAction")->text(), QStringLiteral("Edit"));
        QCOMPARE(box("txtBP_1")->text(), QStringLiteral("80"));
        // Selecting all makes 38.2 replace 37.5 instead of being appended to it.
        box("txtTemperature")->selectAll();
        QTest::keyClicks(box("txtTemperature"), QStringLiteral("38.2"));
        pressSave();
        QVERIFY(messages.shown.isEmpty()); // a correction is saved without a message
        QCOMPARE(grid()->rowCount(), 1);
        QCOMPARE(grid()->item(0, 3)->text(), QStringLiteral("38.2"));
        // After a correction is saved, the form is back to entering a new reading.
        QCOMPARE(box("txtAction")->text(), QStringLiteral("New"));
    }

    void correctionOfAReadingDeletedElsewhere_data() {
        QTest::addColumn<bool>("beforeEdit"); // deleted before the reading was loaded, or while corrected
        QTest::newRow("before it is loaded") << true;
        QTest::newRow("while it is corrected") << false;
    }
    void correctionOfAReadingDeletedElsewhere() {
        QFETCH(bool, beforeEdit);
        typeReading({QStringLiteral("120"), QStringLiteral("80")});
        pressSave();
        messages.shown.clear();
        // Deletes through a second connection, as another desk would.
        const auto deleteElsewhere = [this] {
            db->openAnother()->execute(QStringLiteral("DELETE FROM station.tbNurseVitalSigns"));
        };
        if (beforeEdit)
            deleteElsewhere();
        grid()->setCurrentCell(0, 0);
        QTest::keyClick(child<QPushButton>("cmdVSbtn_1"), Qt::Key_Space);
        if (!beforeEdit) {
            QCOMPARE(box("txtAction")->text(), QStringLiteral("Edit"));
            deleteElsewhere();
            pressSave();
        }
        // In both cases one message names another desk, nothing is written back, the list is
        // refreshed to empty and the form returns to New.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.last().text.contains(QLatin1String("another desk")),
                 qPrintable(messages.last().text));
        QCOMPARE(count(QStringLiteral("station.tbNurseVitalSigns")), 0); // nothing written back
        QCOMPARE(grid()->rowCount(), 0);
        QCOMPARE(box("txtAction")->text(), QStringLiteral("New"));
    }

    void deleteOutcomes_data() {
        QTest::addColumn<QString>("trouble"); // "", "failing log", "deleted elsewhere"
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("readingsLeft");
        QTest::addColumn<int>("logRows");
        // A plain delete removes the reading and writes one log row.
        QTest::newRow("deleted") << ""
                                 << "Deleted VitalSigns Successfully" << 0 << 1;
        // When the log row cannot be written, the reading is kept too and the list still shows it.
        QTest::newRow("failing log") << "failing log"
                                     << "write refused" << 1 << 0;
        // A reading already gone leaves nothing to delete and writes no log row.
        QTest::newRow("deleted elsewhere") << "deleted elsewhere"
                                           << "This reading had already been deleted" << 0 << 0;
    }
    void deleteOutcomes() {
        QFETCH(QString, trouble);
        QFETCH(QString, message);
        QFETCH(int, readingsLeft);
        QFETCH(int, logRows);
        typeReading({QStringLiteral("120"), QStringLiteral("80")});
        pressSave();
        messages.shown.clear();
        changed.clear();
        if (trouble == QLatin1String("failing log"))
            opd::test::refuseWrites(db->connection(), QStringLiteral("station"),
                                    QStringLiteral("tbStationLogs"), QStringLiteral("1 = 1"));
        if (trouble == QLatin1String("deleted elsewhere"))
            db->openAnother()->execute(QStringLiteral("DELETE FROM station.tbNurseVitalSigns"));
        grid()->setCurrentCell(0, 0);
        // Yes answers the delete confirmation.
        messages.answer(Messages::Answer::Yes);
        QTest::keyClick(child<QPushButton>("cmdVSbtn_0"), Qt::Key_Space);
        // Exactly two messages appear: the question, then the outcome.
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown[0].text, QStringLiteral("Are you sure you want to delete entry?"));
        QVERIFY2(messages.shown[1].text.contains(message), qPrintable(messages.shown[1].text));
        // The success text appears only when nothing went wrong.
        QVERIFY(!messages.texts().contains(QStringLiteral("Deleted VitalSigns Successfully")) ||
                trouble.isEmpty());
        QCOMPARE(count(QStringLiteral("station.tbNurseVitalSigns")), readingsLeft);
        QCOMPARE(count(QStringLiteral("station.tbStationLogs")), logRows);
        QCOMPARE(grid()->rowCount(), readingsLeft); // the list shows what is there
        // onChanged fires in every case except the failing log, including when the reading was
        // already gone.
        QCOMPARE(changed.isEmpty(), trouble == QLatin1String("failing log"));
    }
};

// Builds a QApplication main for the widget tests.
QTEST_MAIN(TestFrmVitalSigns)
#include "tst_frmvitalsigns.moc"
