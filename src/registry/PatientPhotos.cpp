/*
 * Reads and writes each patient's single photo in patient_data.tbPatientPhoto as JPEG bytes.
 * Whether that table exists is probed once per object and cached, so a database without it yields
 * null images instead of queries against a missing table. Storing a photo inserts the patient's
 * row, or overwrites it, inside a transaction.
 */
#include "PatientPhotos.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QBuffer>

namespace opd::registry {

// The probe runs only while the cache is empty. SQLite searches the attached schema's catalogue
// case-insensitively, while other databases ask information_schema for the lower-case name.
bool PatientPhotos::tableExists() {
    if (!tableExists_) {
        const QString probe =
            connection_.dialect().isSqlite()
                ? QStringLiteral("SELECT COUNT(*) FROM patient_data.sqlite_master WHERE type = 'table'"
                                 " AND lower(name) = 'tbpatientphoto'")
                : QStringLiteral(
                      "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'patient_data'"
                      " AND table_name = 'tbpatientphoto'");
        tableExists_ = connection_.scalar(probe).toInt() > 0;
    }
    return *tableExists_;
}

QImage PatientPhotos::photoOf(const QString& hospNum) {
    // A blank hospital number or a missing table returns a null image without querying the photo.
    if (hospNum.trimmed().isEmpty() || !tableExists())
        return {};
    const QByteArray bytes =
        connection_
            .scalar(QStringLiteral("SELECT Photo FROM patient_data.tbPatientPhoto WHERE HospNum = ?"),
                    {hospNum.trimmed()})
            .toByteArray();
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

void PatientPhotos::store(const QString& hospNum, const QImage& picture, const QString& takenBy) {
    const QString patient = hospNum.trimmed();
    if (patient.isEmpty())
        throw db::DbError(QStringLiteral("A photo needs the patient's hospital number."));
    if (picture.isNull())
        throw db::DbError(QStringLiteral("There is no picture to keep as the patient's photo."));
    // Only a picture wider or taller than largestSide is shrunk, keeping its proportions. For
    // example, 1280 by 720 becomes 480 by 270, while 400 by 300 is stored as it is.
    QImage scaled = picture;
    if (picture.width() > largestSide || picture.height() > largestSide)
        scaled = picture.scaled(largestSide, largestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Converted to RGB32 because JPEG keeps no alpha channel. A failed save throws before any
    // transaction is opened.
    if (!scaled.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 85) || bytes.isEmpty())
        throw db::DbError(QStringLiteral("The picture could not be made into a photo file."));
    db::TransactionGuard transaction(connection_);
    const QDateTime now = connection_.serverNow();
    connection_.execute(
        QStringLiteral("INSERT INTO patient_data.tbPatientPhoto (HospNum, Photo, TakenAt, TakenBy) "
                       "VALUES (?, ?, ?, ?) ON CONFLICT (HospNum) DO UPDATE SET "
                       "Photo = excluded.Photo, TakenAt = excluded.TakenAt, TakenBy = excluded.TakenBy"),
        {patient, bytes, now, takenBy});
    transaction.commit();
    // A successful write shows the table is there, so later reads skip the probe.
    tableExists_ = true;
}

} // namespace opd::registry
