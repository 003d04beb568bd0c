/*
 * Tests the printouts and the photo command reached from the patient panel: queue slips, the
 * patient card, the admission label, the choice of slip printer and the patient photo. Each slot
 * gets a fresh test database with one doctor, one patient and two visits, an AppContext with
 * in-memory settings and a fake logged-in user, and a temporary folder. Printing is intercepted in
 * two places. printSlip hooks write slips to PDF files in the folder, and the viewer set on the
 * context's ReportSession records the caption, counts barcode bars and exports the report. The
 * PDFs are then read back as text and page sizes.
 */
#include "../reports/OutputReaders.h"
#include "FakeCurrentUser.h"
#include "RegistryFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "components/webcam/clsOrvaleWebCam.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "registry/PatientPhotos.h"
#include "registry/QueueNumbers.h"
#include "registry/RegistryHub.h"
#include "registry/ui/PatientPrintouts.h"
#include "reports/PdfRenderer.h"
#include "reports/ReportSession.h"
#include "reports/ui/ReportPrinting.h"

#include <QTemporaryDir>
#include <QtTest>

using opd::app::AppContext;
using opd::app::Messages;
using opd::components::clsOrvaleWebCam;
using opd::registry::OutPatientVisit;
using opd::registry::PanelCommand;
using opd::registry::PatientPhotos;
using opd::registry::PatientPrintouts;
using opd::registry::RegistryHub;
using opd::reports::PageBox;
using opd::reports::PageDocument;
using opd::test::at;
using opd::test::FakeCurrentUser;
using opd::test::RegistryFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Stored in the context's globals in init and expected on every printout.
const QString hospitalName = QStringLiteral("SAN ROQUE GENERAL HOSPITAL");

// The black boxes of a page: the bars of its barcodes.
int barsOn(const PageDocument& document) {
    int bars = 0;
    for (const auto& item : document.pages.at(0).items)
        if (const auto* box = std::get_if<PageBox>(&item))
            bars += box->fill == QColor(Qt::black) ? 1 : 0;
    return bars;
}

} // namespace

