// A patient's registration history: the consultations and the confinements with discharge records,
// the identity of the picked visit, the screen driven by keys, and its printouts.
#include "../reports/OutputReaders.h"
#include "FakeCurrentUser.h"
#include "RegistryFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "registry/RegistrationHistory.h"
#include "registry/ui/frmPreviousConsultations.h"
#include "reports/PdfRenderer.h"
#include "reports/ReportSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using opd::registry::frmPreviousConsultations;
using opd::registry::RegistrationHistory;
using opd::reports::ReportSession;
using opd::reports::ViewerRequest;
using opd::test::at;
using opd::test::FakeCurrentUser;
using opd::test::RegistryFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;
using List = RegistrationHistory::List;

namespace {

const QString ana = QStringLiteral("00000001"); // three visits, one revoked, two confinements
const QString ben = QStringLiteral("00000002"); // one visit, no confinement with discharge records
const QString hospitalName = QStringLiteral("SAN ROQUE GENERAL HOSPITAL");
const QString hospitalAddress = QStringLiteral("12 RIZAL AVENUE, PASIG CITY");

// Collects one column from every row; QStringList::value gives an empty string for a short row, so
// a ragged row compares as blank instead of failing.
QStringList column(const RegistrationHistory::Lines& lines, int index) {
    QStringList values;
    for (const QStringList& row : lines.rows)
        values << row.value(index);
    return values;
}

} // namespace

