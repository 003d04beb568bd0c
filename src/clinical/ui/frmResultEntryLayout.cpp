// The controls of the result entry window and where they sit.
#include "frmResultEntry.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

// Creates a line edit that can be found by its object name. A read-only box takes focus only on a
// click, so Tab passes over it. When characters is positive, the minimum width is the advance of
// that many 'W' characters in the box's own font; 10, for example, gives the width of ten W's. A
// value of 0 keeps Qt's default width.
QLineEdit* box(QWidget* parent, const QString& name, bool readOnly, int characters = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    if (readOnly)
        edit->setFocusPolicy(Qt::ClickFocus);
    if (characters > 0)
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('W'))));
    return edit;
}

// Builds a small "..." search button. Its width is the advance of four dots plus 12 pixels, so the
// three dots fit inside the frame. NoFocus keeps it out of the Tab chain, so keyboard entry moves
// from box to box and the button is reached with the mouse.
QPushButton* dots(QWidget* parent, const QString& name, const QString& tip) {
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The date shows as month/day/year, and a calendar pops up for picking.
QDateEdit* dateBox(QWidget* parent, const QString& name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// The time shows as 12-hour time with seconds and an AM/PM marker.
QTimeEdit* timeBox(QWidget* parent, const QString& name) {
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    return edit;
}

// setTabChangesFocus makes Tab move to the next control instead of inserting a tab character, so
// the keyboard can walk through the result boxes.
QPlainTextEdit* textBox(QWidget* parent, const QString& name) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setTabChangesFocus(true);
    return edit;
}

} // namespace

// Builds the whole window: the four entry sections are stacked in a scroll area, and the button
// row sits outside it. It fills every member pointer it uses (the name boxes, lines_, texts_,
// profile_, the cmd buttons), so it must run before any of them is touched.
void frmResultEntry::buildLayout() {
    // On a low screen the entries scroll and the buttons stay in sight below them.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrEntries"));
    scroll->setFrameShape(QFrame::NoFrame);
    // widgetResizable lets the body follow the viewport's width. With the horizontal scroll bar
    // always off, the sections are squeezed to fit the width, and only vertical scrolling happens.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* entries = new QVBoxLayout(body);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->addWidget(patientFrame());
    entries->addWidget(linesFrame());
    entries->addWidget(diagnosisFrame());
    // The result tabs get stretch 1 and the frames above get none, so any spare height goes to the
    // tabs.
    entries->addWidget(resultTabs(), 1);
    // The scroll area takes ownership of body.
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttonRow());
}