class TestPatientPrintouts : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    // Holds the messages, the settings store, the fake user and any registered modules for the
    // code under test.
    std::unique_ptr<AppContext> context;
    // A fresh temporary folder per slot for the written PDFs and picture files, removed when
    // reset.
    std::unique_ptr<QTemporaryDir> folder;
    // Rebuilt in init. PatientPrintouts::install fills its commands, which the tests then open as
    // the panel would.
    RegistryHub hub;
    // What the viewer was given: the report written to PDF, its bars counted.
    QString shownPdf;
    QString shownCaption;
    int shownBars = 0;

    // Only the two ids are filled in; the printouts are expected to look up everything else from
    // the database.
    OutPatientVisit visit(const QString& idNum, const QString& hospNum) {
        OutPatientVisit v;
        v.idNum = idNum;
        v.hospNum = hospNum;
        return v;
    }
    QString file(const QString& name) const { return folder->filePath(name); }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        folder = std::make_unique<QTemporaryDir>();
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
        // The fake user works on the test database's URL with id E7, which later appears as the
        // photo's TakenBy.
        auto user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("E7"));
        user->showmain();
        context->currentUser = std::move(user);
        context->globals.HospitalName = hospitalName;
        context->globals.HospitalAddress = QStringLiteral("12 RIZAL AVENUE, PASIG CITY");
        hub = RegistryHub();
        shownPdf.clear();
        shownCaption.clear();
        shownBars = 0;
        auto& session = opd::reports::ReportSession::of(*context);
        // Instead of opening a viewer, each request records its caption, counts the first page's
        // bars and exports the report to the same shown.pdf, overwriting any earlier one.
        session.setViewer([this](const opd::reports::ViewerRequest& request) {
            shownCaption = request.caption;
            shownPdf = file(QStringLiteral("shown.pdf"));
            shownBars = barsOn(request.report->pages());
            request.report->exportPdf(shownPdf);
        });

        RegistryFixture f(db->connection());
        // Doctor D1 and clinic 316 are expected on the slip as the doctor and the room.
        db->connection().insertRow(QStringLiteral("build_file.tbCoDoctor"),
                                   {{QStringLiteral("DoctorID"), QStringLiteral("D1")},
                                    {QStringLiteral("LastName"), QStringLiteral("MAGTIBAY")},
                                    {QStringLiteral("FirstName"), QStringLiteral("NOEL")},
                                    {QStringLiteral("DrClinic"), QStringLiteral("316")}});
        // The middle name, sex, card number and birth date are what the card and label rows
        // expect, for example sex "M" printed as "MALE".
        f.patient(QStringLiteral("00000144"), QStringLiteral("SIAZON"), QStringLiteral("RONALDO"),
                  {{QStringLiteral("MiddleName"), QStringLiteral("DAVID")},
                   {QStringLiteral("Sex"), QStringLiteral("M")},
                   {QStringLiteral("CardNumber"), QStringLiteral("7001")},
                   {QStringLiteral("BirthDate"), at(2011, 1, 7, 0)}});
        // This visit has the doctor and an age of 15; its registration time and "15 M" are
        // expected on the label.
        f.visit(QStringLiteral("26000600B"), QStringLiteral("00000144"), at(2026, 12, 11, 13, 45),
                {{QStringLiteral("DoctorID1"), QStringLiteral("D1")},
                 {QStringLiteral("Age"), QStringLiteral("15")}});
        // The second visit has no doctor and is registered later than the first.
        f.visit(QStringLiteral("26000601B"), QStringLiteral("00000144"), at(2026, 12, 11, 14));
    }
    // The context, which holds the user built on the database's URL, is released before the
    // database. The folder goes last, after everything that could still write into it.
    void cleanup() {
        context.reset();
        db.reset();
        folder.reset();
    }

    // "Print Queue No.": the visit takes the day's next number, and the slip shows the hospital, the
    // number, the doctor and room, and the visit's barcode. Printed again, it keeps its number.
    void queueSlip() {
        PatientPrintouts printouts(*context, nullptr);
        int printed = 0;
        QString pdf;
        int bars = 0;
        // Replaces real printing. Each call writes the next numbered slip PDF, keeps the last path
        // and bar count, and reports success by returning true.
        printouts.printSlip = [&](const PageDocument& document, QWidget*, QString*) {
            pdf = file(QStringLiteral("slip%1.pdf").arg(++printed));
            bars = barsOn(document);
            opd::reports::PdfRenderer::write(document, pdf);
            return true;
        };
        // The later visit is printed first, so it takes number 1 and the earlier visit gets 2: the
        // day's numbers follow the order of printing, not of registration.
        printouts.printQueueSlip(visit(QStringLiteral("26000601B"), QStringLiteral("00000144")));
        printouts.printQueueSlip(visit(QStringLiteral("26000600B"), QStringLiteral("00000144")));
        QCOMPARE(printed, 2);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        // pdf names the last slip written, the one for the earlier visit.
        QCOMPARE(opd::test::pdfPages(pdf), 1);
        const QString text = opd::test::pdfPageText(pdf, 1).simplified();
        for (const QString& expected :
             {hospitalName, QStringLiteral("Welcome to KESTA OPD 3"), QStringLiteral("Your Queue Number is:"),
              QStringLiteral("0002"), QStringLiteral("for DR. NOEL MAGTIBAY at rm 316"),
              QStringLiteral("26000600B")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        // A loose check that a barcode was drawn at all; the exact bar count is not fixed.
        QVERIFY(bars > 20);

        // Reprinting writes a third file, which still shows 0002, and the first visit keeps number
        // 1.
        printouts.printQueueSlip(visit(QStringLiteral("26000600B"), QStringLiteral("00000144")));
        QVERIFY(opd::test::pdfPageText(pdf, 1).contains(QLatin1String("0002")));
        QCOMPARE(opd::registry::QueueNumbers(db->connection()).existingNumber(QStringLiteral("26000601B")),
                 1);
    }

    // A visit without a doctor still prints the doctor's line, with its parts empty.
    void queueSlipWithoutADoctor() {
        // The slip hook writes every slip to the same file, since only one slip is printed here.
        PatientPrintouts printouts(*context, nullptr);
        QString pdf = file(QStringLiteral("slip.pdf"));
        printouts.printSlip = [&](const PageDocument& document, QWidget*, QString*) {
            opd::reports::PdfRenderer::write(document, pdf);
            return true;
        };
        printouts.printQueueSlip(visit(QStringLiteral("26000601B"), QStringLiteral("00000144")));
        const QString text = opd::test::pdfPageText(pdf, 1).simplified();
        // With no doctor and no room, the line's fixed words remain, and simplified() collapses
        // the gaps into "for at rm".
        QVERIFY2(text.contains(QLatin1String("0001")) && text.contains(QLatin1String("for at rm")),
                 qPrintable(text));
    }

    // The patient's card and the admission label go to the report viewer: one page of their own
    // paper with the hospital, the patient, the number and its barcode.
    void cardAndLabel_data() {
        QTest::addColumn<PanelCommand>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QSizeF>("paperMm");
        QTest::newRow("card") << PanelCommand::PrintCard << "Patient Card"
                              << QStringList{hospitalName, "SIAZON, RONALDO DAVID",
                                             "00000144",   "7001",
                                             "01/07/2011", "MALE"}
                              << QSizeF(85.6, 54);
        QTest::newRow("label") << PanelCommand::PatientLabel << "Patient Label"
                               << QStringList{hospitalName, "SIAZON, RONALDO DAVID", "26000600B", "00000144",
                                              "Reg Date.:", "12/11/2026 1:45PM",     "15 M"}
                               << QSizeF(100, 60);
    }
    void cardAndLabel() {
        QFETCH(PanelCommand, command);
        QFETCH(QString, caption);
        QFETCH(QStringList, expected);
        QFETCH(QSizeF, paperMm);
        // install wires these printouts into hub's commands, using the context and no parent
        // widget.
        PatientPrintouts::install(hub, *context, nullptr);
        QVERIFY(hub.commands.open(command, visit(QStringLiteral("26000600B"), QStringLiteral("00000144"))));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(shownCaption, caption);
        QCOMPARE(opd::test::pdfPages(shownPdf), 1);
        const QString text = opd::test::pdfPageText(shownPdf, 1).simplified();
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" not in: ") + text));
        QVERIFY(shownBars > 20);
        // The page size is read from the tool's output in points and converted to millimetres as
        // points × 25.4 / 72, then both sides are rounded. For example, the 85.6 mm card width
        // rounds to 86 on both sides of the comparison.
        const QString info = QString::fromUtf8(opd::test::runTool(QStringLiteral("pdfinfo"), {shownPdf}));
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QCOMPARE(qRound(size.captured(1).toDouble() * 25.4 / 72), qRound(paperMm.width()));
        QCOMPARE(qRound(size.captured(2).toDouble() * 25.4 / 72), qRound(paperMm.height()));
    }

    // The slip goes to the first printer named like a receipt printer, else to the default one.
    void slipPrinterChoice_data() {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("defaultPrinter");
        QTest::addColumn<QString>("chosen");
        // The first matching name in list order wins, even over the default printer and over a
        // later match.
        QTest::newRow("receipt printer")
            << QStringList{"HP LaserJet", "EPSON TM Receipt", "Receipt 2"} << "HP LaserJet"
            << "EPSON TM Receipt";
        // The match ignores case, and the word may appear anywhere in the name.
        QTest::newRow("any case") << QStringList{"HP LaserJet", "desk-receipt"} << "HP LaserJet"
                                  << "desk-receipt";
        QTest::newRow("none named so") << QStringList{"HP LaserJet", "Canon"} << "Canon"
                                       << "Canon";
        // With no default printer and no match, the first printer in the list is chosen.
        QTest::newRow("no default") << QStringList{"HP LaserJet", "Canon"} << ""
                                    << "HP LaserJet";
        // With no printers at all, the result is an empty name.
        QTest::newRow("no printer") << QStringList{} << ""
                                    << "";
    }
    void slipPrinterChoice() {
        QFETCH(QStringList, printers);
        QFETCH(QString, defaultPrinter);
        QFETCH(QString, chosen);
        // The third argument is the word searched for in the printer names.
        QCOMPARE(
            opd::reports::ReportPrinting::choosePrinter(printers, defaultPrinter, QStringLiteral("Receipt")),
            chosen);
    }

    // A workstation without a camera says so and takes the photo from a picture file instead.
    void photoWithoutACamera_data() {
        QTest::addColumn<Messages::Answer>("answer");
        QTest::addColumn<QString>("fileKind");
        QTest::addColumn<bool>("kept");
        QTest::newRow("from a picture file") << Messages::Answer::Yes << "picture" << true;
        QTest::newRow("declined") << Messages::Answer::No << "picture" << false;
        QTest::newRow("no file chosen") << Messages::Answer::Yes << "none" << false;
        QTest::newRow("not a picture") << Messages::Answer::Yes << "text" << false;
    }
    void photoWithoutACamera() {
        QFETCH(Messages::Answer, answer);
        QFETCH(QString, fileKind);
        QFETCH(bool, kept);
        QString path;
        if (fileKind == QLatin1String("picture")) {
            // A 1200 by 900 picture, 4:3, large enough to be scaled down when stored.
            QImage picture(1200, 900, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            path = file(QStringLiteral("face.png"));
            QVERIFY(picture.save(path));
        } else if (fileKind == QLatin1String("text")) {
            // The file has a picture's extension but text content, so any rejection must come from
            // the content, not the name.
            path = file(QStringLiteral("notes.png"));
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a picture");
        }
        auto webcam = std::make_shared<clsOrvaleWebCam>(messages);
        int cameraOpened = 0;
        // The camera is reported missing, and fromCamera counts its calls so the test can prove it
        // is never opened.
        webcam->hasCamera = [] { return false; };
        webcam->fromCamera = [&](QWidget*) {
            ++cameraOpened;
            return std::optional<QImage>();
        };
        // Returns the prepared path, which stays empty for the "no file chosen" row.
        webcam->choosePictureFile = [&](QWidget*) { return path; };
        // The photo command finds the webcam under this module name; photoWithoutTheWebcamModule
        // covers what happens when it is absent.
        context->modules.insert(QStringLiteral("WebCam"), webcam);
        PatientPrintouts::install(hub, *context, nullptr);

        // Queued answer to the no-camera question: Yes goes on to choose a file, No stops.
        messages.answer(answer);
        QVERIFY(hub.commands.open(PanelCommand::Photo,
                                  visit(QStringLiteral("26000600B"), QStringLiteral("00000144"))));
        QCOMPARE(messages.shown.first().text, clsOrvaleWebCam::noCameraQuestion());
        QCOMPARE(cameraOpened, 0);
        QVERIFY(messages.unexpected.isEmpty());
        const QImage stored = PatientPhotos(db->connection()).photoOf(QStringLiteral("00000144"));
        QCOMPARE(!stored.isNull(), kept);
        // When a text file is chosen, the last message must name the rejected path.
        if (fileKind == QLatin1String("text") && answer == Messages::Answer::Yes)
            QVERIFY(messages.last().text.contains(path));
        if (!kept)
            return;
        // Kept no larger than needed, in its proportions, by whom and when.
        QCOMPARE(stored.size(), QSize(PatientPhotos::largestSide, PatientPhotos::largestSide * 3 / 4));
        QCOMPARE(webcam->GetPhoto().size(), stored.size());
        // The stored row records who took the photo and when.
        const auto row = db->connection().query(
            QStringLiteral("SELECT TakenBy, TakenAt FROM patient_data.tbPatientPhoto WHERE HospNum = ?"),
            {QStringLiteral("00000144")});
        QCOMPARE(row.row(0).text(QStringLiteral("TakenBy")), QStringLiteral("E7"));
        QVERIFY(row.row(0).dateTime(QStringLiteral("TakenAt")).isValid());
    }

    // A new photo replaces the patient's old one.
    void aNewPhotoReplacesTheOld() {
        // Storing twice for the same patient replaces the photo: the second image's size comes
        // back, and only one row exists.
        PatientPhotos photos(db->connection());
        QImage first(40, 20, QImage::Format_RGB32);
        first.fill(Qt::red);
        QImage second(30, 60, QImage::Format_RGB32);
        second.fill(Qt::blue);
        photos.store(QStringLiteral("00000144"), first, QStringLiteral("E7"));
        photos.store(QStringLiteral("00000144"), second, QStringLiteral("E8"));
        QCOMPARE(photos.photoOf(QStringLiteral("00000144")).size(), QSize(30, 60));
        QCOMPARE(db->connection()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbPatientPhoto"))
                     .toInt(),
                 1);
        // A null image is refused with a DbError instead of being stored.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError,
                                 photos.store(QStringLiteral("00000144"), QImage(), QStringLiteral("E7")));
    }

    // With no module registered under "WebCam", opening Photo only shows a message asking for the
    // webcam to be registered.
    void photoWithoutTheWebcamModule() {
        PatientPrintouts::install(hub, *context, nullptr);
        hub.commands.open(PanelCommand::Photo,
                          visit(QStringLiteral("26000600B"), QStringLiteral("00000144")));
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Please Register Webcam Dll")});
    }
};

// QTEST_MAIN gives a full QApplication, which the image and PDF work here runs under.
QTEST_MAIN(TestPatientPrintouts)
#include "tst_patientprintouts.moc"
