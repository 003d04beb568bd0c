/*
 * Drives the out-patient list form through Qt Test the way a user would, with clicks, typed keys
 * and double clicks, and then checks what the form lists and shows. Before each test, init builds
 * a new test database, settings store, app context, hub, rights and menu recorder, then seeds two
 * services, two addresses, two patients and three visits. The helpers open the form in "Edit" mode
 * with a chosen report type, find controls by object name, and read the listed admission numbers
 * from the form's model. Tests that need the main window install the registry into a frmMain and
 * work through its MDI area. ScriptedMessages captures message boxes, so a test can compare their
 * text, caption and icon.
 */
#include "FakeCurrentUser.h"
#include "RecordedMenus.h"
#include "RegistryFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SettingsStore.h"
#include "app/ui/ColourLegend.h"
#include "db/Connection.h"
#include "main/frmMain.h"
#include "registry/PatientPhotos.h"
#include "registry/RegistryHub.h"
#include "registry/TransactionChecks.h"
#include "registry/ui/RegistryInstaller.h"
#include "registry/ui/frmSearchOPD.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

using opd::app::AppContext;
using opd::mainwindow::clsUserSetting;
using opd::registry::frmSearchOPD;
using opd::registry::OutPatientListModel;
using opd::registry::OutPatientVisit;
using opd::registry::PanelCommand;
using opd::registry::RegistryHub;
using opd::test::at;
using opd::test::FakeCurrentUser;
using opd::test::RegistryFixture;
using opd::test::RecordedMenus;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

