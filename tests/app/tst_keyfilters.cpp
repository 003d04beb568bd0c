/*
 * Checks the key filters two ways: each filter is fed single key codes from a table, and each is
 * installed on a real QLineEdit and fed typed or pasted text. The Filter enum picks the filter
 * under test, apply sends a code to the matching library function, and asFunction wraps that call
 * so the widget tests run the same filters as the table tests. Later slots cover the name box's
 * handling of pasted text, the length-limit tip and editing keys. They also check that a dropped
 * key never reaches the field.
 */
#include "app/KeyFilters.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "app/ui/TextBoxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolTip>

#include <QLineEdit>
#include <QtTest>

using namespace opd::app;

namespace {

// Code 0 is what a filter returns for a key it drops, as the expected values below show.
constexpr char16_t swallowed = 0;
constexpr char16_t enye = u'\u00D1';
constexpr char16_t smallEnye = u'\u00F1';

// One value per filter under test, so a data row can name its filter as a column value.
enum class Filter { Digits, Letters, Name, NameEditor, SafeQuote };

// Digits and Letters run the same AllowOnlyKeys check over different key sets; the other three
// call their own filter functions.
char16_t apply(Filter filter, char16_t key) {
    switch (filter) {
    case Filter::Digits:
        return AllowOnlyKeys(digitsKeySet, key);
    case Filter::Letters:
        return AllowOnlyKeys(lettersKeySet, key);
    case Filter::Name:
        return NameKeyFilter(key);
    case Filter::NameEditor:
        return NameEditorKeyFilter(key);
    case Filter::SafeQuote:
        return SafeQuoteKey(key);
    }
    // Reached only for a value outside the enum; treating it as a dropped key keeps the function
    // returning on every path.
    return swallowed;
}

// The lambda captures the enum by value, so it stays valid after this call returns and can live as
// long as the widget it is installed on.
KeyFilterEventFilter::Filter asFunction(Filter filter) {
    return [filter](char16_t key) { return apply(filter, key); };
}

// Types the text key by key. QTest::keyClicks knows only ASCII keys, so other letters (ñ) are sent
// as the key events a keyboard would give.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        // UTF-16 units below 128 go through keyClicks; for ñ (241), toUpper gives 209, which is
        // the key code Qt uses for Ñ, and the text stays the small letter.
        if (ch.unicode() < 128)
            QTest::keyClicks(widget, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                                Qt::NoModifier);
    }
}

} // namespace

// Registers Filter with Qt's meta-type system, which addColumn<Filter> and QFETCH need.
Q_DECLARE_METATYPE(Filter)

