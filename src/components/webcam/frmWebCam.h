#pragma once

#include <QDialog>
#include <QImage>
#include <optional>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QPushButton;
class QVideoWidget;

namespace opd::app {
class Messages;
}

namespace opd::components {

// "Take Photo": what the camera sees, and "&Capture" to keep a picture of it.
class frmWebCam : public QDialog {
    Q_OBJECT
  public:
    // The picture taken, or nothing when the user cancelled or the camera failed (said to the user).
    static std::optional<QImage> takePicture(app::Messages& messages, QWidget* parent);

    frmWebCam(app::Messages& messages, QWidget* parent = nullptr);
    ~frmWebCam() override;

    QImage picture;

  private:
    void cmdCapture_Click();

    app::Messages& messages_;
    QVideoWidget* viewfinder_;
    QPushButton* cmdCapture_;
    QPushButton* cmdCancel_;
    QCamera* camera_;
    QImageCapture* capture_;
    QMediaCaptureSession* session_;
};

} // namespace opd::components
