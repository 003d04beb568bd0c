/*
 * Nursing tab that shows and edits a visit's patient profile. It has four groups of check boxes,
 * ten history and examination text boxes, and a read-only header with the chief complaint and
 * manner of admission. Each check box's index lines up with the code at the same index in its
 * NursingRecord group, so loading ticks boxes by code and saving collects codes by ticked box. The
 * tab starts locked. Edit unlocks it, Save writes through NursingRecord and locks again only on
 * success, and Refresh reloads and locks.
 */
#include "NursingTabs.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

const QString tabName = QStringLiteral("frmFinal");
// Indexed by group number, so the order must match NursingRecord::groups(); each name prefixes its
// boxes' object names.
const char* const groupNames[NurseProfile::GroupCount] = {"chkAllergy", "chkPH", "chkFH", "chkPSH"};
// Indexed by NurseProfile::Text; the first entry is the brief history, which gets the taller box.
const char* const textNames[NurseProfile::TextCount] = {
    "txtBriefHistory", "txtSkin",      "txtHeadNeck",  "txtThorax", "txtAbdomen",
    "txtExtremeties",  "txtLympNodes", "txtGenitalia", "txtRectal", "txtNeurological"};

} // namespace

PatientProfileTab::PatientProfileTab(NursingServices services, QWidget* parent)
    : NursingTab(std::move(services), parent) {
    setObjectName(QStringLiteral("tabPatientProfile"));
    auto* outer = new QVBoxLayout(this);
    // The visit's chief complaint and how the patient came, read with the window's header.
    auto* admission = new QGridLayout;
    // Makes a read-only header box that takes focus only on click, so tabbing skips it.
    const auto shown = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
        return box;
    };
    txtChiefComplaints_ = shown("txtChiefComplaints");
    txtMannerOfAdmission_ = shown("txtMannerOfAdmission");
    admission->addWidget(new QLabel(QStringLiteral("Chief Complaints"), this), 0, 0);
    admission->addWidget(txtChiefComplaints_, 0, 1);
    admission->addWidget(new QLabel(QStringLiteral("Manner of Admission"), this), 0, 2);
    admission->addWidget(txtMannerOfAdmission_, 0, 3);
    admission->setColumnStretch(1, 3);
    admission->setColumnStretch(3, 1);
    outer->addLayout(admission);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    auto* layout = new QHBoxLayout(page);

    auto* checks = new QVBoxLayout;
    for (int g = 0; g < NurseProfile::GroupCount; ++g) {
        const ProfileGroup& group = NursingRecord::groups()[static_cast<size_t>(g)];
        auto* box = new QGroupBox(group.title, page);
        auto* grid = new QGridLayout(box);
        // Groups with more than eight captions use three columns. For example, with nine captions,
        // caption 7 lands at row 7/3 = 2, column 7%3 = 1.
        const int columns = group.captions.size() > 8 ? 3 : 2;
        for (int i = 0; i < group.captions.size(); ++i) {
            auto* check = new QCheckBox(group.captions[i], box);
            // For example, the fourth allergy box is named "chkAllergy_3".
            check->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(groupNames[g])).arg(i));
            grid->addWidget(check, i / columns, i % columns);
            // The group index and box are captured so the group's limit can be checked on each
            // click.
            connect(check, &QCheckBox::clicked, this, [this, g, check] { checked(g, check); });
            boxes_[g] << check;
        }
        checks->addWidget(box);
    }
    checks->addStretch(1);
    layout->addLayout(checks);

    auto* exam = new QGroupBox(QStringLiteral("History and Physical Examination"), page);
    auto* grid = new QGridLayout(exam);
    for (int t = 0; t < NurseProfile::TextCount; ++t) {
        auto* box = new QPlainTextEdit(exam);
        box->setObjectName(QLatin1String(textNames[t]));
        box->setTabChangesFocus(true);
        // The brief history box is four lines tall and the others are two. The 12 pixels allow for
        // the frame.
        box->setFixedHeight(box->fontMetrics().lineSpacing() * (t == 0 ? 4 : 2) + 12);
        auto* label = new QLabel(NursingRecord::textCaption(NurseProfile::Text(t)), exam);
        label->setBuddy(box);
        grid->addWidget(label, t, 0, Qt::AlignTop);
        grid->addWidget(box, t, 1);
        texts_[t] = box;
    }
    layout->addWidget(exam, 1);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    cmdUpdate_ = button(QStringLiteral("Ed&it"), QStringLiteral("cmdUpdate"));
    cmdSaveprofile_ = button(QStringLiteral("&Save"), QStringLiteral("cmdSaveprofile"));
    auto* cmdRefresh = button(QStringLiteral("&Refresh"), QStringLiteral("cmdProfileRefresh"));
    auto* cmdExit = button(QStringLiteral("E&xit"), QStringLiteral("cmdEXitProfile"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdUpdate_);
    buttons->addWidget(cmdSaveprofile_);
    buttons->addWidget(cmdRefresh);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    outer->addLayout(buttons);
    // Edit unlocks the text boxes and Save, then puts the cursor in the brief history.
    connect(cmdUpdate_, &QPushButton::clicked, this, [this] {
        lock(false);
        texts_[NurseProfile::BriefHistory]->setFocus();
    });
    connect(cmdSaveprofile_, &QPushButton::clicked, this, [this] { save(); });
    // Refresh runs through runAction under the tab's name, just as load() does.
    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        app::runAction(services_.context.messages, tabName, QStringLiteral("LoadProfile"),
                       [this] { LoadProfile(); });
    });
    connect(cmdExit, &QPushButton::clicked, this, [this] { services_.exit(); });
    // Starts locked, so nothing can be saved before Edit is pressed.
    lock(true);
}

