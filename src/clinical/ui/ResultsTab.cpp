/*
 * Builds one department's results page from its ResultDescription. The page has a
 * single-row-select list, then either a details pane or, for the laboratory, a hidden tabular grid
 * with result-viewer buttons, followed by Refresh, Print and Exit. showRows refills the list and
 * clears the details. Choosing a row calls showDetails, which fills the labels and text boxes in a
 * different way for each Details kind and enables Print or the viewer buttons. The buttons only
 * emit signals; the owning panel queries, prints and opens viewers. Widget object names come from
 * the description's prefixes, with buttons numbered by role.
 */
#include "ResultsTab.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

using Details = ResultDescription::Details;

// The laboratory list's rows take the colour of their section.
QColor sectionColour(const QString& section) {
    // Matching is on the trimmed section name and is case-sensitive. An unlisted section gives an
    // invalid QColor, which showRows skips, so the row keeps the default background.
    static const QList<std::pair<const char*, QColor>> colours{
        {"BLOOD CHEMISTRY", QColor(255, 192, 192)}, {"HEMATOLOGY", QColor(255, 128, 128)},
        {"SEROLOGY", QColor(255, 128, 0)},          {"HISTOPATHOLOGY", QColor(255, 255, 128)},
        {"MICBIOLOGY", QColor(128, 255, 128)},      {"MICROBIOLOGY", QColor(128, 255, 128)},
        {"VIROLOGY", QColor(128, 128, 255)},        {"CLINICAL MICROSCOPY", QColor(255, 128, 255)},
        {"BLOOD BANK", QColor(128, 255, 255)}};
    for (const auto& [name, colour] : colours)
        if (section.trimmed() == QLatin1String(name))
            return colour;
    return QColor();
}

// Which button does what: the laboratory and the heart station put Exit first.
bool exitFirst(const ResultDescription& d) {
    // Only the buttons' object-name numbers depend on this; the layout order stays Refresh, Print,
    // Exit for every department.
    return d.details == Details::Laboratory || d.details == Details::Heart;
}

QLabel* valueLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // About sixteen 'M' widths wide, so short values such as dates do not squeeze the form column.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

QPlainTextEdit* textBox(QWidget* parent, const QString& name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

ResultsTab::ResultsTab(const ResultDescription& description, QWidget* parent)
    : QWidget(parent), description_(description) {
    setObjectName(QStringLiteral("tabResults_") + description.objectName.mid(7)); // tabResults_Xray ...
    auto* layout = new QVBoxLayout(this);

    none_ = new QLabel(QStringLiteral("There are no %1 results for this visit.").arg(description.name), this);
    none_->setObjectName(QStringLiteral("lblNoResults_") + description.objectName);
    none_->hide();
    layout->addWidget(none_);

    // The headings fix the column count, and showRows fills only that many cells per row, dropping
    // any extra values.
    grid_ = new QTableWidget(0, int(description.headings.size()), this);
    grid_->setObjectName(description.objectName);
    grid_->setHorizontalHeaderLabels(description.headings);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->setWordWrap(false);
    // currentCellChanged passes the new row first, and the lambda ignores the column and
    // previous-cell arguments.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { showDetails(row); });

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    // The laboratory stacks the list above the tabular grid and has no details pane; other
    // departments put the list beside the details at a 3:2 width ratio.
    if (description.details == Details::Laboratory) {
        auto* lists = new QWidget(splitter);
        auto* stack = new QVBoxLayout(lists);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(grid_);
        tabular_ = new QTableWidget(lists);
        tabular_->setObjectName(QStringLiteral("mshflexLabTabular"));
        tabular_->setTabKeyNavigation(false);
        tabular_->verticalHeader()->hide();
        tabular_->hide();
        connect(tabular_, &QTableWidget::cellActivated, this, [this](int row) { tabularClicked(row); });
        connect(tabular_, &QTableWidget::cellClicked, this, [this](int row) { tabularClicked(row); });
        stack->addWidget(tabular_);
        splitter->addWidget(lists);
    } else {
        splitter->addWidget(grid_);
        splitter->addWidget(createDetails());
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 2);
    }
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    if (description.details == Details::Laboratory)
        buttons->addWidget(createLabButtons());
    buttons->addStretch(1);
    const bool exitAt0 = exitFirst(description);
    // For the laboratory and heart station Exit is numbered 0 and Refresh 1; for the others it is
    // the reverse.
    QPushButton* refresh = button(exitAt0 ? 1 : 0, QStringLiteral("Refresh"));
    QPushButton* exit = button(exitAt0 ? 0 : 1, QStringLiteral("Exit"));
    connect(refresh, &QPushButton::clicked, this, &ResultsTab::refreshRequested);
    connect(exit, &QPushButton::clicked, this, &ResultsTab::exitRequested);
    // Print is numbered 2 and starts disabled; showDetails enables it, and clearDetails disables
    // it again.
    if (description.prints) {
        print_ = button(2, QStringLiteral("Print"));
        print_->setEnabled(false);
        print_->setToolTip(QStringLiteral("Prints the chosen result."));
        connect(print_, &QPushButton::clicked, this, [this] {
            const QStringList r = currentRow();
            if (!r.isEmpty())
                Q_EMIT printRequested(r);
        });
    }
    // In the order the user meets them.
    for (QPushButton* b : {refresh, print_, exit})
        if (b)
            buttons->addWidget(b);
    layout->addLayout(buttons);

    // Tab goes from the list through the details to the buttons, left to right.
    QList<QWidget*> chain{grid_};
    // The viewer buttons and the tabular button are created together with tabular_ for the
    // laboratory, so they are present whenever tabular_ is.
    if (tabular_)
        chain << tabular_ << labView_[0] << labView_[1] << cmdTabular_;
    for (QPlainTextEdit* text : texts_)
        chain << text;
    chain << refresh;
    if (print_)
        chain << print_;
    chain << exit;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

QPushButton* ResultsTab::button(int index, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QStringLiteral("%1_%2").arg(description_.buttonPrefix).arg(index));
    b->setAutoDefault(false);
    return b;
}

