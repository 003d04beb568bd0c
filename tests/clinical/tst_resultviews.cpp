// The departments' results of a visit as the results tabs list them, one small fixture per department;
// the imaging inquiry behind a printout, and the values each printout is given.
#include "ResultFixture.h"
#include "TestDatabase.h"
#include "app/GlobalValues.h"
#include "clinical/ClinicalVisit.h"
#include "clinical/ResultViews.h"

#include <QtTest>

using opd::clinical::ClinicalVisit;
using opd::clinical::ImagingInquiry;
using opd::clinical::ResultDepartment;
using opd::clinical::ResultViews;
using opd::test::at;
using opd::test::ResultFixture;
using opd::test::TestDatabase;
using Rows = QList<QStringList>;

namespace {

const QString visit = QStringLiteral("V-R");
// quiet has no results in any department, while other holds X-9 and R-9, which must never appear
// in lists for visit.
const QString quiet = QStringLiteral("V-NONE");
const QString other = QStringLiteral("V-OTHER");
// The apostrophe, quotes, semicolon, comma and Ñ must come back from the database unchanged.
const QString odd = QStringLiteral("Patient's \"old\" fracture; PEÑAFLOR, Ñ");
// Shows how X-1's two texts are joined in a list row: the findings, a blank line, an "IMPRESSION:"
// line, then the impression.
const QString xrayText = QStringLiteral("Clear lung fields.\n\nIMPRESSION:\nNormal chest.");

} // namespace

