#include "PatientPhotos.h"

#include "db/Connection.h"

namespace opd::registry {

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
    if (hospNum.trimmed().isEmpty() || !tableExists())
        return {};
    const QByteArray bytes =
        connection_
            .scalar(QStringLiteral("SELECT Photo FROM patient_data.tbPatientPhoto WHERE HospNum = ?"),
                    {hospNum.trimmed()})
            .toByteArray();
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
}

} // namespace opd::registry
