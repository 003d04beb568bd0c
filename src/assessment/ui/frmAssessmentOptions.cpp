// The assessment window's package, discount and doctor commands, and its "Cl&ear".
#include "app/AppContext.h"
#include "app/DoctorName.h"
#include "app/EntryLines.h"
#include "app/Messages.h"
#include "app/ui/GridEntry.h"
#include "charges/ServiceAndDoctor.h"
#include "charges/ui/frmOPDPackage.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"
#include "frmAssessment.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace opd::assessment {

namespace {
const QString caption = QStringLiteral("Assessment");
}

// Adds a package's taken items to the grid, using the injected dialog when one is set and the
// package window otherwise. A cancelled or unaccepted package changes nothing.
void frmAssessment::cmdPackage_Click() {
    std::optional<charges::PackageAcceptance> package;
    if (dialogs_.package) {
        package = dialogs_.package();
    } else {
        charges::frmOPDPackage dialog(
            connection_, context_.settings, context_.messages, QStringLiteral("Assessment"),
            [this](const QString& exam) {
                // Without pickers, the specimen answer is an empty string.
                return dialogs_.pickers ? dialogs_.pickers->pickSpecimen(exam) : QString();
            },
            this);
        if (dialog.exec() == QDialog::Accepted)
            package = dialog.Accepted;
    }
    if (!package || !package->accepted())
        return;
    // Filling starts at the last line. Each item goes there unless that line already qualifies, in
    // which case a new line is appended first.
    int line = lines_->lineCount() - 1;
    for (const charges::PackageItem& item : package->taken) {
        if (lines_->isQualified(line))
            line = lines_->appendLine();
        store(line, AssessmentEntry::packageLine(item));
    }
    // Items the package did not take are added to any earlier leftovers and stay until Clear.
    unusedPackage_.append(package->notTaken);
    // A fresh line is appended when the last one is now complete. Totals are then recomputed, and
    // the cursor goes to the department column of the last line.
    lines_->appendIfLastComplete();
    recompute();
    grdTable_->setCurrent(lines_->lineCount() - 1, DepartmentColumn);
}

void frmAssessment::chkDiscount_Click() {
    if (chkDiscount_->isChecked()) {
        fraDiscount_->show();
        txtDiscType_->setFocus();
        return;
    }
    fraDiscount_->hide();
    txtDiscType_->clear();
    txtDiscTypeDesc_->clear();
    // Unchecking forgets the chosen discount type, and totals are recomputed without it.
    discountType_.clear();
    recompute();
}

void frmAssessment::cmdDiscSearch_Click() {
    if (const auto chosen = charges::pickDiscountType(connection_, txtDiscType_->text(), dialogs_.discountType)) {
        txtDiscType_->setText(chosen->first);
        txtDiscTypeDesc_->setText(chosen->second);
        cmdDiscSave_->setFocus();
    }
}

void frmAssessment::cmdDiscSave_Click() {
    // Both the code and the description must be filled in; the search fills both together.
    if (txtDiscType_->text().trimmed().isEmpty() || txtDiscTypeDesc_->text().trimmed().isEmpty()) {
        context_.messages.plain(QStringLiteral("Please specify Discount Type!"), caption);
        txtDiscType_->setFocus();
        return;
    }
    const std::optional<charges::DiscountHolder> holder =
        charges::askDiscountHolder(context_.messages, connection_, txtDiscType_->text(), txtHospNum_->text(),
                                   dialogs_.discountIdNumber, this);
    // When askDiscountHolder returns nothing, the frame stays open and nothing is stored.
    if (!holder) {
        txtDiscType_->setFocus();
        return;
    }
    // The holder and the type are stored only after the holder is accepted, and the totals are
    // then recomputed.
    discountHolder_ = *holder;
    discountType_ = txtDiscType_->text().trimmed();
    fraDiscount_->hide();
    ComputeTotal();
    grdTable_->setFocus();
}

void frmAssessment::cmdDoctor_Click() {
    // Without pickers, the button does nothing.
    if (!dialogs_.pickers)
        return;
    const auto doctor = dialogs_.pickers->searchDoctor(txtDoctorID_->text().trimmed());
    if (!doctor)
        return;
    txtDoctorID_->setText(doctor->code);
    // The name is shown last name first, then first name, then middle name.
    txtDoctor_->setText(app::doctorName(app::DoctorNameOrder::LastFirstMiddle, doctor->lastName,
                                        doctor->firstName, doctor->middleName));
}

// Empties the grid and the package leftovers, recomputes the totals and puts the cursor on the
// first line's department column.
void frmAssessment::cmdClear_Click() {
    lines_->clear();
    unusedPackage_.clear();
    ComputeTotal();
    grdTable_->setCurrent(0, DepartmentColumn);
}

} // namespace opd::assessment
