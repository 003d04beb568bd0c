// "&View  Results" of the nurse's window, driven as the nurse drives it: each department's tab lists
// the visit's results when first shown, a chosen result shows its details and prints, the laboratory
// tab opens the result viewer and the tabular view, and a visit without results says so on every tab.
#include "FakeCurrentUser.h"
#include "ResultFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "clinical/ui/frmFinal.h"
#include "components/labresults/clsLabResultViewer.h"
#include "main/clsUserSetting.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using opd::app::AppContext;
using opd::app::Messages;
using opd::clinical::frmFinal;
using opd::clinical::ReportRequest;
using opd::components::clsLabResultViewer;
using opd::mainwindow::clsUserSetting;
using opd::test::at;
using opd::test::FakeCurrentUser;
using opd::test::ResultFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// `visit` carries every kind of result the fixture creates; `quiet` is a second visit of the same
// patient with none.
const QString visit = QStringLiteral("V-RES");
const QString quiet = QStringLiteral("V-QUIET");
const QString patient = QStringLiteral("P1");
// The quotes and the Ñ check that the findings reach the details box unaltered.
const QString findings = QStringLiteral("Clear lung fields; \"no\" effusion. PEÑA");

} // namespace

// Each test opens the nurse's window on a fresh database and drives it through the keyboard and
// the buttons. Reports are captured instead of shown, so the tests can check their templates and
// values.
class TestFrmResults : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ResultFixture> fixture;
    ScriptedMessages messages;
    // Settings kept in memory, so the window reads and writes no real settings.
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    clsUserSetting rights;
    // Every report the window asks for, in order. Tests compare templates and values here instead
    // of looking at a printout.
    QList<ReportRequest> reports;

    // The report opener only appends to `reports`. The window is activated and waited on so that
    // the Alt shortcut reaches it. The header may load after open() returns, so the helper waits
    // for the patient's name; a timeout only warns, and the test's own checks then fail.
    std::unique_ptr<frmFinal> open(const QString& idNum) {
        auto form = std::make_unique<frmFinal>(*context, rights);
        frmFinal::Openers o;
        o.report = [this](const ReportRequest& r) { reports.append(r); };
        form->setOpeners(o);
        form->resize(1366, 700);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        form->open(idNum, patient);
        if (!QTest::qWaitFor([&] { return !form->visit().patientName.isEmpty(); }))
            qWarning("the header did not load");
        // Alt+V: the results tab.
        QTest::keyClick(child<QTabWidget>(*form, QStringLiteral("tabSSTab1")), Qt::Key_V, Qt::AltModifier);
        return form;
    }
    template <typename T> static T* child(QWidget& form, const QString& name) {
        T* widget = form.findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    // A cell with no item reads as an empty string, so each row keeps its place in the list.
    static QStringList column(QTableWidget* g, int c) {
        QStringList texts;
        for (int r = 0; r < g->rowCount(); ++r)
            texts << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return texts;
    }
    // Selects a department tab of the results page by position: 0 is X-ray through 7 pulmonary, as
    // noResults_data lists them.
    static void showTab(QWidget& form, int index) {
        child<QTabWidget>(form, QStringLiteral("tabSSTab2"))->setCurrentIndex(index);
    }
    // Down from nothing chosen: the first row, as the keyboard reaches it.
    static void chooseByKeys(QTableWidget* grid, int row) {
        grid->setFocus();
        for (int i = 0; i <= row; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
    }
    static QString text(QWidget& form, const QString& label) { return child<QLabel>(form, label)->text(); }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        fixture = std::make_unique<ResultFixture>(db->connection());
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
        // The user is logged in as N1 with showmain() before the context takes ownership of it.
        auto user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("N1"));
        user->showmain();
        context->currentUser = std::move(user);
        context->globals.HospitalName = QStringLiteral("ST. NIÑO HOSPITAL");
        context->globals.EmployeeCode = QStringLiteral("N1");
        // Registered under the name the laboratory tab looks up, so laboratoryViewer can read back
        // what the window handed it.
        auto viewer = std::make_shared<clsLabResultViewer>(messages);
        context->modules.insert(QStringLiteral("LabResultViewer"), viewer);
        rights = clsUserSetting();
        // The four rights are strings and are granted as "True".
        for (QString* r : {&rights.SendRequest, &rights.NursesActivityRequest, &rights.ViewResults,
                           &rights.ClinicalProcedures})
            *r = QStringLiteral("True");
        reports.clear();

        ResultFixture& f = *fixture;
        // The patient's age of 14 is what heartStation's paediatric echo report rests on.
        f.patient(
            patient, QStringLiteral("REYES"), QStringLiteral("ANA"),
            {{QStringLiteral("Age"), QStringLiteral("14")}, {QStringLiteral("Sex"), QStringLiteral("F")}});
        f.visit(visit, patient, at(2025, 3, 4, 8));
        f.visit(quiet, patient, at(2025, 3, 5, 8));
        f.doctor(QStringLiteral("D1"), QStringLiteral("CRUZ"), QStringLiteral("JOSE"), QStringLiteral("LIM"));
        f.doctor(QStringLiteral("D2"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"), QString());
        // The first argument reappears in the X-ray print's values; only X-1 is listed on the
        // X-ray tab, not C-1.
        f.imaging(QStringLiteral("2"), visit, QStringLiteral("X-1"), QStringLiteral("CHEST PA"),
                  at(2025, 3, 4, 10), QStringLiteral("D1"), findings, QStringLiteral("Normal chest."));
        f.imaging(QStringLiteral("1"), visit, QStringLiteral("C-1"), QStringLiteral("CT BRAIN"),
                  at(2025, 3, 4, 11), QStringLiteral("D2"), QStringLiteral("No bleed."), QString());
        f.labSection(QStringLiteral("1"), QStringLiteral("HEMATOLOGY"));
        f.labSection(QStringLiteral("2"), QStringLiteral("CLINICAL CHEMISTRY"));
        f.labExam(QStringLiteral("CBC"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("1"));
        f.labExam(QStringLiteral("FBS"), QStringLiteral("FASTING BLOOD SUGAR"), QStringLiteral("2"));
        // The returned id ties the hemoglobin value to this result. 98 lies below its range of 120
        // to 160, and that value is where the viewer shows "L".
        const qint64 cbc =
            f.labResult(visit, QStringLiteral("R-1"), QStringLiteral("CS-1"), QStringLiteral("CBC"),
                        at(2025, 3, 4, 9), QStringLiteral("SEE VALUES"), QString());
        f.labValue(cbc, 1, QStringLiteral("HEMOGLOBIN"), QStringLiteral("98"), 98, QStringLiteral("g/L"), 120,
                   160);
        f.labResult(visit, QStringLiteral("R-2"), QStringLiteral("CS-1"), QStringLiteral("FBS"),
                    at(2025, 3, 4, 9, 30), QStringLiteral("5.1"), QStringLiteral("3.9 - 6.1"));
        // H-1 names two doctors and H-2 only one, so the second row leaves the cardiologist's
        // label empty.
        f.heart(visit, QStringLiteral("H-1"), QStringLiteral("2D ECHO"), at(2025, 3, 4, 16),
                QStringLiteral("A"), QStringLiteral("D1"), QStringLiteral("D2"));
        f.heart(visit, QStringLiteral("H-2"), QStringLiteral("ECG"), at(2025, 3, 4, 17), QStringLiteral("B"),
                QStringLiteral("D1"), QString());
        f.rehab(visit, QStringLiteral("PT-REF"), QStringLiteral("PT-1"), QStringLiteral("GAIT TRAINING"),
                at(2025, 3, 4, 17), QStringLiteral("Walks with a cane."), QStringLiteral("Weak left leg."),
                QStringLiteral("Home exercises."));
    }
    // The result viewer opens as a top-level window that the form does not own, so it is deleted
    // here to keep it out of the next test.
    void cleanup() {
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmLabResultViewer"))
                delete w;
        context.reset();
        fixture.reset();
        db.reset();
    }

    // The X-ray tab lists when the results tab is first shown; a chosen result shows its details and
    // prints through the imaging template with its own transaction number.
    void xrayDetailsAndPrint() {
        auto form = open(visit);
        auto* grid = child<QTableWidget>(*form, QStringLiteral("mshflexXray"));
        // Only the X-ray result is listed here; the CT result on the same visit is not.
        QCOMPARE(column(grid, 0), QStringList{QStringLiteral("X-1")});
        auto* print = child<QPushButton>(*form, QStringLiteral("cmdResultX_2"));
        // Printing is disabled until a result is chosen.
        QVERIFY(!print->isEnabled());
        chooseByKeys(grid, 0);
        QCOMPARE(text(*form, QStringLiteral("lblXrayInfo_6")), QStringLiteral("X-1"));
        QCOMPARE(text(*form, QStringLiteral("lblXrayInfo_7")), QStringLiteral("03/04/2025 09:00 AM"));
        QCOMPARE(text(*form, QStringLiteral("lblXrayInfo_8")), QStringLiteral("03/04/2025 10:00 AM"));
        QCOMPARE(text(*form, QStringLiteral("lblXrayInfo_9")), QStringLiteral("CHEST PA"));
        QCOMPARE(text(*form, QStringLiteral("lblXrayInfo_11")), QStringLiteral("CRUZ , JOSE "));
        // The details box joins the findings, a blank line, an "IMPRESSION:" heading and the
        // impression.
        QCOMPARE(child<QPlainTextEdit>(*form, QStringLiteral("txtXrayInterp"))->toPlainText(),
                 findings + QStringLiteral("\n\nIMPRESSION:\nNormal chest."));
        QVERIFY(print->isEnabled());
        print->click();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].templateName, QStringLiteral("RadioResult"));
        QCOMPARE(reports[0].values.value(0).toString(), QStringLiteral("XRAY SECTION"));
        // From the fifth value on, the print receives the visit, the result's type and its
        // transaction number.
        QCOMPARE(reports[0].values.mid(4), (QVariantList{visit, QStringLiteral("2"), QStringLiteral("X-1")}));

        // "Refresh" lists again and forgets the chosen result.
        fixture->imaging(QStringLiteral("2"), visit, QStringLiteral("X-2"), QStringLiteral("SKULL AP"),
                         at(2025, 3, 5, 10), QStringLiteral("D1"), QStringLiteral("Intact."), QString());
        // A result added after the listing shows up only after a refresh, not by itself.
        QCOMPARE(grid->rowCount(), 1); // listed once per opening
        // cmdResultX_0 is Refresh: it lists again, clears the details and disables printing.
        child<QPushButton>(*form, QStringLiteral("cmdResultX_0"))->click();
        QCOMPARE(column(grid, 0), (QStringList{QStringLiteral("X-1"), QStringLiteral("X-2")}));
        QCOMPARE(text(*form, QStringLiteral("lblXrayInfo_6")), QString());
        QVERIFY(!print->isEnabled());
    }

    // Every tab of a visit without results says so; the X-ray, ultrasound and CT lists stay enabled, the
    // others not; no tab offers to print or to view.
    void noResults_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("x-ray") << 0 << "mshflexXray"
                               << "There are no X-ray results for this visit." << true;
        QTest::newRow("ultrasound") << 1 << "mshflexUltra"
                                    << "There are no ultrasound results for this visit." << true;
        QTest::newRow("ct") << 2 << "mshflexCT"
                            << "There are no CT scan results for this visit." << true;
        QTest::newRow("laboratory") << 3 << "mshflexLab"
                                    << "There are no laboratory results for this visit." << false;
        QTest::newRow("heart") << 4 << "mshflexHeart"
                               << "There are no heart station results for this visit." << false;
        QTest::newRow("rehabilitation")
            << 5 << "mshflexPT"
            << "There are no rehabilitation medicine results for this visit." << false;
        QTest::newRow("nuclear") << 6 << "mshflexNuclear"
                                 << "There are no nuclear medicine results for this visit." << false;
        QTest::newRow("pulmonary") << 7 << "mshflexPulmo"
                                   << "There are no pulmonary results for this visit." << false;
    }
    // The grid and its label are looked up by name, and the label's name is "lblNoResults_"
    // followed by the grid's.
    void noResults() {
        QFETCH(int, tab);
        QFETCH(QString, grid);
        QFETCH(QString, sentence);
        QFETCH(bool, enabled);
        auto form = open(quiet);
        showTab(*form, tab);
        auto* g = child<QTableWidget>(*form, grid);
        QCOMPARE(g->rowCount(), 0);
        QCOMPARE(g->isEnabled(), enabled);
        auto* none = child<QLabel>(*form, QStringLiteral("lblNoResults_") + grid);
        QVERIFY(none->isVisible());
        QCOMPARE(none->text(), sentence);
        // Buttons on tabs not shown are not visible, so only the current tab's buttons are
        // checked. Refresh and Exit are left out because they stay usable.
        for (QPushButton* b :
             child<QWidget>(*form, QStringLiteral("tabSSTab2"))->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() != QLatin1String("Refresh") && b->text() != QLatin1String("Exit"))
                QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }

    // The laboratory list by result time, coloured by section; a chosen result opens the viewer on its
    // request (its printout in the report viewer) or on its charge slip.
    void laboratoryViewer() {
        auto form = open(visit);
        showTab(*form, 3);
        auto* grid = child<QTableWidget>(*form, QStringLiteral("mshflexLab"));
        // Column 3 holds the examination names, in order of result time: 09:00 before 09:30.
        QCOMPARE(column(grid, 3), (QStringList{QStringLiteral("COMPLETE BLOOD COUNT"),
                                               QStringLiteral("FASTING BLOOD SUGAR")}));
        QCOMPARE(grid->item(0, 1)->background().color(), QColor(255, 128, 128)); // hematology
        QCOMPARE(grid->item(1, 1)->background().style(), Qt::NoBrush);           // a section of no colour
        auto* perExam = child<QPushButton>(*form, QStringLiteral("cmdLabView_0"));
        auto* perSlip = child<QPushButton>(*form, QStringLiteral("cmdLabView_1"));
        QVERIFY(!perExam->isEnabled() && !perSlip->isEnabled());
        chooseByKeys(grid, 0);
        QVERIFY(perExam->isEnabled() && perSlip->isEnabled());
        perExam->click();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].templateName, QStringLiteral("LaboratoryResult"));
        // The values are the visit, the charge slip and the request number of the chosen result.
        QCOMPARE(reports[0].values, (QVariantList{visit, QStringLiteral("CS-1"), QStringLiteral("R-1")}));
        // Shown in the report viewer, never printed straight to a printer or a file.
        QVERIFY(!reports[0].directPrint);
        // The viewer is found among the top-level windows by name and visibility; cleanup()
        // deletes it afterwards.
        QWidget* viewer = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmLabResultViewer") && w->isVisible())
                viewer = w;
        QVERIFY(viewer);
        auto* values = viewer->findChild<QTableWidget*>(QStringLiteral("grdResults"));
        // Of the three rows, only the third carries the "L" flag.
        QCOMPARE(column(values, 2), (QStringList{QString(), QString(), QStringLiteral("L")}));
        viewer->close();

        perSlip->click();
        QCOMPARE(reports.size(), 1); // the slip's results are shown, not printed
        // The per-slip view makes no report. It fills the viewer module with the slip number, an
        // empty request number, the visit and the station "ER".
        auto* c = static_cast<clsLabResultViewer*>(context->module(QStringLiteral("LabResultViewer")));
        QCOMPARE(c->CSNumber, QStringLiteral("CS-1"));
        QCOMPARE(c->RequestNum, QString());
        QCOMPARE(c->IdNumber, visit);
        QCOMPARE(c->StationID, QStringLiteral("ER"));
    }

    // The tabular view keeps both sections' examinations; choosing one asks to draw its graph.
    void laboratoryTabular() {
        auto form = open(visit);
        showTab(*form, 3);
        auto* toggle = child<QPushButton>(*form, QStringLiteral("cmdTabular"));
        QVERIFY(toggle->isEnabled());
        chooseByKeys(child<QTableWidget>(*form, QStringLiteral("mshflexLab")), 0);
        toggle->click();
        // The toggle's text names the view it switches back to.
        QCOMPARE(toggle->text(), QStringLiteral("View Complete List"));
        QVERIFY(!child<QPushButton>(*form, QStringLiteral("cmdLabView_0"))->isEnabled());
        auto* tabular = child<QTableWidget>(*form, QStringLiteral("mshflexLabTabular"));
        QVERIFY(tabular->isVisible());
        // Each section's name heads its own examinations, whose names end with a space.
        QCOMPARE(column(tabular, 0),
                 (QStringList{QStringLiteral("CLINICAL CHEMISTRY"), QStringLiteral("FASTING BLOOD SUGAR "),
                              QStringLiteral("HEMATOLOGY"), QStringLiteral("COMPLETE BLOOD COUNT ")}));
        // Row 0 is a section heading, so no question is asked.
        Q_EMIT tabular->cellClicked(0, 0); // a section: nothing to draw
        QVERIFY(messages.shown.isEmpty());
        // The scripted answer is given to the next question, so it is set before the click.
        messages.answer(Messages::Answer::Yes);
        Q_EMIT tabular->cellClicked(1, 0);
        QCOMPARE(messages.last().text, QStringLiteral("View Graph?"));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].templateName, QStringLiteral("LaboratoryResult_InTabularFormat_Graph"));
        QCOMPARE(reports[0].values, (QVariantList{visit, QStringLiteral("FBS")}));
        messages.answer(Messages::Answer::No);
        // Row 3 is the blood count; with No answered, no graph report is added.
        Q_EMIT tabular->cellClicked(3, 0);
        QCOMPARE(reports.size(), 1);
        toggle->click();
        QCOMPARE(toggle->text(), QStringLiteral("View Tabular Format"));
        QVERIFY(child<QPushButton>(*form, QStringLiteral("cmdLabView_0"))->isEnabled());
    }

    // The heart station names its doctors; only an echocardiography prints, the paediatric report at 14.
    void heartStation() {
        auto form = open(visit);
        showTab(*form, 4);
        auto* grid = child<QTableWidget>(*form, QStringLiteral("mshflexHeart"));
        // cmdExitResultE_2 is the heart station's print button.
        auto* print = child<QPushButton>(*form, QStringLiteral("cmdExitResultE_2"));
        chooseByKeys(grid, 0);
        QCOMPARE(text(*form, QStringLiteral("lblHEart_6")), QStringLiteral("H-1"));
        QCOMPARE(text(*form, QStringLiteral("lblHEart_9")), QStringLiteral("2D ECHO"));
        // Here the doctors read "DR." with first name then last name, unlike the X-ray tab's "LAST
        // , FIRST " form.
        QCOMPARE(text(*form, QStringLiteral("lblHEart_10")), QStringLiteral("DR. JOSE CRUZ"));
        QCOMPARE(text(*form, QStringLiteral("lblHEart_11")), QStringLiteral("DR. MARIA SANTOS"));
        print->click();
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].templateName, QStringLiteral("Exam_2DEcho_Pedia"));
        QCOMPARE(reports[0].caption, QStringLiteral("Section of Pediatric Cardiology"));
        // One more Down moves to the ECG. It has no cardiologist, and since it is not an
        // echocardiography, printing is disabled.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(text(*form, QStringLiteral("lblHEart_11")), QString()); // no cardiologist
        QVERIFY(!print->isEnabled());
    }

    void rehabilitation() {
        auto form = open(visit);
        showTab(*form, 5);
        chooseByKeys(child<QTableWidget>(*form, QStringLiteral("mshflexPT")), 0);
        // The three text boxes show, in order, the three texts the fixture gave the rehabilitation
        // result.
        QCOMPARE(child<QPlainTextEdit>(*form, QStringLiteral("txtPT_0"))->toPlainText(),
                 QStringLiteral("Walks with a cane."));
        QCOMPARE(child<QPlainTextEdit>(*form, QStringLiteral("txtPT_1"))->toPlainText(),
                 QStringLiteral("Weak left leg."));
        QCOMPARE(child<QPlainTextEdit>(*form, QStringLiteral("txtPT_2"))->toPlainText(),
                 QStringLiteral("Home exercises."));
    }

    // Every tab's "Exit" is the window's, with its question.
    void exitAsks() {
        auto form = open(visit);
        showTab(*form, 2);
        // Answering No keeps the window open, which the last check confirms.
        messages.answer(Messages::Answer::No);
        child<QPushButton>(*form, QStringLiteral("cmdCTexit_1"))->click();
        QCOMPARE(messages.last().text, QStringLiteral("Do you want to Exit?"));
        QVERIFY(form->isVisible());
    }
};

QTEST_MAIN(TestFrmResults)
#include "tst_frmresults.moc"
