// The clinical information window: a patient's identity and previous consultations, opened from the
// master search's "&Previous Records".
#include "../registry/RegistryFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "clinical/ClinicalInformation.h"
#include "clinical/ui/frmClinicalInfo.h"
#include "components/mastersearch/clsPatientSearch.h"
#include "components/registration/clsRegistration.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using opd::clinical::ClinicalInformation;
using opd::clinical::frmClinicalInfo;
using opd::components::clsPatientSearch;
using opd::components::clsRegistration;
using opd::test::at;
using opd::test::RegistryFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

const QString lita = QStringLiteral("00000010"); // two consultations
const QString noel = QStringLiteral("00000011"); // none

} // namespace

// Checks the lookup class directly, then the window, then the path from the master search into the
// window.
class TestClinicalInfo : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Replaced in init and checked in cleanup, so a message left over from one test never reaches
    // the next.
    ScriptedMessages messages;

    // Reads the six identity boxes in the same order as the "shown" column of window_data.
    QStringList boxes(QWidget* window) {
        QStringList texts;
        for (const char* name :
             {"txtLastName", "txtFirstName", "txtMiddleName", "txtHospNum", "txtBirthDate", "txtAge"})
            texts << window->findChild<QLineEdit*>(QLatin1String(name))->text();
        return texts;
    }
    // Column 2 holds each visit's ID number.
    QStringList listedVisits(QWidget* window) {
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("grdConsultation"));
        QStringList ids;
        const int column = 2; // after the hidden column and the hospital number
        for (int r = 0; r < grid->rowCount(); ++r)
            ids << grid->item(r, column)->text();
        return ids;
    }
    // Whole years since birth: the year difference, less one when this year's birthday is still
    // ahead, so a birth in October checked in May of a year 39 years later gives 38.
    static QString ageOf(const QDate& born) {
        const QDate today = QDate::currentDate();
        int years = today.year() - born.year();
        if (QDate(today.year(), born.month(), born.day()) > today)
            --years;
        return QString::number(years);
    }

  private Q_SLOTS:
    // Each test gets a fresh database in which lita has L-1 and, a year later, L-2, and noel has
    // no visits and no middle name or birth date.
    void init() {
        db = std::make_unique<TestDatabase>();
        RegistryFixture fixture(db->connection());
        fixture.patient(lita, QStringLiteral("GOMEZ"), QStringLiteral("LITA"),
                        {{QStringLiteral("MiddleName"), QStringLiteral("REYES")},
                         {QStringLiteral("BirthDate"), QDateTime(QDate(1985, 10, 12), QTime(0, 0))}});
        fixture.patient(noel, QStringLiteral("UY"), QStringLiteral("NOEL"));
        fixture.visit(QStringLiteral("L-1"), lita, at(2023, 4, 4, 9));
        fixture.visit(QStringLiteral("L-2"), lita, at(2024, 4, 4, 9));
        messages = ScriptedMessages();
    }
    // Fails the test if any message arrived that the script did not expect, listing them joined by
    // '|'.
    void cleanup() {
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        db.reset();
    }

    // Consultations come newest first, so L-2 is row 0, the birth date reads month/day/year, and
    // an unknown or empty hospital number gives no identity.
    void identityAndConsultations() {
        ClinicalInformation information(db->connection());
        const auto found = information.identity(lita);
        QVERIFY(found);
        QCOMPARE(found->lastName, QStringLiteral("GOMEZ"));
        QCOMPARE(found->middleName, QStringLiteral("REYES"));
        QCOMPARE(found->birthDate, QStringLiteral("10/12/1985"));
        QCOMPARE(found->age, ageOf(QDate(1985, 10, 12)));
        const auto rows = information.consultations(lita);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.row(0).text(QStringLiteral("IDNum")), QStringLiteral("L-2"));
        QVERIFY(information.consultations(noel).isEmpty());
        QVERIFY(!information.identity(QStringLiteral("404")));
        QVERIFY(!information.identity(QString()));
    }

    // The window: identity and the list, an empty list, and empty boxes for an unknown number.
    void window_data() {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("visits");
        QTest::newRow("with consultations")
            << lita << QStringList{QStringLiteral("GOMEZ"),      QStringLiteral("LITA"),
                                   QStringLiteral("REYES"),      lita,
                                   QStringLiteral("10/12/1985"), ageOf(QDate(1985, 10, 12))}
            << QStringList{QStringLiteral("L-2"), QStringLiteral("L-1")};
        QTest::newRow("none") << noel << QStringList{QStringLiteral("UY"),
                                                     QStringLiteral("NOEL"),
                                                     QString(),
                                                     noel,
                                                     QString(),
                                                     QString()}
                              << QStringList{};
        QTest::newRow("no master record")
            << QStringLiteral("404")
            << QStringList{QString(), QString(), QString(), QStringLiteral("404"), QString(), QString()}
            << QStringList{};
    }
    // Also checks that every line edit is read-only and that Escape hides the window.
    void window() {
        QFETCH(QString, hospNum);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, visits);
        frmClinicalInfo form(db->connection(), messages);
        form.setHospNum(hospNum);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral("Clinical Information"));
        QCOMPARE(boxes(&form), shown);
        QCOMPARE(listedVisits(&form), visits);
        for (QLineEdit* box : form.findChildren<QLineEdit*>())
            QVERIFY(box->isReadOnly());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    // "&Previous Records" (Escape after a search) closes the search and shows the chosen patient's
    // records modally; no registration follows.
    void fromTheMasterSearch() {
        // screen(nullptr) runs the search dialog modally, so both timers below fire inside modal
        // event loops.
        clsPatientSearch search;
        search.InitConnection(&db->connection());
        QStringList seen;
        // The last argument runs when the search's previous-records command is used, receiving the
        // parent and the chosen hospital number.
        const auto screen = clsRegistration::masterSearchScreen(
            [&search] { return &search; }, messages,
            [&](QWidget* parent, const QString& hospNum) {
                frmClinicalInfo window(db->connection(), messages, parent);
                window.setHospNum(hospNum);
                // Queued before exec, this fires inside the window's own loop, records what it
                // shows, then closes it with Escape.
                QTimer::singleShot(0, &window, [&] {
                    seen = boxes(&window) + listedVisits(&window);
                    QTest::keyClick(&window, Qt::Key_Escape);
                });
                window.exec();
            });
        // Types the surname, runs the search, checks that the previous-records button is enabled,
        // then presses Escape on the search dialog.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("txtName_0"));
            QTest::keyClicks(name, QStringLiteral("GOMEZ"));
            dialog->findChild<QPushButton*>(QStringLiteral("Command1_0"))->click();
            QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("cmdConsultation"))->isEnabled());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        const clsRegistration::SearchAnswer answer = screen(nullptr);
        QCOMPARE(answer.kind, clsRegistration::SearchAnswer::Kind::Closed);
        // Birth date and age at positions 4 and 5 are skipped; the visits start at position 6,
        // newest first.
        QCOMPARE(seen.mid(0, 4), (QStringList{QStringLiteral("GOMEZ"), QStringLiteral("LITA"),
                                              QStringLiteral("REYES"), lita}));
        QCOMPARE(seen.mid(6), (QStringList{QStringLiteral("L-2"), QStringLiteral("L-1")}));
    }
};

// Creates a full QApplication, which the windows and modal dialogs here need.
QTEST_MAIN(TestClinicalInfo)
#include "tst_clinicalinfo.moc"
