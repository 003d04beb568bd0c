#include "DemoHospital.h"

#include "db/DbError.h"
#include "demo/Generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace opd::cli {

const QString DemoHospital::icd10FileName = QStringLiteral("icd10cm_codes.tsv");

DemoHospital::DemoHospital(db::Connection& connection, Options options)
    : connection_(connection), options_(std::move(options)) {}

QString DemoHospital::icd10File() const {
    const QString folder = options_.dataFolder.isEmpty()
                               ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"))
                               : options_.dataFolder;
    const QString path = QDir(folder).filePath(icd10FileName);
    if (!QFileInfo(path).isFile())
        throw db::DbError(
            QStringLiteral("The ICD-10 code list %1 is missing: the demo hospital loads it. Put "
                           "%2 into the data folder beside the program.")
                .arg(QDir::toNativeSeparators(path), icd10FileName));
    return path;
}

DemoHospital::Summary DemoHospital::generate(const std::function<void(const QString&)>& progress) {
    demo::Generator generator(connection_, options_, icd10File(), progress);
    return generator.run();
}

} // namespace opd::cli
