/*
 * Shows a live camera view in a modal dialog and returns one captured frame. takePicture runs the
 * dialog, and the dialog is accepted only when the image capture reports a picture, which it first
 * stores in the picture member. Camera and capture errors are reported through Messages; a camera
 * error also disables "&Capture", leaving only Cancel. The camera starts at the end of the
 * constructor and stops in the destructor.
 */
#include "frmWebCam.h"

#include "app/Messages.h"

#include <QCamera>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace opd::components {

std::optional<QImage> frmWebCam::takePicture(app::Messages& messages, QWidget* parent) {
    frmWebCam dialog(messages, parent);
    // Cancel, Escape and closing all reject the dialog; a null picture is refused too, so callers
    // never get an empty image.
    if (dialog.exec() != QDialog::Accepted || dialog.picture.isNull())
        return std::nullopt;
    return dialog.picture;
}

frmWebCam::frmWebCam(app::Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), session_(new QMediaCaptureSession(this)) {
    setObjectName(QStringLiteral("frmWebCam"));
    setWindowTitle(QStringLiteral("Take Photo"));
    viewfinder_ = new QVideoWidget(this);
    viewfinder_->setObjectName(QStringLiteral("vidCamera"));
    viewfinder_->setMinimumSize(480, 360);
    cmdCapture_ = new QPushButton(QStringLiteral("&Capture"), this);
    cmdCapture_->setObjectName(QStringLiteral("cmdCapture"));
    cmdCapture_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCapture_);
    buttons->addWidget(cmdCancel_);
    auto* page = new QVBoxLayout(this);
    page->addWidget(viewfinder_, 1);
    page->addLayout(buttons);

    camera_ = new QCamera(this);
    capture_ = new QImageCapture(this);
    session_->setCamera(camera_);
    session_->setImageCapture(capture_);
    session_->setVideoOutput(viewfinder_);

    connect(cmdCapture_, &QPushButton::clicked, this, &frmWebCam::cmdCapture_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Capturing is asynchronous: the picture arrives here after capture(), and only this handler
    // accepts the dialog.
    connect(capture_, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) {
        picture = image;
        accept();
    });
    // A failed capture keeps the dialog open so the user can try again.
    connect(capture_, &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& text) {
                messages_.exclamation(QStringLiteral("The camera could not take the picture: %1").arg(text),
                                      QStringLiteral("Photo"));
            });
    connect(camera_, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
        messages_.exclamation(QStringLiteral("The camera cannot be used: %1").arg(text),
                              QStringLiteral("Photo"));
        // After a camera error no capture can succeed, so only Cancel is left.
        cmdCapture_->setEnabled(false);
    });
    // Started after every signal is connected, so errors raised while the camera starts still
    // reach the handlers above.
    camera_->start();
}

frmWebCam::~frmWebCam() {
    camera_->stop();
}

void frmWebCam::cmdCapture_Click() {
    // The capture is not ready while the camera is still starting; the click is refused with a
    // message instead of being queued.
    if (!capture_->isReadyForCapture()) {
        messages_.information(QStringLiteral("The camera is not ready yet; try again in a moment."),
                              QStringLiteral("Photo"));
        return;
    }
    capture_->capture();
}

} // namespace opd::components