// The cursor goes back to the start so a long complaint shows its beginning, not its end.
void PatientProfileTab::showAdmission(const QString& chiefComplaint, const QString& mannerOfAdmission) {
    txtChiefComplaints_->setText(chiefComplaint);
    txtChiefComplaints_->setCursorPosition(0);
    txtMannerOfAdmission_->setText(mannerOfAdmission);
}

// The argument is not used; every load reads the profile the same way.
void PatientProfileTab::load(bool) {
    app::runAction(services_.context.messages, tabName, QStringLiteral("LoadProfile"),
                   [this] { LoadProfile(); });
}

// Only the text boxes and Save are locked. The check boxes stay clickable in both states.
void PatientProfileTab::lock(bool locked) {
    for (QPlainTextEdit* box : texts_)
        box->setReadOnly(locked);
    cmdSaveprofile_->setEnabled(!locked);
    cmdSaveprofile_->setToolTip(locked ? QStringLiteral("Press Edit to change the profile first.")
                                       : QString());
}

// A box is ticked when the profile's codes for its group contain the code at the box's index.
// Loading leaves the tab locked.
void PatientProfileTab::LoadProfile() {
    const NurseProfile p = NursingRecord(connection()).profile(hospNum(), idNum());
    for (int g = 0; g < NurseProfile::GroupCount; ++g) {
        const QStringList& codes = NursingRecord::groups()[static_cast<size_t>(g)].codes;
        for (int i = 0; i < boxes_[g].size(); ++i)
            boxes_[g][i]->setChecked(p.codes[g].contains(codes[i]));
    }
    for (int t = 0; t < NurseProfile::TextCount; ++t)
        texts_[t]->setPlainText(p.texts[t]);
    lock(true);
}

// Only a new tick is checked; unticking never hits the limit. For example, with a limit of 3, a
// fourth tick shows the group's limit text and the box is unticked again.
void PatientProfileTab::checked(int group, QCheckBox* box) {
    if (!box->isChecked())
        return;
    const ProfileGroup& g = NursingRecord::groups()[static_cast<size_t>(group)];
    int count = 0;
    for (QCheckBox* b : boxes_[group])
        count += b->isChecked() ? 1 : 0;
    if (count > g.limit) {
        services_.context.messages.information(g.limitText);
        box->setChecked(false);
    }
}

// Codes are collected in box order, with one code per ticked box.
void PatientProfileTab::save() {
    NurseProfile p;
    for (int g = 0; g < NurseProfile::GroupCount; ++g) {
        const QStringList& codes = NursingRecord::groups()[static_cast<size_t>(g)].codes;
        for (int i = 0; i < boxes_[g].size(); ++i)
            if (boxes_[g][i]->isChecked())
                p.codes[g] << codes[i];
    }
    for (int t = 0; t < NurseProfile::TextCount; ++t)
        p.texts[t] = texts_[t]->toPlainText();
    try {
        NursingRecord(connection()).saveProfile(hospNum(), idNum(), p, employee());
    } catch (const db::DbError& e) {
        services_.context.messages.exclamation(
            e.isBusy() ? db::Connection::busyMessage()
                       : QStringLiteral("Error While Saving Patient Profile  ") + e.message());
        return;
    }
    // The tab is locked only after a successful save.
    lock(true);
}

} // namespace opd::clinical
