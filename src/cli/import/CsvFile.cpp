/*
 * Turns a CSV file's bytes into records with libcsv in strict mode, after dropping a UTF-8
 * byte-order mark. The bytes are fed to the parser one physical line at a time, so the Collector's
 * line counter names the line being read. The callbacks pass each field to the Collector, which
 * stamps the record with the line it began on, marks fields that are not UTF-8 and drops records
 * whose fields are all blank. The first failing line, or a quote still open at the end, stops the
 * parse and sets the error.
 */
#include "CsvFile.h"

#include <QStringDecoder>
#include <csv.h>

namespace opd::cli {

namespace {

// What the reader's callbacks fill while the bytes go through it one physical line at a time, so that
// each record knows the line it began on.
struct Collector {
    QList<CsvFile::Record>* records = nullptr;
    CsvFile::Record current;
    bool started = false;
    int line = 1; // the physical line being read

    void field(const char* data, size_t length) {
        const QByteArray bytes(data, static_cast<qsizetype>(length));
        if (!started) {
            // A quoted first field may span lines; the record began where it did.
            current.line = line - static_cast<int>(bytes.count('\n'));
            started = true;
        }
        // A new decoder for each field means hasError reports on this field alone; the field's
        // position is recorded before the field is appended.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (utf8.hasError())
            current.notUtf8 << static_cast<int>(current.fields.size());
        current.fields << text;
    }

    void endRecord() {
        bool blank = true;
        for (const QString& f : current.fields)
            blank = blank && f.trimmed().isEmpty();
        if (started && !blank)
            records->append(current);
        current = CsvFile::Record();
        started = false;
    }
};

void onField(void* data, size_t length, void* collector) {
    static_cast<Collector*>(collector)->field(static_cast<const char*>(data), length);
}

void onRecord(int, void* collector) {
    static_cast<Collector*>(collector)->endRecord();
}

} // namespace

CsvFile CsvFile::parse(const QByteArray& bytes) {
    CsvFile file;
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        file.error_ = QStringLiteral("The CSV reader could not start.");
        return file;
    }
    Collector collector;
    collector.records = &file.records_;
    qsizetype from = 0;
    while (from < text.size() && file.error_.isEmpty()) {
        qsizetype end = text.indexOf('\n', from);
        end = end < 0 ? text.size() : end + 1;
        const size_t length = static_cast<size_t>(end - from);
        // csv_parse returns how many bytes it consumed, and fewer than the line's length means it
        // stopped on an error in that line.
        if (csv_parse(&parser, text.constData() + from, length, onField, onRecord, &collector) != length)
            file.error_ = QStringLiteral("line %1: %2 (a quote inside a field must be doubled, and a quoted "
                                         "field must be closed).")
                              .arg(collector.line)
                              .arg(QString::fromLatin1(csv_strerror(csv_error(&parser))));
        from = end;
        ++collector.line;
    }
    if (file.error_.isEmpty() && csv_fini(&parser, onField, onRecord, &collector) != 0)
        file.error_ = QStringLiteral("line %1: a quoted field is not closed before the end of the file.")
                          .arg(collector.current.line);
    csv_free(&parser);
    return file;
}

} // namespace opd::cli