class TestResultViews : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        ResultFixture f(db->connection());
        f.patient(QStringLiteral("P1"), QStringLiteral("REYES"), QStringLiteral("ANA"));
        for (const QString& id : {visit, quiet, other})
            f.visit(id, QStringLiteral("P1"), at(2025, 3, 4, 8));
        f.doctor(QStringLiteral("D1"), QStringLiteral("CRUZ"), QStringLiteral("JOSE"), QStringLiteral("LIM"));
        f.doctor(QStringLiteral("D2"), QStringLiteral("SANTOS"), QStringLiteral("MARIA"),
                 QStringLiteral("DE LA PAZ"));

        // X-ray: two results listed by when they were taken, one still being read, one of another visit.
        f.imaging(QStringLiteral("2"), visit, QStringLiteral("X-2"), QStringLiteral("SKULL AP"),
                  at(2025, 3, 5, 10), QStringLiteral("D2"), odd, QString());
        f.imaging(QStringLiteral("2"), visit, QStringLiteral("X-1"), QStringLiteral("CHEST PA"),
                  at(2025, 3, 4, 10), QStringLiteral("D1"), QStringLiteral("Clear lung fields."),
                  QStringLiteral("Normal chest."), {{QStringLiteral("XraySectionID"), QStringLiteral("CH")}});
        // X-3 has a NULL ResultDate, so it must be missing from the x-ray list.
        f.imaging(QStringLiteral("2"), visit, QStringLiteral("X-3"), QStringLiteral("PELVIS AP"),
                  at(2025, 3, 6, 10), QStringLiteral("D1"), QStringLiteral("draft"), QString(),
                  {{QStringLiteral("ResultDate"), QVariant()}});
        f.imaging(QStringLiteral("2"), other, QStringLiteral("X-9"), QStringLiteral("CHEST PA"),
                  at(2025, 3, 4, 10), QStringLiteral("D1"), QStringLiteral("x"), QString());
        f.imaging(QStringLiteral("3"), visit, QStringLiteral("U-1"), QStringLiteral("WHOLE ABDOMEN"),
                  at(2025, 3, 4, 11), QStringLiteral("D2"), QStringLiteral("Normal liver."), QString());
        // X9 is no known doctor, so the reader's name fields come back empty. With no findings,
        // the text is only the impression under its heading.
        f.imaging(QStringLiteral("1"), visit, QStringLiteral("C-1"), QStringLiteral("CT BRAIN PLAIN"),
                  at(2025, 3, 4, 12), QStringLiteral("X9"), QString(), QStringLiteral("No bleed."));
        f.imaging(QStringLiteral("7"), visit, QStringLiteral("N-1"), QStringLiteral("THYROID SCAN"),
                  at(2025, 3, 4, 13), QStringLiteral("D1"), QStringLiteral("Diffuse uptake."), QString());
        f.imaging(QStringLiteral("PULMO"), visit, QStringLiteral("PF-1"), QStringLiteral("SPIROMETRY"),
                  at(2025, 3, 4, 14), QStringLiteral("D2"), QStringLiteral("Mild obstruction."), QString());

        f.labSection(QStringLiteral("1"), QStringLiteral("HEMATOLOGY"));
        f.labSection(QStringLiteral("2"), QStringLiteral("CLINICAL CHEMISTRY"));
        f.labExam(QStringLiteral("LB1"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("1"));
        f.labExam(QStringLiteral("LB2"), QStringLiteral("FASTING BLOOD SUGAR"), QStringLiteral("2"));
        // R-2 is inserted before R-1 but has the later time, so the laboratory list puts it
        // second.
        f.labResult(visit, QStringLiteral("R-2"), QStringLiteral("CS-1"), QStringLiteral("LB2"),
                    at(2025, 3, 4, 15));
        f.labResult(visit, QStringLiteral("R-1"), QStringLiteral("CS-1"), QStringLiteral("LB1"),
                    at(2025, 3, 4, 9));
        f.labResult(other, QStringLiteral("R-9"), QStringLiteral("CS-9"), QStringLiteral("LB1"),
                    at(2025, 3, 4, 9));

        f.heart(visit, QStringLiteral("H-1"), QStringLiteral("2D ECHO"), at(2025, 3, 4, 16),
                QStringLiteral("A"), QStringLiteral("D1"), QStringLiteral("D2"));
        f.rehab(visit, QStringLiteral("PT-REF"), QStringLiteral("PT-1"), QStringLiteral("GAIT TRAINING"),
                at(2025, 3, 4, 17), odd, QStringLiteral("Weak left leg."), QStringLiteral("Home exercises."));
    }
    void cleanup() { db.reset(); }

    void list_data() {
        QTest::addColumn<int>("department");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<Rows>("rows");
        // Departments are passed as ints so they can sit in a data column; list casts them back.
        const auto D = [](ResultDepartment d) { return int(d); };
        QTest::newRow("x-ray: released results by date, middle name left out")
            << D(ResultDepartment::Xray) << visit
            << Rows{{"X-1", "CHEST PA", "03/04/2025 09:00 AM", "03/04/2025 10:00 AM", "CRUZ", "JOSE", "",
                     xrayText},
                    {"X-2", "SKULL AP", "03/05/2025 09:00 AM", "03/05/2025 10:00 AM", "SANTOS", "MARIA", "",
                     odd}};
        QTest::newRow("ultrasound") << D(ResultDepartment::Ultrasound) << visit
                                    << Rows{{"U-1", "WHOLE ABDOMEN", "03/04/2025 10:00 AM",
                                             "03/04/2025 11:00 AM", "SANTOS", "MARIA", "", "Normal liver."}};
        QTest::newRow("ct: an unknown reader leaves the names empty")
            << D(ResultDepartment::CT) << visit
            << Rows{{"C-1", "CT BRAIN PLAIN", "03/04/2025 11:00 AM", "03/04/2025 12:00 PM", "", "", "",
                     "IMPRESSION:\nNo bleed."}};
        QTest::newRow("nuclear: with the middle name")
            << D(ResultDepartment::Nuclear) << visit
            << Rows{{"N-1", "THYROID SCAN", "03/04/2025 12:00 PM", "03/04/2025 01:00 PM", "CRUZ", "JOSE",
                     "LIM", "Diffuse uptake."}};
        QTest::newRow("pulmonary") << D(ResultDepartment::Pulmonary) << visit
                                   << Rows{{"PF-1", "SPIROMETRY", "03/04/2025 01:00 PM",
                                            "03/04/2025 02:00 PM", "SANTOS", "MARIA", "DE LA PAZ",
                                            "Mild obstruction."}};
        QTest::newRow("laboratory: by result time, with section and charge slip")
            << D(ResultDepartment::Laboratory) << visit
            << Rows{{"R-1", "03/04/2025 09:00 AM", "LB1", "COMPLETE BLOOD COUNT", "HEMATOLOGY", "CS-1"},
                    {"R-2", "03/04/2025 03:00 PM", "LB2", "FASTING BLOOD SUGAR", "CLINICAL CHEMISTRY",
                     "CS-1"}};
        QTest::newRow("heart station: form and doctor codes")
            << D(ResultDepartment::Heart) << visit
            << Rows{{"H-1", "2D ECHO", "03/04/2025 02:00 PM", "03/04/2025 04:00 PM", "A", "D1", "D2"}};
        QTest::newRow("rehabilitation: the three texts")
            << D(ResultDepartment::Rehab) << visit
            << Rows{{"PT-REF", "PT-1", "GAIT TRAINING", "03/04/2025 05:00 PM", odd, "Weak left leg.",
                     "Home exercises."}};
        // Adds an empty-list row for every department resultDescriptions returns, each against the
        // quiet visit.
        for (const auto& d : opd::clinical::resultDescriptions())
            QTest::addRow("%s: none for a visit without results", qPrintable(d.name))
                << int(d.department) << quiet << Rows{};
    }
    void list() {
        QFETCH(int, department);
        QFETCH(QString, idNum);
        QFETCH(Rows, rows);
        // The trailing space on the visit number must not stop the match.
        QCOMPARE(ResultViews(db->connection()).list(ResultDepartment(department), idNum + QLatin1Char(' ')),
                 rows);
    }

    void doctorName() {
        ResultViews views(db->connection());
        // The padded code is still found, and the name comes back as "DR. first last". An unknown
        // or empty code gives an empty string.
        QCOMPARE(views.doctorName(QStringLiteral(" D2 ")), QStringLiteral("DR. MARIA SANTOS"));
        QCOMPARE(views.doctorName(QStringLiteral("X9")), QString());
        QCOMPARE(views.doctorName(QString()), QString());
    }

    // The printouts read the result under its own transaction number: another department's number, a
    // department that does not print, or an unknown number give nothing to print.
    void inquiry_data() {
        QTest::addColumn<int>("department");
        QTest::addColumn<QString>("transNum");
        QTest::addColumn<QString>("examination"); // empty: nothing found
        QTest::newRow("x-ray") << int(ResultDepartment::Xray) << "X-1"
                               << "CHEST PA";
        QTest::newRow("ultrasound") << int(ResultDepartment::Ultrasound) << "U-1"
                                    << "WHOLE ABDOMEN";
        QTest::newRow("ct") << int(ResultDepartment::CT) << "C-1"
                            << "CT BRAIN PLAIN";
        QTest::newRow("x-ray number asked of the ultrasound") << int(ResultDepartment::Ultrasound) << "X-1"
                                                              << "";
        QTest::newRow("nuclear does not print") << int(ResultDepartment::Nuclear) << "N-1"
                                                << "";
        QTest::newRow("unknown number") << int(ResultDepartment::Xray) << "X-404"
                                        << "";
    }
    void inquiry() {
        QFETCH(int, department);
        QFETCH(QString, transNum);
        QFETCH(QString, examination);
        const auto found = ResultViews(db->connection()).inquiry(ResultDepartment(department), transNum);
        // A result is expected only where an examination is given, and then it must be that
        // examination.
        QCOMPARE(found.has_value(), !examination.isEmpty());
        if (found)
            QCOMPARE(found->examination, examination);
    }

    void imagingReport_data() {
        QTest::addColumn<int>("department");
        QTest::addColumn<QString>("sectionId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("radioType");
        // An x-ray without a section prints "XRAY SECTION" and one with a section prints
        // "INTERPRETATION". The ultrasound keeps its own title even with a section. The radio type
        // is the department code that the fixture uses for each kind of imaging (2, 3, 1).
        QTest::newRow("x-ray without a section") << int(ResultDepartment::Xray) << ""
                                                 << "XRAY SECTION"
                                                 << "2";
        QTest::newRow("x-ray of a section") << int(ResultDepartment::Xray) << "CH"
                                            << "INTERPRETATION"
                                            << "2";
        QTest::newRow("ultrasound") << int(ResultDepartment::Ultrasound) << "CH"
                                    << "ULTRASOUND SECTION"
                                    << "3";
        QTest::newRow("ct") << int(ResultDepartment::CT) << ""
                            << "CT-SCAN SECTION"
                            << "1";
    }
    void imagingReport() {
        QFETCH(int, department);
        QFETCH(QString, sectionId);
        QFETCH(QString, title);
        QFETCH(QString, radioType);
        opd::app::GlobalValues g;
        g.HospitalName = QStringLiteral("ST. NIÑO HOSPITAL");
        g.HospitalAddress = QStringLiteral("1 RIZAL ST.");
        g.EmployeeCode = QStringLiteral("N1");
        ImagingInquiry inquiry;
        inquiry.transNum = QStringLiteral("T-7");
        inquiry.xraySectionId = sectionId;
        const auto r =
            ResultViews::imagingReport(ResultDepartment(department), inquiry, g, QStringLiteral(" V-R "));
        QCOMPARE(r.templateName, QStringLiteral("RadioResult"));
        // Values are assigned by position in the template, so their order matters: title, hospital
        // name, hospital address, employee code, visit, radio type, transaction number.
        QCOMPARE(r.values, (QVariantList{title, g.HospitalName, g.HospitalAddress, QStringLiteral("N1"),
                                         QStringLiteral("V-R"), radioType, QStringLiteral("T-7")}));
        QVERIFY(!r.directPrint);
    }

    // Only an echocardiography (form A) prints; a patient of 14 gets the paediatric report, 15 the adult.
    void echoReport_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("values");
        QTest::newRow("fourteen") << "A"
                                  << "14"
                                  << "Exam_2DEcho_Pedia" << 10;
        QTest::newRow("fifteen") << "A"
                                 << "15"
                                 << "Exam_2DEcho_Adult" << 14;
        QTest::newRow("age with its unit") << "A"
                                           << "40 Y"
                                           << "Exam_2DEcho_Adult" << 14;
        QTest::newRow("no age") << "A"
                                << ""
                                << "Exam_2DEcho_Pedia" << 10;
        QTest::newRow("another form") << "B"
                                      << "40"
                                      << "" << 0;
    }
    void echoReport() {
        QFETCH(QString, form);
        QFETCH(QString, age);
        QFETCH(QString, templateName);
        QFETCH(int, values);
        ClinicalVisit v;
        v.patientName = QStringLiteral("REYES ,ANA");
        v.age = age;
        v.sex = QStringLiteral("F");
        v.birthDate = QStringLiteral("01/02/1990");
        v.room = QStringLiteral("OPD");
        v.order.attendingDoctor = QStringLiteral("DR. CRUZ, JOSE");
        opd::app::GlobalValues g;
        g.HospitalAddress = QStringLiteral("1 RIZAL ST.");
        // The transaction and doctor codes are padded; the values compared below expect them
        // trimmed.
        const QStringList row{" H-1 ", "2D ECHO", "", "", form, " D1 ", " D2 "};
        const auto r = ResultViews::echoReport(row, v, g);
        QCOMPARE(r.has_value(), !templateName.isEmpty());
        if (!r)
            return;
        QCOMPARE(r->templateName, templateName);
        QCOMPARE(r->values.size(), values);
        // The adult report puts an empty value after the name and after each doctor, and ends with
        // the room, the attending doctor and an empty value. The paediatric report puts the age
        // straight after the name.
        if (values == 14)
            QCOMPARE(r->values, (QVariantList{g.HospitalAddress, "H-1", v.patientName, "", age, "F", "D1", "",
                                              "D2", "", v.birthDate, "OPD", v.order.attendingDoctor, ""}));
        else
            QCOMPARE(r->values, (QVariantList{g.HospitalAddress, "H-1", v.patientName, age, "F", "", "D1",
                                              "D2", "", v.birthDate}));
    }
};

QTEST_MAIN(TestResultViews)
#include "tst_resultviews.moc"
