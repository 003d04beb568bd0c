/*
 * A frameless splash window, centred on the primary screen, with a title and a read-only log.
 * ShowStartupProgress puts each new line at the top of the log and lets the window repaint, and
 * log() returns the whole text.
 */
#include "frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace opd::app {

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("OPD Registration"));
    auto* title = new QLabel(QStringLiteral("OPD Registration"), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 8);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setObjectName(QStringLiteral("txtLog"));
    txtLog_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(txtLog_);
    setStyleSheet(QStringLiteral("frmSplash { background: #f4f7fb; border: 1px solid #6a8caf; }"));
    resize(460, 260);
    // Subtracting the widget's own centre from the screen's centre puts the window's middle on the
    // screen's middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::ShowStartupProgress(const QString& text) {
    const QString previous = txtLog_->toPlainText();
    txtLog_->setPlainText(previous.isEmpty() ? text : text + QLatin1Char('\n') + previous);
    // Processing pending events lets the window repaint while startup work keeps the event loop
    // busy.
    QApplication::processEvents();
}

QString frmSplash::log() const {
    return txtLog_->toPlainText();
}

} // namespace opd::app
