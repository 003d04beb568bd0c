// The parts of the report engine that need no database: templates, bound statements, parameter
// values, formats, the dialogs' dates and the catalogue.
#include "reports/BoundStatement.h"
#include "reports/ParameterValues.h"
#include "reports/PieChart.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportDates.h"
#include "reports/ReportError.h"
#include "reports/TemplateReader.h"
#include "reports/TextResolver.h"
#include "reports/ValueFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace opd::reports;

namespace {

// Shipped templates are looked up in a Reports folder beside the test executable, so they must be
// copied there. The catalogue rows in shippedTemplates_data skip files that are missing, but the
// hard-coded rows do not.
QString reportsFolder() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Reports");
}

// Runs the work and returns the message of any ReportError it throws, or an empty string when
// nothing is thrown. Other exception types pass through and fail the test. A ReportError with an
// empty message would look the same as success.
QString errorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const ReportError& e) {
        return e.message();
    }
    return {};
}

// The order of fields is the position order used by assignByPosition: 0 is Name (text, default
// "x"), 1 is Day (date, no default), 2 is Count (number, default "5"). The tests read the "5"
// default back as QVariant(5.0), so number fields hold doubles.
ParameterValues sampleFields() {
    return ParameterValues({{QStringLiteral("Name"), ParameterType::Text, QStringLiteral("x"), {}},
                            {QStringLiteral("Day"), ParameterType::Date, {}, {}},
                            {QStringLiteral("Count"), ParameterType::Number, QStringLiteral("5"), {}}});
}

} // namespace