class TestKeyFilters : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Keys and results are int columns; 8, 9, 13 and 27 are the control codes the row names give,
    // and each filter's rows mark where it differs from the others.
    void filtersKeyCodes_data() {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");

        QTest::newRow("digits swallow a") << Filter::Digits << int(u'a') << int(swallowed);
        QTest::newRow("digits let 7 through") << Filter::Digits << int(u'7') << int(u'7');
        QTest::newRow("digits let Backspace through") << Filter::Digits << 8 << 8;
        QTest::newRow("digits let Tab through") << Filter::Digits << 9 << 9;
        QTest::newRow("digits let Enter through") << Filter::Digits << 13 << 13;
        QTest::newRow("digits let Escape through") << Filter::Digits << 27 << 27;
        // 22 is a control code outside the four the digits filter lets through.
        QTest::newRow("digits swallow other control keys") << Filter::Digits << 22 << int(swallowed);
        QTest::newRow("digits swallow the full stop") << Filter::Digits << int(u'.') << int(swallowed);
        QTest::newRow("letters capitalise q") << Filter::Letters << int(u'q') << int(u'Q');
        QTest::newRow("letters keep Z") << Filter::Letters << int(u'Z') << int(u'Z');
        QTest::newRow("letters swallow 1") << Filter::Letters << int(u'1') << int(swallowed);
        QTest::newRow("letters let capital enye through") << Filter::Letters << int(enye) << int(enye);
        QTest::newRow("letters swallow small enye") << Filter::Letters << int(smallEnye) << int(swallowed);
        QTest::newRow("letters let the full stop through") << Filter::Letters << int(u'.') << int(u'.');
        QTest::newRow("letters swallow a blank") << Filter::Letters << int(u' ') << int(swallowed);
        // A filter that passed 0 through and one that dropped it give the same result here, since
        // the dropped value is also 0.
        QTest::newRow("letters swallow nothing typed") << Filter::Letters << 0 << int(swallowed);

        QTest::newRow("name lets a hyphen through") << Filter::Name << int(u'-') << int(u'-');
        QTest::newRow("name lets a comma through") << Filter::Name << int(u',') << int(u',');
        QTest::newRow("name lets a blank through") << Filter::Name << int(u' ') << int(u' ');
        QTest::newRow("name capitalises a") << Filter::Name << int(u'a') << int(u'A');
        QTest::newRow("name capitalises small enye") << Filter::Name << int(smallEnye) << int(enye);
        QTest::newRow("name swallows the full stop") << Filter::Name << int(u'.') << int(swallowed);
        QTest::newRow("name swallows the apostrophe") << Filter::Name << int(u'\'') << int(swallowed);
        QTest::newRow("name swallows a digit") << Filter::Name << int(u'5') << int(swallowed);
        // é is folded to a plain capital E, not kept with its accent.
        QTest::newRow("name folds an accented letter") << Filter::Name << int(u'\u00E9') << int(u'E');
        QTest::newRow("name folds a capital accented letter") << Filter::Name << int(u'\u00C1') << int(u'A');
        // Unlike Digits, Name lets a control code other than the four editing keys through.
        QTest::newRow("name passes control keys") << Filter::Name << 22 << 22;

        QTest::newRow("name editor keeps capital enye") << Filter::NameEditor << int(enye) << int(enye);
        QTest::newRow("name editor capitalises small enye")
            << Filter::NameEditor << int(smallEnye) << int(enye);
        QTest::newRow("name editor folds an accented letter")
            << Filter::NameEditor << int(u'\u00ED') << int(u'I');
        QTest::newRow("name editor lets the full stop through")
            << Filter::NameEditor << int(u'.') << int(u'.');
        QTest::newRow("name editor swallows the apostrophe")
            << Filter::NameEditor << int(u'\'') << int(swallowed);

        QTest::newRow("safe quote turns the apostrophe into a back-quote")
            << Filter::SafeQuote << int(u'\'') << int(u'`');
        QTest::newRow("safe quote capitalises m") << Filter::SafeQuote << int(u'm') << int(u'M');
        QTest::newRow("safe quote passes a digit") << Filter::SafeQuote << int(u'4') << int(u'4');
        // SafeQuote capitalises ASCII letters but leaves small ñ as it is.
        QTest::newRow("safe quote passes small enye")
            << Filter::SafeQuote << int(smallEnye) << int(smallEnye);
        QTest::newRow("safe quote passes a double quote") << Filter::SafeQuote << int(u'"') << int(u'"');
    }
    void filtersKeyCodes() {
        QFETCH(Filter, filter);
        QFETCH(int, key);
        QFETCH(int, expected);
        // The int is narrowed back to the char16_t the filters take.
        QCOMPARE(int(apply(filter, char16_t(key))), expected);
    }

    void singleByteEnyeIsTheSameCode() {
        // The platform's single-byte code of Ñ is 209, the same number as its Unicode code.
        QCOMPARE(int(AllowOnlyKeys(lettersKeySet, 209)), 209);
        // 241 is ñ in the same single-byte set, and the name filter capitalises it to 209.
        QCOMPARE(int(NameKeyFilter(241)), 209);
    }

    // Each row's expected text is what is left after every typed key has passed its filter: in
    // "sta. ana 2ñ" the blanks, the 2 and the small ñ are dropped, leaving "STA.ANA".
    void filtersTypingIntoALineEdit_data() {
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        // The apostrophe and full stop are dropped, and the hyphen, comma and blanks are kept.
        QTest::newRow("name field") << Filter::Name << QStringLiteral("dela cruz-peña, o'brien.")
                                    << QStringLiteral("DELA CRUZ-PEÑA, OBRIEN");
        QTest::newRow("name field with accents")
            << Filter::Name << QStringLiteral("josé maría") << QStringLiteral("JOSE MARIA");
        QTest::newRow("name editor") << Filter::NameEditor << QStringLiteral("sto. niño Ñ")
                                     << QStringLiteral("STO. NIÑO Ñ");
        QTest::newRow("hospital number")
            << Filter::Digits << QStringLiteral("12a-34 5") << QStringLiteral("12345");
        QTest::newRow("letters") << Filter::Letters << QStringLiteral("sta. ana 2ñ")
                                 << QStringLiteral("STA.ANA");
        QTest::newRow("remarks") << Filter::SafeQuote << QStringLiteral("it's ok")
                                 << QStringLiteral("IT`S OK");
    }
    void filtersTypingIntoALineEdit() {
        QFETCH(Filter, filter);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit edit;
        // The filter sits on the edit, so the edit sees only what the filter returns for each key.
        KeyFilterEventFilter::install(&edit, asFunction(filter));
        typeInto(&edit, typed);
        QCOMPARE(edit.text(), shown);
    }

    // A name box gives a pasted name the spelling a typed one gets.
    void pastedNamesAreSpelledAsTyped_data() {
        // "José\tO'Neil 2" gives "JOSE ONEIL ": the tab becomes a blank, the apostrophe and the 2
        // are dropped, and the blank before the 2 stays.
        QTest::addColumn<Filter>("filter");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name") << Filter::Name << QStringLiteral("José\tO'Neil 2")
                              << QStringLiteral("JOSE ONEIL ");
        QTest::newRow("name editor") << Filter::NameEditor << QStringLiteral("Sto.\nNiño")
                                     << QStringLiteral("STO. NIÑO");
    }
    void pastedNamesAreSpelledAsTyped() {
        QFETCH(Filter, filter);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QLineEdit edit;
        // makeNameBox, not the bare key event filter, is what has to handle pasted text as well as
        // typed keys.
        makeNameBox(&edit, asFunction(filter));
        // The system clipboard is process-wide, so this text stays on it after the test ends.
        QGuiApplication::clipboard()->setText(pasted);
        edit.paste();
        QCOMPARE(edit.text(), shown);
        // Typed after the paste, at the cursor.
        typeInto(&edit, QStringLiteral("é"));
        // The typed é appears at the end as E, so the cursor sits after the pasted text and the
        // key filter still works once a paste has gone through it.
        QCOMPARE(edit.text(), shown + QStringLiteral("E"));
    }

    // A box that stops at its length says so when typing or pasting runs past it.
    void lengthLimitIsShown() {
        QLineEdit edit;
        limitLength(&edit, 5, QStringLiteral("Barangay"));
        edit.show();
        QCOMPARE(edit.maxLength(), 5);
        // Five characters fill the box exactly, so no tip appears yet.
        QTest::keyClicks(&edit, QStringLiteral("ABCDE"));
        QVERIFY(!QToolTip::isVisible());
        // The sixth key is refused, the text stays at five characters, and the tip carries
        // lengthTip's text.
        QTest::keyClicks(&edit, QStringLiteral("F"));
        QCOMPARE(edit.text(), QStringLiteral("ABCDE"));
        QCOMPARE(QToolTip::text(), lengthTip(QStringLiteral("Barangay"), 5));
        // Pins the exact wording, so a change to lengthTip's text shows up here.
        QCOMPARE(lengthTip(QStringLiteral("Barangay"), 5),
                 QStringLiteral("Barangay holds at most 5 characters; the rest was left out."));
    }

    // "1234", then Backspace gives "123", then Home and Delete give "23"; the filter must let
    // these editing keys through.
    void editingKeysStillWork() {
        QLineEdit edit;
        KeyFilterEventFilter::install(&edit, asFunction(Filter::Digits));
        QTest::keyClicks(&edit, QStringLiteral("1234"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QTest::keyClick(&edit, Qt::Key_Home);
        QTest::keyClick(&edit, Qt::Key_Delete);
        QCOMPARE(edit.text(), QStringLiteral("23"));
        // Ctrl+A must reach the edit as a shortcut, so the following 9 replaces the selection and
        // leaves "9".
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier); // select all, not a typed "a"
        QTest::keyClicks(&edit, QStringLiteral("9"));
        QCOMPARE(edit.text(), QStringLiteral("9"));
    }

    void swallowedKeysAreNotSeenByTheField() {
        QLineEdit edit;
        KeyFilterEventFilter::install(&edit, asFunction(Filter::Digits));
        // The count of textEdited signals shows whether a dropped key reached the edit at all, not
        // just whether the text ended up unchanged.
        QSignalSpy edited(&edit, &QLineEdit::textEdited);
        QTest::keyClicks(&edit, QStringLiteral("abc"));
        QCOMPARE(edited.count(), 0);
        QVERIFY(edit.text().isEmpty());
    }
};

// QTEST_MAIN creates the full application object that widgets, tooltips and the clipboard need.
QTEST_MAIN(TestKeyFilters)
#include "tst_keyfilters.moc"