QWidget* ResultsTab::createDetails() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Rehab gets three titled text boxes, named with the suffixes 0 to 2, and no info labels;
    // showDetails fills them from columns 4 to 6.
    if (description_.details == Details::Rehab) {
        const char* captions[3] = {"Result", "Initial Evaluation", "Endorsement"};
        for (int i = 0; i < 3; ++i) {
            auto* frame = new QGroupBox(QString::fromLatin1(captions[i]), box);
            auto* inner = new QVBoxLayout(frame);
            QPlainTextEdit* text =
                textBox(frame, QStringLiteral("%1_%2").arg(description_.interpName).arg(i));
            inner->addWidget(text);
            texts_ << text;
            layout->addWidget(frame, 1);
        }
        return box;
    }
    auto* form = new QFormLayout;
    const bool heart = description_.details == Details::Heart;
    const QStringList captions =
        heart ? QStringList{QStringLiteral("Request No."),      QStringLiteral("Exam. Date"),
                            QStringLiteral("Result Date"),      QStringLiteral("Exam. Name"),
                            QStringLiteral("Attending Doctor"), QStringLiteral("Cardiologist")}
              : QStringList{QStringLiteral("Trans. No."), QStringLiteral("Trans. Date"),
                            QStringLiteral("Result Date"), QStringLiteral("Examination"),
                            QStringLiteral("Doctor")};
    // Each value label's name takes its suffix from infoLabels by position, and a shorter list
    // gives an empty suffix.
    for (int i = 0; i < captions.size(); ++i) {
        QLabel* value = valueLabel(
            box, QStringLiteral("%1_%2").arg(description_.infoPrefix).arg(description_.infoLabels.value(i)));
        info_ << value;
        if (description_.department == ResultDepartment::Xray && i == 4) // the films stay uncounted here
            form->addRow(QStringLiteral("No. of Films"), valueLabel(box, QStringLiteral("lblXrayInfo_10")));
        form->addRow(captions[i], value);
    }
    layout->addLayout(form);
    // The interpretation box, when present, becomes texts_[0], which the imaging case writes.
    if (!description_.interpName.isEmpty()) {
        auto* caption = new QLabel(QStringLiteral("Interpretation"), box);
        QPlainTextEdit* text = textBox(box, description_.interpName);
        caption->setBuddy(text);
        texts_ << text;
        layout->addWidget(caption);
        layout->addWidget(text, 1);
    } else {
        layout->addStretch(1);
    }
    return box;
}

