/*
 * Reads report output files back with outside command-line tools so tests can check what a user
 * would see. runTool runs a program and returns its standard output. pdfPages and pdfPageText use
 * pdfinfo and pdftotext. XlsxSheet uses unzip to pull the styles, shared strings and first
 * worksheet from an .xlsx, then parses them in that order into a map of cells keyed by reference,
 * with text resolved and date styles flagged.
 */
#pragma once

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace opd::test {

// Reads report files back with the tools a user has: pdftotext and pdfinfo for PDF, unzip and the
// XML inside an .xlsx.
inline QByteArray runTool(const QString& program, const QStringList& arguments) {
    // Neither a failed start nor the exit code is checked; callers get only the output, which is
    // empty when the tool did not run. The wait is capped at 30 seconds.
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// Takes the count from pdfinfo's "Pages:" line, or -1 when there is no such line, for example when
// pdfinfo gave no output.
inline int pdfPages(const QString& file) {
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {file}));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of one page (from 1).
inline QString pdfPageText(const QString& file, int page) {
    // -f and -l set to the same page limit the text to that page; -layout keeps column positions;
    // "-" sends the text to standard output.
    return QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                 QStringLiteral("-layout"), file, QStringLiteral("-")}));
}

// The cells of the first worksheet of an .xlsx: their type as stored ("n" number, "s" shared text,
// "inlineStr" text, ...), their value, and whether their format is a date format.
class XlsxSheet {
  public:
    struct Cell {
        QString type;
        QString value;
        bool isDate = false;
    };

    // Each part is extracted to standard output with unzip -p. Styles are read first because
    // readSheet looks up dateStyles_, and shared strings before the sheet so "s" cells can be
    // resolved. valid depends on the worksheet part only.
    explicit XlsxSheet(const QString& file) {
        const QByteArray styles =
            runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/styles.xml")});
        const QByteArray sheet =
            runTool(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
        const QByteArray strings = runTool(
            QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/sharedStrings.xml")});
        readStyles(styles);
        readStrings(strings);
        readSheet(sheet);
        valid = !sheet.isEmpty();
    }

    bool valid = false;
    QHash<QString, Cell> cells; // by reference, "A1"

    // A missing reference gives a default Cell: empty type, empty value, not a date.
    Cell cell(const QString& ref) const { return cells.value(ref); }
    // The cell whose text is the given one (in the given column, when one is named), or an empty
    // reference.
    QString find(const QString& text, const QString& inColumn = {}) const {
        // QHash order is arbitrary, so when several cells hold the same text, which one is
        // returned is not fixed.
        for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
            if (it->value == text && (inColumn.isEmpty() || column(it.key()) == inColumn))
                return it.key();
        return {};
    }
    // Splits at the first digit; for "C12", row gives 12 and column gives "C".
    static int row(const QString& ref) {
        return ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt();
    }
    static QString column(const QString& ref) {
        return ref.left(ref.indexOf(QRegularExpression(QStringLiteral("\\d"))));
    }

  private:
    void readStyles(const QByteArray& xml) {
        // Starts from a fixed set of built-in format ids that count as dates.
        QSet<int> dateFormats = {14, 15, 16, 17, 18, 19, 20, 21, 22, 45, 46, 47};
        QXmlStreamReader r(xml);
        bool inCellXfs = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("numFmt")) {
                const QString code = r.attributes().value(QLatin1String("formatCode")).toString();
                // Any custom format whose code contains "yy" or "hh" also counts as a date.
                if (code.contains(QLatin1String("yy")) || code.contains(QLatin1String("hh")))
                    dateFormats.insert(r.attributes().value(QLatin1String("numFmtId")).toInt());
            } else if (r.isStartElement() && r.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            } else if (inCellXfs && r.isStartElement() && r.name() == QLatin1String("xf")) {
                // One entry per xf inside cellXfs, in document order, so the list index is the
                // style number a cell's "s" attribute refers to. The flag keeps xf elements
                // outside cellXfs out of the list.
                dateStyles_ << dateFormats.contains(r.attributes().value(QLatin1String("numFmtId")).toInt());
            }
        }
    }
    void readStrings(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            // Each si starts a new entry, and the text of every t inside it is appended, so
            // rich-text runs join and the index matches the shared-string number.
            if (r.isStartElement() && r.name() == QLatin1String("si"))
                strings_ << QString();
            else if (r.isStartElement() && r.name() == QLatin1String("t") && !strings_.isEmpty())
                strings_.last() += r.readElementText();
        }
    }
    void readSheet(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        QString ref;
        Cell current;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("c")) {
                ref = r.attributes().value(QLatin1String("r")).toString();
                // A missing "s" attribute reads as style 0, and a style number past the list gives
                // false.
                current = Cell{r.attributes().value(QLatin1String("t")).toString(),
                               {},
                               dateStyles_.value(r.attributes().value(QLatin1String("s")).toInt(), false)};
                // A cell without a "t" attribute is stored as the number type "n".
                if (current.type.isEmpty())
                    current.type = QStringLiteral("n");
            } else if (r.isStartElement() &&
                       (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
                // Collects both a stored value and inline text, whichever the cell has.
                current.value += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
                // For a shared-string cell the value read is an index; it is replaced by that
                // string, or by empty text when the index is out of range.
                if (current.type == QLatin1String("s"))
                    current.value = strings_.value(current.value.toInt());
                cells.insert(ref, current);
            }
        }
    }

    QList<bool> dateStyles_;
    QStringList strings_;
};

} // namespace opd::test