// Every test starts from init. It gives each test a fresh seeded database, an AppContext with
// scripted messages, in-memory settings and a fake signed-in user. It also installs a viewer hook
// that records print requests in `shown` instead of opening a window.
class TestRegistrationHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RegistryFixture> fixture;
    // cleanup fails the test if any message appeared that the script did not expect.
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<opd::app::AppContext> context;
    QList<ViewerRequest> shown;
    // The QPointer turns null once the form deletes itself on close, which is how the tests see
    // that it closed.
    QPointer<frmPreviousConsultations> form;

    opd::db::Connection& c() { return db->connection(); }
    RegistrationHistory history() { return RegistrationHistory(c()); }

    // Writes one diagnosis row. A table whose name contains "OutPatient" keeps the final text in
    // Findings; any other table keeps it in FinalDiagnosis. An empty QString leaves that part
    // blank.
    void diagnosis(const QString& table, const QString& idNum, const QString& initial, const QString& final,
                   const QDateTime& when) {
        const bool outPatient = table.contains(QLatin1String("OutPatient"));
        c().insertRow(table,
                      {{QStringLiteral("IDNum"), idNum},
                       {QStringLiteral("AdmDiagnosis"), initial},
                       {outPatient ? QStringLiteral("Findings") : QStringLiteral("FinalDiagnosis"), final},
                       {QStringLiteral("Transdate"), when}});
    }
    // Adds one confinement, discharged four days after admission, with numbered instruction and
    // medicine rows. For example, counts 2 and 0 give "INSTRUCTION 1" and "INSTRUCTION 2" and no
    // medicines.
    void confinement(const QString& idNum, const QString& hospNum, const QDateTime& admitted,
                     int instructions, int medicines) {
        c().insertRow(QStringLiteral("patient_data.tbPatient"),
                      {{QStringLiteral("IDNum"), idNum},
                       {QStringLiteral("HospNum"), hospNum},
                       {QStringLiteral("AdmDate"), admitted},
                       {QStringLiteral("DcrDate"), admitted.addDays(4)}});
        for (int i = 0; i < instructions; ++i)
            c().insertRow(QStringLiteral("station.tbNurseDischargeInstructions"),
                          {{QStringLiteral("IDNum"), idNum},
                           {QStringLiteral("Instruction"), QStringLiteral("INSTRUCTION %1").arg(i + 1)}});
        for (int i = 0; i < medicines; ++i)
            c().insertRow(QStringLiteral("station.tbNurseDischargeMedications"),
                          {{QStringLiteral("IDNum"), idNum},
                           {QStringLiteral("Medicine"), QStringLiteral("MEDICINE %1").arg(i + 1)}});
    }

    // Finds a child of the open form by object name; qFatal stops the run when it is missing, so a
    // renamed control fails loudly instead of crashing on null.
    template <typename T> T* control(const QString& name) {
        T* widget = form->findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QTableWidget* grid(const char* name) { return control<QTableWidget>(QLatin1String(name)); }
    QString text(const char* box) { return control<QLineEdit>(QLatin1String(box))->text(); }

    // Sets the form's fields before Form_Load, which reads the identity and both lists from them,
    // and only then shows the form. WA_DeleteOnClose makes closing delete the form, which clears
    // `form`.
    void open(const QString& idNum, const QString& hospNum) {
        form = new frmPreviousConsultations(c(), context->messages, ReportSession::of(*context));
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->IdNumber = idNum;
        form->HospNumber = hospNum;
        form->HospitalName = hospitalName;
        form->HospitalAddress = hospitalAddress;
        form->Form_Load();
        form->show();
        // The key-driven tests need the window active, or their key clicks would not reach the
        // grid.
        QVERIFY(QTest::qWaitForWindowActive(form));
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        fixture = std::make_unique<RegistryFixture>(c());
        fixture->patient(ana, QStringLiteral("SANTOS"), QStringLiteral("ANA"),
                         {{QStringLiteral("MiddleName"), QStringLiteral("CRUZ")},
                          {QStringLiteral("Sex"), QStringLiteral("F")},
                          {QStringLiteral("BirthDate"), QDateTime(QDate(1990, 3, 4), QTime(0, 0))}});
        fixture->patient(ben, QStringLiteral("TORRES"), QStringLiteral("BEN"),
                         {{QStringLiteral("Sex"), QStringLiteral("M")}});
        // Ana's visits out of order, one revoked; the middle one has its diagnoses written twice.
        fixture->visit(QStringLiteral("A-2"), ana, at(2024, 5, 10, 9),
                       {{QStringLiteral("Age"), QStringLiteral("34")}});
        // A-1 and A-3 have discharge times; A-2 and A-R do not.
        fixture->visit(QStringLiteral("A-1"), ana, at(2023, 1, 2, 8),
                       {{QStringLiteral("DcrDate"), at(2023, 1, 2, 11)}});
        fixture->visit(QStringLiteral("A-3"), ana, at(2024, 6, 1, 14),
                       {{QStringLiteral("DcrDate"), at(2024, 6, 1, 16)}});
        fixture->visit(QStringLiteral("A-R"), ana, at(2024, 7, 1, 8),
                       {{QStringLiteral("OPDStatus"), QStringLiteral("R")}});
        fixture->visit(QStringLiteral("B-1"), ben, at(2024, 2, 2, 10),
                       {{QStringLiteral("Age"), QStringLiteral("51")}});
        // Three rows for A-2 at 9:30, 10:00 and 11:00. The initial diagnoses are URTI, blank and
        // COUGH; the findings are blank, ACUTE BRONCHITIS and PNEUMONIA. Taking the first initial
        // and the last findings therefore gives URTI and PNEUMONIA.
        diagnosis(QStringLiteral("patient_data.tbOutPatientHistory"), QStringLiteral("A-2"),
                  QStringLiteral("URTI"), {}, at(2024, 5, 10, 9, 30));
        diagnosis(QStringLiteral("patient_data.tbOutPatientHistory"), QStringLiteral("A-2"), {},
                  QStringLiteral("ACUTE BRONCHITIS"), at(2024, 5, 10, 10));
        diagnosis(QStringLiteral("patient_data.tbOutPatientHistory"), QStringLiteral("A-2"),
                  QStringLiteral("COUGH"), QStringLiteral("PNEUMONIA"), at(2024, 5, 10, 11));
        // Ana's confinements: instructions only, medicines only (several of each), none at all.
        confinement(QStringLiteral("I-OLD"), ana, at(2022, 3, 1, 8), 2, 0);
        confinement(QStringLiteral("I-NEW"), ana, at(2023, 8, 1, 8), 0, 3);
        // I-NONE has neither instructions nor medicines, so the confinement list must skip it.
        confinement(QStringLiteral("I-NONE"), ana, at(2024, 1, 1, 8), 0, 0);
        // Ben's only confinement has no discharge records either, which makes his confinement list
        // empty.
        confinement(QStringLiteral("I-BEN"), ben, at(2023, 9, 9, 8), 0, 0);
        // Only I-NEW gets an in-patient diagnosis, so the other confinements' diagnosis columns
        // stay blank.
        diagnosis(QStringLiteral("patient_data.tbPatientHistory"), QStringLiteral("I-NEW"),
                  QStringLiteral("DENGUE FEVER"), QStringLiteral("DENGUE, RECOVERED"), at(2023, 8, 2, 8));

        // Assigning a fresh object drops whatever the previous test scripted or recorded.
        messages = ScriptedMessages();
        context = std::make_unique<opd::app::AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("E100"));
        user->showmain();
        context->currentUser = std::move(user);
        context->globals.HospitalName = hospitalName;
        context->globals.HospitalAddress = hospitalAddress;
        shown.clear();
        // Any print adds its request to `shown` instead of opening a viewer window.
        ReportSession::of(*context).setViewer([this](const ViewerRequest& r) { shown << r; });
    }
    // Unexpected messages are checked while the form may still exist. The form is deleted next
    // (nothing to do when it already closed and `form` is null), before the context, fixture and
    // database it uses.
    void cleanup() {
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        delete form;
        context.reset();
        fixture.reset();
        db.reset();
    }

    // --- The lists -------------------------------------------------------------------------------

    void consultationsNewestFirstOncePerVisit() {
        const auto lines = history().consultations(ana);
        QCOMPARE(lines.headers, RegistrationHistory::headers(List::Consultations));
        QCOMPARE(lines.headers.value(2), QStringLiteral("Consultation Date"));
        // Every registration of the patient, the revoked one too, newest first, once each.
        QCOMPARE(column(lines, 1), (QStringList{QStringLiteral("A-R"), QStringLiteral("A-3"),
                                                QStringLiteral("A-2"), QStringLiteral("A-1")}));
        QCOMPARE(column(lines, 0), QStringList(4, ana));
        // In newest-first order (A-R, A-3, A-2, A-1), row 2 is A-2; its date prints as MM/dd/yyyy
        // with a 12-hour time.
        QCOMPARE(lines.rows[2][2], QStringLiteral("05/10/2024 09:00 AM"));
        // Row 1 is A-3, whose 16:00 discharge prints as 04:00 PM.
        QCOMPARE(lines.rows[1][3], QStringLiteral("06/01/2024 04:00 PM"));
        QCOMPARE(lines.rows[2][3], QString()); // not discharged
        // The first initial diagnosis and the last findings written stand for the visit.
        QCOMPARE(lines.rows[2][5], QStringLiteral("URTI"));
        QCOMPARE(lines.rows[2][6], QStringLiteral("PNEUMONIA"));
        // A-3 has no diagnosis rows, so its column is blank rather than borrowed from another
        // visit.
        QCOMPARE(lines.rows[1][5], QString());
    }

    // Only confinements with discharge instructions or medicines are listed, once each, newest first.
    void confinementsWithDischargeRecords_data() {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QStringList>("listed");
        // I-NEW (2023) comes before I-OLD (2022). I-NONE is left out, and I-NEW appears once
        // although it has three medicines.
        QTest::newRow("instructions or medicines")
            << ana << QStringList{QStringLiteral("I-NEW"), QStringLiteral("I-OLD")};
        QTest::newRow("none recorded") << ben << QStringList{};
        // A number with no confinements gives an empty list, not an error.
        QTest::newRow("unknown patient") << QStringLiteral("99999999") << QStringList{};
    }
    void confinementsWithDischargeRecords() {
        QFETCH(QString, hospNum);
        QFETCH(QStringList, listed);
        const auto lines = history().confinements(hospNum);
        QCOMPARE(lines.headers.value(2), QStringLiteral("Admission Date"));
        QCOMPARE(column(lines, 1), listed);
    }

    void confinementDiagnoses() {
        const auto lines = history().confinements(ana);
        // From column 2 on: admission, discharge four days later, a blank column, then the
        // in-patient record's initial and final diagnoses.
        QCOMPARE(
            lines.rows[0].mid(2),
            (QStringList{QStringLiteral("08/01/2023 08:00 AM"), QStringLiteral("08/05/2023 08:00 AM"),
                         QString(), QStringLiteral("DENGUE FEVER"), QStringLiteral("DENGUE, RECOVERED")}));
    }

    void patientWithoutVisitsHasEmptyLists() {
        fixture->patient(QStringLiteral("00000003"), QStringLiteral("NEW"), QStringLiteral("PATIENT"));
        for (List list : {List::Consultations, List::Confinements}) {
            // lines() serves both lists; each keeps its seven headers even with no rows, so the
            // grids still show their columns.
            const auto lines = history().lines(list, QStringLiteral("00000003"));
            QVERIFY(lines.rows.isEmpty());
            QCOMPARE(lines.headers.size(), 7);
        }
    }

    void identityOfTheVisit() {
        // Found by visit number; the age is A-2's own Age of "34", and the rest comes from the
        // patient.
        const auto found = history().identity(QStringLiteral("A-2"));
        QVERIFY(found);
        QCOMPARE(found->hospNum, ana);
        QCOMPARE(found->lastName, QStringLiteral("SANTOS"));
        QCOMPARE(found->middleName, QStringLiteral("CRUZ"));
        QCOMPARE(found->age, QStringLiteral("34"));
        QCOMPARE(found->birthDate, QDate(1990, 3, 4));
        // Sex "F" reads as not male and "M" as male.
        QVERIFY(!found->male);
        QVERIFY(history().identity(QStringLiteral("B-1"))->male);
        QVERIFY(!history().identity(QStringLiteral("NO-SUCH")));
    }

    void printRequests_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QVariantList>("values");
        // The first cell is padded with blanks, yet the expected values carry ana unpadded; the
        // second cell, the visit number, ends each list of values.
        const QStringList row{QStringLiteral(" 00000001 "), QStringLiteral("A-2")};
        QTest::newRow("consultation") << int(List::Consultations) << row << "PreviousConsultations"
                                      << QVariantList{ana, ana, QStringLiteral("A-2")};
        QTest::newRow("confinement") << int(List::Confinements) << row
                                     << "DischargeInstructions_MedicationSheetNew"
                                     << QVariantList{ana, hospitalName, hospitalAddress,
                                                     QStringLiteral("A-2")};
        // With no row, or only a blank first cell, there is no request at all.
        QTest::newRow("no row") << int(List::Consultations) << QStringList{} << QString() << QVariantList{};
        QTest::newRow("blank number")
            << int(List::Confinements) << QStringList{QStringLiteral("  ")} << QString() << QVariantList{};
    }
    void printRequests() {
        QFETCH(int, list);
        QFETCH(QStringList, row);
        QFETCH(QString, templateName);
        QFETCH(QVariantList, values);
        const auto request =
            RegistrationHistory::printRequest(List(list), row, ana, hospitalName, hospitalAddress);
        // A request exists exactly when the data row names a template.
        QCOMPARE(bool(request), !templateName.isEmpty());
        if (request) {
            QCOMPARE(request->templateName, templateName);
            QCOMPARE(request->values, values);
        }
    }

    // --- The screen ------------------------------------------------------------------------------

    void screenShowsIdentityAndBothLists() {
        open(QStringLiteral("A-2"), ana);
        QCOMPARE(form->windowTitle(), QStringLiteral("Patient Registration History"));
        QCOMPARE(text("txtHospNum"), ana);
        QCOMPARE(text("txtLastName"), QStringLiteral("SANTOS"));
        QCOMPARE(text("txtFirstName"), QStringLiteral("ANA"));
        QCOMPARE(text("txtMiddleName"), QStringLiteral("CRUZ"));
        QCOMPARE(text("txtBirthDate"), QStringLiteral("03/04/1990"));
        QCOMPARE(text("txtAge"), QStringLiteral("34"));
        // optSex_1 is the button checked for this female patient.
        QVERIFY(control<QRadioButton>(QStringLiteral("optSex_1"))->isChecked());
        QTableWidget* consultations = grid("grdPreviousConsultations");
        QCOMPARE(consultations->rowCount(), 4);
        // The grid's hidden column 0 shifts every list column one place right. So list header 2,
        // "Consultation Date", is grid header 3, and the visit number is in grid column 2.
        QVERIFY(consultations->isColumnHidden(0));
        QCOMPARE(consultations->horizontalHeaderItem(3)->text(), QStringLiteral("Consultation Date"));
        // The revoked registration is listed with the others, newest first.
        QCOMPARE(consultations->item(0, 2)->text(), QStringLiteral("A-R"));
        QCOMPARE(consultations->item(1, 2)->text(), QStringLiteral("A-3"));
        // The picked visit is the highlighted one.
        QCOMPARE(consultations->currentRow(), 2);
        QCOMPARE(consultations->item(2, 2)->text(), QStringLiteral("A-2"));
        QTableWidget* confinements = grid("grdConfinementDI");
        // Only I-NEW and I-OLD have discharge records.
        QCOMPARE(confinements->rowCount(), 2);
        QCOMPARE(confinements->horizontalHeaderItem(3)->text(), QStringLiteral("Admission Date"));
    }

    void f5ReadsAgain() {
        open(QStringLiteral("B-1"), ben);
        QCOMPARE(grid("grdPreviousConsultations")->rowCount(), 1);
        // A visit added after the screen opened shows up only after F5, so the grid is read again
        // rather than kept.
        fixture->visit(QStringLiteral("B-2"), ben, at(2024, 8, 8, 8));
        QTest::keyClick(grid("grdPreviousConsultations"), Qt::Key_F5);
        QCOMPARE(grid("grdPreviousConsultations")->rowCount(), 2);
        // Newest first puts B-2 (2024) above B-1.
        QCOMPARE(grid("grdPreviousConsultations")->item(0, 2)->text(), QStringLiteral("B-2"));
    }

    // Down from the picked visit to the one before it, Tab to "Print", Space: the report of the patient
    // with that consultation picked; the history closes before the viewer opens. The report's PDF names the
    // patient.
    void printHighlightedConsultationByKeys() {
        open(QStringLiteral("A-2"), ana);
        QTableWidget* consultations = grid("grdPreviousConsultations");
        // Focus starts on the consultations grid.
        QCOMPARE(QApplication::focusWidget(), consultations);
        QTest::keyClick(consultations, Qt::Key_Down);
        // Down from row 2 (A-2) goes to row 3, A-1, the older visit.
        QCOMPARE(consultations->currentRow(), 3);
        QTest::keyClick(consultations, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdPrint"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("Previous OPD Registration"));
        // The report highlights the row under the cursor, not the visit the screen was opened for.
        QCOMPARE(shown[0].report->parameters().value(QStringLiteral("HighlightIDNum")).toString(),
                 QStringLiteral("A-1"));
        // The form closes after printing; QTRY_VERIFY waits for the deferred delete to clear
        // `form`.
        QTRY_VERIFY(!form);

        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("history.pdf"));
        // Renders the recorded report to a temporary PDF and reads page 1 back as text.
        opd::reports::PdfRenderer::write(shown[0].report->pages(), file);
        const QString pdf = opd::test::pdfPageText(file, 1);
        // The patient appears as last name, comma, first and middle names.
        QVERIFY2(pdf.contains(QStringLiteral("SANTOS, ANA CRUZ")), qPrintable(pdf));
        QVERIFY(pdf.contains(QStringLiteral("A-3")) && pdf.contains(QStringLiteral("A-1")));
        QVERIFY(pdf.contains(QStringLiteral("A-R"))); // the revoked registration too
    }

    void printConfinementSheet() {
        open(QStringLiteral("A-2"), ana);
        // Moves to the second tab and puts the current cell on row 0, I-NEW, the newest
        // confinement.
        control<QTabWidget>(QStringLiteral("tabHistory"))->setCurrentIndex(1);
        grid("grdConfinementDI")->setCurrentCell(0, 1);
        control<QPushButton>(QStringLiteral("cmdPrintDI"))->click();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, QStringLiteral("In-Patient Confinement Discharge Instruction"));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("sheet.pdf"));
        opd::reports::PdfRenderer::write(shown[0].report->pages(), file);
        const QString pdf = opd::test::pdfPageText(file, 1);
        QVERIFY2(pdf.contains(QStringLiteral("SANTOS, ANA CRUZ")), qPrintable(pdf));
        // The highlighted confinement only: its medicines, not the other one's instructions.
        QVERIFY(pdf.contains(QStringLiteral("MEDICINE 3")));
        QVERIFY(pdf.contains(QStringLiteral("DENGUE, RECOVERED")));
        // I-OLD's instructions must not appear on the I-NEW sheet.
        QVERIFY(!pdf.contains(QStringLiteral("INSTRUCTION 1")));
    }

    // A patient without confinements: the tab shows its headers only, and "Print" says so.
    void emptyConfinementsPrintNothing() {
        open(QStringLiteral("B-1"), ben);
        QTableWidget* confinements = grid("grdConfinementDI");
        QCOMPARE(confinements->rowCount(), 0);
        // Header 7 is list header 6 shifted by the hidden column, so the header row is filled
        // although no rows are.
        QCOMPARE(confinements->horizontalHeaderItem(7)->text(), QStringLiteral("Final Diagnosis"));
        control<QPushButton>(QStringLiteral("cmdPrintDI"))->click();
        // Printing with no row shows one message and no report, and the form stays open.
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("No record selected")});
        QVERIFY(shown.isEmpty());
        QVERIFY(form && form->isVisible());
    }

    // A list that cannot be read is reported; the identity and the other list still show.
    void failingListIsReported() {
        // Dropping the medicines table makes only the confinement list's reading fail.
        c().execute(QStringLiteral("DROP TABLE station.tbNurseDischargeMedications"));
        open(QStringLiteral("A-2"), ana);
        // Exactly one message, whose text names the failing step.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QVERIFY(messages.last().text.contains(QLatin1String("LoadConfinements")));
        QCOMPARE(text("txtLastName"), QStringLiteral("SANTOS"));
        QCOMPARE(grid("grdPreviousConsultations")->rowCount(), 4);
        // The consultations still load all four rows while the confinement grid stays empty.
        QCOMPARE(grid("grdConfinementDI")->rowCount(), 0);
    }

    void exitCloses() {
        open(QStringLiteral("B-1"), ben);
        // Space on the focused button presses it; closing then deletes the form, so `form` becomes
        // null.
        QPushButton* exit = control<QPushButton>(QStringLiteral("cmdExit"));
        exit->setFocus();
        QTest::keyClick(exit, Qt::Key_Space);
        QTRY_VERIFY(!form);
    }
};

// QTEST_MAIN creates the application object that the widget tests need and runs every private slot
// as a test.
QTEST_MAIN(TestRegistrationHistory)
#include "tst_registrationhistory.moc"
