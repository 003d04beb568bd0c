/*
 * Holds the out-patient list as rows of display texts plus timestamp texts used for ordering. load
 * maps each fixed column to a result field by name, turns date fields into "yyyy-MM-dd hh:mm:ss"
 * texts and then into their list forms, and swaps the rows in under a model reset. sort orders the
 * rows by those timestamps for date columns and by case-insensitive text otherwise, and remembers
 * the key and direction that headerClicked flips. The vital-signs colour is a flag read by data;
 * changing it or a visit's completeness emits dataChanged so views repaint.
 */
#include "OutPatientListModel.h"

#include <algorithm>

namespace opd::registry {

namespace {

struct ColumnInfo {
    const char* header;
    int widthTwips;
    const char* field;
};

// Indexed by the Column enum, so the entries must keep its order; the third value is the result
// field each column reads.
constexpr std::array<ColumnInfo, OutPatientListModel::ColumnCount> columns = {{
    {"HOSPITAL #", 1800, "Hospital #"},
    {"OUTPATIENT #", 1800, "Admission #"},
    {"PATIENT NAME", 3500, "Patient Name"},
    {"CONSULTATION DATE", 2300, "Admission Date"},
    {"EXPIRATION", 1300, "ExpirationDate"},
    {"BILLING DATE", 1800, "BillingDate"},
    {"FILE NUM", 1000, "FileNum"},
    {"SERVICE", 1800, "Service"},
    {"COMPLETEVITALSIGNS", 0, "CompleteVitalSigns"},
    {"REGISTERED BY", 3500, "Registered By"},
    {"HOSTNAME", 3500, "HostName"},
    {"ER #", 3500, "ErNum"},
    {"REGISTRATION", 3500, "RegistrationType"},
    {"DISCHARGE DATE", 2300, "DcrDate"},
    {"DISPOSITION", 2600, "OPDStatus"},
}};

// A timestamp as "yyyy-MM-dd hh:mm:ss": SQLite hands the stored text, PostgreSQL a QDateTime. Done by
// hand, since Qt's formatting and parsing by pattern cost more than the rest of filling a row.
QString timestampText(const QVariant& v) {
    // A null value becomes empty, which orders before every real time.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime();
        const QDate d = t.date();
        const QTime h = t.time();
        return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), h.hour(),
                                 h.minute(), h.second());
    }
    // A date alone is given midnight so it has the same length and orders with full timestamps.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
    const QString t = v.toString().trimmed();
    // Stored text is cut to whole seconds when longer (fractions dropped), a 10-character date
    // gets midnight, and any other length is returned as it is.
    return t.size() >= 19 ? t.left(19) : (t.size() == 10 ? t + QStringLiteral(" 00:00:00") : t);
}

// Reads up to count characters from from, stopping at the end of the text, and assumes they are
// digits.
int digits(QStringView text, qsizetype from, qsizetype count) {
    int n = 0;
    for (qsizetype i = from; i < from + count && i < text.size(); ++i)
        n = n * 10 + (text[i].unicode() - u'0');
    return n;
}

// "01/05/2024" from "2024-01-05 ...".
QString listDate(const QString& timestamp) {
    // Text too short to hold a date is shown unchanged.
    if (timestamp.size() < 10)
        return timestamp;
    // Fixed positions of the "yyyy-MM-dd" prefix are rearranged into month/day/year.
    return timestamp.mid(5, 2) + QLatin1Char('/') + timestamp.mid(8, 2) + QLatin1Char('/') +
           timestamp.left(4);
}

