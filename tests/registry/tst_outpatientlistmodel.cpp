/*
 * Tests OutPatientListModel, which displays the rows OutPatientListing returns. listing() builds
 * result sets with the listing's columns from short rows of admission number, admission time,
 * billing time, vital-signs flag and service. The tests cover headers and column widths, formatted
 * texts and the visit() record, orange colouring of visits with incomplete vital signs, sorting on
 * header clicks, clearing, and recolouring a single row when its readings change.
 */
#include "registry/OutPatientListModel.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QtTest>

using opd::db::ResultSet;
using opd::registry::OutPatientListModel;

namespace {

// Rows as the listing hands them: consultation text, timestamps as SQLite gives them (text).
ResultSet listing(const QList<QStringList>& rows) {
    // AdmDate holds the raw timestamp text, while "Admission Date" here only holds the month and
    // "/..", so any sort or parse by time must read AdmDate.
    const QStringList columns = {"Hospital #", "Admission #", "Patient Name",       "Admission Date",
                                 "account",    "BillingDate", "ExpirationDate",     "OPDStatus",
                                 "FileNum",    "Service",     "CompleteVitalSigns", "Registered By",
                                 "HostName",   "ERNum",       "RegistrationType",   "AdmDate"};
    // Each short row gives idNum, admDate, billing, vital signs and service; an empty billing
    // becomes a null BillingDate.
    std::vector<QVariantList> values;
    for (const QStringList& r : rows) {
        // idNum, admDate, billing, vital signs, service
        values.push_back({QStringLiteral("H-") + r[0], r[0], QStringLiteral("NAME ") + r[0],
                          r[1].mid(5, 2) + "/..", QVariant(), r[2].isEmpty() ? QVariant() : QVariant(r[2]),
                          QVariant(), "A", "F1", r[4], r[3], "REYES, ANA", "DESK1", "", "On-Site", r[1]});
    }
    return ResultSet(columns, std::move(values));
}

// Reads one column's display texts for every row in current view order.
QStringList column(const OutPatientListModel& model, int c) {
    QStringList list;
    for (int r = 0; r < model.rowCount(); ++r)
        list << model.data(model.index(r, c)).toString();
    return list;
}

} // namespace

