/*
 * Request status tab with three request grids (processed, pending and with results), a column of
 * ward report links and a progress meter. load() reads all three lists, then fills each grid, or
 * puts it in its disabled short-heading state when it has no rows. Double-click or Enter on a
 * pending row emits cancelRequested with the key stored on the row's first visible cell.
 * ReportLink is a label that signals when pointed at by mouse or focus, and when activated by
 * click or key.
 */
#include "RequestStatusTab.h"

#include "clinical/WardReports.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

// Column 0 has no heading and is hidden by reset(); row texts start at column 1.
const QStringList headings = {QString(),
                              QStringLiteral("ITEM DESCRIPTION"),
                              QStringLiteral("QTY"),
                              QStringLiteral("DEPT"),
                              QStringLiteral("REQUEST DATE/TIME"),
                              QStringLiteral("Code"),
                              QStringLiteral("REQUESTED BY"),
                              QStringLiteral("PROCESS DATE/TIME"),
                              QStringLiteral("PROCESSED BY"),
                              QStringLiteral("RESULT DATE/TIME"),
                              QStringLiteral("RESULT BY"),
                              QStringLiteral("REMARKS"),
                              QStringLiteral("REQUESTNUM")};
// A list without requests shows the short heading.
const QStringList shortHeadings = {QString(),
                                   QStringLiteral("ITEM DESCRIPTION"),
                                   QStringLiteral("QTY"),
                                   QStringLiteral("DEPT"),
                                   QStringLiteral("DATE/TIME"),
                                   QStringLiteral("Code")};
// Widths in characters of the font: long texts, short codes, date-times and names.
const int widths[] = {0, 34, 5, 6, 19, 8, 22, 19, 22, 19, 22, 30, 14};

// Only the pointed-at report link is drawn lit; the others look like underlined links.
const QString lit = QStringLiteral("QLabel { color: black; background: #ffff00; padding: 2px; }");
const QString unlit = QStringLiteral("QLabel { color: #0000c0; padding: 2px; text-decoration: underline; }");

} // namespace

// StrongFocus lets Tab reach the link, which fires focusInEvent and lights it.
ReportLink::ReportLink(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(unlit);
}

void ReportLink::setLit(bool on) {
    setStyleSheet(on ? lit : unlit);
}

void ReportLink::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    Q_EMIT pointed();
}

void ReportLink::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    Q_EMIT pointed();
}

// Any mouse release over the link activates it, whichever button was used.
void ReportLink::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    Q_EMIT activated();
}

// Return, Enter and Space activate the link and are consumed; other keys go to QLabel.
void ReportLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

RequestStatusTab::RequestStatusTab(QWidget* parent) : QWidget(parent) {
    auto* lists = new QVBoxLayout;
    const char* titles[] = {"List of Processed Requests", "List of Pending Requests",
                            "List of Exam with Results"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QGroupBox(QString::fromLatin1(titles[i]), this);
        auto* grid = new QTableWidget(box);
        grid->setObjectName(QStringLiteral("mshflexProcessed_%1").arg(i));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
        grid->setAlternatingRowColors(true);
        // With tab navigation off, Tab moves focus out of the grid instead of between cells.
        grid->setTabKeyNavigation(false);
        // The filter handles Enter; it acts only for the pending grid.
        grid->installEventFilter(this);
        // Double-click cancels only in the pending grid; the other two ignore it.
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, i](int row, int) {
            if (i == Pending)
                cancelAt(row);
        });
        auto* inside = new QVBoxLayout(box);
        inside->setContentsMargins(4, 4, 4, 4);
        inside->addWidget(grid);
        grids_[size_t(i)] = grid;
        lists->addWidget(box, 1);
        // Each grid starts disabled, with the short heading and one blank row.
        reset(grid);
        empty(grid);
    }

    auto* reports = new QGroupBox(QStringLiteral("Ward Reports"), this);
    auto* links = new QVBoxLayout(reports);
    const QStringList captions = WardReports::captions();
    // One link per lblReports_ slot, so WardReports::captions() must have at least that many
    // entries.
    for (int i = 0; i < int(lblReports_.size()); ++i) {
        auto* link = new ReportLink(captions[i], reports);
        link->setObjectName(QStringLiteral("lblReports_%1").arg(i));
        connect(link, &ReportLink::pointed, this, [this, i] { light(i); });
        connect(link, &ReportLink::activated, this, [this, i] { Q_EMIT reportRequested(i); });
        lblReports_[size_t(i)] = link;
        links->addWidget(link);
    }
    links->addStretch(1);

    // The meter is shown only while load() fills the grids.
    pctMeter_ = new QFrame(this);
    pctMeter_->setObjectName(QStringLiteral("pctMeter"));
    pctMeter_->setFrameShape(QFrame::StyledPanel);
    lblMeter_ = new QLabel(QStringLiteral("Loading Patient Records"), pctMeter_);
    lblMeter_->setObjectName(QStringLiteral("lblMeter"));
    ProgressBarMeter_ = new QProgressBar(pctMeter_);
    ProgressBarMeter_->setObjectName(QStringLiteral("ProgressBarMeter"));
    ProgressBarMeter_->setRange(0, 100);
    auto* meter = new QVBoxLayout(pctMeter_);
    meter->addWidget(lblMeter_);
    meter->addWidget(ProgressBarMeter_);
    pctMeter_->hide();

    const char* buttons[] = {"Refresh", "&Exit"};
    auto* side = new QVBoxLayout;
    side->addWidget(reports, 1);
    side->addWidget(pctMeter_);
    for (int i = 0; i < 2; ++i) {
        cmdView_[i] = new QPushButton(QString::fromLatin1(buttons[i]), this);
        cmdView_[i]->setObjectName(QStringLiteral("cmdView_%1").arg(i));
        cmdView_[i]->setAutoDefault(false);
        side->addWidget(cmdView_[i]);
    }
    connect(cmdView_[0], &QPushButton::clicked, this, &RequestStatusTab::refreshRequested);
    connect(cmdView_[1], &QPushButton::clicked, this, &RequestStatusTab::exitRequested);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(side);
}

