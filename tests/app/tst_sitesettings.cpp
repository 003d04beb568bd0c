/*
 * Tests SiteSettingsLoader, which fills a SiteSettings from the tbOPD_Settings and tbHospitalInfo
 * rows with one load call per group of switches. Each test gets a fresh TestDatabase from init.
 * The cases cover how a stored switch value becomes a bool, that a group with no row is switched
 * off rather than left as it was, and that the client name and stat time windows come through as
 * text.
 */
#include "TestDatabase.h"
#include "app/SiteSettings.h"

#include <QtTest>

using opd::app::SiteSettings;
using opd::app::SiteSettingsLoader;
using opd::test::TestDatabase;

class TestSiteSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

  private Q_SLOTS:
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    // NULL and zero are off; the text columns are off for "0" and on for any other number.
    void switchesConvert_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("zero") << QVariant(0) << false;
        QTest::newRow("one") << QVariant(1) << true;
        QTest::newRow("text zero") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("text one") << QVariant(QStringLiteral("1")) << true;
    }
    void switchesConvert() {
        QFETCH(QVariant, stored);
        QFETCH(bool, on);
        auto& c = db->connection();
        // In text rows only isAllowCF4Entries gets the string; every other switch is stored as 1,
        // and those switches are not checked for text rows.
        const bool text = stored.typeId() == QMetaType::QString;
        c.execute(QStringLiteral("INSERT INTO patient_data.tbOPD_Settings (SettingID, isAllowCF4Entries, "
                                 "isAllowCodeIncVitalSigns, isAllowWeekendRate) VALUES (1, ?, ?, ?)"),
                  {stored, text ? QVariant(1) : stored, text ? QVariant(1) : stored});
        c.execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (HospitalID, ClientName, SeaFarer, "
                                 "AllowZeroOnHand) VALUES ('H', NULL, ?, ?)"),
                  {text ? QVariant(1) : stored, text ? QVariant(1) : stored});
        SiteSettings s;
        SiteSettingsLoader loader(c);
        // loadSiteSwitches returns the client name, so with ClientName NULL the result is an empty
        // string.
        QCOMPARE(loader.loadSiteSwitches(s), QString());
        loader.loadModuleSwitches(s);
        loader.loadRateSwitches(s);
        loader.loadSeaFarer(s);
        QCOMPARE(s.isAllowCF4Entries, on);
        if (!text) {
            QCOMPARE(s.isAllowCodeIncVitalSigns, on);
            QCOMPARE(s.isAllowWeekendRate, on);
            QCOMPARE(s.SeaFarer, on);
            QCOMPARE(s.AllowZeroOnHand, on);
        }
    }

    void emptyTablesLeaveEverythingOff() {
        SiteSettings s;
        s.isAllowCodeIncVitalSigns = true; // a loader without a row switches its group off
        // The old client name is set, though not checked after loading.
        s.ClientName = QStringLiteral("OLD");
        SiteSettingsLoader loader(db->connection());
        QCOMPARE(loader.loadSiteSwitches(s), QString());
        loader.loadModuleSwitches(s);
        loader.loadRateSwitches(s);
        loader.loadStatTimeWindows(s);
        loader.loadSeaFarer(s);
        QVERIFY(!s.isAllowCodeIncVitalSigns);
        QVERIFY(!s.SeaFarer);
        // With no hospital row the stat time windows are empty strings.
        QVERIFY(s.OPDHolidayStatTimeEnd.isEmpty());
    }

    void clientNameAndWindows() {
        db->connection().execute(QStringLiteral(
            "INSERT INTO patient_data.tbHospitalInfo (HospitalID, ClientName, OPDHolidayStatTimeStart, "
            "OPDHolidayStatTimeEnd) VALUES ('H', 'QEB', '00:00:00', '23:59:59')"));
        SiteSettings s;
        SiteSettingsLoader loader(db->connection());
        // The client name arrives as the return value of loadSiteSwitches, not through s.
        QCOMPARE(loader.loadSiteSwitches(s), QStringLiteral("QEB"));
        loader.loadStatTimeWindows(s);
        QCOMPARE(s.OPDHolidayStatTimeStart, QStringLiteral("00:00:00"));
        QCOMPARE(s.OPDHolidayStatTimeEnd, QStringLiteral("23:59:59"));
    }
};

QTEST_GUILESS_MAIN(TestSiteSettings)
#include "tst_sitesettings.moc"
