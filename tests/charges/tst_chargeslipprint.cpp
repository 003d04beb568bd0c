// The charge slip printed through the report engine: which of the three templates, and a slip posted
// and rendered to PDF with the hospital's name, the slip number, its lines and the number as a barcode.
#include "../reports/OutputReaders.h"
#include "../reports/ReportFixture.h"
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "charges/ChargePosting.h"
#include "charges/ChargeSlipPrint.h"
#include "reports/ReportSession.h"

#include <QDir>
#include <QTemporaryDir>
#include "MoneyValues.h"

#include <QtTest>

using namespace opd::charges;
using opd::app::AppContext;
using opd::reports::ReportSession;
using opd::test::FakeCurrentUser;
using opd::test::ReportFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Builds a charge line with quantity 1, so the unit price and the amount both take the same value.
// The location is left empty unless it is given.
ChargeLine line(const QString& dept, const QString& item, const QString& description, const QString& amount,
                const QString& location = {}) {
    ChargeLine l;
    l[RevenueColumn] = dept;
    l[ItemColumn] = item;
    l[DescriptionColumn] = description;
    l[QuantityColumn] = QStringLiteral("1");
    l[UnitPriceColumn] = amount;
    l[AmountColumn] = amount;
    l[LocationColumn] = location;
    return l;
}

} // namespace