// Lights exactly one link, or none when the index is outside the links.
void RequestStatusTab::light(int report) {
    for (int i = 0; i < int(lblReports_.size()); ++i)
        lblReports_[size_t(i)]->setLit(i == report);
}

// The widths are scaled from the width of 'M'. For example, with 'M' at 10 pixels, column 1 gets
// 34*10*3/4 + 8 = 263 pixels.
void RequestStatusTab::reset(QTableWidget* grid) {
    grid->clear();
    grid->setColumnCount(columnCount);
    grid->setRowCount(1);
    grid->setHorizontalHeaderLabels(headings);
    const int character = grid->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    for (int c = 1; c < columnCount; ++c)
        grid->setColumnWidth(c, widths[c] * character * 3 / 4 + 8);
    grid->setColumnHidden(0, true); // the marker column
}

// Disabling the grid makes cancelAt ignore it, and the short heading has six columns.
void RequestStatusTab::empty(QTableWidget* grid) {
    grid->clear();
    grid->setColumnCount(int(shortHeadings.size()));
    grid->setRowCount(1);
    grid->setHorizontalHeaderLabels(shortHeadings);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEnabled(false);
}

// The stretch and disabled state left by empty() are undone first.
void RequestStatusTab::fill(QTableWidget* grid, const QList<RequestRow>& rows) {
    grid->horizontalHeader()->setStretchLastSection(false);
    grid->setEnabled(true);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList texts = rows[r].columns();
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Texts 1 and 10, shown in grid columns 2 and 11, also carry their text as a tooltip.
            if (c == 1 || c == 10)
                item->setToolTip(texts[c]);
            grid->setItem(r, c + 1, item);
        }
        // The request key is kept on column 1, where cancelAt reads it back. This assumes each row
        // has at least one text.
        grid->item(r, 1)->setData(Qt::UserRole, rows[r].key);
        // Runs from 0 to 100 for each grid in turn. With 4 rows it steps 25, 50, 75, 100.
        ProgressBarMeter_->setValue(int((r + 1) * 100 / rows.size()));
    }
}

void RequestStatusTab::load(RequestLog& log, const QString& idNum) {
    // Read all three first: a failure leaves the lists as they were.
    const QList<RequestRow> pending = log.GetRequests(idNum, RequestLog::pending);
    const QList<RequestRow> processed = log.GetRequests(idNum, RequestLog::processed);
    const QList<RequestRow> resulted = log.GetRequests(idNum, RequestLog::withResults);
    pctMeter_->show();
    ProgressBarMeter_->setValue(0);
    const std::pair<Grid, const QList<RequestRow>*> lists[] = {
        {Pending, &pending}, {Processed, &processed}, {WithResults, &resulted}};
    for (const auto& [index, rows] : lists) {
        QTableWidget* grid = grids_[size_t(index)];
        // reset() comes first so the full column set replaces the short heading left by an earlier
        // empty().
        reset(grid);
        if (rows->isEmpty())
            empty(grid);
        else
            fill(grid, *rows);
    }
    pctMeter_->hide();
}

void RequestStatusTab::cancelAt(int row) {
    QTableWidget* grid = grids_[Pending];
    // Ignores an empty or disabled grid, out-of-range rows and rows with no key cell.
    if (!grid->isEnabled() || row < 0 || row >= grid->rowCount() || !grid->item(row, 1))
        return;
    Q_EMIT cancelRequested(grid->item(row, 1)->data(Qt::UserRole).toLongLong());
}

bool RequestStatusTab::eventFilter(QObject* watched, QEvent* event) {
    // Return or Enter in the pending grid cancels the current row and is consumed. Other keys and
    // grids pass through.
    if (watched == grids_[Pending] && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cancelAt(grids_[Pending]->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace opd::clinical
