/*
 * A dialog that lists the registration types of build_file.tbCoRegistrationType in a combo box. It
 * saves the chosen type to the SettingsStore as a name and a 1-based position. A hidden second
 * combo holds each row's code at the same index and follows the visible combo's selection. When
 * the dialog opens, the stored position, not the code, selects the row, so the choice depends on
 * the table's order by ID.
 */
#include "frmRegistrationType.h"

#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "db/Connection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace opd::app {

frmRegistrationType::frmRegistrationType(db::Connection& connection, Messages& messages, SettingsStore& store,
                                         QWidget* parent)
    : QDialog(parent), messages_(messages), store_(store) {
    setObjectName(QStringLiteral("frmRegistrationType"));
    setWindowTitle(QStringLiteral("RegistrationType"));
    cmbRegistrationType_ = new QComboBox(this);
    cmbRegistrationType_->setObjectName(QStringLiteral("cmbRegistrationType"));
    cmbRegistrationTypeID_ = new QComboBox(this);
    cmbRegistrationTypeID_->setObjectName(QStringLiteral("cmbRegistrationTypeID"));
    cmbRegistrationTypeID_->setVisible(false);

    const auto rows = connection.query(QStringLiteral(
        "SELECT Code AS ID, COALESCE(Name, '') AS RegistrationType FROM build_file.tbCoRegistrationType ORDER BY ID"));
    for (const auto row : rows) {
        cmbRegistrationType_->addItem(row.text(QStringLiteral("RegistrationType")));
        cmbRegistrationTypeID_->addItem(row.text(QStringLiteral("ID")));
    }
    // The stored ID is a position in the list, so "3" selects index 2. A missing, zero or negative
    // value selects the first row, and a position past the end leaves both combos as they were
    // filled.
    int position = store_.value(QStringLiteral("OPDRegistrationTypeID")).toInt();
    if (position <= 0)
        position = 1;
    if (position - 1 < cmbRegistrationType_->count()) {
        cmbRegistrationType_->setCurrentIndex(position - 1);
        cmbRegistrationTypeID_->setCurrentIndex(position - 1);
    }
    // This is connected after the initial selection, which set both combos directly.
    connect(cmbRegistrationType_, &QComboBox::currentIndexChanged, cmbRegistrationTypeID_,
            &QComboBox::setCurrentIndex);

    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("cmdSave"));
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(save, &QPushButton::clicked, this, &frmRegistrationType::cmdSave_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // An empty table leaves nothing to save.
    save->setEnabled(cmbRegistrationType_->count() > 0);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Registration Type:"), cmbRegistrationType_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    form->addRow(buttons);
}

void frmRegistrationType::cmdSave_Click() {
    const QString previousName = store_.value(QStringLiteral("OPDRegistrationType"));
    const QString previousId = store_.value(QStringLiteral("OPDRegistrationTypeID"));
    // Adding 1 mirrors the reading in the constructor, so index 0 is stored as "1". Both keys are
    // written in one call.
    if (!store_.setValues({{QStringLiteral("OPDRegistrationType"), cmbRegistrationType_->currentText()},
                           {QStringLiteral("OPDRegistrationTypeID"),
                            QString::number(cmbRegistrationType_->currentIndex() + 1)}})) {
        // Keep the pair consistent: put back what was there.
        (void)store_.setValues({{QStringLiteral("OPDRegistrationType"), previousName},
                                {QStringLiteral("OPDRegistrationTypeID"), previousId}});
        messages_.exclamation(settingsNotSavedMessage());
        return;
    }
    // Only a successful save closes the dialog; a failure leaves it open for another try.
    messages_.plain(QStringLiteral("Registration Type successfully saved!"));
    accept();
}

} // namespace opd::app
