/*
 * Table-driven Qt tests of three text helpers: IsBlank and TrimmedLength, checked on rows where
 * only spaces are trimmed, and LeftCut, checked for cutting, keeping, non-positive lengths and a
 * non-ASCII letter. Each `_data` slot fills a table that its test slot reads row by row with
 * QFETCH.
 */
#include "app/TextTests.h"

#include <QtTest>

using namespace opd::app;

class TestTextTests : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void blanks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<int>("trimmedLength");

        QTest::newRow("empty") << QString() << true << 0;
        QTest::newRow("spaces only") << QStringLiteral("   ") << true << 0;
        QTest::newRow("word between spaces") << QStringLiteral("  CRUZ  ") << false << 4;
        // "DELA  CRUZ" keeps both inner spaces: 4 + 2 + 4 = 10.
        QTest::newRow("inner spaces count") << QStringLiteral(" DELA  CRUZ ") << false << 10;
        // Only spaces are trimmed, so a lone tab is not blank and keeps its length of 1.
        QTest::newRow("a tab is not a blank") << QStringLiteral("\t") << false << 1;
    }
    void blanks() {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QFETCH(int, trimmedLength);
        QCOMPARE(IsBlank(text), blank);
        QCOMPARE(TrimmedLength(text), trimmedLength);
    }

    void leftCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("cut");

        QTest::newRow("longer text is cut") << QStringLiteral("ABCDEF") << 4 << QStringLiteral("ABCD");
        QTest::newRow("same length is kept") << QStringLiteral("ABCD") << 4 << QStringLiteral("ABCD");
        QTest::newRow("shorter text is kept") << QStringLiteral("AB") << 4 << QStringLiteral("AB");
        QTest::newRow("zero length") << QStringLiteral("AB") << 0 << QString();
        // A negative length gives an empty string, the same as zero.
        QTest::newRow("negative length") << QStringLiteral("AB") << -1 << QString();
        // Ñ is a single QChar, so a cut of 3 keeps "PEÑ".
        QTest::newRow("enye counts as one") << QStringLiteral("PEÑA") << 3 << QStringLiteral("PEÑ");
    }
    void leftCut() {
        QFETCH(QString, text);
        QFETCH(int, length);
        QFETCH(QString, cut);
        QCOMPARE(LeftCut(text, length), cut);
    }
};

// The tests need no application object, so the appless main is enough.
QTEST_APPLESS_MAIN(TestTextTests)
#include "tst_texttests.moc"
