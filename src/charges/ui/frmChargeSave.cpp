// "&Save / Print" of the charge window: the checks at the desk, the posting of the slip in one
// transaction, the printed slip, and the window closing.
#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "app/RevalidateUser.h"
#include "app/ui/GridEntry.h"
#include "charges/ChargeSlipPrint.h"
#include "charges/ChargedToday.h"
#include "db/Connection.h"
#include "frmCharge.h"
#include "reports/ReportError.h"
#include "reports/ReportSession.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace opd::charges {

namespace {

const QString postCaption = QStringLiteral("Post Charge");

} // namespace

void frmCharge::Command10_Click() {
    app::runAction(context_.messages, QStringLiteral("frmCharge"), QStringLiteral("Command10_Click"), [this] {
        if (!context_.currentUser || !app::RevalidateUser(RevalidateUser, *context_.currentUser))
            return;
        // A discount ticked but not kept with the frame's "&Save" is kept now from the type and rate
        // chosen, or the slip is not posted: the discount template is never printed without its credit.
        if (chkDiscount_->isChecked() && !discountRate_) {
            cmdDiscount_Click();
            if (!discountRate_)
                return;
        }
        const QString discountFlag = chkDiscount_->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        ChargePosting posting(connection_, context_.settings);

        const bool doctorKnown = posting.requestingDoctorKnown(txtDoctorID_->text());
        if (!doctorKnown)
            context_.messages.exclamation(ChargePosting::noDoctor, postCaption);

        std::optional<QString> approval;
        if (context_.settings.isAllowPromptApprovalNumEntry) {
            // An error while asking is reported as the request save's own and stops the posting.
            try {
                const QString current = posting.currentApprovalNumber(visit_->idNum);
                if (dialogs_.approvalNumber) {
                    approval = dialogs_.approvalNumber(current);
                } else {
                    bool ok = false;
                    const QString typed = QInputDialog::getText(this, QStringLiteral("Approval Number"),
                                                                QStringLiteral("Approval Number"),
                                                                QLineEdit::Normal, current, &ok);
                    if (ok)
                        approval = typed;
                }
            } catch (...) {
                app::reportCurrentException(context_.messages, app::approvalNumberModule,
                                            app::approvalNumberProcedure);
                return;
            }
            if (!approval || approval->trimmed().isEmpty()) {
                context_.messages.exclamation(ChargePosting::noApproval);
                return;
            }
        }
        if (!doctorKnown)
            return;
        if (!SaveCharges(posting, approval))
            return;

        // The slip is posted: a failing printout does not undo it.
        try {
            PrintChargeSlip(context_, slipNumber_, visit_->idNum, chargeSlipTitle(slipNumber_), discountFlag);
            reports::ReportSession::of(context_).ShowReport(false, QStringLiteral("Print ChargeSlip"), false);
        } catch (const reports::ReportError& e) {
            context_.messages.exclamation(
                QStringLiteral("The charges were posted under slip %1, but the slip could not be printed: %2 "
                               "Nothing needs to be keyed again.")
                    .arg(slipNumber_, e.message()));
        }
        close();
    });
}

bool frmCharge::SaveCharges(ChargePosting& posting, const std::optional<QString>& approvalNumber) {
    const QList<ChargeLine> lines = chargeLines();
    if (const QString refusal = posting.refusal(lines, visit_->pricing); !refusal.isEmpty()) {
        context_.messages.exclamation(refusal);
        mshflexEntry_->setFocus();
        return false;
    }
    // An examination that already stands charged to the visit today is posted again only when the
    // clerk says so.
    QList<ExamCharge> exams;
    for (const ChargeLine& line : lines)
        if (line.isComplete())
            exams << ExamCharge{line.revenueId(), line.itemId(), line[DescriptionColumn]};
    for (const ExamCharge& exam :
         ChargedToday::alreadyCharged(connection_, visit_->idNum, connection_.serverNow().date(), exams))
        if (!context_.messages.confirm(ChargedToday::question(exam.description), ChargedToday::caption,
                                       app::Messages::Icon::Question, app::Messages::Answer::No)) {
            mshflexEntry_->setFocus();
            return false;
        }
    PostingInput in;
    in.header.hospNum = visit_->hospNum;
    in.header.idNum = visit_->idNum;
    in.header.roomId = txtRoom_->text();
    in.header.doctorId = txtDoctorID_->text().trimmed();
    in.header.remarks = txtRemarks_->toPlainText();
    in.header.stationCode = lblDeptCode_->text();
    in.header.employeeCode = context_.currentUser->EmployeeCode;
    in.lines = lines;
    in.pricing = visit_->pricing;
    if (chkDiscount_->isChecked() && discountRate_)
        in.discount = SlipDiscount{txtDiscType_->text().trimmed(), txtDiscTypeDesc_->text().trimmed(),
                                   *discountRate_, discountHolder_};
    in.packageItems = packageItems_;
    in.approvalNumber = approvalNumber;
    if (dialogs_.patientCard && posting.hasPatientCard(visit_->idNum))
        in.card = dialogs_.patientCard().value_or(CardAnswer{});
    try {
        slipNumber_ = posting.SaveCharges(in);
    } catch (const PostingRefused& e) {
        // Nothing was written; the lines stay for the clerk to mend.
        context_.messages.exclamation(e.text, postCaption);
        return false;
    }
    Command10_->setEnabled(false);
    Command15_->setEnabled(false);
    Form_Load(visit_->idNum, visit_->hospNum);
    return true;
}

} // namespace opd::charges