// Data-driven QtTest suite. Each foo_data slot builds named rows, and the matching foo slot runs
// once per row, reading that row's columns with QFETCH.
class TestReportTemplate : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Named parameters become positional placeholders; texts, names, comments and casts stay as they are.
    void boundStatement_data() {
        // sql is the template text and expected is the rewritten statement. names lists the
        // references in the order their placeholders appear, and offsets gives the day offset of
        // each reference.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("offsets");
        // Each :Name becomes one ? and one reference with offset 0.
        QTest::newRow("two names") << "SELECT a FROM t WHERE a = :A AND b = :B"
                                   << "SELECT a FROM t WHERE a = ? AND b = ?" << QStringList{"A", "B"}
                                   << QList<int>{0, 0};
        // A repeated name yields one reference per use, so the value of A is bound twice.
        QTest::newRow("repeated") << "WHERE :A = '1' OR :A = '2'"
                                  << "WHERE ? = '1' OR ? = '2'" << QStringList{"A", "A"} << QList<int>{0, 0};
        // The doubled quote in 'it''s :B' keeps the literal open, so :B stays text and only :C is
        // bound.
        QTest::newRow("inside a text")
            << "SELECT ':A', 'it''s :B' FROM t WHERE c = :C"
            << "SELECT ':A', 'it''s :B' FROM t WHERE c = ?" << QStringList{"C"} << QList<int>{0};
        // A colon inside a double-quoted identifier is not a parameter, so no references are made.
        QTest::newRow("quoted name") << "SELECT \"x:A\" FROM t"
                                     << "SELECT \"x:A\" FROM t" << QStringList{} << QList<int>{};
        // The :: of a cast is left alone while :Y after it is still bound.
        QTest::newRow("cast") << "SELECT x::text FROM t WHERE y = :Y"
                              << "SELECT x::text FROM t WHERE y = ?" << QStringList{"Y"} << QList<int>{0};
        // A line comment runs to the newline, so :A in it is skipped and :B on the next line is
        // bound.
        QTest::newRow("comment") << "SELECT 1 -- not :A\nWHERE a = :B"
                                 << "SELECT 1 -- not :A\nWHERE a = ?" << QStringList{"B"} << QList<int>{0};
        // {nextDay :D} becomes its own ? with offset 1. This is what gives the half-open day range
        // d >= D and d < D+1.
        QTest::newRow("next day") << "WHERE d >= :D AND d < {nextDay :D}"
                                  << "WHERE d >= ? AND d < ?" << QStringList{"D", "D"} << QList<int>{0, 1};
        // A colon between digits inside a literal, as in a time of day, must not start a
        // parameter.
        QTest::newRow("time of day") << "WHERE t = '10:30'"
                                     << "WHERE t = '10:30'" << QStringList{} << QList<int>{};
    }
    void boundStatement() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, offsets);
        // Every row is checked under both backends, so this rewriting must not depend on the
        // dialect.
        for (auto backend : {opd::db::Backend::Sqlite, opd::db::Backend::Postgres}) {
            const BoundStatement s = BoundStatement::compile(sql, opd::db::Dialect(backend));
            QCOMPARE(s.sql(), expected);
            QStringList gotNames;
            QList<int> gotOffsets;
            // The order of references() has to match the order of the ? marks, because values are
            // bound by position.
            for (const auto& r : s.references()) {
                gotNames << r.name;
                gotOffsets << r.dayOffset;
            }
            QCOMPARE(gotNames, names);
            QCOMPARE(gotOffsets, offsets);
        }
    }

    // The {dateText expr} and {now} hooks expand to whatever the Dialect returns. The expected
    // text is built from the dialect itself rather than from fixed SQL.
    void dialectHooksFollowTheBackend() {
        for (auto backend : {opd::db::Backend::Sqlite, opd::db::Backend::Postgres}) {
            const opd::db::Dialect dialect(backend);
            QCOMPARE(BoundStatement::compile(QStringLiteral("SELECT {dateText o.AdmDate}"), dialect).sql(),
                     QStringLiteral("SELECT ") + dialect.dateText(QStringLiteral("o.AdmDate")));
            QCOMPARE(BoundStatement::compile(QStringLiteral("SELECT {now}"), dialect).sql(),
                     QStringLiteral("SELECT ") + dialect.now());
        }
    }

    // Each row must make compile throw a ReportError. Only the fact that an error is thrown is
    // checked, not its wording.
    void badHooks_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("unknown") << "SELECT {nope}";
        // nextDay needs a :name, and a bare D is refused.
        QTest::newRow("next day without a parameter") << "WHERE d < {nextDay D}";
        // nextDay takes exactly one parameter.
        QTest::newRow("next day of two") << "WHERE d < {nextDay :D :E}";
        // A hook left open to the end of the text is refused.
        QTest::newRow("not closed") << "WHERE d < {nextDay :D";
    }
    void badHooks() {
        QFETCH(QString, sql);
        // Faulty hooks are checked with the Sqlite dialect only.
        QVERIFY(!errorOf([&] {
                     BoundStatement::compile(sql, opd::db::Dialect(opd::db::Backend::Sqlite));
                 }).isEmpty());
    }

    // values() asks the callback once per reference and adds each reference's day offset. For
    // 2024-02-28 in a leap year the second value is 2024-02-29, not March 1.
    void nextDayBindsTheFollowingDate() {
        const BoundStatement s = BoundStatement::compile(QStringLiteral("WHERE d >= :D AND d < {nextDay :D}"),
                                                         opd::db::Dialect(opd::db::Backend::Sqlite));
        const QDate day(2024, 2, 28);
        const QVariantList values = s.values([&](const QString&) { return QVariant(day); });
        QCOMPARE(values, (QVariantList{day, day.addDays(1)}));
        // A value that is not a date, for a reference that needs one, must throw with "not a date"
        // in the message.
        QVERIFY(errorOf([&] {
                    s.values([](const QString&) { return QVariant(QStringLiteral("text")); });
                }).contains(QLatin1String("not a date")));
    }

    // Part of the contract with every caller: value i to field i, the rest keep their values.
    void parametersByPosition_data() {
        // values are assigned by position. name, day and count are the expected field values
        // afterwards, and ignored is the count of surplus values that assignByPosition returns.
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("day");
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<int>("ignored");
        // With no values, every field keeps its default: Name "x", Day a null QDate variant and
        // Count 5.0.
        QTest::newRow("none") << QVariantList{} << QVariant(QStringLiteral("x"))
                              << QVariant(QMetaType(QMetaType::QDate)) << QVariant(5.0) << 0;
        // A shorter list sets only the leading fields and leaves the rest untouched.
        QTest::newRow("fewer") << QVariantList{QStringLiteral("t")} << QVariant(QStringLiteral("t"))
                               << QVariant(QMetaType(QMetaType::QDate)) << QVariant(5.0) << 0;
        // "02/29/2024" is read as MM/dd/yyyy and "7" becomes 7.0.
        QTest::newRow("all") << QVariantList{QStringLiteral("t"), QStringLiteral("02/29/2024"),
                                             QStringLiteral("7")}
                             << QVariant(QStringLiteral("t")) << QVariant(QDate(2024, 2, 29)) << QVariant(7.0)
                             << 0;
        // The ISO form "2024-02-29" is also accepted. The two values beyond the three fields are
        // counted, so 2 is returned, and they cause no error.
        QTest::newRow("more") << QVariantList{QStringLiteral("t"), QStringLiteral("2024-02-29"),
                                              QStringLiteral("7"), QStringLiteral("extra"),
                                              QStringLiteral("more")}
                              << QVariant(QStringLiteral("t")) << QVariant(QDate(2024, 2, 29))
                              << QVariant(7.0) << 2;
        // An empty string for a date leaves Day as a null QDate. Count is not reached, so it keeps
        // 5.0.
        QTest::newRow("empty date") << QVariantList{QStringLiteral("t"), QString()}
                                    << QVariant(QStringLiteral("t")) << QVariant(QMetaType(QMetaType::QDate))
                                    << QVariant(5.0) << 0;
    }
    void parametersByPosition() {
        QFETCH(QVariantList, values);
        QFETCH(QVariant, name);
        QFETCH(QVariant, day);
        QFETCH(QVariant, count);
        QFETCH(int, ignored);
        ParameterValues p = sampleFields();
        QCOMPARE(p.assignByPosition(values), ignored);
        QCOMPARE(p.value(QStringLiteral("Name")), name);
        QCOMPARE(p.value(QStringLiteral("Day")), day);
        QCOMPARE(p.value(QStringLiteral("Count")), count);
        // isAssigned is true only for fields that received a value. A default alone does not
        // count, so Count is assigned only when at least 3 values were given.
        QCOMPARE(p.isAssigned(QStringLiteral("Count")), values.size() >= 3);
    }

    // Names are matched case-insensitively ("count", "COUNT" and "Count" are one field), and the
    // text "12.5" is converted to the number 12.5. An unknown name throws, and the message quotes
    // that name.
    void parametersByName() {
        ParameterValues p = sampleFields();
        p.assignByName(QStringLiteral("count"), QStringLiteral("12.5"));
        QCOMPARE(p.value(QStringLiteral("Count")), QVariant(12.5));
        QVERIFY(p.isAssigned(QStringLiteral("COUNT")));
        QVERIFY(!p.isAssigned(QStringLiteral("Name")));
        QVERIFY(errorOf([&] { p.assignByName(QStringLiteral("Nope"), 1); }).contains(QLatin1String("Nope")));
    }

    // position indexes sampleFields: 1 is Day and 2 is Count. The date 02/30/2024 does not exist,
    // so it must fail even though it has the right shape.
    void parameterOfTheWrongKind_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("value");
        QTest::newRow("no such day") << 1 << "02/30/2024";
        QTest::newRow("words for a date") << 1 << "yesterday";
        QTest::newRow("words for a number") << 2 << "five";
    }
    void parameterOfTheWrongKind() {
        QFETCH(int, position);
        QFETCH(QString, value);
        ParameterValues p = sampleFields();
        // Starts from a fully valid list so that only the replaced value can cause the error.
        QVariantList values = {QStringLiteral("t"), QStringLiteral("02/29/2024"), QStringLiteral("1")};
        values[position] = value;
        const QString error = errorOf([&] { p.assignByPosition(values); });
        // The message must name both the field and the offending text, so a user can tell which
        // input was wrong.
        QVERIFY2(error.contains(p.fields()[position].name) && error.contains(value), qPrintable(error));
    }

    // Each row passes one value and one format string to ValueFormat::format and gives the exact
    // text expected back.
    void valueFormats_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // An empty format on a date falls back to MM/dd/yyyy.
        QTest::newRow("date default") << QVariant(QDate(2024, 2, 29)) << ""
                                      << "02/29/2024";
        // A timestamp held as text, as SQLite returns it, is parsed before formatting, so 13:05
        // prints as 01:05 PM.
        QTest::newRow("sqlite timestamp as time")
            << QVariant(QStringLiteral("2024-02-29 13:05:00")) << "hh:mm AP"
            << "01:05 PM";
        // A QDateTime is formatted with a date-only pattern, and its time is dropped.
        QTest::newRow("server timestamp as date")
            << QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 0))) << "MMMM d, yyyy"
            << "February 29, 2024";
        // Numeric text is formatted as a number: "1234.5" with #,##0.00 gives "1,234.50".
        QTest::newRow("grouped amount") << QVariant(QStringLiteral("1234.5")) << "#,##0.00"
                                        << "1,234.50";
        QTest::newRow("two decimals") << QVariant(7) << "0.00"
                                      << "7.00";
        // "upper" is a keyword format that turns the text into capitals, not a date or number
        // pattern.
        QTest::newRow("upper") << QVariant(QStringLiteral("abc")) << "upper"
                               << "ABC";
        // A null value prints as an empty string whatever the format.
        QTest::newRow("null") << QVariant() << "MM/dd/yyyy"
                              << "";
        // Text that cannot be read as a date is printed unchanged rather than blanked.
        QTest::newRow("not a date stays") << QVariant(QStringLiteral("n/a")) << "MM/dd/yyyy"
                                          << "n/a";
        // A queue number keeps its four digits; a longer one is not cut.
        QTest::newRow("zero padded") << QVariant(7) << "0000"
                                     << "0007";
        // The zero padding is a minimum width: 12345 keeps all five digits.
        QTest::newRow("wider than padded") << QVariant(12345) << "0000"
                                           << "12345";
        // The padding applies to the integer part, and the decimals follow the fraction pattern:
        // 3.5 becomes "03.50".
        QTest::newRow("padded with decimals") << QVariant(QStringLiteral("3.5")) << "00.00"
                                              << "03.50";
    }
    void valueFormats() {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(ValueFormat::format(value, format), expected);
    }

    // typed converts column text into its column type. "43" becomes 43.0 and an empty string
    // becomes null. Text that does not parse stays a QString instead of failing. A date-time with
    // a space separator is parsed into a QDateTime.
    void typedValues() {
        QCOMPARE(ValueFormat::typed(QStringLiteral("43"), ColumnType::Number), QVariant(43.0));
        QVERIFY(ValueFormat::typed(QStringLiteral(""), ColumnType::Number).isNull());
        QCOMPARE(ValueFormat::typed(QStringLiteral("n/a"), ColumnType::Number).typeId(), QMetaType::QString);
        QCOMPARE(ValueFormat::typed(QStringLiteral("2024-02-29 08:15:00"), ColumnType::DateTime),
                 QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 15))));
    }

    // Rows come before extra values, those before parameters, those before the information texts.
    void placeholders() {
        // Who is both a parameter (default "param") and an information text, while Where is only
        // an information text. This lets one placeholder show which source wins.
        ParameterValues p({{QStringLiteral("Who"), ParameterType::Text, QStringLiteral("param"), {}}});
        const QHash<QString, QVariant> info = {{QStringLiteral("Who"), QStringLiteral("info")},
                                               {QStringLiteral("Where"), QStringLiteral("here")}};
        TextResolver resolver(p, info);
        // The result-set column is "WHO" while the placeholder is {Who}, so the column lookup is
        // case-insensitive.
        opd::db::ResultSet rows({QStringLiteral("WHO")}, {{QVariant(QStringLiteral("row"))}});
        // Without a row, the parameter beats the information text for Who, and Where still comes
        // from the information texts.
        QCOMPARE(resolver.resolve(QStringLiteral("{Who}/{Where}")), QStringLiteral("param/here"));
        // Given rows and row 0, the row's value beats the parameter.
        QCOMPARE(resolver.resolve(QStringLiteral("{Who}"), &rows, 0), QStringLiteral("row"));
        // A null row set with row -1 means no row. The extra values passed last beat the
        // parameter.
        QCOMPARE(resolver.resolve(QStringLiteral("{Who}"), nullptr, -1,
                                  {{QStringLiteral("Who"), QStringLiteral("extra")}}),
                 QStringLiteral("extra"));
        // An unknown placeholder is left in the text verbatim rather than removed.
        QCOMPARE(resolver.resolve(QStringLiteral("{Misspelt} stays")), QStringLiteral("{Misspelt} stays"));
    }

    // Offsets are days from the server date 2024-03-01. valid is the expected result of
    // isValidPeriod.
    void periods_data() {
        QTest::addColumn<int>("startOffset");
        QTest::addColumn<int>("endOffset");
        QTest::addColumn<bool>("valid");
        QTest::newRow("today only") << 0 << 0 << true;
        // An end after the server's date is refused.
        QTest::newRow("ends tomorrow") << 0 << 1 << false;
        QTest::newRow("past week") << -7 << -1 << true;
        // A start later than the end is refused.
        QTest::newRow("reversed") << -1 << -3 << false;
        // A period starting after the server's date is refused even when start equals end.
        QTest::newRow("starts tomorrow") << 1 << 1 << false;
    }
    void periods() {
        QFETCH(int, startOffset);
        QFETCH(int, endOffset);
        QFETCH(bool, valid);
        const QDate server(2024, 3, 1);
        // The server date is passed in rather than read from a clock, so the rows are fixed.
        QCOMPARE(ReportDates::isValidPeriod(server.addDays(startOffset), server.addDays(endOffset), server),
                 valid);
    }

    // anyDay is any day of the month, and lastDay is the expected number of its last day.
    void monthEnds_data() {
        QTest::addColumn<QDate>("anyDay");
        QTest::addColumn<int>("lastDay");
        QTest::newRow("February of a leap year") << QDate(2024, 2, 10) << 29;
        QTest::newRow("February of a common year") << QDate(2023, 2, 28) << 28;
        // 1900 is divisible by 100 but not by 400, so it is not a leap year. 2000 is divisible by
        // 400, so it is one.
        QTest::newRow("February of a century") << QDate(1900, 2, 1) << 28;
        QTest::newRow("February of 2000") << QDate(2000, 2, 1) << 29;
        QTest::newRow("December") << QDate(2024, 12, 31) << 31;
        QTest::newRow("April") << QDate(2024, 4, 5) << 30;
    }
    void monthEnds() {
        QFETCH(QDate, anyDay);
        QFETCH(int, lastDay);
        const ReportDates::Month m = ReportDates::monthOf(anyDay);
        QCOMPARE(m.first, QDate(anyDay.year(), anyDay.month(), 1));
        QCOMPARE(m.last, QDate(anyDay.year(), anyDay.month(), lastDay));
        // ReportDates::text uses the same MM/dd/yyyy form as the default value format.
        QCOMPARE(ReportDates::text(m.last), m.last.toString(QStringLiteral("MM/dd/yyyy")));
    }

    // fault is a fragment expected in the message. Every message must also name "T.xml", the file
    // name passed to parse.
    void templateFaults_data() {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("fault");
        // A valid prefix with a date parameter D and a data set s that uses it. The rows append a
        // faulty body so that only the body fails.
        const QString head =
            QStringLiteral("<report name=\"T\"><parameters><parameter name=\"D\" type=\"date\"/></parameters>"
                           "<dataset name=\"s\">SELECT 1 AS n WHERE :D IS NOT NULL</dataset>");
        // Malformed XML is reported with its line number.
        QTest::newRow("not xml") << "<report"
                                 << "is not valid (line";
        QTest::newRow("root") << "<other name=\"x\"/>"
                              << "root element";
        QTest::newRow("element") << head + "<body><bogus/></body></report>"
                                 << "unexpected element <bogus>";
        // A misspelt attribute such as "colums" is refused, not silently ignored.
        QTest::newRow("attribute") << head + "<body><fields colums=\"2\"/></body></report>"
                                   << "has no attribute \"colums\"";
        // The only parameter types accepted are text, date and number.
        QTest::newRow("parameter type")
            << "<report name=\"T\"><parameters><parameter name=\"D\" type=\"day\"/>"
               "</parameters></report>"
            << "text, date or number";
        // A data set may use only declared parameters.
        QTest::newRow("unknown parameter")
            << "<report name=\"T\"><dataset name=\"s\">SELECT :Nope</dataset></report>"
            << "unknown parameter :Nope";
        QTest::newRow("unknown data set")
            << head + "<body><table dataset=\"x\"><column field=\"n\"/></table></body></report>"
            << "no data set named x";
        // The column n has no type given, and aggregate="sum" on it is refused with a message
        // saying only a number column can be summed.
        QTest::newRow("sum of text")
            << head + "<body><table dataset=\"s\"><column field=\"n\" aggregate=\"sum\"/></table>"
                      "</body></report>"
            << "only a number column";
        QTest::newRow("table without columns") << head + "<body><table dataset=\"s\"/></body></report>"
                                               << "at least one column";
        // paper must be a known name or WxH in millimetres. An unknown name, a missing height and
        // a size deemed too small all give the same message.
        QTest::newRow("paper") << "<report name=\"T\" paper=\"Letterx\"></report>"
                               << "a size in millimetres";
        QTest::newRow("paper without height") << "<report name=\"T\" paper=\"80x\"></report>"
                                              << "a size in millimetres";
        QTest::newRow("paper too small") << "<report name=\"T\" paper=\"5x5\"></report>"
                                         << "a size in millimetres";
        // A subreport parameter's link must name a parameter of the enclosing report.
        QTest::newRow("bad link")
            << head + "<body><subreport name=\"S\"><parameters><parameter name=\"X\" link=\"Nope\"/>"
                      "</parameters></subreport></body></report>"
            << "links to the unknown parameter Nope";
    }
    void templateFaults() {
        QFETCH(QString, xml);
        QFETCH(QString, fault);
        // parse takes the bytes and a file name, and the file name is used only to label messages.
        const QString error = errorOf([&] { TemplateReader::parse(xml.toUtf8(), QStringLiteral("T.xml")); });
        QVERIFY2(error.contains(fault) && error.contains(QLatin1String("T.xml")), qPrintable(error));
    }

    void missingTemplateNamesTheFile() {
        // The path is in the temp folder and is expected not to exist. The message must show it
        // with native separators.
        const QString path = QDir::temp().filePath(QStringLiteral("NoSuchReport.xml"));
        const QString error = errorOf([&] { TemplateReader::read(path); });
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)) &&
                     error.contains(QLatin1String("cannot be found")),
                 qPrintable(error));
    }

    // Slips, cards and labels are printed on paper of their own size.
    void paperOfItsOwnSize() {
        // paper="85.6x54" is width by height in millimetres, and margin is in millimetres too.
        const auto t = TemplateReader::parse("<report name=\"T\" paper=\"85.6x54\" margin=\"3\"></report>",
                                             QStringLiteral("T.xml"));
        QCOMPARE(t->page.customMm, QSizeF(85.6, 54));
        QCOMPARE(t->page.marginMm, 3.0);
        // A named paper size leaves customMm empty, which marks that no custom size applies.
        QVERIFY(TemplateReader::parse("<report name=\"T\" paper=\"A4\"></report>", QStringLiteral("T.xml"))
                    ->page.customMm.isEmpty());
    }

    void templateModel() {
        const auto t = TemplateReader::parse(
            "<report name=\"T\" orientation=\"landscape\"><parameters>"
            "<parameter name=\"A\"/><parameter name=\"B\" type=\"number\" default=\"3\"/></parameters>"
            "<dataset name=\"s\"><![CDATA[SELECT n FROM t WHERE n < :B]]></dataset>"
            "<body><subreport name=\"Sub\"><parameters><parameter name=\"X\" type=\"text\" "
            "link=\"A\"/></parameters>"
            "<dataset name=\"r\">SELECT :X AS x</dataset><body><text "
            "dataset=\"r\">{x}</text></body></subreport>"
            "</body></report>",
            QStringLiteral("T.xml"));
        // orientation="landscape" sets page.landscape.
        QVERIFY(t->page.landscape);
        QCOMPARE(t->parameters.size(), 2);
        // The parameters keep their document order. The number parameter's default keeps the text
        // "3".
        QCOMPARE(t->parameters[1].type, ParameterType::Number);
        QCOMPARE(t->parameters[1].defaultValue.toString(), QStringLiteral("3"));
        // Data sets are found case-insensitively, so "S" finds s.
        QVERIFY(t->dataset(QStringLiteral("S")));
        // CDATA keeps the '<' of the SQL as written.
        QVERIFY(t->dataset(QStringLiteral("s"))->sql.contains(QLatin1String("n < :B")));
        QCOMPARE(t->body.size(), 1);
        // A subreport appears in the body as a section of kind Subreport. Its definition is kept
        // by name in subreports, where its parameter X links to the outer A.
        QCOMPARE(t->body[0].kind, Section::Kind::Subreport);
        QCOMPARE(t->subreports.value(QStringLiteral("Sub"))->parameters[0].link, QStringLiteral("A"));
    }

    // Each shipped template reads, and the callers give it as many values as it has fields.
    void shippedTemplates_data() {
        // values is how many parameter values the callers supply for the template.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("values");
        // Catalogue rows are added only when the template file exists. Each row is named after the
        // menu and expects as many values as the entry lists parameters.
        for (const CatalogueEntry& e : ReportCatalogue::entries())
            if (QFileInfo::exists(QDir(reportsFolder()).filePath(e.templateName + QStringLiteral(".xml"))))
                QTest::newRow(qPrintable(e.menu)) << e.templateName << static_cast<int>(e.parameters.size());
        // The out-patient list and the registration history print these with three values each.
        for (const char* name : {"DataSheet", "CertificateOutPatient", "CertificateOutPatient_NoHeading",
                                 "PreviousConsultations"})
            QTest::newRow(name) << QString::fromLatin1(name) << 3;
        // The patient panel prints these with the visit's or the patient's number.
        for (const char* name : {"PatientQueue", "PatientCard", "PatientLabel"})
            QTest::newRow(name) << QString::fromLatin1(name) << 1;
        // The registration history's discharge sheet: the three values, and the confinement to print.
        QTest::newRow("DischargeInstructions_MedicationSheetNew")
            << QStringLiteral("DischargeInstructions_MedicationSheetNew") << 4;
    }
    void shippedTemplates() {
        QFETCH(QString, name);
        QFETCH(int, values);
        // The template's name attribute must equal its file's base name.
        const auto t = TemplateReader::read(QDir(reportsFolder()).filePath(name + QStringLiteral(".xml")));
        QCOMPARE(t->name, name);
        // "ReportCaption" is not given by the callers: the session fills it with the viewer's caption.
        const auto fromCallers = std::count_if(t->parameters.begin(), t->parameters.end(), [](const auto& p) {
            return p.name != QLatin1String("ReportCaption");
        });
        QCOMPARE(int(fromCallers), values);
    }

    // A report that fills a shared template: text slots are escaped, SQL slots go in as written, and
    // every fault names the report's file.
    void patternFaults_data() {
        // report is written to Mine.xml beside _Shared.xml, and complaint is a fragment expected
        // in the message.
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("complaint");
        // Declares the parameter A, which fills the shared template's {{xml:parameters}} slot.
        const QString params = QStringLiteral("<parameters><parameter name=\"A\"/></parameters>");
        // The shared template uses {{sql:Filter}}, so leaving it unset is an error.
        QTest::newRow("slot not set")
            << QStringLiteral("<pattern file=\"_Shared.xml\">%1<set name=\"Title\">T</set></pattern>")
                   .arg(params)
            << QStringLiteral("needs the slot Filter");
        // Setting a slot the shared template does not have (Titel) is an error rather than being
        // ignored.
        QTest::newRow("slot misspelt")
            << QStringLiteral("<pattern file=\"_Shared.xml\">%1<set name=\"Title\">T</set><set "
                              "name=\"Filter\">1 = 1</set>"
                              "<set name=\"Titel\">x</set></pattern>")
                   .arg(params)
            << QStringLiteral("has no slot Titel");
        // A slot may be set only once.
        QTest::newRow("slot twice")
            << QStringLiteral(
                   "<pattern file=\"_Shared.xml\">%1<set name=\"Title\">T</set><set name=\"Title\">U</set>"
                   "</pattern>")
                   .arg(params)
            << QStringLiteral("the slot Title is set twice");
        // A missing shared file is named in the message.
        QTest::newRow("shared file missing") << QStringLiteral("<pattern file=\"_Nowhere.xml\"/>")
                                             << QStringLiteral("_Nowhere.xml cannot be read");
        // The shared file must sit in the same folder, and a path that climbs out with .. is
        // refused.
        QTest::newRow("shared file elsewhere") << QStringLiteral("<pattern file=\"../_Shared.xml\"/>")
                                               << QStringLiteral("needs a file beside it");
        // Only <parameters> and <set> may appear inside <pattern>.
        QTest::newRow("unknown element") << QStringLiteral("<pattern file=\"_Shared.xml\"><slot/></pattern>")
                                         << QStringLiteral("holds <parameters> and <set> only");
        // After filling, the SQL slot is checked like any data set, so the undeclared :B is
        // reported.
        QTest::newRow("SQL slot names an unknown parameter")
            << QStringLiteral("<pattern file=\"_Shared.xml\">%1<set name=\"Title\">T</set>"
                              "<set name=\"Filter\">:B = 1</set></pattern>")
                   .arg(params)
            << QStringLiteral("unknown parameter :B");
    }
    void patternFaults() {
        QFETCH(QString, report);
        QFETCH(QString, complaint);
        // The temporary folder and both files are removed when the test ends.
        QTemporaryDir folder;
        // The shared template's slots: {{ReportName}}, {{xml:parameters}}, the SQL slot
        // {{sql:Filter}} inside CDATA, and the text slot {{Title}}.
        const QString shared = QStringLiteral(
            "<report name=\"{{ReportName}}\">{{xml:parameters}}<dataset name=\"d\"><![CDATA[SELECT 1 AS X "
            "WHERE {{sql:Filter}}]]></dataset><header><title>{{Title}}</title></header></report>");
        QFile sharedFile(folder.filePath(QStringLiteral("_Shared.xml")));
        QVERIFY(sharedFile.open(QIODevice::WriteOnly));
        sharedFile.write(shared.toUtf8());
        sharedFile.close();
        const QString path = folder.filePath(QStringLiteral("Mine.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(report.toUtf8());
        file.close();
        const QString error = errorOf([&] { TemplateReader::read(path); });
        QVERIFY2(error.contains(complaint), qPrintable(error));
        // Either form of the path is accepted, since the message may show it with native
        // separators.
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)) || error.contains(path), qPrintable(error));
    }
    void patternFillsTheSharedTemplate() {
        QTemporaryDir folder;
        QFile sharedFile(folder.filePath(QStringLiteral("_Shared.xml")));
        QVERIFY(sharedFile.open(QIODevice::WriteOnly));
        sharedFile.write(
            "<report name=\"{{ReportName}}\">{{xml:parameters}}<dataset name=\"d\"><![CDATA[SELECT 1 AS X "
            "WHERE {{sql:Filter}}]]></dataset><header><title>{{Title}}</title></header></report>");
        sharedFile.close();
        // ReportName is filled from the report's own file base name, not from any set.
        const QString path = folder.filePath(QStringLiteral("HmoAndCompany.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The title arrives as entities and is escaped again when placed in the XML, so it reads
        // back with a literal & and < >. The filter goes into the shared CDATA as written, so its
        // '<' and '&' survive.
        file.write("<pattern file=\"_Shared.xml\"><parameters><parameter name=\"Code\"/></parameters>"
                   "<set name=\"Title\">HMO &amp; COMPANY &lt;PEÑA&gt;</set>"
                   "<set name=\"Filter\"><![CDATA[:Code < 'B' AND 'x' <> '&']]></set></pattern>");
        file.close();
        const auto t = TemplateReader::read(path);
        QCOMPARE(t->name, QStringLiteral("HmoAndCompany"));
        QCOMPARE(t->header.title, QStringLiteral("HMO & COMPANY <PEÑA>"));
        QCOMPARE(t->parameters.size(), 1);
        QCOMPARE(t->parameters[0].name, QStringLiteral("Code"));
        // The filter text is spliced straight into the shared statement.
        QCOMPARE(t->datasets[0].sql, QStringLiteral("SELECT 1 AS X WHERE :Code < 'B' AND 'x' <> '&'"));
    }

    // A pie keeps the rows' order, leaves out empty rows, and sums the smallest rows beyond its slices.
    void pieSlices_data() {
        // values are the rows' amounts, named A to D in row order, and expected lists the slices
        // as name=value.
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("few") << QList<double>{3, 1, 2} << QStringList{"A=3", "B=1", "C=2"};
        // Zero and negative rows get no slice.
        QTest::newRow("empty rows left out") << QList<double>{0, 4, -1} << QStringList{"B=4"};
        // With 4 rows and 3 slices, the two largest rows (9 and 8) keep their places in row order.
        // The rest, 1 + 2 = 3, become OTHERS as the third slice.
        QTest::newRow("small ones summed")
            << QList<double>{1, 9, 2, 8} << QStringList{"B=9", "D=8", "OTHERS=3"};
        // On equal values the earlier rows win the slices, and the last two are summed into OTHERS
        // = 10.
        QTest::newRow("ties keep the first rows")
            << QList<double>{5, 5, 5, 5} << QStringList{"A=5", "B=5", "OTHERS=10"};
    }
    void pieSlices() {
        QFETCH(QList<double>, values);
        QFETCH(QStringList, expected);
        const QStringList names = {"A", "B", "C", "D"};
        QStringList got;
        // The third argument, 3, is the most slices drawn, and it includes OTHERS. names.mid gives
        // one name per value.
        for (const PieSlice& s : opd::reports::pieSlices(names.mid(0, values.size()), values, 3))
            got << QStringLiteral("%1=%2").arg(s.name).arg(s.value);
        QCOMPARE(got, expected);
    }

    void catalogue() {
        // find looks an entry up by dialog and key. The key "A" under the Date dialog is the daily
        // logbook.
        const CatalogueEntry* logbook = ReportCatalogue::find(ReportDialog::Date, QStringLiteral("A"));
        QVERIFY(logbook);
        QCOMPARE(logbook->templateName, QStringLiteral("DailyOPDLogbook"));
        QCOMPARE(logbook->caption, QStringLiteral("Daily OPD LogBook"));
        // A key that exists for another dialog is not found under Date.
        QVERIFY(!ReportCatalogue::find(ReportDialog::Date, QStringLiteral("CR")));
        // The Period entry "J" carries two subreports.
        QCOMPARE(ReportCatalogue::find(ReportDialog::Period, QStringLiteral("J"))->subreports.size(), 2);
        // Only the PEME menus raise the export offer.
        for (const CatalogueEntry& e : ReportCatalogue::entries())
            QCOMPARE(e.exportOffer, e.menu == QLatin1String("mnuByOPDNum") ||
                                        e.menu == QLatin1String("mnuNameofPatient") ||
                                        e.menu == QLatin1String("mnuByCompany") ||
                                        e.menu == QLatin1String("mnuNumberOfExaminee") ||
                                        e.menu == QLatin1String("mnuUnfitExaminee"));
        // findByMenu finds an entry by its menu name. The caption need not resemble that menu
        // name.
        QCOMPARE(ReportCatalogue::findByMenu(QStringLiteral("mnuMonthlyGender"))->caption,
                 QStringLiteral("Monthly Physician Index"));
    }
};

// Runs the suite without a GUI application. The .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