class TestFrmSearchOPD : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Collects every message the form raises. Tests read the last one, or all of the texts,
    // instead of letting a dialog block the run.
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    // Held by pointer so that cleanup can destroy it, together with the current user it owns,
    // before the database is destroyed.
    std::unique_ptr<AppContext> context;
    // Holds the command openers that tests register, and state that outlives a single form, such
    // as the auto-print flag.
    RegistryHub hub;
    // Tests set rights flags before calling open, so the form sees them when it enables its
    // buttons.
    clsUserSetting rights;
    // Records menu enable requests by name; dischargedAndDateControls reads the entry for
    // mnuReceivableCharges.
    RecordedMenus menus;

    // FormType and ReportType are set before Form_Load so that loading uses them. The default "A"
    // lists active visits, while "C" lists nothing from the seeded data. The wait for activation
    // matters because key-driven tests need focus. A failed wait only warns, so the test carries
    // on and fails on its own checks.
    std::unique_ptr<frmSearchOPD> open(const QString& reportType = QStringLiteral("A")) {
        auto form = std::make_unique<frmSearchOPD>(*context, hub, rights, &menus);
        form->FormType = QStringLiteral("Edit");
        form->ReportType = reportType;
        form->Form_Load();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the list did not become the active window");
        return form;
    }
    // qFatal stops the whole run if a control is missing. A renamed control therefore fails loudly
    // instead of causing a null dereference later.
    template <typename T> static T* child(QWidget& form, const QString& name) {
        T* widget = form.findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    static QTreeView* list(QWidget& form) { return child<QTreeView>(form, QStringLiteral("ListView1")); }
    // Reads the admission number from each model row, in model order. A comparison against this
    // list therefore checks both membership and order.
    static QStringList listed(frmSearchOPD& form) {
        QStringList ids;
        for (int r = 0; r < form.model().rowCount(); ++r)
            ids << form.model().row(r).text[OutPatientListModel::AdmissionNumber];
        return ids;
    }
    // A double click on a row, as the user does it.
    static void doubleClick(frmSearchOPD& form, int row) {
        QTreeView* view = list(form);
        // Aims at the centre of the row's first cell in viewport coordinates.
        const QPoint where = view->visualRect(form.model().index(row, 0)).center();
        // The single click makes the row current before the double-click event arrives.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, where);
    }

    // V1 belongs to H1 and is dated 2025-01-02 09:00 in S1. Its account H1 equals the patient's
    // own number. V2 belongs to H2 and is dated 2024-12-31 22:00 in S2, on company account CO1. V3
    // belongs to H2 and was discharged 2024-12-01 10:00 with OPDStatus E. Only V1 and V2 get vital
    // signs.
    void addRegistry() {
        RegistryFixture f(db->connection());
        f.service(QStringLiteral("S1"), QStringLiteral("PEDIATRICS"));
        f.service(QStringLiteral("S2"), QStringLiteral("SURGERY"));
        f.address(QStringLiteral("QUEZON CITY"), QStringLiteral("METRO MANILA"), QStringLiteral("1100"));
        f.address(QStringLiteral("BAGUIO"), QStringLiteral("BENGUET"), QVariant());
        // H1's ZipCode 1100 matches the seeded Quezon City address. Its card number is what
        // searchBoxes types.
        f.patient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("JUAN"),
                  {{QStringLiteral("ZipCode"), QStringLiteral("1100")},
                   {QStringLiteral("CardNumber"), QStringLiteral("5550001")},
                   {QStringLiteral("AccountNum"), QStringLiteral("H1")}});
        f.patient(QStringLiteral("H2"), QStringLiteral("O'BRIEN"), QStringLiteral("PAT"),
                  {{QStringLiteral("ZipCode"), QStringLiteral("2600")}});
        f.visit(QStringLiteral("V1"), QStringLiteral("H1"), at(2025, 1, 2, 9),
                {{QStringLiteral("ServiceID1"), QStringLiteral("S1")}, {QStringLiteral("AccountNum"), "H1"}});
        f.visit(
            QStringLiteral("V2"), QStringLiteral("H2"), at(2024, 12, 31, 22),
            {{QStringLiteral("ServiceID1"), QStringLiteral("S2")}, {QStringLiteral("AccountNum"), "CO1"}});
        f.visit(QStringLiteral("V3"), QStringLiteral("H2"), at(2024, 12, 1, 8),
                {{QStringLiteral("DcrDate"), at(2024, 12, 1, 10)},
                 {QStringLiteral("AccountNum"), "CO1"},
                 {QStringLiteral("OPDStatus"), QStringLiteral("E")}});
        // V1 gets a reading the model counts as incomplete, and V2 gets a complete one;
        // rowColouring relies on this.
        f.vitalSigns(QStringLiteral("V1"), false);
        f.vitalSigns(QStringLiteral("V2"), true);
    }

  private Q_SLOTS:
    // Runs before every test, so each test starts from a new database and freshly reset members.
    void init() {
        db = std::make_unique<TestDatabase>();
        // The members are objects, not pointers, so they are reset by assigning new values in
        // place.
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url());
        user->showmain();
        context->currentUser = std::move(user);
        // Fixes "today" at 2025-01-03 08:00. The date edits default to 01/03/2025, and no seeded
        // visit falls on that day.
        context->globals.ServerDate = at(2025, 1, 3, 8);
        hub = RegistryHub();
        rights = clsUserSetting();
        menus = RecordedMenus();
        addRegistry();
    }
    // Tears down the context before the database it was built against.
    void cleanup() {
        context.reset();
        db.reset();
    }

    // The active list ("A") shows V1 and V2 but not the discharged V3. The date controls and the
    // patient panel stay hidden until something asks for them.
    void opensAndLists() {
        auto form = open();
        QCOMPARE(form->windowTitle(), QStringLiteral("Out-Patient List"));
        QCOMPARE(listed(*form), (QStringList{"V1", "V2"}));
        QCOMPARE(form->ReportType, QStringLiteral("A"));
        QCOMPARE(child<QLabel>(*form, "lblCount")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLabel>(*form, "lblCount")->toolTip(), QStringLiteral("Record Count"));
        // The vital-signs flag column exists in the model but is kept out of sight.
        QVERIFY(list(*form)->isColumnHidden(OutPatientListModel::CompleteVitalSigns));
        QVERIFY(!list(*form)->isColumnHidden(OutPatientListModel::ConsultationDate));
        for (const char* hidden : {"lblReg", "dtpAdmDate", "dtpAdmDateEnd", "chkReportDate", "chkPeriod",
                                   "txtAdmDate", "fraPatient", "fraLoad"})
            QVERIFY2(child<QWidget>(*form, hidden)->isHidden(), hidden);
        QCOMPARE(child<QDateEdit>(*form, "dtpAdmDate")->date(), QDate(2025, 1, 3));
        QComboBox* locale = child<QComboBox>(*form, "cboAddress");
        QCOMPARE(locale->itemText(0), QStringLiteral("(All)"));
        // Address entries read "city, province (zip)". The check is for an index above 0 because
        // index 0 is the "(All)" entry.
        QVERIFY(locale->findText(QStringLiteral("QUEZON CITY, METRO MANILA (1100)")) > 0);
        QComboBox* service = child<QComboBox>(*form, "cboService");
        QCOMPARE(service->itemText(0), QStringLiteral("(ALL)"));
        QVERIFY(service->findText(QStringLiteral("SURGERY")) > 0);

        // A second form is opened while the first is still alive, this time with report type "C".
        auto notListed = open(QStringLiteral("C"));
        QCOMPARE(notListed->model().rowCount(), 0);
    }

    // Typing a number searches by card number and empties the box; a pasted name with an apostrophe
    // is searched as it is.
    void searchBoxes() {
        auto form = open();
        QLineEdit* lastName = child<QLineEdit>(*form, "txtSearch_0");
        lastName->setFocus();
        // The digits appear in the last-name box as typed. Pressing Return then searches by card
        // number: 5550001 is H1's card, so V1 is listed and the box is emptied.
        QTest::keyClicks(lastName, QStringLiteral("5550001"));
        QCOMPARE(lastName->text(), QStringLiteral("5550001"));
        QTest::keyClick(lastName, Qt::Key_Return);
        QCOMPARE(listed(*form), QStringList{"V1"});
        QCOMPARE(lastName->text(), QString());

        // Typed input is upper-cased and the apostrophe is dropped, so "o'b" becomes "OB". setText
        // bypasses that key filtering, which lets "O'BRIEN" reach the search and match H2.
        QTest::keyClicks(lastName, QStringLiteral("o'b"));
        QCOMPARE(lastName->text(), QStringLiteral("OB"));
        lastName->setText(QStringLiteral("O'BRIEN"));
        // Command2 runs the search with the current boxes.
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        QCOMPARE(listed(*form), QStringList{"V2"});
        QCOMPARE(lastName->text(), QStringLiteral("O'BRIEN"));

        lastName->clear();
        QComboBox* service = child<QComboBox>(*form, "cboService");
        // Changing the service relists at once, without pressing Command2. PEDIATRICS is S1, which
        // leaves only V1.
        service->setCurrentIndex(service->findText(QStringLiteral("PEDIATRICS")));
        QCOMPARE(listed(*form), QStringList{"V1"});
        // H2 combined with the PEDIATRICS filter matches nothing, because H2's active visit V2 is
        // in SURGERY. F5 on the form relists.
        child<QLineEdit>(*form, "txtSearch_1")->setText(QStringLiteral("H2"));
        QTest::keyClick(form.get(), Qt::Key_F5);
        QCOMPARE(listed(*form), QStringList{});
        QCOMPARE(child<QLabel>(*form, "lblCount")->text(), QStringLiteral("0"));

        // cmdClear empties the boxes, puts the service combo back on its first entry and relists
        // every active visit.
        QTest::mouseClick(child<QPushButton>(*form, "cmdClear"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(*form, "txtSearch_1")->text(), QString());
        QCOMPARE(service->currentIndex(), 0);
        QCOMPARE(listed(*form), (QStringList{"V1", "V2"}));
    }

    // Unticking "Dischar&ged Patient", or "&Clear Entries", leaves no hidden date tick behind: a later
    // discharged search is not narrowed to a day nobody sees.
    void hiddenDateTicksAreCleared_data() {
        // Each row reaches the same end state by a different route: unticking the box, or pressing
        // cmdClear.
        QTest::addColumn<bool>("clear");
        QTest::newRow("discharged unticked") << false;
        QTest::newRow("clear entries") << true;
    }
    void hiddenDateTicksAreCleared() {
        QFETCH(bool, clear);
        auto form = open();
        QCheckBox* discharged = child<QCheckBox>(*form, "chkDischarged");
        // Ticking discharged reveals chkReportDate, and ticking that reveals chkPeriod, so both
        // date ticks get set here.
        discharged->click();
        child<QCheckBox>(*form, "chkReportDate")->click();
        child<QCheckBox>(*form, "chkPeriod")->click();
        if (clear)
            QTest::mouseClick(child<QPushButton>(*form, "cmdClear"), Qt::LeftButton);
        else
            discharged->click();
        QVERIFY(!child<QCheckBox>(*form, "chkReportDate")->isChecked());
        QVERIFY(!child<QCheckBox>(*form, "chkPeriod")->isChecked());
        // If either tick survived, the discharged search would be narrowed to the hidden date
        // 01/03/2025 and would list nothing.
        discharged->click();
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        QCOMPARE(listed(*form), QStringList{"V3"}); // discharged on 12/01/2024, not "today"
    }

    // A full half says that only its newest visits are listed; the count stays in sight with the date
    // controls shown.
    void aFullHalfIsSaid() {
        // Adds 501 visits for H1, so the active list has 503 candidates including V1 and V2.
        RegistryFixture f(db->connection());
        {
            // The inserts share one transaction. It is committed before the form opens, so the
            // form reads all of them.
            opd::db::TransactionGuard transaction(db->connection());
            for (int i = 0; i < 501; ++i)
                f.visit(QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("H1"),
                        at(2024, 6, 1, 8).addSecs(60 * i));
            transaction.commit();
        }
        auto form = open();
        // Only 500 of the 503 active visits are listed.
        QCOMPARE(form->model().rowCount(), 500);
        QLabel* note = child<QLabel>(*form, "lblLimit");
        QVERIFY(note->isVisible());
        QCOMPARE(
            note->text(),
            QStringLiteral("Only the newest 500 visits are listed: narrow the search to see older ones."));
        // Narrowing to H2 leaves only V2, which is under the cap, so the note hides.
        child<QLineEdit>(*form, "txtSearch_1")->setText(QStringLiteral("H2"));
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        QVERIFY(!note->isVisible());

        // At 1366×700, with every date control shown, the count label must stay on screen and keep
        // at least its preferred width. QTRY allows for the layout settling.
        form->resize(1366, 700);
        child<QCheckBox>(*form, "chkDischarged")->click();
        child<QCheckBox>(*form, "chkReportDate")->click();
        child<QCheckBox>(*form, "chkPeriod")->click();
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        QLabel* count = child<QLabel>(*form, "lblCount");
        QVERIFY(count->isVisible());
        QVERIFY(!count->visibleRegion().isEmpty());
        QTRY_VERIFY(count->width() >= count->sizeHint().width());
    }

    // The panel's name box shows the start of a long name.
    void longNameShowsItsStart() {
        // The name is split at ", " into the last name and the first names.
        const QString longName = QStringLiteral("SANTOS-DELA CRUZ Y MAGSAYSAY, JUAN PABLO MIGUEL ANTONIO");
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbMaster SET LastName = ?, FirstName = ? WHERE HospNum = ?"),
            {longName.section(QStringLiteral(", "), 0, 0), longName.section(QStringLiteral(", "), 1),
             QStringLiteral("H1")});
        auto form = open();
        doubleClick(*form, 0);
        QLineEdit* name = child<QLineEdit>(*form, "txtPatName");
        QVERIFY(name->isVisible());
        QVERIFY(name->text().startsWith(QLatin1String("SANTOS-DELA")));
        // A cursor at 0 keeps the start of the text in view. The tooltip carries the whole name.
        QCOMPARE(name->cursorPosition(), 0);
        QCOMPARE(name->toolTip(), name->text());
    }

    // After a registration, the list is searched by the new admission number alone and the visit is
    // picked, whatever was in the boxes before.
    void theNewVisitIsListedAndPicked() {
        // The boxes and the service are filled with values that would hide V1, which shows that
        // the registration overrides them.
        auto form = open();
        child<QLineEdit>(*form, "txtSearch_0")->setText(QStringLiteral("ZZZ"));
        child<QLineEdit>(*form, "txtSearch_1")->setText(QStringLiteral("H9"));
        QComboBox* service = child<QComboBox>(*form, "cboService");
        service->setCurrentIndex(service->findText(QStringLiteral("SURGERY")));
        // Takes the hospital number first, then the admission number.
        form->setRegisteredVisit(QStringLiteral("H1"), QStringLiteral("V1"));
        QCOMPARE(listed(*form), QStringList{"V1"});
        QCOMPARE(child<QLineEdit>(*form, "txtSearch_0")->text(), QString());
        // Only the admission-number box keeps a value, and the other search boxes are emptied.
        QCOMPARE(child<QLineEdit>(*form, "txtSearch_2")->text(), QStringLiteral("V1"));
        QCOMPARE(form->pickedVisit().idNum, QStringLiteral("V1"));
        QVERIFY(child<QWidget>(*form, "fraPatient")->isVisible());
        // V1 is both the current row and the picked visit. QTRY waits because the focus change can
        // arrive after the call returns.
        QCOMPARE(list(*form)->currentIndex().row(), 0);
        // The keys go on at the list: Alt+N, the arrows, Enter.
        QTRY_VERIFY(list(*form)->hasFocus());
    }

    // A hospital number typed without its leading zeros lists the patient's visits.
    void hospitalNumberIsCompleted() {
        // The stored hospital number has leading zeros.
        RegistryFixture f(db->connection());
        f.patient(QStringLiteral("00001928"), QStringLiteral("REYES"), QStringLiteral("LIZA"));
        f.visit(QStringLiteral("V9"), QStringLiteral("00001928"), at(2025, 1, 3, 7));
        auto form = open();
        QLineEdit* number = child<QLineEdit>(*form, "txtSearch_1");
        number->setFocus();
        // After Return, the box holds the full stored number 00001928 and the patient's visit V9
        // is listed.
        QTest::keyClicks(number, QStringLiteral("1928"));
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(listed(*form), QStringList{"V9"});
        QCOMPARE(number->text(), QStringLiteral("00001928"));
        // A short number that is a patient's own is searched as typed.
        number->setText(QStringLiteral("H1"));
        QTest::keyClick(number, Qt::Key_Return);
        QCOMPARE(listed(*form), QStringList{"V1"});
    }

    void dischargedAndDateControls() {
        auto form = open();
        QCheckBox* discharged = child<QCheckBox>(*form, "chkDischarged");
        // Ticking discharged empties the list until the next search. It also asks for the
        // receivable-charges menu and shows the registration date controls, but keeps chkPeriod
        // hidden.
        discharged->click();
        QCOMPARE(form->model().rowCount(), 0);
        QVERIFY(menus.requested.value(QStringLiteral("mnuReceivableCharges")));
        QVERIFY(!child<QWidget>(*form, "lblReg")->isHidden());
        QVERIFY(!child<QWidget>(*form, "dtpAdmDate")->isHidden());
        QVERIFY(!child<QWidget>(*form, "chkReportDate")->isHidden());
        QVERIFY(child<QWidget>(*form, "chkPeriod")->isHidden());
        // The search lists only V3 and switches ReportType to "D".
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        QCOMPARE(listed(*form), QStringList{"V3"});
        QCOMPARE(form->ReportType, QStringLiteral("D"));
        // The discharged list tells when and how each visit was discharged.
        for (const int column : {OutPatientListModel::DischargeDate, OutPatientListModel::Disposition})
            QVERIFY(!list(*form)->isColumnHidden(column));
        // ... beside the consultation date, in sight without scrolling.
        const QHeaderView* header = list(*form)->header();
        // The discharge date sits right after the consultation date, and the disposition right
        // after that, in visual order.
        QCOMPARE(header->visualIndex(OutPatientListModel::DischargeDate),
                 header->visualIndex(OutPatientListModel::ConsultationDate) + 1);
        QCOMPARE(header->visualIndex(OutPatientListModel::Disposition),
                 header->visualIndex(OutPatientListModel::DischargeDate) + 1);
        QCOMPARE(form->model().headerData(OutPatientListModel::DischargeDate, Qt::Horizontal).toString(),
                 QStringLiteral("DISCHARGE DATE"));
        // Dates read MM/dd/yyyy h:mmAP. V3's OPDStatus E shows as "Consultation".
        QCOMPARE(form->model().row(0).text[OutPatientListModel::DischargeDate],
                 QStringLiteral("12/01/2024 10:00AM"));
        QCOMPARE(form->model().row(0).text[OutPatientListModel::Disposition], QStringLiteral("Consultation"));

        // With the date tick on, the search covers only dtpAdmDate's day, which starts as the
        // server date 01/03/2025.
        child<QCheckBox>(*form, "chkReportDate")->click();
        QVERIFY(!child<QWidget>(*form, "chkPeriod")->isHidden());
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        QCOMPARE(listed(*form), QStringList{}); // nothing registered on 01/03/2025
        child<QDateEdit>(*form, "dtpAdmDate")->setDate(QDate(2024, 12, 1));
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        QCOMPARE(listed(*form), QStringList{"V3"});
        child<QCheckBox>(*form, "chkPeriod")->click();
        QVERIFY(!child<QWidget>(*form, "dtpAdmDateEnd")->isHidden());
        // An end date before the start date is searched as given and lists nothing. txtAdmDateEnd
        // mirrors the end date as text.
        child<QDateEdit>(*form, "dtpAdmDateEnd")->setDate(QDate(2024, 11, 30)); // before the start
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        QCOMPARE(listed(*form), QStringList{});
        QCOMPARE(child<QLineEdit>(*form, "txtAdmDateEnd")->text(), QStringLiteral("11/30/2024"));

        // Unticking the report date hides and unticks chkPeriod and empties the end-date text.
        child<QCheckBox>(*form, "chkReportDate")->click();
        QVERIFY(child<QWidget>(*form, "chkPeriod")->isHidden());
        QVERIFY(!child<QCheckBox>(*form, "chkPeriod")->isChecked());
        QCOMPARE(child<QLineEdit>(*form, "txtAdmDateEnd")->text(), QString());
        // Unticking discharged undoes everything: it hides the discharge column, withdraws the
        // menu request, hides the date controls and resets the date to the server day.
        discharged->click();
        QVERIFY(list(*form)->isColumnHidden(OutPatientListModel::DischargeDate));
        QVERIFY(!menus.requested.value(QStringLiteral("mnuReceivableCharges")));
        QVERIFY(child<QWidget>(*form, "lblReg")->isHidden());
        QVERIFY(child<QWidget>(*form, "chkReportDate")->isHidden());
        QCOMPARE(child<QDateEdit>(*form, "dtpAdmDate")->date(), QDate(2025, 1, 3));
    }

    // Orange rows for incomplete vital signs where the site asks for it, not for revoked discharges.
    void rowColouring_data() {
        // coloured is expected only when the site switch is on and the discharged-and-view search
        // is not in use.
        QTest::addColumn<bool>("siteSwitch");
        QTest::addColumn<bool>("dischargedAndRevoked");
        QTest::addColumn<bool>("coloured");
        QTest::newRow("switch on") << true << false << true;
        QTest::newRow("switch off") << false << false << false;
        QTest::newRow("discharged and revoked both checked") << true << true << false;
    }
    void rowColouring() {
        QFETCH(bool, siteSwitch);
        QFETCH(bool, dischargedAndRevoked);
        QFETCH(bool, coloured);
        // Sets V3's status to 'R', the revoked case named in the rows.
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET OPDStatus = 'R' WHERE IDNum = 'V3'"));
        // The site switch is set before the form opens, so the form reads it at load.
        context->settings.isAllowCodeIncVitalSigns = siteSwitch;
        auto form = open();
        if (dischargedAndRevoked) {
            child<QCheckBox>(*form, "chkDischarged")->click();
            // With both discharged and chkView ticked, the search lists V3 at row 0. Without them,
            // row 0 is V1.
            child<QCheckBox>(*form, "chkView")->click();
            QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        }
        // The model flags row 0 as incomplete in every case. Only the colour and the legend depend
        // on the row's parameters.
        const int incomplete = 0; // V1 lacks its temperature; the revoked V3 has no reading
        QVERIFY(form->model().hasIncompleteVitalSigns(incomplete));
        // Reads the foreground role of column 2 on the flagged row.
        const QVariant colour = form->model().data(form->model().index(incomplete, 2), Qt::ForegroundRole);
        QCOMPARE(colour == QVariant(QColor(255, 128, 0)), coloured);
        // The colour is explained beside the list whenever rows are coloured.
        auto* legend = child<opd::app::ui::ColourLegend>(*form, QStringLiteral("lblLegend"));
        QCOMPARE(legend->isVisible(), coloured);
        // The legend always holds its single entry, whether it is shown or not.
        QCOMPARE(legend->entries().size(), 1);
        QCOMPARE(legend->entries().first().colour, QColor(255, 128, 0));
        QCOMPARE(legend->entries().first().meaning, QStringLiteral("Incomplete vital signs"));
    }

    // A button is enabled only when both the right is granted and a screen is registered.
    void panelRights_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("screen");
        QTest::newRow("right and screen") << true << true;
        QTest::newRow("screen without right") << false << true;
        QTest::newRow("right without screen") << true << false;
    }
    void panelRights() {
        QFETCH(bool, right);
        QFETCH(bool, screen);
        rights.ResultEntry = right;
        rights.VitalSigns = right;
        rights.NewRegistration = right;
        rights.DischargeRegistration = right;
        // Registers openers for result entry, discharge and new registration; other commands stay
        // without one.
        if (screen) {
            hub.commands.setOpener(PanelCommand::ResultEntry, [](const OutPatientVisit&) {});
            hub.commands.setDischarge([](const OutPatientVisit&) {});
            hub.commands.setNewRegistration([] {});
        }
        auto form = open();
        const bool enabled = right && screen;
        QCOMPARE(child<QPushButton>(*form, "cmdCommand_3")->isEnabled(), enabled);
        QCOMPARE(child<QPushButton>(*form, "cmdDischarge")->isEnabled(), enabled);
        QCOMPARE(child<QPushButton>(*form, "cmdNewRegistration")->isEnabled(), enabled);
        // This button stays disabled in every row, since no opener is registered for it.
        QVERIFY(!child<QPushButton>(*form, "cmdCommand_16")->isEnabled()); // no screen registered
        QCOMPARE(child<QPushButton>(*form, "cmdCommand_3")->text(), QStringLiteral(" Result Entry"));
        QVERIFY(child<QPushButton>(*form, "cmdCommand_18")->isHidden()); // claim forms not allowed
        QVERIFY(!child<QPushButton>(*form, "cmdCommand_19")->isEnabled());
    }

    // A command opens its screen for the picked visit, even after the list has listed again and
    // another row is current.
    void commandsKeepThePickedVisit() {
        rights.ResultEntry = true;
        QList<OutPatientVisit> opened;
        hub.commands.setOpener(PanelCommand::ResultEntry, [&](const OutPatientVisit& v) { opened << v; });
        auto form = open();
        // Double-clicking row 1 picks V2 and fills the patient panel. The name is compared
        // exactly, trailing spaces included.
        doubleClick(*form, 1);
        QVERIFY(!child<QWidget>(*form, "fraPatient")->isHidden());
        QCOMPARE(child<QLineEdit>(*form, "txtIDNum")->text(), QStringLiteral("V2"));
        QCOMPARE(child<QLineEdit>(*form, "txtHospNum")->text(), QStringLiteral("H2"));
        QCOMPARE(child<QLineEdit>(*form, "txtPatName")->text(), QStringLiteral("O'BRIEN, PAT  "));
        QCOMPARE(form->AdmissionNumber, QStringLiteral("V2"));
        QCOMPARE(form->AdmDate, QStringLiteral("12/31/2024 10:00PM"));

        // F5 relists and row 0 (V1) is made current. The command must still open V2, the picked
        // visit, and close the panel afterwards.
        QTest::keyClick(form.get(), Qt::Key_F5);
        list(*form)->setCurrentIndex(form->model().index(0, 0));
        QTest::mouseClick(child<QPushButton>(*form, "cmdCommand_3"), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().idNum, QStringLiteral("V2"));
        QCOMPARE(opened.first().hospNum, QStringLiteral("H2"));
        QVERIFY(child<QWidget>(*form, "fraPatient")->isHidden());

        // Moving with the keyboard picks the row it lands on.
        list(*form)->setFocus();
        // Up from the current row leaves V1 picked. Escape then closes the panel.
        QTest::keyClick(list(*form), Qt::Key_Up);
        QCOMPARE(form->AdmissionNumber, QStringLiteral("V1"));
        QTest::keyClick(list(*form), Qt::Key_Escape);
        QVERIFY(child<QWidget>(*form, "fraPatient")->isHidden());
    }

    // V1's account H1 equals its hospital number, so cmdCommand_1 shows the personal-account
    // message and does not open. V2's company account CO1 lets the opener run.
    void transactionsRunTheAccountTests() {
        rights.AllowTransaction = true;
        QStringList opened;
        hub.commands.setOpener(PanelCommand::Transactions,
                               [&](const OutPatientVisit& v) { opened << v.idNum; });
        auto form = open();
        doubleClick(*form, 0); // V1: the patient's own account
        QTest::mouseClick(child<QPushButton>(*form, "cmdCommand_1"), Qt::LeftButton);
        QCOMPARE(opened, QStringList{});
        QCOMPARE(messages.last().text,
                 QStringLiteral("This patient is under personal account. Please update account if necessary."));
        doubleClick(*form, 1); // V2: a company account
        QTest::mouseClick(child<QPushButton>(*form, "cmdCommand_1"), Qt::LeftButton);
        QCOMPARE(opened, QStringList{"V2"});
    }

    void doubleClickOnAnEmptyList() {
        auto form = open();
        // Searching for an admission number that no visit has leaves the list empty.
        child<QLineEdit>(*form, "txtSearch_2")->setText(QStringLiteral("NOPE"));
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        // A double-click on the empty viewport gives a "Message" box and leaves the panel hidden.
        QTest::mouseDClick(list(*form)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(messages.last().text, QStringLiteral("There are no records to select."));
        QCOMPARE(messages.last().caption, QStringLiteral("Message"));
        QVERIFY(child<QWidget>(*form, "fraPatient")->isHidden());
    }

    void headerClickSortsByTime() {
        auto form = open();
        // Clicks 5 pixels into header section 1.
        QTest::mouseClick(list(*form)->header()->viewport(), Qt::LeftButton, {},
                          QPoint(list(*form)->header()->sectionViewportPosition(1) + 5, 5));
        // The reported sort key is AdmissionNumber, yet the order is V2 then V1. V2's time,
        // 2024-12-31 22:00, comes before V1's, 2025-01-02 09:00, so the rows are ordered by time
        // and not by text.
        QCOMPARE(listed(*form), (QStringList{"V2", "V1"}));
        QCOMPARE(form->model().sortKey(), int(OutPatientListModel::AdmissionNumber));
        QCOMPARE(form->model().sortOrder(), Qt::AscendingOrder);
    }

    void photoOrPlaceholder() {
        auto form = open();
        doubleClick(*form, 0);
        QLabel* picture = child<QLabel>(*form, "Picture1");
        // Without a stored photo the picture still holds a placeholder pixmap, whose size is kept
        // for comparison.
        QVERIFY(!picture->pixmap().isNull());
        const QSize placeholder = picture->pixmap().size();

        // A 31×47 image is encoded as PNG in memory and inserted as H1's photo.
        QImage photo(31, 47, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "PNG");
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbPatientPhoto (HospNum, Photo, TakenAt) VALUES (?, ?, ?)"),
            {QStringLiteral("H1"), png, at(2025, 1, 3, 8)});
        // A new form is opened after the insert. Its picture shows the stored photo at that
        // photo's own size.
        auto reopened = open();
        doubleClick(*reopened, 0);
        QLabel* shown = child<QLabel>(*reopened, "Picture1");
        QCOMPARE(shown->pixmap().size(), QSize(31, 47));
        QVERIFY(shown->pixmap().size() != placeholder);
    }

    // "&Photo" (or a click on the picture) shows the photo just taken; the panel stays open with it.
    void aPhotoTakenIsShownAtOnce() {
        rights.PatientPhoto = true;
        QStringList takenFor;
        // The opener stores a 64×80 photo while it runs. The form must read the photo again after
        // the command returns in order to show it.
        hub.commands.setOpener(PanelCommand::Photo, [&](const OutPatientVisit& v) {
            takenFor << v.hospNum;
            QImage photo(64, 80, QImage::Format_RGB32);
            photo.fill(Qt::darkRed);
            opd::registry::PatientPhotos(db->connection()).store(v.hospNum, photo, QStringLiteral("E1"));
        });
        auto form = open();
        doubleClick(*form, 0);
        QLabel* picture = child<QLabel>(*form, "Picture1");
        const QSize placeholder = picture->pixmap().size();
        QTest::mouseClick(child<QPushButton>(*form, "cmdCommand_13"), Qt::LeftButton);
        QCOMPARE(takenFor, QStringList{QStringLiteral("H1")});
        QVERIFY(!child<QWidget>(*form, "fraPatient")->isHidden());
        QCOMPARE(picture->pixmap().size(), QSize(64, 80));
        // The placeholder differs in size, so the size check proves the new photo is what is
        // shown.
        QVERIFY(placeholder != QSize(64, 80));
        // A click on the picture does the same.
        QTest::mouseClick(picture, Qt::LeftButton);
        QCOMPARE(takenFor.size(), 2);
    }

    // The inner scope destroys the first form. The flag lives on in the hub, so the next form
    // starts with the box ticked.
    void autoPrintFlagOutlivesTheScreen() {
        {
            auto form = open();
            child<QCheckBox>(*form, "chkPrintQueueNo")->click();
        }
        QVERIFY(hub.autoPrintQueueNo);
        auto form = open();
        QVERIFY(child<QCheckBox>(*form, "chkPrintQueueNo")->isChecked());
    }

    // "&Patient List" and the main window's loading open one maximised list; a closed list opens anew.
    void inTheMainWindow() {
        // Installing the registry before Form_Load lets the main window's loading open one
        // maximised list, which holds the two active visits.
        opd::mainwindow::frmMain main(*context);
        opd::registry::installRegistry(main, *context);
        main.show();
        main.Form_Load();
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* window = main.mdiArea()->subWindowList().first();
        QVERIFY(window->isMaximized());
        auto* form = qobject_cast<frmSearchOPD*>(window->widget());
        QVERIFY(form);
        QCOMPARE(form->model().rowCount(), 2);
        QVERIFY(main.action(QStringLiteral("mnuPatList"))->isEnabled());
        // Triggering the menu again reuses the open list instead of adding a second window.
        main.action(QStringLiteral("mnuPatList"))->trigger();
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);

        QTest::mouseClick(child<QPushButton>(*form, "cmdClose"), Qt::LeftButton);
        // QTRY waits because the sub-window closes after the click event returns.
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0);
        main.action(QStringLiteral("mnuPatList"))->trigger();
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QVERIFY(main.mdiArea()->subWindowList().first()->isMaximized());
    }

    // Back from the result entry, the open list lists the active visits again with the visit the user
    // had picked still picked, whatever it showed before; a closed list opens.
    void backFromAPanelWindowListsActiveVisits() {
        opd::mainwindow::frmMain main(*context);
        // installRegistry returns the hub it installed. Its showActiveList is set and is called
        // directly here.
        RegistryHub& installed = opd::registry::installRegistry(main, *context);
        main.show();
        main.Form_Load();
        auto* form = qobject_cast<frmSearchOPD*>(main.mdiArea()->subWindowList().first()->widget());
        QVERIFY(form);
        doubleClick(*form, 1);
        QCOMPARE(form->AdmissionNumber, QStringLiteral("V2"));
        child<QCheckBox>(*form, "chkDischarged")->click();
        QTest::mouseClick(child<QPushButton>(*form, "Command2"), Qt::LeftButton);
        QCOMPARE(listed(*form), QStringList{"V3"});
        // The form is left discharged-only and in another mode, to show that showActiveList resets
        // both to "Edit" and "A".
        form->FormType = QStringLiteral("Result Entry");

        QVERIFY(installed.showActiveList);
        installed.showActiveList();
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(form->FormType, QStringLiteral("Edit"));
        QCOMPARE(form->ReportType, QStringLiteral("A"));
        QVERIFY(!child<QCheckBox>(*form, "chkDischarged")->isChecked());
        QCOMPARE(listed(*form), (QStringList{"V1", "V2"}));
        QCOMPARE(form->pickedVisit().idNum, QStringLiteral("V2"));
        QVERIFY(!child<QWidget>(*form, "fraPatient")->isHidden());
        QTRY_VERIFY(list(*form)->hasFocus());

        QTest::mouseClick(child<QPushButton>(*form, "cmdClose"), Qt::LeftButton);
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0);
        // With no list open, showActiveList opens a new one.
        installed.showActiveList();
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
    }

    // No registration starts while charges are being entered in a charge window.
    void noRegistrationWhileChargesAreEntered() {
        opd::mainwindow::frmMain main(*context);
        RegistryHub& installed = opd::registry::installRegistry(main, *context);
        // One open charge window is enough to block a new registration. The block shows exactly
        // one warning, captioned "Warning" with the information icon.
        context->globals.chargeWindowsOpen = 1;
        installed.commands.openNewRegistration();
        QCOMPARE(messages.texts(), QStringList{"Invalid command! Please close first the existing form!"});
        QCOMPARE(messages.last().caption, QStringLiteral("Warning"));
        QCOMPARE(messages.last().icon, opd::app::Messages::Icon::Information);
    }
};

// Creates the application and runs every private slot as a test. The moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestFrmSearchOPD)
#include "tst_frmsearchopd.moc"
