// The nursing tabs of "Clinical Procedures", driven as the nurse drives them: a reading typed box by
// box with its checks and a chart of two readings, a shift note and the past note clicked, the
// profile's limits and save, and the summary of a stay shown and printed.
#include "AccessKeys.h"
#include "ClinicalFixture.h"
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "clinical/ui/frmFinal.h"
#include "main/clsUserSetting.h"
#include "reports/ui/PageView.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using opd::app::AppContext;
using opd::app::Messages;
using opd::clinical::frmFinal;
using opd::clinical::ReportRequest;
using opd::mainwindow::clsUserSetting;
using opd::test::ClinicalFixture;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// The visit and patient every test opens; the fixture in init creates both.
const QString visitNumber = QStringLiteral("V1");
const QString patient = QStringLiteral("P1");
// Page indexes in tabSSTab1, so NotesTab is 4 and NotesTab - 1 is the vital signs page.
enum Tab { VitalSignsTab = 3, NotesTab, ProfileTab, SummaryTab };

} // namespace

// Drives frmFinal through its controls: every test gets a new database, messages, settings, user,
// rights and form from init, and cleanup tears them down.
class TestNursingTabs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Records each message the form shows and answers it from those queued with answer(); anything
    // it lists as unexpected fails the test in cleanup.
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    clsUserSetting rights;
    // Filled by the report opener given to the form, so printing is checked without opening a
    // report.
    QList<ReportRequest> reports;
    std::unique_ptr<frmFinal> form;

    // A missing control name ends the whole run through qFatal, not just the current test.
    template <typename T> T* child(const QString& name) {
        T* widget = form->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    // processEvents lets events posted by the tab change run before the test continues.
    void showTab(int index) {
        child<QTabWidget>(QStringLiteral("tabSSTab1"))->setCurrentIndex(index);
        QApplication::processEvents();
    }
    // Gives the box focus, types the text key by key and ends with Return, the key on which the
    // vital-sign boxes run their checks.
    void typeInto(const QString& box, const QString& text) {
        auto* edit = child<QLineEdit>(box);
        edit->setFocus();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // A disabled button fails the check with its name; QVERIFY2 then returns only from this
    // helper, so the calling test goes on.
    void click(const QString& name) {
        auto* b = child<QPushButton>(name);
        QVERIFY2(b->isEnabled(), qPrintable(name));
        b->click();
    }
    // Counts rows of a table named by the test itself, pasted into the statement.
    qint64 count(const QString& table) {
        return db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    }

  private Q_SLOTS:
    // Builds the context from the messages and store, hands it user N1 after showmain, grants the
    // rights, creates patient and visit, and only then opens the form on them.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
        auto fake = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("N1"));
        fake->showmain();
        context->currentUser = std::move(fake);
        context->globals.HospitalName = QStringLiteral("ST. LUKE GENERAL HOSPITAL");
        rights = clsUserSetting();
        // The four text rights are granted with the string True, while VitalSigns is a bool.
        for (QString* r : {&rights.NursesNotes, &rights.PatientProfile, &rights.ClinicalSummary,
                           &rights.ClinicalProcedures})
            *r = QStringLiteral("True");
        rights.VitalSigns = true;
        reports.clear();
        ClinicalFixture f(db->connection());
        f.patient(patient, QStringLiteral("REYES"), QStringLiteral("ANA"),
                  {{QStringLiteral("Sex"), QStringLiteral("F")}});
        // The visit starts four hours before the database server's clock, not the test machine's.
        f.visit(visitNumber, patient, db->connection().serverNow().addSecs(-4 * 3600),
                {{QStringLiteral("ChiefComplaint"), QStringLiteral("FEVER FOR 3 DAYS")}});

        form = std::make_unique<frmFinal>(*context, rights);
        frmFinal::Openers o;
        o.report = [this](const ReportRequest& r) { reports << r; };
        form->setOpeners(o);
        form->resize(1366, 700);
        form->show();
        form->open(visitNumber, patient);
        // qWaitFor polls up to its default five seconds; on time-out only a warning is logged and
        // the test's own checks report the failure.
        if (!QTest::qWaitFor([&] { return form->visit().found; }))
            qWarning("the header did not load");
    }
    // Unexpected messages are checked while the form still exists, then the form is destroyed
    // before the context and database it was built on.
    void cleanup() {
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        form.reset();
        context.reset();
        db.reset();
    }

    // A note being written is never closed away without a word: the close names it and defaults to No;
    // Yes lets it go.
    void unsavedNoteAskedBeforeClosing() {
        showTab(NotesTab);
        auto* note = child<QPlainTextEdit>(QStringLiteral("txtNotesEntry"));
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("FOR FEVER ABOVE 38.5"));
        // The No is queued before closing, so the close prompt takes it: the form stays visible
        // and the typed note is kept.
        messages.answer(Messages::Answer::No);
        form->close();
        QVERIFY(form->isVisible());
        QVERIFY(messages.last().text.contains(QStringLiteral("the nurse's note being written")));
        QCOMPARE(messages.last().defaultAnswer, Messages::Answer::No);
        QCOMPARE(note->toPlainText(), QStringLiteral("FOR FEVER ABOVE 38.5"));
        // With Yes queued, the second close goes through.
        messages.answer(Messages::Answer::Yes);
        form->close();
        QVERIFY(!form->isVisible());
    }

    // "120/80" typed as a nurse writes it: the slash moves on to the diastolic box.
    void pressureTypedWithItsSlash() {
        showTab(VitalSignsTab);
        // The window must be active before keys go to QApplication::focusWidget, which names the
        // box with the focus.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto* systolic = child<QLineEdit>(QStringLiteral("txtBloodPressure_0"));
        systolic->setFocus();
        // Each key goes to whichever box has the focus at that moment, so after the slash moves it
        // on, 8 and 0 land in the diastolic box.
        for (const QChar ch : QStringLiteral("120/80"))
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QCOMPARE(systolic->text(), QStringLiteral("120"));
        QCOMPARE(child<QLineEdit>(QStringLiteral("txtBloodPressure_1"))->text(), QStringLiteral("80"));
    }

    // Every Alt key of the clinical window reaches one control, whichever page is shown, but where two
    // captions given as they stand share a key: the page tabs "&Send Requests" and "&View  Results"
    // beside the vital signs' and profile's "&Save" and the summary's "&View".
    void accessKeysAreUnique() {
        // Each allowed duplicate is the tab text, a bar and the description duplicateAccessKeys
        // gives; any other duplicate is collected with its tab and reported together.
        const QStringList givenCaptions = {QStringLiteral("Vita&L Signs | S: &Save, &Send Requests"),
                                           QStringLiteral(" Patient Pro&File | S: &Save, &Send Requests"),
                                           QStringLiteral("&Clinical Summary | V: &View, &View  Results")};
        auto* pages = child<QTabWidget>(QStringLiteral("tabSSTab1"));
        QStringList found;
        for (int i = 0; i < pages->count(); ++i) {
            // Disabled tabs cannot be shown and are skipped.
            if (!pages->isTabEnabled(i))
                continue;
            showTab(i);
            for (const QString& d : opd::test::duplicateAccessKeys(form.get()))
                if (!givenCaptions.contains(pages->tabText(i) + QStringLiteral(" | ") + d))
                    found << pages->tabText(i) + QStringLiteral(" | ") + d;
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // F5 reads the header again; what the nurse is typing stays in its boxes.
    void f5KeepsWhatIsBeingTyped() {
        showTab(VitalSignsTab);
        auto* systolic = child<QLineEdit>(QStringLiteral("txtBloodPressure_0"));
        systolic->setFocus();
        QTest::keyClicks(systolic, QStringLiteral("120"));
        // Counts visitLoaded signals; QTRY_COMPARE waits up to five seconds for exactly one before
        // the typed 120 is checked.
        int loads = 0;
        connect(form.get(), &frmFinal::visitLoaded, this, [&loads] { ++loads; });
        QTest::keyClick(systolic, Qt::Key_F5);
        QTRY_COMPARE(loads, 1);
        QCOMPARE(systolic->text(), QStringLiteral("120"));
    }

    // A full reading typed box by box is saved into the grid and clears the boxes; a second
    // reading, giving only pressure and temperature, is saved too and switches the chart area from
    // its first page to the chart.
    void readingByKeysAndItsChart() {
        showTab(VitalSignsTab);
        auto* chartArea = child<QStackedWidget>(QStringLiteral("stkVitalChart"));
        typeInto(QStringLiteral("txtBloodPressure_0"), QStringLiteral("120"));
        typeInto(QStringLiteral("txtBloodPressure_1"), QStringLiteral("80"));
        typeInto(QStringLiteral("txtTemperature"), QStringLiteral("37.5"));
        typeInto(QStringLiteral("txtPulserate"), QStringLiteral("8a0"));
        QCOMPARE(child<QLineEdit>(QStringLiteral("txtPulserate"))->text(),
                 QStringLiteral("80")); // letter dropped
        typeInto(QStringLiteral("txtRespiratoryrate"), QStringLiteral("18"));
        // Every value here is within range, so no message appears before the save.
        QVERIFY(messages.shown.isEmpty());
        click(QStringLiteral("cmdSaveVitalSign"));
        auto* grid = child<QTableWidget>(QStringLiteral("mshflexProcessed_3"));
        QCOMPARE(grid->rowCount(), 1);
        // Column 1 shows the pressure joined as systolic/diastolic and column 5 the user, N1 from
        // init.
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("120/80"));
        QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("N1"));
        QCOMPARE(child<QLineEdit>(QStringLiteral("txtBloodPressure_0"))->text(), QString());
        QCOMPARE(chartArea->currentIndex(), 0); // one reading: no chart yet

        typeInto(QStringLiteral("txtBloodPressure_0"), QStringLiteral("130"));
        typeInto(QStringLiteral("txtBloodPressure_1"), QStringLiteral("85"));
        typeInto(QStringLiteral("txtTemperature"), QStringLiteral("38"));
        click(QStringLiteral("cmdSaveVitalSign"));
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(chartArea->currentIndex(), 1);
        const QChart* chart = child<QChartView>(QStringLiteral("chartVitalSigns"))->chart();
        // The chart holds five series once two readings exist.
        QCOMPARE(chart->series().size(), 5);
        // Both readings are rows in station.tbNurseVitalSigns.
        QCOMPARE(count(QStringLiteral("station.tbNurseVitalSigns")), 2);
    }

    void boxChecksOnEnter_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // start of the message shown; empty: none
        QTest::addColumn<QString>("focus");   // the box with the focus afterwards
        // Each row types one value and presses Return with a No queued: 200 is the highest
        // systolic value accepted without a question and moves the focus on, 201 asks and keeps
        // it.
        QTest::newRow("systolic 200 passes") << "txtBloodPressure_0"
                                             << "200"
                                             << ""
                                             << "txtBloodPressure_1";
        QTest::newRow("systolic 201 asks") << "txtBloodPressure_0"
                                           << "201"
                                           << "The systolic pressure of 201"
                                           << "txtBloodPressure_0";
        // An out-of-range diastolic value sends the focus back to the systolic box, not its own.
        QTest::newRow("diastolic 151 asks, back to systolic") << "txtBloodPressure_1"
                                                              << "151"
                                                              << "The diastolic pressure"
                                                              << "txtBloodPressure_0";
        // 60 is refused outright with a message, while 36.5 is only questioned; in both the focus
        // stays in the temperature box.
        QTest::newRow("temperature 60 refused") << "txtTemperature"
                                                << "60"
                                                << "The temperature of 60"
                                                << "txtTemperature";
        QTest::newRow("temperature 36.5 asks") << "txtTemperature"
                                               << "36.5"
                                               << "The temperature of 36.5"
                                               << "txtTemperature";
        QTest::newRow("pulse 111 asks") << "txtPulserate"
                                        << "111"
                                        << "The pulse rate of 111"
                                        << "txtPulserate";
        // The slash never enters the systolic box (it moves on to the diastolic one): 12 is refused.
        QTest::newRow("12/ refused") << "txtBloodPressure_0"
                                     << "12/"
                                     << "The systolic pressure of 12 cannot be right"
                                     << "txtBloodPressure_0";
    }
    // Exactly one message is expected when a start is given; the queued No is dropped when no
    // message came or when the message offered only Ok, so it is not left waiting.
    void boxChecksOnEnter() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        showTab(VitalSignsTab);
        messages.answer(Messages::Answer::No);
        typeInto(box, text);
        if (message.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
            messages.answers.clear();
        } else {
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY2(messages.last().text.startsWith(message), qPrintable(messages.last().text));
            if (messages.last().buttons == Messages::Buttons::Ok)
                messages.answers.clear(); // a refusal asks nothing
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // A systolic 80 under a diastolic 90 is answered with INVALID ENTRY! and the focus goes back
    // to the systolic box; saving then refuses the incomplete reading and writes nothing.
    void reversedPressureAndIncompleteSave() {
        showTab(VitalSignsTab);
        typeInto(QStringLiteral("txtBloodPressure_0"), QStringLiteral("80"));
        typeInto(QStringLiteral("txtBloodPressure_1"), QStringLiteral("90"));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("INVALID ENTRY!")});
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtBloodPressure_0"));
        click(QStringLiteral("cmdSaveVitalSign"));
        QCOMPARE(messages.last().text, QStringLiteral("Can't Save Incomplete Vital Signs"));
        QCOMPARE(count(QStringLiteral("station.tbNurseVitalSigns")), 0);
    }

    // Saving with nothing written gives No Data to Save?; a 10000-character note with quotes and Ñ
    // is then saved under the third shift, clears the entry and disables Save.
    void notesPastNoteClicked() {
        showTab(NotesTab);
        QString longNote;
        while (longNote.size() < 10000)
            longNote += QStringLiteral("Pt said \"I'm OK\"; Sto. Niño ward. ");
        longNote.truncate(10000);
        auto* entry = child<QPlainTextEdit>(QStringLiteral("txtNotesEntry"));
        click(QStringLiteral("cmdSaveNotes"));
        QCOMPARE(messages.last().text, QStringLiteral("No Data to Save?"));
        entry->setPlainText(longNote);
        // With the starting shifts, index 2 is 11PM - 7AM, the shift checked on the past note
        // below.
        child<QComboBox>(QStringLiteral("cboShift"))->setCurrentIndex(2);
        click(QStringLiteral("cmdSaveNotes"));
        QVERIFY(entry->toPlainText().isEmpty());
        QVERIFY(!child<QPushButton>(QStringLiteral("cmdSaveNotes"))->isEnabled());
        // A second note written at another desk.
        db->connection().insertRow(QStringLiteral("station.tbNurseNotes"),
                                   {{QStringLiteral("IDNum"), visitNumber},
                                    {QStringLiteral("Transdate"), db->connection().serverNow().addSecs(60)},
                                    {QStringLiteral("Dayshift"), QStringLiteral("7AM - 3PM")},
                                    {QStringLiteral("Notes"), QStringLiteral("Second note")}});
        // Leaving for the page before and coming back reloads the past notes, which picks up the
        // row written directly.
        showTab(NotesTab - 1);
        showTab(NotesTab); // loaded again on every visit of the tab
        auto* past = child<QTableWidget>(QStringLiteral("mshflexPrevNotes"));
        QCOMPARE(past->rowCount(), 2);
        // Row 1 is the older, long note; selecting it shows all 10000 characters and its shift.
        past->setCurrentCell(1, 0);
        QCOMPARE(child<QPlainTextEdit>(QStringLiteral("txtPrevNotes"))->toPlainText(), longNote);
        QCOMPARE(child<QLineEdit>(QStringLiteral("txtPrevShift"))->text(), QStringLiteral("11PM - 7AM"));
        past->setCurrentCell(0, 0);
        QCOMPARE(child<QPlainTextEdit>(QStringLiteral("txtPrevNotes"))->toPlainText(),
                 QStringLiteral("Second note"));
    }

    // The shift box offers the station's shifts in use, and a note is saved under the one picked.
    void shiftsOfTheStation() {
        auto& c = db->connection();
        // Leaves 7AM - 3PM as the only active starting shift and adds NIGHT 3P-7A, so the box must
        // offer exactly those two in that order.
        c.execute(QStringLiteral("UPDATE station.tbNurseShifts SET Status = '0' WHERE Shift <> '7AM - 3PM'"));
        c.execute(QStringLiteral("INSERT INTO station.tbNurseShifts (Shift, StartTime, Status)"
                                 " VALUES ('NIGHT 3P-7A', '15:00', '1')"));
        showTab(NotesTab);
        auto* shift = child<QComboBox>(QStringLiteral("cboShift"));
        QStringList offered;
        for (int i = 0; i < shift->count(); ++i)
            offered << shift->itemText(i);
        QCOMPARE(offered, (QStringList{QStringLiteral("7AM - 3PM"), QStringLiteral("NIGHT 3P-7A")}));
        shift->setCurrentIndex(1);
        child<QPlainTextEdit>(QStringLiteral("txtNotesEntry"))->setPlainText(QStringLiteral("Slept well."));
        click(QStringLiteral("cmdSaveNotes"));
        // The single note's Dayshift is the name picked in the box.
        QCOMPARE(c.scalar(QStringLiteral("SELECT Dayshift FROM station.tbNurseNotes")).toString(),
                 QStringLiteral("NIGHT 3P-7A"));
    }

    // Save starts disabled; a sixth allergy box is refused with Choose only Five and left
    // unchecked, Update makes txtSkin editable and Save makes it read-only again.
    void profileLimitAndSave() {
        showTab(ProfileTab);
        QVERIFY(!child<QPushButton>(QStringLiteral("cmdSaveprofile"))->isEnabled());
        for (int i = 0; i < 6; ++i)
            child<QCheckBox>(QStringLiteral("chkAllergy_%1").arg(i))->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Choose only Five")});
        QVERIFY(!child<QCheckBox>(QStringLiteral("chkAllergy_5"))->isChecked());
        child<QCheckBox>(QStringLiteral("chkPSH_0"))->click();
        click(QStringLiteral("cmdUpdate"));
        QVERIFY(!child<QPlainTextEdit>(QStringLiteral("txtSkin"))->isReadOnly());
        child<QPlainTextEdit>(QStringLiteral("txtSkin"))->setPlainText(QStringLiteral("Warm, dry"));
        click(QStringLiteral("cmdSaveprofile"));
        QVERIFY(child<QPlainTextEdit>(QStringLiteral("txtSkin"))->isReadOnly());
        // Five allergies were kept, so the fifth place, Allergy5, is filled.
        QCOMPARE(db->connection()
                     .scalar(QStringLiteral(
                                 "SELECT Allergy5 FROM patient_data.tbPatientAllergy WHERE HospNum = ?"),
                             {patient})
                     .toString(),
                 QStringLiteral("F5"));
        // Refresh shows what was saved.
        child<QCheckBox>(QStringLiteral("chkPSH_0"))->click();
        // Unchecking PSH 0 without saving and pressing Refresh brings back the saved check and the
        // saved skin text.
        click(QStringLiteral("cmdProfileRefresh"));
        QVERIFY(child<QCheckBox>(QStringLiteral("chkPSH_0"))->isChecked());
        QCOMPARE(child<QPlainTextEdit>(QStringLiteral("txtSkin"))->toPlainText(),
                 QStringLiteral("Warm, dry"));
    }

    // The summary of a stay is the printed document: the patient, the stay with its doctors and
    // diagnoses, the medicines given and each X-ray, ultrasound and CT examination with its reading;
    // beside the list, the patient's birth place.
    void summaryShownAndPrinted() {
        auto& c = db->connection();
        ClinicalFixture f(c);
        // Doctor D1 becomes the visit's DoctorID1 and must appear in the summary as DR. CRUZ, JOSE
        // LIM.
        f.doctor(QStringLiteral("D1"), QStringLiteral("CRUZ"), QStringLiteral("JOSE"), QStringLiteral("LIM"));
        c.execute(QStringLiteral("UPDATE patient_data.tbOutPatient SET DoctorID1 = 'D1' WHERE IDNum = ?"),
                  {visitNumber});
        // The birth place comes from patient_data.tbMaster2 and is shown in lblClinHEad_12.
        c.insertRow(QStringLiteral("patient_data.tbMaster2"),
                    {{QStringLiteral("HospNum"), patient}, {QStringLiteral("BirthPlace"), QStringLiteral("ILOILO CITY")}});
        // The history row gives the admitting diagnosis and findings printed in the summary.
        c.insertRow(QStringLiteral("patient_data.tbOutPatientHistory"),
                    {{QStringLiteral("IDNum"), visitNumber},
                     {QStringLiteral("HospNum"), patient},
                     {QStringLiteral("AdmDiagnosis"), QStringLiteral("R/O DENGUE")},
                     {QStringLiteral("Findings"), QStringLiteral("DENGUE FEVER")}});
        // One medicine row marked IsMedicine Y; its description and dosage must appear in the
        // summary with the Medications heading.
        c.insertRow(QStringLiteral("station.tbNurseCommunicationFile"),
                    {{QStringLiteral("IDNum"), visitNumber},
                     {QStringLiteral("HospNum"), patient},
                     {QStringLiteral("RevenueID"), QStringLiteral("PH")},
                     {QStringLiteral("ItemID"), QStringLiteral("M001")},
                     {QStringLiteral("Description"), QStringLiteral("BIOGESIC 500MG TAB")},
                     {QStringLiteral("Dosage"), QStringLiteral("1 TAB")},
                     {QStringLiteral("Quantity"), 6},
                     {QStringLiteral("IsMedicine"), QStringLiteral("Y")},
                     {QStringLiteral("TransDate"), c.serverNow()}});
        // Three results with three different RadioType values and their own exam and findings,
        // each of which must appear in the summary.
        const struct {
            const char* type;
            const char* exam;
            const char* findings;
        } readings[] = {{"2", "CHEST PA", "CLEAR LUNG FIELDS"},
                        {"3", "WHOLE ABDOMEN", "HEPATOMEGALY"},
                        {"1", "CRANIAL CT PLAIN", "NO BLEED"}};
        // ++n numbers the transactions T1, T2 and T3.
        int n = 0;
        for (const auto& r : readings)
            c.insertRow(QStringLiteral("radiology.tbRadioResult"),
                        {{QStringLiteral("RadioType"), QString::fromLatin1(r.type)},
                         {QStringLiteral("TransNum"), QStringLiteral("T%1").arg(++n)},
                         {QStringLiteral("IDNum"), visitNumber},
                         {QStringLiteral("HospNum"), patient},
                         {QStringLiteral("ExamName"), QString::fromLatin1(r.exam)},
                         {QStringLiteral("TransDate"), c.serverNow()},
                         {QStringLiteral("Findings"), QString::fromLatin1(r.findings)},
                         {QStringLiteral("Impression"), QStringLiteral("READ")}});

        // Showing the summary page loads the header and the patient's stays; this visit is one
        // stay, listed as ER/OPD in column 3.
        showTab(SummaryTab);
        QCOMPARE(child<QLabel>(QStringLiteral("lblClinHEad_12"))->text(), QStringLiteral("ILOILO CITY"));
        auto* stays = child<QTableWidget>(QStringLiteral("mshflexClin"));
        QCOMPARE(stays->rowCount(), 1);
        QCOMPARE(stays->item(0, 3)->text(), QStringLiteral("ER/OPD"));
        // cmdClinical_0 builds the summary into rtbClinical; its texts joined by bars must contain
        // every expected part, and a failure prints the part with the whole text.
        click(QStringLiteral("cmdClinical_0"));
        const auto* document = child<opd::reports::PageView>(QStringLiteral("rtbClinical"))->document();
        QVERIFY(document);
        const QString text = document->allTexts().join(QLatin1Char('|'));
        for (const QString& part :
             {QStringLiteral("ST. LUKE GENERAL HOSPITAL"), QStringLiteral("Clinical Summary"),
              QStringLiteral("REYES"), QStringLiteral("Female"), QStringLiteral("ER/OPD"),
              QStringLiteral("FEVER FOR 3 DAYS"), QStringLiteral("Admitting Doctor"),
              QStringLiteral("DR. CRUZ, JOSE LIM"), QStringLiteral("R/O DENGUE"), QStringLiteral("DENGUE FEVER"),
              QStringLiteral("Medications :"), QStringLiteral("Rx Date"), QStringLiteral("Brand Name"),
              QStringLiteral("BIOGESIC 500MG TAB"), QStringLiteral("1 TAB"), QStringLiteral("Xray Examinations :"),
              QStringLiteral("CHEST PA"), QStringLiteral("CLEAR LUNG FIELDS"),
              QStringLiteral("Ultrasound Examinations :"), QStringLiteral("HEPATOMEGALY"),
              QStringLiteral("CT-Scan Examinations :"), QStringLiteral("NO BLEED")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
        // cmdClinical_2 prints: the form passes one request to the report opener, naming the
        // ClinicalSummary template with the visit and patient as its first two values.
        click(QStringLiteral("cmdClinical_2"));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].templateName, QStringLiteral("ClinicalSummary"));
        QCOMPARE(reports[0].values.value(0).toString(), visitNumber);
        QCOMPARE(reports[0].values.value(1).toString(), patient);
    }
};

// A full application, since the tests drive real widgets.
QTEST_MAIN(TestNursingTabs)
#include "tst_nursingtabs.moc"
