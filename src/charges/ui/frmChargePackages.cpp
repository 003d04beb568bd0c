// "&View Packages" of the charge window: the package dialog's items become charge lines.
#include "app/AppContext.h"
#include "app/EntryLines.h"
#include "app/ui/GridEntry.h"
#include "frmCharge.h"
#include "frmOPDPackage.h"

namespace opd::charges {

void frmCharge::Command15_Click() {
    std::optional<PackageAcceptance> package;
    if (dialogs_.package) {
        package = dialogs_.package();
    } else {
        frmOPDPackage dialog(
            connection_, context_.settings, context_.messages, QStringLiteral("Post Charges"),
            [this](const QString& exam) { return dialogs_.pickers->pickSpecimen(exam); }, this);
        if (dialog.exec() == QDialog::Accepted)
            package = dialog.Accepted;
    }
    if (package && package->accepted())
        addPackage(*package);
}

void frmCharge::addPackage(const PackageAcceptance& package) {
    int line = lines_->lineCount() - 1;
    for (const PackageItem& item : package.taken) {
        // The first line when it is still empty, else a new line at the end.
        if (lines_->isQualified(line))
            line = lines_->appendLine();
        ChargeLine charge = PackageChoice::chargeLine(item);
        store(line, charge);
    }
    for (const PackageItem& item : package.notTaken)
        packageItems_.append(PackageChoice::unusedComponent(item));
    lines_->appendIfLastComplete();
    recompute();
    mshflexEntry_->setCurrent(lines_->lineCount() - 1, RevenueColumn);
}

} // namespace opd::charges
