/*
 * Tests how names are normalised and how typed hospital numbers are completed. normaliseName
 * capitalises names, folds accents to plain capitals but keeps Ñ, and drops apostrophes and
 * control characters. It also turns each run of whitespace into one blank while keeping the blanks
 * at the ends. foldNameLetter applies the letter rule to a single character, and
 * NumberFormat::completeTyped pads a typed number to the site format's width.
 */
#include "app/NameText.h"
#include "app/NumberFormat.h"

#include <QtTest>

using namespace opd::app;

class TestNameText : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void normalisesNames_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kept");
        QTest::newRow("accents fold to their capitals")
            << QStringLiteral("José María") << QStringLiteral("JOSE MARIA");
        QTest::newRow("capital accents fold") << QStringLiteral("ÉLISE ÇÀÜ") << QStringLiteral("ELISE CAU");
        QTest::newRow("two accents on one letter fold") << QStringLiteral("\u1EA4N") << QStringLiteral("AN");
        QTest::newRow("enye stays") << QStringLiteral("peña PEÑA") << QStringLiteral("PEÑA PEÑA");
        // An n followed by a combining tilde ends up as one Ñ.
        QTest::newRow("enye written as n and tilde")
            << QStringLiteral("pen\u0303a") << QStringLiteral("PEÑA");
        // Both the straight apostrophe and the curly one are dropped.
        QTest::newRow("apostrophes are left out")
            << QStringLiteral("o'brien d\u2019angelo") << QStringLiteral("OBRIEN DANGELO");
        QTest::newRow("a tab becomes one blank")
            << QStringLiteral("DELA\tCRUZ") << QStringLiteral("DELA CRUZ");
        // A line break together with the blanks and tab beside it collapses into a single blank.
        QTest::newRow("line breaks and blanks beside them become one blank")
            << QStringLiteral("DELA \r\n\t CRUZ") << QStringLiteral("DELA CRUZ");
        // A bell character and a zero-width space are removed with nothing left in their place.
        QTest::newRow("control characters are removed")
            << QStringLiteral("SAN\u0007TOS\u200B") << QStringLiteral("SANTOS");
        QTest::newRow("hyphen comma and full stop stay")
            << QStringLiteral("sta. cruz-reyes, jr") << QStringLiteral("STA. CRUZ-REYES, JR");
        // Blanks at the ends are kept, so text typed into a box is not cut while the user is still
        // typing.
        QTest::newRow("blanks at the ends stay for the box")
            << QStringLiteral("dela ") << QStringLiteral("DELA ");
    }
    void normalisesNames() {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        QCOMPARE(normaliseName(given), kept);
        // Once is enough: the spelling is stable.
        QCOMPARE(normaliseName(kept), kept);
    }

    void foldsOneLetter_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("folded");
        QTest::newRow("small e acute") << QStringLiteral("é") << QStringLiteral("E");
        QTest::newRow("small enye") << QStringLiteral("ñ") << QStringLiteral("Ñ");
        QTest::newRow("capital enye") << QStringLiteral("Ñ") << QStringLiteral("Ñ");
        QTest::newRow("plain letter") << QStringLiteral("q") << QStringLiteral("Q");
        QTest::newRow("digit unchanged") << QStringLiteral("7") << QStringLiteral("7");
    }
    void foldsOneLetter() {
        QFETCH(QString, letter);
        QFETCH(QString, folded);
        // Only the first character of each row goes in; the QChar result is wrapped in a QString
        // for comparison.
        QCOMPARE(QString(foldNameLetter(letter.at(0))), folded);
    }

    // A hospital number typed without its leading zeros is completed by the site's format; formats
    // with a date, and texts that are not plain digits, are left as typed.
    void completesTypedNumbers_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("complete");
        // {seq:8} pads to eight digits: "1928" gets four leading zeros.
        QTest::newRow("eight digits") << "{seq:8}"
                                      << "1928"
                                      << "00001928";
        QTest::newRow("blanks around") << "{seq:8}"
                                       << " 1928 "
                                       << "00001928";
        QTest::newRow("already whole") << "{seq:8}"
                                       << "00001928"
                                       << "00001928";
        // A number longer than the width is kept whole rather than cut.
        QTest::newRow("longer than the width") << "{seq:4}"
                                               << "123456"
                                               << "123456";
        // Fixed text in the format is added around the padded digits: "42" becomes "H000042".
        QTest::newRow("fixed text around") << "H{seq:6}"
                                           << "42"
                                           << "H000042";
        // Because the format contains a date, the typed text is left unchanged.
        QTest::newRow("a date in the format") << "{yy}{seq:6}B"
                                              << "42"
                                              << "42";
        QTest::newRow("letters typed") << "{seq:8}"
                                       << "H42"
                                       << "H42";
        // An empty entry stays empty rather than becoming all zeros.
        QTest::newRow("nothing typed") << "{seq:8}"
                                       << ""
                                       << "";
    }
    void completesTypedNumbers() {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QString, complete);
        QCOMPARE(NumberFormat(format).completeTyped(typed), complete);
    }
};

QTEST_MAIN(TestNameText)
#include "tst_nametext.moc"
