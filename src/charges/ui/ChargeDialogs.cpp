/*
 * Two pick dialogs used while posting charges. The discount-type dialog builds on PickListDialog.
 * The base asks rowsFor for rows matching a text up to a limit, and this class keeps the rows it
 * last returned so Picked can map the base's picked row back to a code and description. The
 * doctor's fee dialog reads the fees once, when it is built, and shows them in a read-only table
 * where one row is selected at a time. It stores the chosen amount in SelectedDoctorFee before
 * accepting. An event filter makes Enter on the table do the same as a double-click.
 */
#include "ChargeDialogs.h"

#include "db/procs/BuildFile.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::charges {

frmDiscountType::frmDiscountType(db::Connection& connection, const QString& text, app::Messages& messages,
                                 QWidget* parent)
    : components::PickListDialog(QStringLiteral("Discount Type"),
                                 {{QStringLiteral("Code"), 8}, {QStringLiteral("Description"), 40}}, messages,
                                 parent),
      connection_(connection) {
    setObjectName(QStringLiteral("frmDiscountType"));
    setPrompt(QStringLiteral("Search Discount &Type"),
              QStringLiteral("No discount type begins with \"%1\"."));
    // connection_ is set in the initializer list before the body runs, so rowsFor can already use
    // it if start asks for rows.
    start(text);
}

QList<QStringList> frmDiscountType::rowsFor(const QString& text, int limit) {
    const auto rows = db::build_file::DiscountTypeCodes(connection_, text);
    // rows_ is replaced on every call, so Picked indexes the list this method last returned. At
    // most limit rows are kept: with 200 matches and a limit of 50, only the first 50 are kept.
    rows_.clear();
    for (int i = 0; i < rows.size() && i < limit; ++i)
        rows_ << QStringList{rows.row(i).text(QStringLiteral("RevenueID")),
                             rows.row(i).text(QStringLiteral("ItemDesc"))};
    return rows_;
}

std::optional<std::pair<QString, QString>> frmDiscountType::Picked() const {
    const int row = pickedRow();
    // A row outside the kept rows, negative included, gives no result.
    if (row < 0 || row >= rows_.size())
        return std::nullopt;
    return std::make_pair(rows_[row][0], rows_[row][1]);
}

frmDoctorsFee::frmDoctorsFee(db::Connection& connection, const QString& doctorCode, const QString& doctorName,
                             QWidget* parent)
    : QDialog(parent), fees_(db::build_file::DoctorFees(connection, doctorCode)) {
    setObjectName(QStringLiteral("frmDoctorsFee"));
    setWindowTitle(QStringLiteral("Professional Fee"));
    auto* important =
        new QLabel(QStringLiteral("Double click the list to select the professional fee of the doctor or "
                                  "Use the arrow keys Up/Down to choose then press Enter Key....."),
                   this);
    important->setWordWrap(true);
    auto* fraImportant = new QGroupBox(QStringLiteral("Important Message"), this);
    fraImportant->setObjectName(QStringLiteral("fraImportant"));
    (new QVBoxLayout(fraImportant))->addWidget(important);
    auto* title = new QLabel(QStringLiteral("List of Professional Fees of ") + doctorName, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    mshFlexDoctorsFee_ = new QTableWidget(fees_.size(), 2, this);
    mshFlexDoctorsFee_->setObjectName(QStringLiteral("mshFlexDoctorsFee"));
    mshFlexDoctorsFee_->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Amount")});
    mshFlexDoctorsFee_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshFlexDoctorsFee_->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshFlexDoctorsFee_->setSelectionMode(QAbstractItemView::SingleSelection);
    mshFlexDoctorsFee_->verticalHeader()->hide();
    mshFlexDoctorsFee_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    mshFlexDoctorsFee_->setColumnWidth(1, 120);
    const QLocale english(QLocale::English);
    for (int i = 0; i < fees_.size(); ++i) {
        mshFlexDoctorsFee_->setItem(i, 0,
                                    new QTableWidgetItem(fees_.row(i).text(QStringLiteral("Description"))));
        auto* amount =
            new QTableWidgetItem(english.toString(fees_.row(i).number(QStringLiteral("Amount")), 'f', 2));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mshFlexDoctorsFee_->setItem(i, 1, amount);
    }
    // With no fees the table is disabled and no row is current. Enter and double-click then select
    // nothing, and closing the dialog leaves SelectedDoctorFee unset.
    mshFlexDoctorsFee_->setEnabled(fees_.size() > 0);
    if (fees_.size() > 0)
        mshFlexDoctorsFee_->selectRow(0);
    // This filter lets Enter on the table reach select before the table handles the key itself.
    mshFlexDoctorsFee_->installEventFilter(this);
    connect(mshFlexDoctorsFee_, &QTableWidget::cellDoubleClicked, this, [this] { select(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraImportant);
    layout->addWidget(title);
    layout->addWidget(mshFlexDoctorsFee_, 1);
    resize(560, 320);
}

void frmDoctorsFee::select() {
    const int row = mshFlexDoctorsFee_->currentRow();
    // Without a valid current row nothing is stored and the dialog stays open.
    if (row < 0 || row >= fees_.size())
        return;
    // The raw number from the result set is stored; the caller converts it to money.
    SelectedDoctorFee = fees_.row(row).number(QStringLiteral("Amount"));
    accept();
}

bool frmDoctorsFee::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mshFlexDoctorsFee_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            select();
            // Returning true consumes the key, so it goes no further once a fee has been picked.
            return true;
        }
    }
    // All other events, and events for other watched objects, go to QDialog.
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::charges
