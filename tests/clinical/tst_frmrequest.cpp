// The request entry by code and the departments' pick windows, opened from the nurse's order section and
// driven by keys alone: a coded X-ray request, a CT examination ticked in its window, a neurology service in
// the other-department window, all saved together; and a save that fails half-way, which writes nothing
// and keeps every line.
#include "FakeCurrentUser.h"
#include "PickFixture.h"
#include "RefusedWrites.h"
#include "ScriptedMessages.h"
#include "app/ui/GridEntry.h"
#include "clinical/ui/OrderSection.h"
#include "clinical/ui/PickInstaller.h"
#include "clinical/ui/frmRequest.h"
#include "components/codesearch/CodeListing.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace opd::clinical;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Each test rebuilds the database, site settings, message script, user and order section in
// `init`. `cleanup` destroys the section first, then the user, then the database.
class TestFrmRequest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Reset in `init`. A test may turn a switch on before it opens a pick window.
    opd::app::SiteSettings settings;
    ScriptedMessages messages;
    std::unique_ptr<FakeCurrentUser> user;
    std::unique_ptr<OrderSection> section;
    // One "department exam" entry for each time the remarks dialog is asked for, in order.
    QStringList remarksAsked;
    // The object name of each modal window `whenModal` met, in the order they opened.
    QStringList openedWindows;

    opd::db::Connection& c() { return db->connection(); }
    template <typename T> T* find(QWidget* in, const char* name) {
        T* w = in->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Reads one column of the order grid, top to bottom. A row without an item gives an empty
    // string, which is why the grid left after a save reads as one empty cell.
    QStringList ordersColumn(int column) {
        auto* grid = find<QTableWidget>(section.get(), "mshflexOrders");
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r)
            cells << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
        return cells;
    }
    // Runs `keys` on the modal window as soon as it is shown (exec does not return before it closes).
    void whenModal(std::function<void(QWidget*)> keys) {
        // The single-shot timer only fires once the event loop runs, which happens inside the
        // modal window's `exec`. So `whenModal` must be called before the key that opens the
        // window.
        QTimer::singleShot(0, this, [this, keys] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                QFAIL("no modal window");
                return;
            }
            openedWindows << modal->objectName();
            // The `QPointer` becomes null if the window is deleted on closing, so the wait below
            // covers both a deleted window and a hidden one.
            QPointer<QWidget> window(modal);
            if (QTest::qWaitForWindowActive(modal))
                keys(modal);
            // Its last key closes it ("&Accept", "&Exit" or Escape); a failed check leaves it open: close it.
            if (!QTest::qWaitFor([&] { return !window || !window->isVisible(); }) && window) {
                // Closing it lets `exec` return, so a failed check ends the test instead of
                // hanging it.
                window->close();
                QFAIL("the window was left open");
            }
        });
    }
    static void type(QWidget* w, const QString& text) {
        QTest::keyClicks(w, text);
        QTest::keyClick(w, Qt::Key_Return);
    }
    // "Search Xray Exams" by keys, then two X-ray examinations keyed by name and by code.
    void keyXrayRequest() {
        auto* search = find<QPushButton>(section.get(), "cmdSearchXray");
        QVERIFY(search->isEnabled());
        whenModal([this](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Xray Request Entry"));
            // The grid's entry box is the control the keys go to, and its object name is checked
            // so that the keys reach the expected box.
            QLineEdit* box = find<opd::app::GridEntry>(w, "mshflexEntry")->box();
            QCOMPARE(box->objectName(), QStringLiteral("txtEntry"));
            // A code of another department is refused and said so; the box keeps it to be corrected.
            type(box, QStringLiteral("ct01"));
            // The typed code comes back upper-cased in the refusal, together with the name of the
            // department it belongs to.
            QCOMPARE(messages.last().text, RequestEntry::otherDepartmentMessage("CT01", "CT SCAN"));
            QCOMPARE(box->text(), QStringLiteral("CT01"));
            box->clear();
            type(box, QStringLiteral("sk")); // the first letters of SKULL APL
            // After `sk` resolves to SKULL APL, the gross is that one examination's amount,
            // 400.00.
            QCOMPARE(find<QLineEdit>(w, "txtGross")->text(), QStringLiteral("400.00"));
            QTest::keyClick(box, Qt::Key_Return); // STAT as the remarks dialog left it
            // The remarks are typed in lower case; the grid and the saved row later hold them as
            // `LEFT SIDE`.
            type(box, QStringLiteral("left side"));
            type(box, QStringLiteral("0012"));
            // The second examination, keyed by its code, adds 300.00, so the gross becomes 400.00
            // + 300.00 = 700.00.
            QCOMPARE(find<QLineEdit>(w, "txtGross")->text(), QStringLiteral("700.00"));
            // Alt+A is "&Accept", which closes the window and hands its lines to the order grid.
            QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
        });
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Space);
    }
    void saveWithDoctorByKeys() {
        // The modal windows leave another window active, and key clicks need the section to be the
        // active one.
        section->activateWindow(); // back from the modal windows
        QVERIFY(QTest::qWaitForWindowActive(section.get()));
        auto* save = find<QPushButton>(section.get(), "cmdSave");
        save->setFocus();
        // Save moves focus to the doctor box. Typing `D01`, the only ID the scripted doctor search
        // knows, then moves focus to OK.
        QTest::keyClick(save, Qt::Key_Space);
        auto* id = find<QLineEdit>(section.get(), "txtDoctorID");
        QCOMPARE(QApplication::focusWidget(), id);
        type(id, QStringLiteral("D01"));
        auto* ok = find<QPushButton>(section.get(), "cmdOK");
        QCOMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Space);
    }
    // Matches the list text exactly and stops the run if it is missing.
    QListWidgetItem* otherItem(const QString& text) {
        auto* list = find<QListWidget>(section.get(), "lstListOthers");
        const auto items = list->findItems(text, Qt::MatchExactly);
        if (items.isEmpty())
            qFatal("no item %s", qPrintable(text));
        return items.first();
    }
    void pickOther(const QString& text) {
        auto* list = find<QListWidget>(section.get(), "lstListOthers");
        list->setFocus();
        list->setCurrentItem(otherItem(text));
        // Space on the department's item opens its pick window, so the matching `whenModal` must
        // already be queued.
        QTest::keyClick(list, Qt::Key_Space);
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        // Fills in the departments, codes and amounts the pick windows list.
        opd::test::fillPickHospital(c());
        settings = {};
        messages = {};
        remarksAsked.clear();
        openedWindows.clear();
        user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("N100"));
        user->showmain();
        OrderSectionServices s;
        s.connection = &c();
        s.settings = &settings;
        s.messages = &messages;
        s.user = user.get();
        // Returns false for every pair it is given.
        s.cleared = [](const QString&, const QString&) { return false; };
        s.searchDoctor = [](const QString& typed, const QString&) -> std::optional<PickedDoctor> {
            if (typed == QLatin1String("D01"))
                return PickedDoctor{QStringLiteral("D01"), QStringLiteral("JOSE"), QStringLiteral("SANTOS")};
            return std::nullopt;
        };
        // Records which department and exam the remarks were asked for, and gives the same remarks
        // and reason for every line.
        s.askRemarks = [this](const QString&, const QString& examId, const QString& deptId) {
            remarksAsked << deptId + QLatin1Char(' ') + examId;
            OrderRemarks r;
            r.remarks = QStringLiteral("NOTED");
            r.procedureReason = QStringLiteral("TRAUMA");
            return r;
        };
        s.printRequestList = [](const QString&) {};
        // The code search: a code at once, a name through its list, where the nurse takes the first row.
        installPickWindows(s,
                           [this](const QString& typed,
                                  const RequestListing& l) -> std::optional<opd::components::CodeRecord> {
                               const opd::components::CodeListing listing(c());
                               if (auto found = listing.find(l.listing, typed, l.sectionId))
                                   return found;
                               const auto rows = listing.list(l.listing, typed, l.sectionId, 1);
                               return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
                           });
        section = std::make_unique<OrderSection>(s);
        section->resize(1300, 700);
        section->show();
        // The visit is set only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(section.get()));
        section->setVisit(opd::test::orderVisit());
    }
    void cleanup() {
        section.reset();
        user.reset();
        db.reset();
    }

    void keyedRequestAndPickWindowsSavedTogether() {
        keyXrayRequest();
        // The lines stay in the order they were keyed: SKULL APL (0013) first, then 0012.
        QCOMPARE(ordersColumn(CodeColumn), (QStringList{QStringLiteral("0013"), QStringLiteral("0012")}));
        QCOMPARE(ordersColumn(DeptColumn), (QStringList{QStringLiteral("XR"), QStringLiteral("XR")}));
        QCOMPARE(ordersColumn(RemarksColumn),
                 (QStringList{QStringLiteral("LEFT SIDE"), QStringLiteral("NOTED")}));

        // The CT window: Space ticks its first examination, Escape leaves and un-ticks the department.
        whenModal([this](QWidget* w) {
            auto* list = find<QListWidget>(w, "lstListCT");
            QCOMPARE(QApplication::focusWidget(), list);
            QTest::keyClick(list, Qt::Key_Space);
            QCOMPARE(list->item(0)->checkState(), Qt::Checked);
            QTest::keyClick(list, Qt::Key_Escape);
        });
        pickOther(QStringLiteral("CT - CT SCAN"));
        // Escape leaves the CT department unticked, but the examination ticked in its window stays
        // in the order grid (`CT01` below).
        QCOMPARE(otherItem(QStringLiteral("CT - CT SCAN"))->checkState(), Qt::Unchecked);

        // Neurology has no window of its own: its services, of which the nurse takes the second.
        whenModal([this](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Neurology DEPARTMENT"));
            auto* list = find<QListWidget>(w, "listOtherRev");
            // Down then Space ticks the second service, `NE02`; Alt+E is "&Exit".
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Space);
            QTest::keyClick(list, Qt::Key_E, Qt::AltModifier);
        });
        pickOther(QStringLiteral("NE - NEUROLOGY"));
        // Exactly three modal windows opened, in this order: the X-ray entry, the CT window and
        // the other-department window.
        QCOMPARE(openedWindows, (QStringList{QStringLiteral("frmRequest"), QStringLiteral("frmCTfile"),
                                             QStringLiteral("frmOtherDepartment")}));
        QCOMPARE(ordersColumn(CodeColumn), (QStringList{QStringLiteral("0013"), QStringLiteral("0012"),
                                                        QStringLiteral("CT01"), QStringLiteral("NE02")}));
        QCOMPARE(ordersColumn(AmountColumn),
                 (QStringList{QStringLiteral("400.00"), QStringLiteral("300.00"), QStringLiteral("3000.00"),
                              QStringLiteral("5500.00")}));
        // The remarks dialog was asked once per line, even for 0013, whose remarks were typed over
        // afterwards.
        QCOMPARE(remarksAsked, (QStringList{QStringLiteral("XR 0013"), QStringLiteral("XR 0012"),
                                            QStringLiteral("CT CT01"), QStringLiteral("NE NE02")}));

        saveWithDoctorByKeys();
        const auto rows = c().query(QStringLiteral("SELECT RevenueID, ItemID, Remarks, DoctorID FROM "
                                                   "station.tbNurseCommunicationFile ORDER BY RequestNum"));
        // The four saved rows, ordered by request number, follow the grid's order. The doctor
        // chosen at save time is on the rows.
        QCOMPARE(rows.size(), 4);
        QStringList saved;
        for (const auto& row : rows)
            saved << row.text(QStringLiteral("RevenueID")) + QLatin1Char(' ') +
                         row.text(QStringLiteral("ItemID"));
        QCOMPARE(saved, (QStringList{QStringLiteral("XR 0013"), QStringLiteral("XR 0012"),
                                     QStringLiteral("CT CT01"), QStringLiteral("NE NE02")}));
        QCOMPARE(rows.row(0).text(QStringLiteral("Remarks")), QStringLiteral("LEFT SIDE"));
        QCOMPARE(rows.row(3).text(QStringLiteral("DoctorID")), QStringLiteral("D01"));
        QCOMPARE(ordersColumn(CodeColumn), QStringList{QString()});
        // The only message shown during the whole test is the refusal of `CT01`, so the save
        // itself reported nothing.
        QCOMPARE(messages.texts(), QStringList{RequestEntry::otherDepartmentMessage("CT01", "CT SCAN")});
    }

    void deletingLinesByKeys() {
        whenModal([this](QWidget* w) {
            QLineEdit* box = find<opd::app::GridEntry>(w, "mshflexEntry")->box();
            // `Return` after a code moves the entry to that line's STAT column.
            type(box, QStringLiteral("0013")); // on to its STAT
            QTest::keyClick(box, Qt::Key_Down);
            QTest::keyClick(box, Qt::Key_Home); // the next line's CODE
            type(box, QStringLiteral("0012"));
            QCOMPARE(find<QLineEdit>(w, "txtGross")->text(), QStringLiteral("700.00"));
            // F3 takes the line away at once; "&Delete" asks first, and No keeps it.
            QTest::keyClick(box, Qt::Key_F3);
            QCOMPARE(find<QLineEdit>(w, "txtGross")->text(), QStringLiteral("400.00"));
            // The No is queued before the click because the confirmation is asked inside the
            // button's handling.
            messages.answer(opd::app::Messages::Answer::No);
            QTest::keyClick(box, Qt::Key_Up);
            find<QPushButton>(w, "cmdOption_2")->click();
            QCOMPARE(messages.last().text, QStringLiteral("Are you sure to delete the request?"));
            QCOMPARE(find<QLineEdit>(w, "txtGross")->text(), QStringLiteral("400.00"));
            QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
        });
        auto* search = find<QPushButton>(section.get(), "cmdSearchXray");
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Space);
        // The line removed with F3 is gone; the line kept by answering No remains.
        QCOMPARE(ordersColumn(CodeColumn), QStringList{QStringLiteral("0013")});
    }

    void otherDepartmentsByCodeWhenTheSiteSearches() {
        // With the site's switch on, a department of the other list opens the request entry for its code.
        settings.isAllowSearchRequestOtherDept = true;
        whenModal([this](QWidget* w) {
            QCOMPARE(w->objectName(), QStringLiteral("frmRequest"));
            QCOMPARE(w->windowTitle(), QStringLiteral("Neurology"));
            QCOMPARE(find<QLineEdit>(w, "txtDept")->text(), QStringLiteral("NE"));
            QLineEdit* box = find<opd::app::GridEntry>(w, "mshflexEntry")->box();
            type(box, QStringLiteral("el"));            // ELECTROMYOGRAPHY, the only name that begins so
            QTest::keyClicks(box, QStringLiteral("y")); // STAT typed, never entered: the line keeps "N"

            QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
        });
        pickOther(QStringLiteral("NE - NEUROLOGY"));
        QCOMPARE(ordersColumn(DeptColumn), QStringList{QStringLiteral("NE")});
        QCOMPARE(ordersColumn(CodeColumn), QStringList{QStringLiteral("NE02")});
        QCOMPARE(ordersColumn(AmountColumn), QStringList{QStringLiteral("5500.00")});
        // The `y` typed without `Return` never reaches the line, which keeps the default `N`.
        QCOMPARE(ordersColumn(StatColumn), QStringList{QStringLiteral("N")});
    }

    void failedSaveWritesNothingAndKeepsTheLines() {
        keyXrayRequest();
        // The second line's log-book row cannot be written.
        opd::test::refuseWrites(c(), QStringLiteral("station"), QStringLiteral("tbNurseCommunicationFile"),
                                QStringLiteral("NEW.ItemID = '0012'"));
        // The transaction counter is read before the save, so the test can show the failed save
        // left it unchanged.
        const int before =
            c().scalar(QStringLiteral("SELECT TransNum FROM patient_data.tbAdmLastNumber")).toInt();
        saveWithDoctorByKeys();
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        // No row remains and the counter is back to its earlier value, so the part written before
        // the failure was undone as well.
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile")).toInt(),
                 0);
        QCOMPARE(c().scalar(QStringLiteral("SELECT TransNum FROM patient_data.tbAdmLastNumber")).toInt(),
                 before);
        QCOMPARE(ordersColumn(CodeColumn), (QStringList{QStringLiteral("0013"), QStringLiteral("0012")}));
        // The lines stay in the grid and Save stays enabled, so the nurse can save again.
        QVERIFY(find<QPushButton>(section.get(), "cmdSave")->isEnabled());
    }
};

QTEST_MAIN(TestFrmRequest)
#include "tst_frmrequest.moc"
