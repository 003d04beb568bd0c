/*
 * Holds a query result in memory and reads its values by column name without regard to case: the
 * constructor builds a lower-case name index, and Row looks fields up through it and converts them
 * with the shared static converters, which map NULL to empty text, false, zero or an invalid
 * timestamp.
 */
#include "ResultSet.h"

#include "DbError.h"

namespace opd::db {

ResultSet::ResultSet(QStringList columns, std::vector<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {
    // Walking backwards lets the earlier column overwrite later ones: columns "ID" and "id" both
    // map "id" to 0.
    for (int i = columns_.size() - 1; i >= 0; --i)
        index_.insert(columns_[i].toLower(), i); // the first of equal names wins
}

int ResultSet::column(const QString& field) const {
    return index_.value(field.toLower(), -1);
}

ResultSet::Row ResultSet::first() const {
    if (rows_.empty())
        throw DbError(QStringLiteral("The query returned no row."));
    return Row(this, 0);
}

// A Row only points at its ResultSet, so it stays usable only while that set lives. An unknown
// field throws rather than reading as NULL, so a misspelt name shows up at once.
QVariant ResultSet::Row::value(const QString& field) const {
    const int c = set_->column(field);
    if (c < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection: field \"%1\".").arg(field));
    return set_->rows_[static_cast<size_t>(index_)][c];
}

QVariant ResultSet::Row::at(int column) const {
    return set_->rows_[static_cast<size_t>(index_)].at(column);
}

QString ResultSet::toText(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double: {
        // Plain decimal text: 12.5 not 1.25e+01, and no float noise.
        QString t = QString::number(v.toDouble(), 'f', 6);
        // The loop stops at the point, so 12.5 prints as "12.500000" and ends as "12.5", 3.0 ends
        // as "3", and 1200.0 keeps its own zeros as "1200".
        if (t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        return t;
    }
    default:
        return v.toString();
    }
}

bool ResultSet::toFlag(const QVariant& v) {
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    // Text is on for "true" in any case or for any number other than zero: " 1 " and "2.5" are on,
    // while "yes" fails to parse and is off.
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0.0;
    }
    default:
        return v.toDouble() != 0.0;
    }
}

QDateTime ResultSet::toDateTime(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return {};
    // Tries the space-separated form, then ISO with a T, then a bare date at midnight; only the
    // first 19 characters count, so fractional seconds or a zone suffix are ignored. Text matching
    // none gives an invalid QDateTime.
    QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t.left(19), Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

QString ResultSet::Row::text(const QString& field) const {
    return toText(value(field));
}

bool ResultSet::Row::flag(const QString& field) const {
    return toFlag(value(field));
}

double ResultSet::Row::number(const QString& field) const {
    const QVariant v = value(field);
    // NULL reads as 0; text that is not a number also ends as 0 through the QVariant conversion.
    return v.isNull() ? 0.0 : v.toDouble();
}

qint64 ResultSet::Row::integer(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? 0 : v.toLongLong();
}

QDateTime ResultSet::Row::dateTime(const QString& field) const {
    return toDateTime(value(field));
}

} // namespace opd::db
