/*
 * Shows the About dialog. A bold version line sits above a fixed 440 by 200 viewport, and the
 * credits label is a child of that viewport, so only the part inside it can be seen. A 40 ms timer
 * calls scroll, which moves the label up one pixel per tick. Once the label has fully left the
 * top, scroll puts it back at the bottom.
 */
#include "frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace opd::mainwindow {

QString frmAbout::creditsText() {
    return QStringLiteral(
        "OPD Registration\n\n"
        "The out-patient department module of the hospital information system:\n"
        "registration, charges, departmental requests, assessments,\n"
        "clinical records and reports.\n\n"
        "Built with Qt, SQLite, PostgreSQL, libsodium,\nlibxlsxwriter and zint.\n\n"
        "ICD-10-CM diagnosis codes (FY2025, April 2025 update).\n"
        "Source: CDC/NCHS, ICD-10-CM.\n"
        "Their use here does not imply endorsement by CDC or HHS.\n"
        "ICD-10 is (c) World Health Organization.\n");
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About OPD Registration"));
    // OPD_VERSION has to expand to a string literal, because QStringLiteral accepts only a
    // literal.
    auto* version = new QLabel(QStringLiteral("OPD Registration v%1").arg(QStringLiteral(OPD_VERSION)), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont font = version->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 3);
    version->setFont(font);
    viewport_ = new QWidget(this);
    viewport_->setFixedSize(440, 200);
    credits_ = new QLabel(creditsText(), viewport_);
    credits_->setObjectName(QStringLiteral("fraCredits"));
    credits_->setAlignment(Qt::AlignHCenter);
    credits_->setFixedWidth(440);
    // With the width fixed, adjustSize sets the height to fit every line of the credits. scroll
    // relies on that height to know when to wrap.
    credits_->adjustSize();
    // The label starts with only its top pixel row showing, just inside the bottom edge of the
    // viewport.
    credits_->move(0, viewport_->height() - 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(version);
    layout->addWidget(viewport_);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The dialog is locked to its laid-out size and cannot be resized.
    setFixedSize(sizeHint());
    // The credits move up and start again from the bottom once they have left the top.
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &frmAbout::scroll);
    timer_.start();
}

void frmAbout::scroll() {
    // Moving one pixel every 40 ms gives 25 pixels a second. For a label 300 pixels high, top runs
    // from 199 down to -300, and on the next tick -301 resets it to 199. One full pass therefore
    // takes about 500 ticks, or 20 seconds.
    int top = credits_->y() - 1;
    if (top < -credits_->height())
        top = viewport_->height() - 1;
    credits_->move(0, top);
}

} // namespace opd::mainwindow