QWidget* ResultsTab::createLabButtons() {
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    const char* captions[2] = {"View Result Per Exam", "View Result Per Charge Slip"};
    for (int i = 0; i < 2; ++i) {
        labView_[i] = new QPushButton(QString::fromLatin1(captions[i]), box);
        labView_[i]->setObjectName(QStringLiteral("cmdLabView_%1").arg(i));
        labView_[i]->setAutoDefault(false);
        labView_[i]->setEnabled(false);
        labView_[i]->setToolTip(QStringLiteral("Choose a result in the list first."));
        // i is captured by value; only button 0 sends the row's trimmed first cell as the request
        // number.
        connect(labView_[i], &QPushButton::clicked, this, [this, i] {
            const QStringList r = currentRow();
            if (!r.isEmpty())
                Q_EMIT labViewRequested(i, labReference_, i == 0 ? r.value(0).trimmed() : QString());
        });
        layout->addWidget(labView_[i]);
    }
    cmdTabular_ = new QPushButton(QStringLiteral("View Tabular Format"), box);
    cmdTabular_->setObjectName(QStringLiteral("cmdTabular"));
    cmdTabular_->setAutoDefault(false);
    cmdTabular_->setEnabled(false);
    connect(cmdTabular_, &QPushButton::clicked, this, &ResultsTab::toggleTabular);
    layout->addWidget(cmdTabular_);
    return box;
}

void ResultsTab::showRows(const ResultRows& rows) {
    // Blocking signals stops currentCellChanged from calling showDetails while rows are rebuilt;
    // the details are cleared explicitly below instead.
    const QSignalBlocker quiet(grid_);
    grid_->clearContents();
    grid_->setRowCount(int(rows.size()));
    const bool lab = description_.details == Details::Laboratory;
    for (int r = 0; r < rows.size(); ++r) {
        const QColor colour = lab ? sectionColour(rows[r].value(4)) : QColor();
        for (int c = 0; c < grid_->columnCount(); ++c) {
            QString text = rows[r].value(c);
            // Newlines become spaces for the one-line list. The full text is kept as a tooltip
            // only when it is over 40 characters, so a 30-character text has no tooltip and the
            // details fall back to the cell text.
            auto* item = new QTableWidgetItem(text.replace(QLatin1Char('\n'), QLatin1Char(' ')));
            item->setToolTip(rows[r].value(c).size() > 40 ? rows[r].value(c) : QString());
            if (colour.isValid())
                item->setBackground(colour);
            grid_->setItem(r, c, item);
        }
    }
    // After a refill no row is current, so no details show and Print stays disabled until the user
    // picks a row.
    grid_->setCurrentCell(-1, -1);
    grid_->resizeColumnsToContents();
    for (int c = 0; c < grid_->columnCount(); ++c)
        grid_->setColumnWidth(c, std::min(grid_->columnWidth(c), 320));
    // An empty list is disabled, except those of X-ray, ultrasound and CT scan (the printing ones).
    const bool empty = rows.isEmpty();
    grid_->setEnabled(!empty || (description_.details == Details::Imaging && description_.prints));
    none_->setVisible(empty);
    clearDetails();
    // A new laboratory list drops the old reference and viewer buttons. If the tabular view is
    // showing, the page goes back to the list.
    if (lab) {
        labReference_.clear();
        for (QPushButton* b : labView_)
            b->setEnabled(false);
        if (tabular_->isVisible())
            toggleTabular();
    }
}

// Out-of-range indexes, including the -1 of no current row, give an empty list, which callers take
// to mean that nothing is chosen.
QStringList ResultsTab::row(int index) const {
    if (index < 0 || index >= grid_->rowCount())
        return {};
    QStringList cells;
    for (int c = 0; c < grid_->columnCount(); ++c)
        cells << (grid_->item(index, c) ? grid_->item(index, c)->text() : QString());
    return cells;
}

QStringList ResultsTab::currentRow() const {
    return row(grid_->currentRow());
}