// Builds the top band: a Patient group that grows with the window, and a Visit group at its
// natural width beside it. Every line edit made here is read-only, and the search button and the
// sex buttons start disabled.
QWidget* frmResultEntry::patientFrame() {
    auto* frame = new QWidget(this);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);

    auto* patient = new QGroupBox(QStringLiteral("Patient"), frame);
    auto* grid = new QGridLayout(patient);
    txtLastName_ = box(patient, QStringLiteral("txtLastName"), true, 10);
    txtFirstName_ = box(patient, QStringLiteral("txtFirstName"), true, 10);
    txtMiddleName_ = box(patient, QStringLiteral("txtMiddleName"), true, 8);
    cmdLastName_ =
        dots(patient, QStringLiteral("cmdLastName"), QStringLiteral("Find the patient in the master file"));
    // Nothing in this file enables the search button again.
    cmdLastName_->setEnabled(false);
    optMale_ = new QRadioButton(QStringLiteral("&Male"), patient);
    optMale_->setObjectName(QStringLiteral("optMale"));
    optFemale_ = new QRadioButton(QStringLiteral("&Female"), patient);
    optFemale_->setObjectName(QStringLiteral("optFemale"));
    for (QRadioButton* o : {optMale_, optFemale_})
        o->setEnabled(false); // the sex comes from the patient's record
    txtBirthDate_ = box(patient, QStringLiteral("txtBirthDate"), true, 7);
    txtAge_ = box(patient, QStringLiteral("txtAge"), true, 3);
    txtAddress_ = box(patient, QStringLiteral("txtAddress"), true, 20);
    // Each label sits in row 0 above its box in row 1. Columns 3 to 5 hold the search button and
    // the two radio buttons and have no labels.
    grid->addWidget(new QLabel(QStringLiteral("Last Name"), patient), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("First Name"), patient), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Middle Name"), patient), 0, 2);
    grid->addWidget(txtLastName_, 1, 0);
    grid->addWidget(txtFirstName_, 1, 1);
    grid->addWidget(txtMiddleName_, 1, 2);
    grid->addWidget(cmdLastName_, 1, 3);
    grid->addWidget(optMale_, 1, 4);
    grid->addWidget(optFemale_, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Birth Date"), patient), 0, 6);
    grid->addWidget(txtBirthDate_, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Age"), patient), 0, 7);
    grid->addWidget(txtAge_, 1, 7);
    grid->addWidget(new QLabel(QStringLiteral("Address"), patient), 0, 8);
    grid->addWidget(txtAddress_, 1, 8);
    // Only the address column stretches, so the name boxes keep their minimum widths and the
    // address takes any extra room.
    grid->setColumnStretch(8, 1);
    row->addWidget(patient, 1);

    auto* visit = new QGroupBox(QStringLiteral("Visit"), frame);
    auto* v = new QGridLayout(visit);
    txtHospNum_ = box(visit, QStringLiteral("txtHospNum"), true, 5);
    txtOPDNum_ = box(visit, QStringLiteral("txtOPDNum"), true, 6);
    txtAdmissionDate_ = box(visit, QStringLiteral("txtAdmissionDate"), true, 14);
    v->addWidget(new QLabel(QStringLiteral("Hospital #"), visit), 0, 0);
    v->addWidget(new QLabel(QStringLiteral("OPD #"), visit), 0, 1);
    v->addWidget(new QLabel(QStringLiteral("Adm. Date"), visit), 0, 2);
    v->addWidget(txtHospNum_, 1, 0);
    v->addWidget(txtOPDNum_, 1, 1);
    v->addWidget(txtAdmissionDate_, 1, 2);
    row->addWidget(visit);
    return frame;
}

// Builds one grid row per service line: k runs from 0 to VisitResult::lines - 1 and uses grid row
// k+1, because row 0 holds the two date-time headings. Across columns 0 to 11 each row has a
// service label, code, button and name, then the start date and time, the end date and time, and a
// doctor label, code, button and name.
QWidget* frmResultEntry::linesFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Services and Doctors"), this);
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("Service Start Date and Time"), frame), 0, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Service End Date and Time"), frame), 0, 6, 1, 2);
    // The search buttons keep their numbers: 1 and 6-9 for services, 3 and 10-13 for doctors.
    const int serviceButtons[] = {1, 6, 7, 8, 9}, doctorButtons[] = {3, 10, 11, 12, 13};
    // The button-number arrays have five entries and are indexed by k, so VisitResult::lines must
    // not exceed 5.
    for (int k = 0; k < VisitResult::lines; ++k) {
        const int r = k + 1;
        // txtService_ holds two boxes per line. The even index 2k is the typed code, editable and
        // limited to 10 characters; the odd index 2k+1 is the read-only name. For k = 2 these are
        // txtService_4 and txtService_5.
        txtService_[2 * k] = box(frame, QStringLiteral("txtService_%1").arg(2 * k), false, 3);
        txtService_[2 * k + 1] = box(frame, QStringLiteral("txtService_%1").arg(2 * k + 1), true, 12);
        cmdService_[k] =
            dots(frame, QStringLiteral("cmd_%1").arg(serviceButtons[k]), QStringLiteral("List the services"));
        txtService_[2 * k]->setMaxLength(10);
        auto* label = new QLabel(QStringLiteral("Service %1").arg(r), frame);
        label->setBuddy(txtService_[2 * k]);
        grid->addWidget(label, r, 0);
        grid->addWidget(txtService_[2 * k], r, 1);
        grid->addWidget(cmdService_[k], r, 2);
        grid->addWidget(txtService_[2 * k + 1], r, 3);
        // The braces fill lines_[k] in member order, and the four lines below read the members as
        // startDate, startTime, endDate and endTime, so the brace order must match the type's
        // field order.
        lines_[k] = {dateBox(frame, QStringLiteral("dtServStartDate_%1").arg(k)),
                     timeBox(frame, QStringLiteral("dtServStartTime_%1").arg(k)),
                     dateBox(frame, QStringLiteral("dtServEndDate_%1").arg(k)),
                     timeBox(frame, QStringLiteral("dtServEndTime_%1").arg(k))};
        grid->addWidget(lines_[k].startDate, r, 4);
        grid->addWidget(lines_[k].startTime, r, 5);
        grid->addWidget(lines_[k].endDate, r, 6);
        grid->addWidget(lines_[k].endTime, r, 7);

        // Doctors use the same pairing: txtDoctor_[2k] is the 10-character code and
        // txtDoctor_[2k+1] the read-only name.
        txtDoctor_[2 * k] = box(frame, QStringLiteral("txtDoctor_%1").arg(2 * k), false, 3);
        txtDoctor_[2 * k + 1] = box(frame, QStringLiteral("txtDoctor_%1").arg(2 * k + 1), true, 14);
        txtDoctor_[2 * k]->setMaxLength(10);
        cmdDoctor_[k] =
            dots(frame, QStringLiteral("cmd_%1").arg(doctorButtons[k]), QStringLiteral("List the doctors"));
        auto* doctor = new QLabel(QStringLiteral("Doctor %1").arg(r), frame);
        doctor->setBuddy(txtDoctor_[2 * k]);
        grid->addWidget(doctor, r, 8);
        grid->addWidget(txtDoctor_[2 * k], r, 9);
        grid->addWidget(cmdDoctor_[k], r, 10);
        grid->addWidget(txtDoctor_[2 * k + 1], r, 11);
    }
    // Only the two name columns, 3 and 11, stretch; the code, button and date-time columns keep
    // their natural widths.
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(11, 1);
    return frame;
}

