/*
 * Writes a SheetDocument to an .xlsx file through libxlsxwriter. XlsxWriter::write reserves a
 * hidden temporary name in the target's folder and opens a constant-memory workbook on it. It adds
 * one worksheet with a cleaned-up name, and writeSheet fills it with column widths, frozen rows
 * and the cells in row order. The cell formats come from a Formats cache, which keeps the workbook
 * pointer and reuses each format the workbook creates. After the workbook closes, the temporary
 * file replaces the target; every failure on the way removes the temporary file and throws a
 * ReportError built by OutputFile::cannotWrite.
 */
#include "XlsxWriter.h"

#include "OutputFile.h"
#include "ReportError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace opd::reports {

namespace {

// The spreadsheet's own formats for the date kinds.
const char* dateFormat(SheetCell::Kind kind) {
    // Only the three date kinds get a fixed pattern; Text and Number return null, which
    // Formats::get uses to fall back to the cell's own number format.
    switch (kind) {
    case SheetCell::Kind::Date:
        return "mm/dd/yyyy";
    case SheetCell::Kind::DateTime:
        return "mm/dd/yyyy hh:mm AM/PM";
    case SheetCell::Kind::Time:
        return "hh:mm AM/PM";
    case SheetCell::Kind::Text:
    case SheetCell::Kind::Number:
        break;
    }
    return nullptr;
}

QString sheetName(const QString& name) {
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString n = name;
    n.replace(forbidden, QStringLiteral(" "));
    n = n.trimmed().left(31);
    return n.isEmpty() ? QStringLiteral("Report") : n;
}

// Formats are made once per look and reused by every cell of that look.
class Formats {
  public:
    explicit Formats(lxw_workbook* workbook) : workbook_(workbook) {}

    lxw_format* get(const SheetCell& cell) {
        // Packs style and kind into one int, which leaves room for 16 kinds: style 2 with kind 1
        // gives 33. The number pattern is part of the key, so two Number cells with different
        // patterns get separate formats.
        const Key key{static_cast<int>(cell.style) * 16 + static_cast<int>(cell.kind), cell.numberFormat};
        // QHash::value gives null for a key it does not hold, so a miss falls through to create
        // the format.
        if (lxw_format* f = cache_.value(key))
            return f;
        lxw_format* f = workbook_add_format(workbook_);
        switch (cell.style) {
        case SheetCell::Style::Title:
            format_set_bold(f);
            format_set_font_size(f, 13);
            break;
        case SheetCell::Style::Label:
        case SheetCell::Style::Group:
            format_set_bold(f);
            break;
        case SheetCell::Style::Heading:
            format_set_bold(f);
            format_set_bg_color(f, 0xE4E4E4);
            format_set_bottom(f, LXW_BORDER_THIN);
            format_set_text_wrap(f);
            break;
        case SheetCell::Style::Subtotal:
            format_set_bold(f);
            format_set_italic(f);
            format_set_top(f, LXW_BORDER_THIN);
            break;
        case SheetCell::Style::Total:
            format_set_bold(f);
            format_set_top(f, LXW_BORDER_DOUBLE);
            break;
        case SheetCell::Style::Normal:
            break;
        }
        // Date kinds always take their fixed pattern and ignore numberFormat; a Number with an
        // empty pattern keeps the general format.
        if (const char* date = dateFormat(cell.kind))
            format_set_num_format(f, date);
        else if (cell.kind == SheetCell::Kind::Number && !cell.numberFormat.isEmpty())
            format_set_num_format(f, cell.numberFormat.toUtf8().constData());
        cache_.insert(key, f);
        return f;
    }