// The form the list shows times in: "01/05/2024  9:05AM", as the database writes the consultation date.
QString listDateTime(const QString& timestamp) {
    if (timestamp.size() < 16)
        return listDate(timestamp);
    const int hour = digits(timestamp, 11, 2);
    // (hour + 11) % 12 + 1 maps 0 to 12, 9 to 9, 12 to 12 and 13 to 1; the width of 2 pads with a
    // blank, giving " 9". Seconds are dropped.
    return listDate(timestamp) + QLatin1Char(' ') + QStringLiteral("%1").arg((hour + 11) % 12 + 1, 2) +
           QLatin1Char(':') + timestamp.mid(14, 2) +
           (hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// Empty timestamps come first in ascending order; the texts order as time.
int compareTimes(const QString& a, const QString& b) {
    // Plain text order equals time order because every timestamp has the same zero-padded layout.
    return a.compare(b);
}

} // namespace

const QColor OutPatientListModel::incompleteVitalSignsColour = QColor(255, 128, 0);

// Any other code, blank included, gives no label.
QString OutPatientListModel::disposition(const QString& opdStatus) {
    const QString s = opdStatus.trimmed();
    if (s == QLatin1String("E"))
        return QStringLiteral("Consultation");
    if (s == QLatin1String("D"))
        return QStringLiteral("D.O.A / Natural Death");
    if (s == QLatin1String("A"))
        return QStringLiteral("For Admission");
    if (s == QLatin1String("M"))
        return QStringLiteral("DAMA/HAMA");
    return {};
}

QString OutPatientListModel::header(int column) {
    return QString::fromLatin1(columns.at(static_cast<size_t>(column)).header);
}

int OutPatientListModel::widthTwips(int column) {
    return columns.at(static_cast<size_t>(column)).widthTwips;
}

void OutPatientListModel::load(const db::ResultSet& result) {
    // Per model column, the index of its field in the result; columns whose index is negative stay
    // empty in every row.
    std::array<int, ColumnCount> at{};
    for (int c = 0; c < ColumnCount; ++c)
        at[static_cast<size_t>(c)] =
            result.column(QString::fromLatin1(columns[static_cast<size_t>(c)].field));
    // AdmDate is not shown but backs the ordering of the admission-number and consultation-date
    // columns.
    const int admDateAt = result.column(QStringLiteral("AdmDate"));

    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(result.size()));
    for (int r = 0; r < result.size(); ++r) {
        const QVariantList& values = result.values(r);
        Row row;
        for (int c = 0; c < ColumnCount; ++c) {
            const int i = at[static_cast<size_t>(c)];
            if (i >= 0)
                row.text[static_cast<size_t>(c)] = db::ResultSet::toText(values.at(i));
        }
        if (admDateAt >= 0)
            row.admDate = timestampText(values.at(admDateAt));
        // The raw text is replaced by the list form, while the timestamp is kept for ordering.
        if (const int i = at[Expiration]; i >= 0) {
            row.expiration = timestampText(values.at(i));
            row.text[Expiration] = listDate(row.expiration);
        }
        if (const int i = at[BillingDate]; i >= 0) {
            row.billing = timestampText(values.at(i));
            row.text[BillingDate] = listDateTime(row.billing);
        }
        if (const int i = at[DischargeDate]; i >= 0) {
            row.discharge = timestampText(values.at(i));
            row.text[DischargeDate] = listDateTime(row.discharge);
        }
        // A visit not discharged has no disposition, whatever its status says.
        row.text[Disposition] = row.discharge.isEmpty() ? QString() : disposition(row.text[Disposition]);
        rows.push_back(std::move(row));
    }
    // The rows are built first, so views never see a half-filled list.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void OutPatientListModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void OutPatientListModel::setColourIncompleteVitalSigns(bool on) {
    // Returning on no change avoids a needless repaint of every row.
    if (colour_ == on)
        return;
    colour_ = on;
    // Only the foreground role is announced, since no text changed.
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::ForegroundRole});
}

bool OutPatientListModel::hasIncompleteVitalSigns(int row) const {
    // Only the text "0" counts as incomplete; "1" or an empty cell does not.
    return rows_[static_cast<size_t>(row)].text[CompleteVitalSigns] == QLatin1String("0");
}

void OutPatientListModel::setCompleteVitalSigns(const QString& idNum, bool complete) {
    // Every row with that admission number is updated, compared after trimming.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].text[AdmissionNumber].trimmed() != idNum.trimmed())
            continue;
        rows_[i].text[CompleteVitalSigns] = complete ? QStringLiteral("1") : QStringLiteral("0");
        const int row = static_cast<int>(i);
        Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::DisplayRole, Qt::ForegroundRole});
    }
}

OutPatientVisit OutPatientListModel::visit(int index) const {
    const Row& r = row(index);
    OutPatientVisit v;
    v.hospNum = r.text[HospitalNumber];
    v.idNum = r.text[AdmissionNumber];
    v.patientName = r.text[PatientName];
    v.admDate = r.text[ConsultationDate];
    v.billingDate = r.text[BillingDate];
    // Invalid when the row had no AdmDate.
    v.admDateTime = QDateTime::fromString(r.admDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v;
}

// Newest consultation first, since the admission number orders by consultation time.
void OutPatientListModel::defaultOrder() {
    sort(AdmissionNumber, Qt::DescendingOrder);
}

void OutPatientListModel::headerClicked(int column) {
    // The direction flips from the last sort whatever its column: after an ascending sort, a click
    // on another column sorts it descending.
    sort(column, sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void OutPatientListModel::sort(int column, Qt::SortOrder order) {
    // Out-of-range columns are ignored and the remembered key is kept.
    if (column < 0 || column >= ColumnCount)
        return;
    sortKey_ = column;
    sortOrder_ = order;
    auto compare = [column](const Row& a, const Row& b) {
        switch (column) {
        case AdmissionNumber:
        case ConsultationDate:
            return compareTimes(a.admDate, b.admDate);
        case Expiration:
            return compareTimes(a.expiration, b.expiration);
        case BillingDate:
            return compareTimes(a.billing, b.billing);
        case DischargeDate:
            return compareTimes(a.discharge, b.discharge);
        default:
            return a.text[static_cast<size_t>(column)].compare(b.text[static_cast<size_t>(column)],
                                                               Qt::CaseInsensitive);
        }
    };
    beginResetModel();
    // Stable, so rows that compare equal keep their previous order; descending tests c > 0 rather
    // than reversing, which keeps ties in that order too.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        const int c = compare(a, b);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    endResetModel();
}

int OutPatientListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OutPatientListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OutPatientListModel::data(const QModelIndex& index, int role) const {
    // Rows beyond the list give no data.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return row(index.row()).text[static_cast<size_t>(index.column())];
    // With colouring off no foreground is given, so the view uses its default.
    if (role == Qt::ForegroundRole && colour_)
        return hasIncompleteVitalSigns(index.row()) ? incompleteVitalSignsColour : QColor(Qt::black);
    return {};
}

QVariant OutPatientListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers come from the column table; anything else falls back to the
    // base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return header(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace opd::registry