int ResultsTab::rowCount() const {
    return grid_->rowCount();
}

void ResultsTab::clearDetails() {
    for (QLabel* l : info_)
        l->clear();
    for (QPlainTextEdit* t : texts_)
        t->clear();
    if (print_)
        print_->setEnabled(false);
}

void ResultsTab::showDetails(int index) {
    clearDetails();
    const QStringList r = row(index);
    // A row with an empty first cell shows no details and leaves Print disabled.
    if (r.isEmpty() || r.value(0).isEmpty())
        return;
    // The list shows a long text on one line; the details show it whole.
    const QString whole = grid_->item(index, int(r.size()) - 1)->toolTip();
    switch (description_.details) {
    case Details::Imaging:
        // Labels 0 to 3 take columns 0, 2, 3 and 1. Label 4 joins columns 4, 5 and 6, so cells
        // "A", "B" and "C" show as "A , B C".
        for (int i = 0; i < 4; ++i)
            info_[i]->setText(r.value(QList<int>{0, 2, 3, 1}[i]));
        info_[4]->setText(r.value(4) + QStringLiteral(" , ") + r.value(5) + QLatin1Char(' ') + r.value(6));
        texts_[0]->setPlainText(whole.isEmpty() ? r.value(7) : whole);
        if (print_)
            print_->setEnabled(true);
        break;
    case Details::Heart:
        info_[0]->setText(r.value(0));
        info_[1]->setText(r.value(2));
        info_[2]->setText(r.value(3));
        info_[3]->setText(r.value(1));
        // Doctor codes in columns 5 and 6 are turned into names only when a lookup has been set;
        // otherwise those labels stay cleared.
        if (doctorNames_) {
            info_[4]->setText(doctorNames_(r.value(5)));
            info_[5]->setText(doctorNames_(r.value(6)));
        }
        if (print_)
            print_->setEnabled(r.value(4).trimmed() == QLatin1String("A"));
        break;
    case Details::Rehab:
        for (int i = 0; i < 3; ++i) {
            const QTableWidgetItem* item = grid_->item(index, 4 + i);
            // Each rehab text box prefers the full tooltip and falls back to the cell text, so the
            // list must have at least seven columns.
            texts_[i]->setPlainText(item->toolTip().isEmpty() ? item->text() : item->toolTip());
        }
        break;
    case Details::Laboratory:
        // Choosing a laboratory row keeps its trimmed column 5 as the reference sent with
        // labViewRequested, and enables both viewer buttons.
        labReference_ = r.value(5).trimmed();
        for (QPushButton* b : labView_)
            b->setEnabled(true);
        break;
    }
}

void ResultsTab::tabularLoaded() {
    // The tabular view has something to show when its first examination row has a name.
    const bool any =
        tabular_->rowCount() > 1 && tabular_->item(1, 0) && !tabular_->item(1, 0)->text().isEmpty();
    cmdTabular_->setEnabled(any);
    cmdTabular_->setToolTip(any ? QString() : QStringLiteral("There are no laboratory results to tabulate."));
}

void ResultsTab::toggleTabular() {
    // Each call flips between the list and the tabular grid. While the grid shows, the viewer
    // buttons are disabled; back on the list, they are enabled again only if a row's reference is
    // kept.
    const bool show = tabular_->isHidden();
    tabular_->setVisible(show);
    grid_->setVisible(!show);
    cmdTabular_->setText(show ? QStringLiteral("View Complete List") : QStringLiteral("View Tabular Format"));
    for (QPushButton* b : labView_)
        b->setEnabled(!show && !labReference_.isEmpty());
    (show ? static_cast<QWidget*>(tabular_) : grid_)->setFocus();
}

void ResultsTab::tabularClicked(int row) {
    // The exam code is read from the last column. A keyboard activation and a mouse click both
    // lead here, and the panel asks before drawing anything.
    const int last = tabular_->columnCount() - 1;
    const QTableWidgetItem* code = tabular_->item(row, last);
    if (!code || code->text().trimmed().isEmpty())
        return; // a section's row: no examination to draw
    Q_EMIT graphRequested(code->text().trimmed());
}

} // namespace opd::clinical