// Each test gets a fresh database seeded by ReportFixture, an app context whose user is the
// fixture's employee, and a temporary directory for PDF output. Rendering goes through the
// ReportSession reached from that context.
class TestChargeSlipPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Seeds the hospital, patient and visit data on the test database's connection. It is created
    // after the database and destroyed before it.
    std::unique_ptr<ReportFixture> hospital;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    // Lives for the whole test object, so every data row writes its PDF to the same slip.pdf path
    // and overwrites the previous one.
    QTemporaryDir output;

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        hospital = std::make_unique<ReportFixture>(db->connection());
        context = std::make_unique<AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), ReportFixture::employee);
        user->showmain();
        context->currentUser = std::move(user);
        // The slip header prints these globals, and the PDF check below looks for hospitalName in
        // the page text.
        context->globals.HospitalName = ReportFixture::hospitalName;
        context->globals.HospitalAddress = ReportFixture::hospitalAddress;
    }
    // Releases the context and fixture before the database they use.
    void cleanup() {
        context.reset();
        hospital.reset();
        db.reset();
    }

    // The rows show which inputs pick the template. A discount flag of Y picks the discount
    // template, and a reprint picks ChargeSlipNew_Reprint. A reprint of a slip with a credit still
    // gets ChargeSlipNewDiscount even with flag N, so the credit outranks the reprint.
    void templateByReprintCreditAndDiscount_data() {
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("name");
        QTest::newRow("new") << false << false << "N"
                             << "ChargeSlipNew";
        QTest::newRow("new with discount") << false << false << "Y"
                                           << "ChargeSlipNewDiscount";
        QTest::newRow("reprint") << true << false << "N"
                                 << "ChargeSlipNew_Reprint";
        QTest::newRow("reprint of a slip with a credit") << true << true << "N"
                                                         << "ChargeSlipNewDiscount";
    }
    // Besides picking the name, this checks that the report session really has a template by that
    // name, so each name the selector returns must be renderable.
    void templateByReprintCreditAndDiscount() {
        QFETCH(bool, reprint);
        QFETCH(bool, credit);
        QFETCH(QString, flag);
        QFETCH(QString, name);
        QCOMPARE(chargeSlipTemplate(reprint, credit, flag), name);
        QVERIFY(ReportSession::of(*context).templateExists(name));
    }

    // The numbers are worked from the two lines in postedSlipRendersToPdf. A 300 laboratory line
    // plus a 200 X-ray line gives 500.00. A 20 percent senior citizen discount takes 100 off that,
    // leaving 400.00. Dropping the laboratory line leaves only the 200.00 X-ray, with its
    // requesting doctor shown instead of the blood count.
    void postedSlipRendersToPdf_data() {
        QTest::addColumn<bool>("discount");
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<bool>("imagingOnly"); // no billing line of its own: the X-ray's charge only
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("new") << false << false << false
                             << QStringList{QStringLiteral("500.00"), QStringLiteral("COMPLETE BLOOD COUNT")}
                             << QStringList{QStringLiteral("REPRINT"), QStringLiteral("LESS:")};
        QTest::newRow("discount") << true << false << false
                                  << QStringList{QStringLiteral("LESS: SENIOR CITIZEN"),
                                                 QStringLiteral("400.00"),
                                                 QStringLiteral("COMPLETE BLOOD COUNT")}
                                  << QStringList{QStringLiteral("REPRINT")};
        QTest::newRow("reprint") << false << true << false
                                 << QStringList{QStringLiteral("REPRINT"), QStringLiteral("500.00"),
                                                QStringLiteral("COMPLETE BLOOD COUNT")}
                                 << QStringList{QStringLiteral("LESS:")};
        QTest::newRow("an X-ray only names its requesting doctor")
            << false << false << true
            << QStringList{QStringLiteral("DR. JOSE DOCTOR1"), QStringLiteral("200.00")}
            << QStringList{QStringLiteral("COMPLETE BLOOD COUNT")};
    }
    void postedSlipRendersToPdf() {
        QFETCH(bool, discount);
        QFETCH(bool, reprint);
        QFETCH(bool, imagingOnly);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        const QString patient = hospital->addPatient(QStringLiteral("DIZON"), QStringLiteral("CARLA"));
        // The visit's idNum from the fixture is what the header and the printed slip are matched
        // against.
        const auto visit =
            hospital->addVisit(patient, QDateTime(QDate(2026, 12, 13), QTime(9, 0)), QStringLiteral("01"));
        PostingInput in;
        in.header.hospNum = patient;
        in.header.idNum = visit.idNum;
        in.header.doctorId = QStringLiteral("D1");
        in.header.remarks = QStringLiteral("FOR FOLLOW-UP");
        in.header.stationCode = QStringLiteral("OPD");
        in.header.employeeCode = ReportFixture::employee;
        in.lines = {line(QStringLiteral("LB"), QStringLiteral("CBC"), QStringLiteral("COMPLETE BLOOD COUNT"),
                         QStringLiteral("300")),
                    line(QStringLiteral("XR"), QStringLiteral("CXR"), QStringLiteral("CHEST PA"),
                         QStringLiteral("200"))};
        // Removes the LB blood count line, leaving CHEST PA at 200 as the only line.
        if (imagingOnly)
            in.lines.removeFirst();
        // Percent::whole(20) is the 20 percent that turns 500 into 400 in the discount row.
        if (discount)
            in.discount = SlipDiscount{QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"), opd::app::Percent::whole(20), {}};
        // SaveCharges returns the new slip number. That number is passed to printing, used for the
        // title and searched for in the PDF text.
        const QString slip = ChargePosting(db->connection(), context->settings).SaveCharges(in);

        // The "Y" or "N" flag follows the discount row, so the template chosen matches the one
        // checked in templateByReprintCreditAndDiscount.
        PrintChargeSlip(*context, slip, visit.idNum, chargeSlipTitle(slip),
                        discount ? QStringLiteral("Y") : QStringLiteral("N"), reprint);
        // Printing leaves its output as the session's current report, which is inspected here
        // instead of going through a printer.
        const auto report = ReportSession::of(*context).CurrentReport();
        QVERIFY(report);
        // Only black-filled boxes on the first page are counted, so the barcode has to land on
        // page one.
        int bars = 0;
        for (const auto& item : report->pages().pages[0].items)
            if (const auto* b = std::get_if<opd::reports::PageBox>(&item))
                bars += b->fill == QColor(Qt::black) ? 1 : 0;
        // Code 128: start, the number's symbols, check and stop, three bars each, and the final bar.
        QVERIFY2(bars >= 3 * 4 + 1, "the slip number is printed as a barcode");

        // The text is extracted from page 1 of the exported PDF, so every expected string must be
        // rendered on the first page.
        const QString file = QDir(output.path()).filePath(QStringLiteral("slip.pdf"));
        report->exportPdf(file);
        const QString text = opd::test::pdfPageText(file, 1);
        // These strings must appear whatever the row: the hospital name, the titled slip number,
        // the patient as surname and given name, the visit id, the X-ray line and the remarks. The
        // row's own expected strings are added to them.
        for (const QString& s : QStringList{ReportFixture::hospitalName,
                                            QStringLiteral("OPD Registration Cost Center Slip ") + slip, slip,
                                            QStringLiteral("DIZON, CARLA"), visit.idNum,
                                            QStringLiteral("CHEST PA"), QStringLiteral("FOR FOLLOW-UP")} +
                                    expected)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + text));
        // For example, the new-slip row must show no REPRINT mark and no LESS: discount line.
        for (const QString& s : absent)
            QVERIFY2(!text.contains(s), qPrintable(s));
    }
};

QTEST_MAIN(TestChargeSlipPrint)
#include "tst_chargeslipprint.moc"