// Lays the diagnoses out two per grid row: k/2 gives the row and (k%2)*3 the first of three
// columns (label, code, description). For k = 3 that is row 1, columns 3 to 5. The even code box
// takes up to 60 characters, because words can be typed as well as a code; the odd box holds the
// read-only description.
QWidget* frmResultEntry::diagnosisFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Diagnoses (ICD-10: type a code or words, then Enter)"), this);
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(2);
    for (int k = 0; k < VisitResult::diagnoses; ++k) {
        const int r = k / 2, c = (k % 2) * 3;
        txtIcdCode_[2 * k] = box(frame, QStringLiteral("txtIcdCode_%1").arg(2 * k), false, 5);
        txtIcdCode_[2 * k]->setMaxLength(60);
        txtIcdCode_[2 * k + 1] = box(frame, QStringLiteral("txtIcdCode_%1").arg(2 * k + 1), true, 20);
        // The ampersand before the number turns the label into a mnemonic, so Alt with that digit
        // jumps to the code box.
        auto* label = new QLabel(QStringLiteral("Diagnosis ID &%1").arg(k + 1), frame);
        label->setBuddy(txtIcdCode_[2 * k]);
        grid->addWidget(label, r, c);
        grid->addWidget(txtIcdCode_[2 * k], r, c + 1);
        grid->addWidget(txtIcdCode_[2 * k + 1], r, c + 2);
    }
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(5, 1);
    return frame;
}