  private:
    using Key = std::pair<int, QString>;
    lxw_workbook* workbook_;
    QHash<Key, lxw_format*> cache_;
};

// Milliseconds fold into fractional seconds: 14:05:07.250 gives a seconds field of 7.25.
lxw_datetime excelDate(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

void writeSheet(lxw_worksheet* ws, Formats& formats, const SheetDocument& sheet) {
    for (int c = 0; c < sheet.columnWidths.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), sheet.columnWidths[c],
                             nullptr);
    // Freezes only the top rows; column 0 means no columns are frozen.
    if (sheet.freezeRows > 0)
        worksheet_freeze_panes(ws, static_cast<lxw_row_t>(sheet.freezeRows), 0);
    // In constant_memory mode libxlsxwriter accepts cells only in row order, which this row-major
    // loop keeps.
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            const SheetCell& cell = row[c];
            const auto rr = static_cast<lxw_row_t>(r);
            const auto cc = static_cast<lxw_col_t>(c);
            // Plain Normal text needs no format, so no format is created for the most common
            // cells.
            lxw_format* format = cell.style == SheetCell::Style::Normal && cell.kind == SheetCell::Kind::Text
                                     ? nullptr
                                     : formats.get(cell);
            // A null value leaves the cell empty, but a styled one still gets a blank cell, so
            // that headings, borders and total rules stay visible on empty cells.
            if (cell.value.isNull()) {
                if (format)
                    worksheet_write_blank(ws, rr, cc, format);
                continue;
            }
            switch (cell.kind) {
            case SheetCell::Kind::Number:
                worksheet_write_number(ws, rr, cc, cell.value.toDouble(), format);
                break;
            case SheetCell::Kind::Date:
            case SheetCell::Kind::DateTime:
            case SheetCell::Kind::Time: {
                lxw_datetime dt = excelDate(cell.value.toDateTime());
                worksheet_write_datetime(ws, rr, cc, &dt, format);
                break;
            }
            case SheetCell::Kind::Text: {
                const QString text = cell.value.toString();
                // An empty string is treated like a null: it is skipped, or written as a styled
                // blank.
                if (!text.isEmpty())
                    worksheet_write_string(ws, rr, cc, text.toUtf8().constData(), format);
                else if (format)
                    worksheet_write_blank(ws, rr, cc, format);
                break;
            }
            }
        }
    }
}

} // namespace

void XlsxWriter::write(const SheetDocument& sheet, const QString& path) {
    OutputFile::checkFolder(path);
    // Written beside the target under another name, then moved over it: a failed export leaves
    // no half-written file.
    QString partial;
    {
        // The temporary name is made in the target's folder so the final rename stays within one
        // file system; the XXXXXX part is filled in by QTemporaryFile.
        QTemporaryFile reserve(QFileInfo(path).absolutePath() + QStringLiteral("/.export-XXXXXX.xlsx"));
        // The name must outlive the QTemporaryFile, whose scope ends here; libxlsxwriter then
        // writes to the reserved, closed file.
        reserve.setAutoRemove(false);
        if (!reserve.open())
            throw ReportError(OutputFile::cannotWrite(path, reserve.errorString()));
        partial = reserve.fileName();
    }
    lxw_workbook_options options{};
    // Rows are flushed as they are written, which keeps memory flat for long reports but requires
    // the row order writeSheet keeps.
    options.constant_memory = LXW_TRUE;
    const QByteArray partialName = QFile::encodeName(partial);
    lxw_workbook* workbook = workbook_new_opt(partialName.constData(), &options);
    if (!workbook) {
        QFile::remove(partial);
        throw ReportError(
            OutputFile::cannotWrite(path, QStringLiteral("the spreadsheet could not be started.")));
    }
    const QByteArray name = sheetName(sheet.name).toUtf8();
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.constData());
    Formats formats(workbook);
    writeSheet(worksheet, formats, sheet);
    // Closing writes the file and frees the workbook, including every format held in the Formats
    // cache, so those pointers are dead after this call.
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        QFile::remove(partial);
        throw ReportError(OutputFile::cannotWrite(path, QString::fromUtf8(lxw_strerror(result))));
    }
    // QFile::rename does not overwrite an existing file, so the old export has to be removed
    // first.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(partial);
        throw ReportError(
            OutputFile::cannotWrite(path, QStringLiteral("the file already there cannot be replaced.")));
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw ReportError(
            OutputFile::cannotWrite(path, QStringLiteral("the file could not be moved into place.")));
    }
    // The reserved name was private to the user; the export is an ordinary file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace opd::reports
