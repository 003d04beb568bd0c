/*
 * Takes a patient's photo from a camera, or from a picture file when no camera is found, and reads
 * and writes it through registry::PatientPhotos. The hasCamera, fromCamera and choosePictureFile
 * hooks get defaults in the constructor and can be replaced before TakePhoto runs. TakePhoto picks
 * the camera path or asks about a file, keeps the result in picture_ and, only with
 * SaveToDatabase, stores it. It uses the current user's connection when there is a current user,
 * otherwise the component's own.
 */
#include "clsOrvaleWebCam.h"

#include "app/Messages.h"
#include "components/ComponentRegistry.h"
#include "components/CurrentUser.h"
#include "db/DbError.h"
#include "frmWebCam.h"
#include "registry/PatientPhotos.h"

#include <QCameraDevice>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMediaDevices>
#include <QStandardPaths>

namespace opd::components {

const QString clsOrvaleWebCam::programIdentifier = QStringLiteral("prjOrvaleWebCam.ClsOrvaleWebCam");

void clsOrvaleWebCam::addTo(ComponentRegistry& registry, app::Messages& messages) {
    // The factory captures messages by reference, so that Messages object must outlive the
    // registry and every component it makes.
    registry.add(programIdentifier, [&messages] { return std::make_unique<clsOrvaleWebCam>(messages); });
}

namespace {

// Builds the file-dialog filter from the formats QImageReader can read on this system, e.g.
// "Pictures (*.bmp *.jpg *.png)", so every file offered can also be loaded.
QString pictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

clsOrvaleWebCam::clsOrvaleWebCam(app::Messages& messages, QObject* parent)
    : Component(programIdentifier, parent), messages_(messages) {
    // The defaults use the system's video inputs, the frmWebCam dialog and a file dialog; each
    // hook can be replaced after construction.
    hasCamera = [] { return !QMediaDevices::videoInputs().isEmpty(); };
    fromCamera = [this](QWidget* parentWidget) { return frmWebCam::takePicture(messages_, parentWidget); };
    choosePictureFile = [](QWidget* parentWidget) {
        // A pictures folder that does not exist would be offered as a file name.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
        return QFileDialog::getOpenFileName(parentWidget, QStringLiteral("Patient's Photo"), folder,
                                            pictureFilter());
    };
}

QString clsOrvaleWebCam::noCameraQuestion() {
    return QStringLiteral(
        "There is no camera on this computer.\nDo you want to take the patient's photo from a "
        "picture file instead?");
}

bool clsOrvaleWebCam::TakePhoto() {
    // The number is trimmed once here and that trimmed value is what gets stored; a blank number
    // returns false before any camera or question is shown.
    const QString patient = IdNumber.trimmed();
    if (patient.isEmpty())
        return false;
    std::optional<QImage> taken;
    // An unset hasCamera counts as no camera, so the clerk is asked about a file; an unset
    // fromCamera gives no picture.
    if (hasCamera && hasCamera())
        taken = fromCamera ? fromCamera(parentWindow) : std::nullopt;
    else if (messages_.question(noCameraQuestion(), QStringLiteral("Photo")) == app::Messages::Answer::Yes)
        taken = pictureFromFile();
    // A cancelled dialog, a refused question and a null image all end here with false, and
    // picture_ keeps the previous picture.
    if (!taken || taken->isNull())
        return false;
    // picture_ is set before the store, so picture() still returns the new picture when storing
    // throws.
    picture_ = *taken;
    if (SaveToDatabase) {
        db::Connection* connection = currentUser() ? currentUser()->sqlconnection() : this->connection();
        if (!connection)
            throw db::DbError(QStringLiteral("The webcam has no database connection to keep the photo in."));
        registry::PatientPhotos(*connection)
            .store(patient, picture_, currentUser() ? currentUser()->EmployeeCode : QString());
    }
    return true;
}

std::optional<QImage> clsOrvaleWebCam::pictureFromFile() {
    const QString file = choosePictureFile ? choosePictureFile(parentWindow) : QString();
    if (file.isEmpty())
        return std::nullopt;
    QImageReader reader(file);
    // Applies the orientation recorded in the file, so a photo taken on its side is read upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // An unreadable file is reported to the clerk with the reader's own error text, then treated
    // like a cancelled choice.
    if (image.isNull()) {
        messages_.exclamation(QStringLiteral("The file %1 is not a picture that can be read (%2).")
                                  .arg(file, reader.errorString()),
                              QStringLiteral("Photo"));
        return std::nullopt;
    }
    return image;
}

QImage clsOrvaleWebCam::GetPhoto() {
    db::Connection* connection = currentUser() ? currentUser()->sqlconnection() : this->connection();
    // No connection or a blank number gives a null image instead of an error.
    if (!connection || IdNumber.trimmed().isEmpty())
        return {};
    return registry::PatientPhotos(*connection).photoOf(IdNumber);
}

} // namespace opd::components