QWidget* frmResultEntry::resultTabs() {
    tabResult_ = new QTabWidget(this);
    tabResult_->setObjectName(QStringLiteral("tabResult"));

    auto* info = new QWidget(tabResult_);
    auto* grid = new QGridLayout(info);
    // names, captions and pickers are parallel four-entry arrays indexed by k, and the loop runs
    // texts_.size() times, so texts_ must have no more than four entries.
    const char* names[] = {"txtAdmDiagnois", "txtFindings", "txtMedication", "txtRemarks"};
    const char* captions[] = {"Initial Diagnosis", "Final Diagnosis / Findings", "Medication / Treatment",
                              "Remarks"};
    const char* pickers[] = {"dtpInitialDiag", "dtpFinalDiag", "dtpMedication", "dtpRemarks"};
    for (int k = 0; k < int(texts_.size()); ++k) {
        auto* cell = new QWidget(info);
        auto* v = new QGridLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        TextBox& t = texts_[k];
        t.edit = textBox(cell, QLatin1String(names[k]));
        // The picker prefix gets suffix _1 for the start time and _3 for the end time; for
        // example, dtpFinalDiag_1 and dtpFinalDiag_3.
        t.start = timeBox(cell, QStringLiteral("%1_1").arg(QLatin1String(pickers[k])));
        t.end = timeBox(cell, QStringLiteral("%1_3").arg(QLatin1String(pickers[k])));
        auto* caption = new QLabel(QLatin1String(captions[k]), cell);
        caption->setBuddy(t.edit);
        v->addWidget(caption, 0, 0);
        v->addWidget(new QLabel(QStringLiteral("Time Start - Time End"), cell), 0, 1, Qt::AlignRight);
        v->addWidget(t.start, 0, 2);
        v->addWidget(t.end, 0, 3);
        // The text box spans all four columns under its caption and time row. Only column 0
        // stretches, so the time boxes stay compact at the right.
        v->addWidget(t.edit, 1, 0, 1, 4);
        v->setColumnStretch(0, 1);
        // The cells form a two-by-two grid: k = 0 and 1 go on the top row, k = 2 and 3 below them.
        grid->addWidget(cell, k / 2, k % 2);
    }
    tabResult_->addTab(info, QStringLiteral("Result Information"));

    const char* profileNames[] = {"txtHEENT",  "txtChestLungs", "txtCVS",        "txtAbdomen",
                                  "txtOthers", "txtManagement", "txtLaboratory", "txtPresentIllness"};
    const char* profileCaptions[] = {"HEENT",      "Chest and Lungs", "Cardio-Vascular System",
                                     "Abdomen",    "Others",          "Management",
                                     "Laboratory", "Present Illness"};
    // Pages I and II, four boxes each; page II shows others, management, present illness, laboratory.
    const int order[2][4] = {{0, 1, 2, 3}, {4, 5, 7, 6}};
    // Each of the eight profile indexes appears once in order, so every profile_ slot is filled
    // exactly once. profile_ is indexed by k, not by on-page position, so profile_[6] (Laboratory)
    // ends up last on page II.
    for (int page = 0; page < 2; ++page) {
        auto* w = new QWidget(tabResult_);
        auto* g = new QGridLayout(w);
        for (int i = 0; i < 4; ++i) {
            const int k = order[page][i];
            profile_[k] = textBox(w, QLatin1String(profileNames[k]));
            auto* caption = new QLabel(QLatin1String(profileCaptions[k]), w);
            caption->setBuddy(profile_[k]);
            // For position i, the caption goes in row (i/2)*2 and its box in the row below, both
            // in column i%2. For i = 2, the caption is at row 2 and the box at row 3, in column 0.
            g->addWidget(caption, (i / 2) * 2, i % 2);
            g->addWidget(profile_[k], (i / 2) * 2 + 1, i % 2);
        }
        tabResult_->addTab(w, page == 0 ? QStringLiteral("Physical Examinations I")
                                        : QStringLiteral("Physical Examinations II"));
    }

    // The laboratory table starts with no rows or columns, and its row header is hidden.
    grdLabTabular_ = new QTableWidget(tabResult_);
    grdLabTabular_->setObjectName(QStringLiteral("grdLabTabular"));
    grdLabTabular_->verticalHeader()->hide();
    tabResult_->addTab(grdLabTabular_, QStringLiteral("Laboratory Results"));
    return tabResult_;
}

// The CF4 button sits at the left, a stretch follows, and Search, Save and Cancel sit at the
// right. No signals are connected here.
QWidget* frmResultEntry::buttonRow() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    cmdCF4_ = new QPushButton(QStringLiteral("&Phihealth CF4 Entries"), row);
    cmdCF4_->setObjectName(QStringLiteral("cmdCF4"));
    // "&Save" keeps Alt+S; the search takes Alt+R.
    cmdOK_ = new QPushButton(QStringLiteral("Sea&rch"), row);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdSave_ = new QPushButton(QStringLiteral("&Save"), row);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), row);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    h->addWidget(cmdCF4_);
    h->addStretch(1);
    for (QPushButton* b : {cmdOK_, cmdSave_, cmdCancel_})
        h->addWidget(b);
    return row;
}

} // namespace opd::clinical
