// The physician, service and disease index dialogs: choosing the code, what OK allows, and the index
// each opens for its period.
#include "FakeCurrentUser.h"
#include "ReportFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "components/icd/ICDCodeSearch.h"
#include "db/procs/BuildFileIcd.h"
#include "reports/Report.h"
#include "reports/ReportSession.h"
#include "reports/ui/frmIndexReport.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace opd::reports;
using opd::app::AppContext;
using opd::test::FakeCurrentUser;
using opd::test::ReportFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Lets IndexKind serve as a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(opd::reports::IndexKind)

namespace {

// Object name of the code box for each kind; any kind other than Physician or Service gets the
// disease box.
const char* codeBox(IndexKind kind) {
    return kind == IndexKind::Physician ? "txtDrCode"
           : kind == IndexKind::Service ? "txtServiceCode"
                                        : "txtIcdCode";
}
// Object name of the description box, matched to codeBox kind by kind.
const char* descriptionBox(IndexKind kind) {
    return kind == IndexKind::Physician ? "txtDrName"
           : kind == IndexKind::Service ? "txtServiceDescription"
                                        : "txtIcdDescription";
}

} // namespace

// Builds its own database, fixture, context and ICD-10 module in init, so every test function
// starts from an empty hospital with no visits.
class TestIndexReports : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ReportFixture> hospital;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    // Declared after messages and store, so it is destroyed before the objects it was built on.
    std::unique_ptr<AppContext> context;
    // One entry per report handed to the viewer; the tests expect exactly one per successful OK.
    QList<ViewerRequest> shown;
    QStringList lookedUp; // what the lookups were asked, "*" for a search of the whole list
    QStringList pickList; // what the ICD-10 pick list was opened on
    QString pickCode;     // the code the user picks from it; empty: cancel

    // Looked up from the context on each call, so it is valid only between init and cleanup.
    ReportSession& session() { return ReportSession::of(*context); }

    // Doctors and services as the code search finds them: D1 and 01 exist, a search picks D3 or 02.
    IndexChoice::Lookup lookup(IndexKind kind) {
        // The disease index uses the dialog's own lookup against the tbCoICD10 rows seeded in
        // init; physicians and services use the scripted lookup below.
        if (kind == IndexKind::Disease)
            return frmIndexReport::standardLookup(kind, *context);
        // Captures `this` to record calls and to name services from the fixture.
        return [this, kind](const QString& typed, bool search) -> std::optional<IndexPick> {
            lookedUp << (search ? QStringLiteral("*") : typed);
            const bool doctor = kind == IndexKind::Physician;
            // A search ignores what was typed and always returns D3 for doctors, 02 for services;
            // a typed code is matched exactly.
            const QString code = search ? (doctor ? QStringLiteral("D3") : QStringLiteral("02")) : typed;
            // Matching is case-sensitive, so the "d1" row passes only if the dialog hands D1 to
            // the lookup.
            if (doctor && (code == QLatin1String("D1") || code == QLatin1String("D3")))
                return IndexPick{code, QStringLiteral("DOCTOR%1, JOSE").arg(code.mid(1))};
            if (!doctor && (code == QLatin1String("01") || code == QLatin1String("02")))
                return IndexPick{code, code + QLatin1Char('-') + hospital->serviceName(code)};
            // Any other code is not found, as with ZZ or 99 in the data rows.
            return std::nullopt;
        };
    }

    // Clears the box by selecting all and deleting, types the text if there is any, then presses
    // Tab so the dialog validates on leaving the box.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

  private Q_SLOTS:
    // Qt Test calls this before each test function, so rows never share database rows, messages or
    // recorded calls.
    void init() {
        db = std::make_unique<TestDatabase>();
        hospital = std::make_unique<ReportFixture>(db->connection());
        // A fresh message script, so messages.last() sees only this test's messages.
        messages = ScriptedMessages();
        context = std::make_unique<AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), ReportFixture::employee);
        user->showmain();
        context->currentUser = std::move(user);
        context->globals.HospitalName = ReportFixture::hospitalName;
        context->globals.HospitalAddress = ReportFixture::hospitalAddress;
        // Templates are read from a Reports folder next to the test executable.
        session().setReportsFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports"));
        shown.clear();
        lookedUp.clear();
        // Records each request instead of displaying it, so tests can inspect the report.
        session().setViewer([this](const ViewerRequest& r) { shown << r; });
        // The ICD-10 list keeps its codes without their dot; J18 is a category, not a diagnosis.
        for (const auto& [code, title, billable] : {std::tuple{"J189", "PNEUMONIA, UNSPECIFIED", 1},
                                                    {"J181", "LOBAR PNEUMONIA", 1},
                                                    {"J18", "PNEUMONIA, ORGANISM UNSPECIFIED", 0}})
            db->connection().execute(QStringLiteral("INSERT INTO build_file.tbCoICD10 (ICDCode, Description, "
                                                    "Billable) VALUES (?, ?, ?)"),
                                     {QString::fromLatin1(code), QString::fromLatin1(title), billable});
        // Cleared per test; each test sets pickCode before opening a dialog that may show the
        // list.
        pickList.clear();
        pickCode.clear();
        // The list callback records the text it was opened on and returns what sp_ICD_LoadICDCode
        // gives for pickCode, so the test decides the pick or, with an empty pickCode, a cancel.
        auto icd = std::make_shared<opd::components::ICDCodeSearch>(
            [this](opd::components::ICDCodeSearch&, const QString& text) {
                pickList << text;
                return opd::db::build_file::sp_ICD_LoadICDCode(db->connection(), pickCode);
            });
        // The module reads the same test database as the fixture.
        icd->InitConnection(&db->connection());
        // Registered under ICD10 in the context's modules, next to the standard disease lookup.
        context->modules.insert(QStringLiteral("ICD10"), icd);
    }
    // Releases in reverse of creation: the fixture holds a reference to the database's connection,
    // so it must go before the database.
    void cleanup() {
        context.reset();
        hospital.reset();
        db.reset();
    }

    // Typing codes one after another: OK is enabled only while the box holds the code found, and the
    // description always belongs to that code.
    void okFollowsTheValidatedCode_data() {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("description");
        // Whether the code box still has focus after Tab, that is, whether the dialog keeps the
        // user in the box.
        QTest::addColumn<bool>("focusStays");
        using K = IndexKind;
        // Lower-case d1 ends up as D1 in the box; the lookup finds it and focus moves on.
        QTest::newRow("physician found") << K::Physician << QStringList{"d1"} << "D1"
                                         << "DOCTOR1, JOSE" << false;
        // An unknown code after a valid one clears the description, disables OK and keeps focus in
        // the box.
        QTest::newRow("physician unknown after a good one") << K::Physician << QStringList{"D1", "ZZ"} << "ZZ"
                                                            << "" << true;
        // A blank physician code lets focus leave, unlike the blank service and disease rows,
        // which keep it.
        QTest::newRow("physician cleared after a good one") << K::Physician << QStringList{"D1", ""} << ""
                                                            << "" << false;
        QTest::newRow("service found") << K::Service << QStringList{"01"} << "01"
                                       << "01-INTERNAL MEDICINE" << false;
        QTest::newRow("service unknown after a good one") << K::Service << QStringList{"01", "99"} << "99"
                                                          << "" << true;
        QTest::newRow("service left blank") << K::Service << QStringList{"01", ""} << ""
                                            << "" << true;
        // A lower-case code with its dot is shown upper-case.
        QTest::newRow("disease found") << K::Disease << QStringList{"j18.9"} << "J18.9"
                                       << "J18.9-PNEUMONIA, UNSPECIFIED" << false;
        // The list stores J189 without a dot; the box shows it as J18.9 all the same.
        QTest::newRow("disease typed without its dot") << K::Disease << QStringList{"J189"} << "J18.9"
                                                       << "J18.9-PNEUMONIA, UNSPECIFIED" << false;
        // Blanks inside and around the code are dropped: " j 18.1" becomes J18.1.
        QTest::newRow("disease typed with blanks") << K::Disease << QStringList{" j 18.1"} << "J18.1"
                                                   << "J18.1-LOBAR PNEUMONIA" << false;
        QTest::newRow("disease unknown after a good one")
            << K::Disease << QStringList{"J18.9", "X99"} << "X99"
            << "" << true;
        QTest::newRow("disease left blank") << K::Disease << QStringList{"J18.9", ""} << ""
                                            << "" << true;
    }
    // Each string in `typed` goes through type() in order, so the last one decides the final
    // state.
    void okFollowsTheValidatedCode() {
        QFETCH(IndexKind, kind);
        QFETCH(QStringList, typed);
        QFETCH(QString, box);
        QFETCH(QString, description);
        QFETCH(bool, focusStays);
        frmIndexReport dialog(kind, *context, session(), lookup(kind));
        dialog.show();
        // Waits until the dialog is active so focus and key clicks reach its widgets.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* code = dialog.findChild<QLineEdit*>(QLatin1String(codeBox(kind)));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        QVERIFY(code && ok);
        // OK starts disabled before anything is typed.
        QVERIFY(!ok->isEnabled());
        for (const QString& t : typed)
            type(code, t);
        QCOMPARE(code->text(), box);
        QCOMPARE(dialog.findChild<QLineEdit*>(QLatin1String(descriptionBox(kind)))->text(), description);
        // A row marks a valid code by a non-empty description, so OK must be enabled exactly then.
        QCOMPARE(ok->isEnabled(), !description.isEmpty());
        QCOMPARE(code->hasFocus(), focusStays);
    }

    // Editing a validated code withdraws it at once, before the box is even left.
    void editingWithdrawsTheCode() {
        frmIndexReport dialog(IndexKind::Service, *context, session(), lookup(IndexKind::Service));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* code = dialog.findChild<QLineEdit*>(QStringLiteral("txtServiceCode"));
        // Tab after 01 validates it, which enables OK.
        type(code, QStringLiteral("01"));
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
        code->setFocus();
        // End then Backspace turns 01 into 0 while focus stays in the box.
        QTest::keyClick(code, Qt::Key_End);
        QTest::keyClick(code, Qt::Key_Backspace);
        // OK is already off and the description empty, with no Tab pressed.
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("txtServiceDescription"))->text().isEmpty());
    }

    // "..." lists every code whatever the box holds; the picked one is validated.
    void searchButtonListsEverything() {
        frmIndexReport dialog(IndexKind::Physician, *context, session(), lookup(IndexKind::Physician));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* code = dialog.findChild<QLineEdit*>(QStringLiteral("txtDrCode"));
        // No Tab, so XX is never looked up and only the search is recorded.
        QTest::keyClicks(code, QStringLiteral("XX"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdSearch"))->click();
        // A single "*" shows the search ran once and ignored XX.
        QCOMPARE(lookedUp, QStringList{QStringLiteral("*")});
        // The scripted search picks D3, which replaces XX in the box.
        QCOMPARE(code->text(), QStringLiteral("D3"));
        QVERIFY(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled());
        // The next leaving of the box looks the typed code up again.
        type(code, QStringLiteral("D1"));
        // The D1 lookup comes after the "*" entry, so lookedUp ends with it.
        QCOMPARE(lookedUp.last(), QStringLiteral("D1"));
    }

    // Each index lists the visits of its code in the period, day by day, with the code's name.
    void indexesListTheirVisits_data() {
        QTest::addColumn<IndexKind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("subtitle");
        // Visit ids the report must list, in report order.
        QTest::addColumn<QStringList>("visits");
        // D1 sees every service 01 visit: V000001, V000003 and V000005; V000004 is revoked and
        // V000006 falls after the period.
        QTest::newRow("physician") << IndexKind::Physician << "D1"
                                   << "Physician Index"
                                   << "D1 - DOCTOR1, JOSE" << QStringList{"V000001", "V000003", "V000005"};
        // V000002 is booked to 02 directly; V000003 only through its ServiceID2.
        QTest::newRow("service") << IndexKind::Service << "02"
                                 << "Service Index"
                                 << "02-PEDIATRICS" << QStringList{"V000002", "V000003"};
        // Only V000003 carries J18.9, and that in DiagnosisID2.
        QTest::newRow("disease") << IndexKind::Disease << "J18.9"
                                 << "Disease Index"
                                 << "J18.9-PNEUMONIA, UNSPECIFIED" << QStringList{"V000003"};
    }
    void indexesListTheirVisits() {
        QFETCH(IndexKind, kind);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, visits);
        // Patient names hold non-ASCII letters, a double quote and an apostrophe.
        const QString a = hospital->addPatient(QStringLiteral("PEÑA"), QStringLiteral("MA. \"LOURDES\""));
        const QString b =
            hospital->addPatient(QStringLiteral("O'BRIEN"), QStringLiteral("JOSÉ"), QStringLiteral("M"));
        // at(day) is nine in the morning on the given day of the test month.
        const auto at = [](int day) { return QDateTime(QDate(2024, 3, day), QTime(9, 0)); };
        // Service 01 visits are seen by D1, the service's first doctor.
        hospital->addVisit(a, at(4), QStringLiteral("01"));                 // V000001
        hospital->addVisit(a, at(5), QStringLiteral("02"));                 // V000002
        const auto v3 = hospital->addVisit(b, at(5), QStringLiteral("01")); // V000003
        // Revoked, so no index lists it.
        hospital->addVisit(b, at(6), QStringLiteral("01"), {}, true);       // V000004, revoked
        hospital->addVisit(b, at(31), QStringLiteral("01"));                // V000005
        // Midnight on the first day of the next month, just past the end of the period set below.
        hospital->addVisit(a, QDateTime(QDate(2024, 4, 1), QTime(0, 0)), QStringLiteral("01")); // V000006
        // The second diagnosis and second service on V000003 only, so it appears in every index.
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET DiagnosisID2 = 'J18.9', ServiceID2 = '02' "
                           "WHERE IDNum = ?"),
            {v3.idNum});
        frmIndexReport dialog(kind, *context, session(), lookup(kind));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Tab validates the code, which OK needs.
        type(dialog.findChild<QLineEdit*>(QLatin1String(codeBox(kind))), code);
        auto* start = dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_0"));
        auto* end = dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_1"));
        // Both dates open on the server's day and cannot go past it.
        const QDate today = context->globals.ServerDate.date();
        QCOMPARE(end->date(), today);
        // The maximum of both date boxes is today.
        QCOMPARE(start->maximumDate(), today);
        QCOMPARE(end->maximumDate(), today);
        // The whole test month, which contains V000001 to V000005.
        start->setDate(QDate(2024, 3, 1));
        end->setDate(QDate(2024, 3, 31));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        // One OK gives exactly one viewer request.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].caption, caption);
        // The index opens in the viewer without a group tree and is not sent straight to the
        // printer.
        QVERIFY(!shown[0].showGroupTree);
        QVERIFY(!shown[0].directPrint);
        // The template defines two subtitle lines.
        QCOMPARE(shown[0].report->definition().header.subtitles.size(), 2);
        // Rows come from the filled report's "visits" data set, in the order the report lists
        // them.
        const auto& rows = shown[0].report->filled().data.set(QStringLiteral("visits"));
        QStringList listed;
        for (int i = 0; i < rows.size(); ++i)
            listed << rows.row(i).text(QStringLiteral("IDNum"));
        QCOMPARE(listed, visits);
        bool subtitleShown = false;
        // Only the first page's text items are searched for the subtitle.
        for (const auto& item : shown[0].report->pages().pages.front().items)
            if (const auto* t = std::get_if<opd::reports::PageText>(&item))
                subtitleShown = subtitleShown || t->text == subtitle;
        QVERIFY(subtitleShown);
    }

    // "..." opens the ICD-10 list on everything whatever the box holds; a category opens it on the
    // category; the code picked is taken, a cancelled list leaves OK disabled.
    void diseaseCodeFromTheList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("listButton");
        QTest::addColumn<QString>("pick");
        // The text the pick list was opened on; empty when the list button opened it.
        QTest::addColumn<QString>("listOpenedOn");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("description");
        // The list button ignores XX and opens the list on everything; picking J181 fills J18.1
        // and its description.
        QTest::newRow("list button") << "XX" << true << "J181"
                                     << ""
                                     << "J18.1"
                                     << "J18.1-LOBAR PNEUMONIA";
        // J18 is a category with Billable 0, so typing it opens the list on J18; picking J189
        // gives J18.9.
        QTest::newRow("category") << "J18" << false << "J189"
                                  << "J18"
                                  << "J18.9"
                                  << "J18.9-PNEUMONIA, UNSPECIFIED";
        // Cancelling leaves the typed category in the box with no description, so OK stays off.
        QTest::newRow("category, list cancelled") << "J18" << false << ""
                                                  << "J18"
                                                  << "J18"
                                                  << "";
        // An unknown code also opens the list, on the text typed.
        QTest::newRow("unknown code, list cancelled") << "X99" << false << ""
                                                      << "X99"
                                                      << "X99"
                                                      << "";
    }
    void diseaseCodeFromTheList() {
        QFETCH(QString, typed);
        QFETCH(bool, listButton);
        QFETCH(QString, pick);
        QFETCH(QString, listOpenedOn);
        QFETCH(QString, box);
        QFETCH(QString, description);
        // Set before the dialog opens, so the list callback returns this pick.
        pickCode = pick;
        frmIndexReport dialog(IndexKind::Disease, *context, session(),
                              frmIndexReport::standardLookup(IndexKind::Disease, *context));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* code = dialog.findChild<QLineEdit*>(QStringLiteral("txtIcdCode"));
        auto* list = dialog.findChild<QPushButton*>(QStringLiteral("cmdSearch"));
        // The list button is enabled before any code is typed.
        QVERIFY(list->isEnabled());
        // On the button path the keys are typed without Tab, so only the button opens the list.
        if (listButton) {
            code->setFocus();
            QTest::keyClicks(code, typed);
            list->click();
        } else {
            type(code, typed);
        }
        // The list opens exactly once, on the expected text.
        QCOMPARE(pickList, QStringList{listOpenedOn});
        QCOMPARE(code->text(), box);
        QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("txtIcdDescription"))->text(), description);
        QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isEnabled(),
                 !description.isEmpty());
    }

    // Visits keep their codes as they were written (without the dot, with it, in any case); the disease
    // index finds them all, whichever form was typed.
    void diseaseIndexFindsEveryFormOfTheCode_data() {
        QTest::addColumn<QString>("typed");
        // Each row is named after its typed form.
        for (const char* typed : {"J18.9", "j189", "J189", " j18.9"})
            QTest::newRow(typed) << QString::fromLatin1(typed);
    }
    void diseaseIndexFindsEveryFormOfTheCode() {
        QFETCH(QString, typed);
        const QString a = hospital->addPatient(QStringLiteral("PEÑA"), QStringLiteral("MA. \"LOURDES\""));
        const auto at = [](int day) { return QDateTime(QDate(2024, 3, day), QTime(9, 0)); };
        // Where a visit's code is written, in what form, and whether the visit is revoked.
        struct Coded {
            const char* column;
            const char* code;
            bool revoked;
        };
        // Visits V000001 to V000006 in order: V000004 has another code and V000005 is revoked, so
        // only the other four should be listed.
        for (const Coded& c : {Coded{"DiagnosisID1", "J189", false}, Coded{"DiagnosisID3", "J18.9", false},
                               Coded{"DiagnosisID2", " j189", false}, Coded{"DiagnosisID1", "J181", false},
                               Coded{"DiagnosisID1", "J189", true}, Coded{"DiagnosisID4", "j18.9", false}}) {
            // The day is 4 plus the visits made so far, so the six visits fall on days 4 to 9, one
            // per day.
            const auto v = hospital->addVisit(a, at(4 + static_cast<int>(hospital->all.size())),
                                              QStringLiteral("01"), {}, c.revoked);
            // The fourth diagnosis is written with the visit's history, not on the visit.
            if (QLatin1String(c.column) == QLatin1String("DiagnosisID4"))
                db->connection().insertRow(QStringLiteral("patient_data.tbOutPatientHistory"),
                                           {{QStringLiteral("IDNum"), v.idNum},
                                            {QStringLiteral("HospNum"), a},
                                            {QStringLiteral("DiagnosisID4"), QString::fromLatin1(c.code)},
                                            {QStringLiteral("Transdate"), at(20)}});
            else
                db->connection().execute(
                    QStringLiteral("UPDATE patient_data.tbOutPatient SET %1 = ? WHERE IDNum = ?")
                        .arg(QLatin1String(c.column)),
                    {QString::fromLatin1(c.code), v.idNum});
        }
        frmIndexReport dialog(IndexKind::Disease, *context, session(),
                              frmIndexReport::standardLookup(IndexKind::Disease, *context));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Whatever form is typed, Tab validates it against the list.
        type(dialog.findChild<QLineEdit*>(QStringLiteral("txtIcdCode")), typed);
        dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_0"))->setDate(QDate(2024, 3, 1));
        dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_1"))->setDate(QDate(2024, 3, 31));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(shown.size(), 1);
        const auto& rows = shown[0].report->filled().data.set(QStringLiteral("visits"));
        QStringList listed;
        for (int i = 0; i < rows.size(); ++i)
            listed << rows.row(i).text(QStringLiteral("IDNum"));
        // Every form of J18.9 is found: no dot, with a dot, blanks and lower case, in any of the
        // four diagnosis columns.
        QCOMPARE(listed, (QStringList{QStringLiteral("V000001"), QStringLiteral("V000002"),
                                      QStringLiteral("V000003"), QStringLiteral("V000006")}));
    }

    // An end before the start is refused with the period message, and the dialog stays.
    void periodEndingBeforeItStarts() {
        // For the disease kind, lookup() returns the dialog's standard lookup.
        frmIndexReport dialog(IndexKind::Disease, *context, session(), lookup(IndexKind::Disease));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        type(dialog.findChild<QLineEdit*>(QStringLiteral("txtIcdCode")), QStringLiteral("J18.9"));
        dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_0"))->setDate(QDate(2024, 3, 10));
        // The end date is one day before the start date.
        dialog.findChild<QDateEdit*>(QStringLiteral("dtpPeriod_1"))->setDate(QDate(2024, 3, 9));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        // No report reaches the viewer.
        QVERIFY(shown.isEmpty());
        QCOMPARE(messages.last().text, QStringLiteral("Invalid Report Period..."));
        // The dialog stays open so the user can correct the period.
        QVERIFY(dialog.isVisible());
    }
};

// Creates the application object that the widgets and applicationDirPath need; the moc include
// follows because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestIndexReports)
#include "tst_indexreports.moc"