class TestOutPatientListModel : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void headersAndWidths() {
        OutPatientListModel model;
        // Checks the model's structure and signals for consistency throughout the test, failing
        // through QtTest.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Fifteen display columns; some result columns, such as AdmDate, are not shown.
        QCOMPARE(model.columnCount(), 15);
        QStringList headers;
        for (int c = 0; c < model.columnCount(); ++c)
            headers << model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers,
                 (QStringList{"HOSPITAL #", "OUTPATIENT #", "PATIENT NAME", "CONSULTATION DATE", "EXPIRATION",
                              "BILLING DATE", "FILE NUM", "SERVICE", "COMPLETEVITALSIGNS", "REGISTERED BY",
                              "HOSTNAME", "ER #", "REGISTRATION", "DISCHARGE DATE", "DISPOSITION"}));
        // Zero twips hides the vital-signs column, which only drives colouring.
        QCOMPARE(OutPatientListModel::widthTwips(OutPatientListModel::CompleteVitalSigns), 0);
        QCOMPARE(OutPatientListModel::widthTwips(OutPatientListModel::ConsultationDate), 2300);
        model.load(listing({{"V1", "2025-01-02 09:05:00", "2025-01-02 17:30:00", "1", "SURGERY"}}));
        QCOMPARE(model.rowCount(), 1);
    }

    void textsOfARow() {
        OutPatientListModel model;
        model.load(listing({{"V1", "2025-01-02 09:05:00", "2025-01-02 17:30:00", "1", "SURGERY"},
                            {"V2", "2025-01-03 10:00:00", "", "0", ""}}));
        // A raw "2025-01-02 17:30:00" billing time is shown in the listing's own style, with the
        // hour padded with a blank.
        QCOMPARE(model.data(model.index(0, OutPatientListModel::BillingDate)).toString(),
                 QStringLiteral("01/02/2025  5:30PM"));
        // A null billing time shows as an empty string.
        QCOMPARE(model.data(model.index(1, OutPatientListModel::BillingDate)).toString(), QString());
        QCOMPARE(model.data(model.index(0, OutPatientListModel::Service)).toString(),
                 QStringLiteral("SURGERY"));
        QCOMPARE(model.data(model.index(0, OutPatientListModel::RegisteredBy)).toString(),
                 QStringLiteral("REYES, ANA"));
        const auto visit = model.visit(0);
        QCOMPARE(visit.hospNum, QStringLiteral("H-V1"));
        QCOMPARE(visit.idNum, QStringLiteral("V1"));
        QCOMPARE(visit.billingDate, QStringLiteral("01/02/2025  5:30PM"));
        // admDateTime is parsed from the raw AdmDate text, not from the display text.
        QCOMPARE(visit.admDateTime, QDateTime(QDate(2025, 1, 2), QTime(9, 5)));
    }

    // Orange for incomplete vital signs on every column, black for the others, only while colouring.
    void colouring_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("vitalSigns");
        QTest::addColumn<QVariant>("colour");
        // A flag of "0" is orange; "1" and an empty flag are black.
        QTest::newRow("incomplete") << true << "0" << QVariant(QColor(255, 128, 0));
        QTest::newRow("complete") << true << "1" << QVariant(QColor(Qt::black));
        QTest::newRow("unknown") << true << "" << QVariant(QColor(Qt::black));
        // With colouring off, no foreground colour is given at all, not even black.
        QTest::newRow("incomplete, colouring off") << false << "0" << QVariant();
    }
    void colouring() {
        QFETCH(bool, on);
        QFETCH(QString, vitalSigns);
        QFETCH(QVariant, colour);
        OutPatientListModel model;
        model.load(listing({{"V1", "2025-01-02 09:05:00", "", vitalSigns, "S"}}));
        model.setColourIncompleteVitalSigns(on);
        for (int c = 0; c < model.columnCount(); ++c)
            QCOMPARE(model.data(model.index(0, c), Qt::ForegroundRole), colour);
    }

    // A header click sorts by its column (the admission number's by the consultation time) and turns
    // the direction; dates sort by time, not by their "MM/dd/yyyy" text.
    void headerClicks() {
        OutPatientListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.load(listing({{"B", "2024-12-31 23:00:00", "2025-01-01 08:00:00", "1", "surgery"},
                            {"A", "2025-01-02 09:00:00", "2024-12-30 08:00:00", "1", "Pediatrics"},
                            {"C", "2024-01-15 09:00:00", "", "1", "ENT"}}));
        // Newest first by consultation time: A (2 January 2025), B (31 December 2024), C (15
        // January 2024).
        model.defaultOrder();
        QCOMPARE(column(model, OutPatientListModel::AdmissionNumber), (QStringList{"A", "B", "C"}));
        QCOMPARE(model.sortOrder(), Qt::DescendingOrder);

        // Every click flips the direction, even when the column changes. This click makes it
        // ascending, so C, B, A; the admission number column sorts by time, not by its text.
        model.headerClicked(OutPatientListModel::AdmissionNumber);
        QCOMPARE(model.sortKey(), int(OutPatientListModel::AdmissionNumber));
        QCOMPARE(column(model, OutPatientListModel::AdmissionNumber), (QStringList{"C", "B", "A"}));
        model.headerClicked(OutPatientListModel::ConsultationDate);
        QCOMPARE(column(model, OutPatientListModel::AdmissionNumber), (QStringList{"A", "B", "C"}));
        // Ascending by billing time: C with no billing first, then A (30 December 2024), then B (1
        // January 2025), although "01/01/2025" comes before "12/30/2024" as text.
        model.headerClicked(OutPatientListModel::BillingDate);
        QCOMPARE(column(model, OutPatientListModel::AdmissionNumber), (QStringList{"C", "A", "B"}));
        model.headerClicked(OutPatientListModel::Service);
        // Descending by service text, then ascending on the next click.
        QCOMPARE(column(model, OutPatientListModel::Service), (QStringList{"surgery", "Pediatrics", "ENT"}));
        model.headerClicked(OutPatientListModel::Service);
        QCOMPARE(column(model, OutPatientListModel::Service), (QStringList{"ENT", "Pediatrics", "surgery"}));
    }

    void clearEmpties() {
        OutPatientListModel model;
        model.load(listing({{"V1", "2025-01-02 09:05:00", "", "0", "S"}}));
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    // A reading saved or deleted at a desk recolours that visit's row, and only that row.
    void colourFollowsTheVisitsReadings() {
        OutPatientListModel model;
        model.setColourIncompleteVitalSigns(true);
        // Both visits start orange; v1 is looked up by admission number rather than assuming load
        // kept the input order.
        model.load(listing({{"V1", "2025-01-02 09:05:00", "", "0", "SURGERY"},
                            {"V2", "2025-01-02 09:10:00", "", "0", "SURGERY"}}));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const auto colourOf = [&](int row) {
            return model.data(model.index(row, OutPatientListModel::PatientName), Qt::ForegroundRole)
                .value<QColor>();
        };
        const int v1 = column(model, OutPatientListModel::AdmissionNumber).indexOf(QStringLiteral("V1"));
        const int v2 = 1 - v1;
        // The admission number is trimmed before matching; one dataChanged covers the whole row
        // and no other row.
        model.setCompleteVitalSigns(QStringLiteral(" V1 "), true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(colourOf(v1), QColor(Qt::black));
        QCOMPARE(colourOf(v2), OutPatientListModel::incompleteVitalSignsColour);
        model.setCompleteVitalSigns(QStringLiteral("V1"), false);
        QCOMPARE(colourOf(v1), OutPatientListModel::incompleteVitalSignsColour);
        // An admission number that is not listed emits nothing, so the count stays at two.
        model.setCompleteVitalSigns(QStringLiteral("V9"), true); // not listed: nothing changes
        QCOMPARE(changed.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestOutPatientListModel)
#include "tst_outpatientlistmodel.moc"
