#pragma once

#include "components/Component.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace opd::app {
class Messages;
}

namespace opd::components {

class ComponentRegistry;

// The webcam module: takes a patient's picture at the desk and keeps it as the patient's photo. A
// workstation without a camera says so and offers a picture file instead.
class clsOrvaleWebCam : public Component {
    Q_OBJECT
  public:
    static const QString programIdentifier;
    static void addTo(ComponentRegistry& registry, app::Messages& messages);

    explicit clsOrvaleWebCam(app::Messages& messages, QObject* parent = nullptr);

    // The patient's hospital number.
    QString IdNumber;
    // Keep the picture taken as the patient's photo.
    bool SaveToDatabase = false;
    // The window the camera and file dialogs open over.
    QWidget* parentWindow = nullptr;

    // True when a picture was taken (and kept, with SaveToDatabase). Throws DbError when it cannot
    // be kept.
    bool TakePhoto();
    // The patient's photo; a null image when there is none.
    QImage GetPhoto();
    // The last picture taken.
    QImage picture() const { return picture_; }

    // Where pictures come from: the system's cameras and a file dialog; tests give their own.
    std::function<bool()> hasCamera;
    std::function<std::optional<QImage>(QWidget*)> fromCamera;
    std::function<QString(QWidget*)> choosePictureFile;

    static QString noCameraQuestion();

  private:
    std::optional<QImage> pictureFromFile();

    app::Messages& messages_;
    QImage picture_;
};

} // namespace opd::components
