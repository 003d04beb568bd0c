/*
 * Shows the session's current report page by page, with an outline tree, paging buttons, zoom,
 * printing and Excel or PDF export. Form_Load must run before the dialog is shown: it takes the
 * report from the session, loads its pages into the PageView and fills the tree. The report is
 * kept until done, which detaches the view and releases the report from the session. Printing and
 * file choosing go through the function members print and chooseSaveFile, which the constructor
 * sets to the default dialogs.
 */
#include "frmReportViewer.h"

#include "PageView.h"
#include "ReportPrinting.h"
#include "app/Messages.h"
#include "db/DbError.h"
#include "reports/OutputFile.h"
#include "reports/ReportError.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace opd::reports {

namespace {

// The accessible name falls back to the tooltip when none is given.
QToolButton* toolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip,
                        const QString& accessibleName = {}) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAccessibleName(accessibleName.isEmpty() ? tip : accessibleName);
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    return b;
}

} // namespace

frmReportViewer::frmReportViewer(ReportSession& session, app::Messages& messages, QWidget* parent)
    : QDialog(parent), session_(session), messages_(messages) {
    setObjectName(QStringLiteral("frmReportViewer"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    // An empty string from this chooser means the user cancelled; both export paths stop on it.
    chooseSaveFile = [](QWidget* p, const QString& caption, const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(p, caption, proposed, filter);
    };
    // The returned flag decides whether cmdPrint_Click closes the viewer.
    print = [this](const PageDocument& document, bool direct) {
        if (!direct)
            return ReportPrinting::printWithDialog(document, this);
        // Without a printer the report goes to a PDF file: the user is told where.
        QString saved;
        const bool printed = ReportPrinting::printDirect(document, this, &saved);
        if (printed && !saved.isEmpty())
            messages_.information(savedMessage(saved), QStringLiteral("PRINT"));
        return printed;
    };

    // The toggle stays visible when the toolbar beside it is hidden.
    cmdToggle_ = new QToolButton(this);
    cmdToggle_->setObjectName(QStringLiteral("cmdToggle"));
    cmdToggle_->setText(QStringLiteral("<<"));
    connect(cmdToggle_, &QToolButton::clicked, this, &frmReportViewer::cmdToggle_Click);

    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    auto* tools = new QHBoxLayout(toolbar_);
    tools->setContentsMargins(0, 0, 0, 0);
    // The two save buttons look alike: each names what it writes, beside its picture and to a
    // screen reader.
    imgExport_ = toolButton(toolbar_, "imgExport", QStyle::SP_DialogSaveButton,
                            QStringLiteral("Export to Excel"), QStringLiteral("Save as Excel workbook"));
    imgExport_->setText(QStringLiteral("Excel"));
    imgExport_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(imgExport_, &QToolButton::clicked, this, &frmReportViewer::exportToExcel);
    auto* pdf = toolButton(toolbar_, "cmdSavePdf", QStyle::SP_FileIcon, QStringLiteral("Save as PDF"));
    pdf->setText(QStringLiteral("PDF"));
    pdf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(pdf, &QToolButton::clicked, this, &frmReportViewer::saveAsPdf);
    auto* first =
        toolButton(toolbar_, "cmdFirstPage", QStyle::SP_MediaSkipBackward, QStringLiteral("First Page"));
    auto* previous = toolButton(toolbar_, "cmdPreviousPage", QStyle::SP_MediaSeekBackward,
                                QStringLiteral("Previous Page"));
    auto* next =
        toolButton(toolbar_, "cmdNextPage", QStyle::SP_MediaSeekForward, QStringLiteral("Next Page"));
    auto* last =
        toolButton(toolbar_, "cmdLastPage", QStyle::SP_MediaSkipForward, QStringLiteral("Last Page"));
    lblPage_ = new QLabel(toolbar_);
    lblPage_->setObjectName(QStringLiteral("lblPage"));
    lblPage_->setAlignment(Qt::AlignCenter);
    // Wide enough for long reports, so that the buttons beside it do not move while paging.
    lblPage_->setMinimumWidth(lblPage_->fontMetrics().horizontalAdvance(QStringLiteral("Page 9999 of 9999")) +
                              8);
    cboZoom_ = new QComboBox(toolbar_);
    cboZoom_->setObjectName(QStringLiteral("cboZoom"));
    // The order of these items is what the index mapping in the zoom handler below relies on.
    cboZoom_->addItems({QStringLiteral("Page Width"), QStringLiteral("Whole Page"), QStringLiteral("50%"),
                        QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                        QStringLiteral("200%")});
    cboZoom_->setToolTip(QStringLiteral("Zoom"));
    cboZoom_->setAccessibleName(QStringLiteral("Zoom"));
    cmdPrint_ = new QPushButton(QStringLiteral("PRINT"), toolbar_);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    QFont big = cmdPrint_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    cmdPrint_->setFont(big);
    cmdPrint_->setMinimumWidth(160);
    connect(cmdPrint_, &QPushButton::clicked, this, &frmReportViewer::cmdPrint_Click);
    tools->addWidget(imgExport_);
    tools->addWidget(pdf);
    tools->addSpacing(12);
    tools->addWidget(first);
    tools->addWidget(previous);
    tools->addWidget(lblPage_);
    tools->addWidget(next);
    tools->addWidget(last);
    tools->addSpacing(12);
    tools->addWidget(cboZoom_);
    tools->addStretch(1);
    tools->addWidget(cmdPrint_);
    tools->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(toolbar_, 1);
    top->addWidget(cmdToggle_, 0, Qt::AlignRight | Qt::AlignTop);

    groupTree_ = new QTreeWidget(this);
    groupTree_->setObjectName(QStringLiteral("tvwGroupTree"));
    groupTree_->setHeaderHidden(true);
    view_ = new PageView(this);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(groupTree_);
    splitter->addWidget(view_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 1000});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    // Pages are counted from zero; each move emits pageChanged, which updates the page label.
    connect(first, &QToolButton::clicked, this, [this] { view_->setPage(0); });
    connect(previous, &QToolButton::clicked, this, [this] { view_->setPage(view_->page() - 1); });
    connect(next, &QToolButton::clicked, this, [this] { view_->setPage(view_->page() + 1); });
    connect(last, &QToolButton::clicked, this, [this] { view_->setPage(view_->pageCount() - 1); });
    connect(view_, &PageView::pageChanged, this, &frmReportViewer::showPageNumber);
    connect(cboZoom_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Entries 0 and 1 stand for the two fit modes and are never read. The range check also
        // skips index -1, which the combo box gives when it is cleared.
        static const int percents[] = {0, 0, 50, 75, 100, 150, 200};
        if (index == 0)
            view_->setZoom(PageView::Fit::Width);
        else if (index == 1)
            view_->setZoom(PageView::Fit::WholePage);
        else if (index > 1 && index < 7)
            view_->setZoom(PageView::Fit::Percent, percents[index]);
    });
    // Both a single click and activation jump to the page number stored on the item.
    connect(groupTree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { view_->setPage(item->data(0, Qt::UserRole).toInt()); });
    connect(groupTree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { view_->setPage(item->data(0, Qt::UserRole).toInt()); });
    resize(1100, 800);
}

frmReportViewer::~frmReportViewer() = default;

// Returns false when the session has no current report or its pages fail to load, after the error
// is shown. Both ReportError and DbError from building the pages are reported as application
// errors.
bool frmReportViewer::Form_Load() {
    report_ = session_.CurrentReport();
    if (!report_)
        return false;
    const PageDocument* document = nullptr;
    try {
        document = &report_->pages();
    } catch (const ReportError& e) {
        messages_.applicationError(e.message(), QStringLiteral("frmReportViewer"),
                                   QStringLiteral("Form_Load"), 1);
        return false;
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), QStringLiteral("frmReportViewer"),
                                   QStringLiteral("Form_Load"), 1);
        return false;
    }
    view_->setDocument(document);
    // Zoom level 1: the page's width fills the viewer.
    cboZoom_->setCurrentIndex(0);
    // setCurrentIndex emits nothing when the index is already 0, so the zoom is applied directly
    // too.
    view_->setZoom(PageView::Fit::Width);
    groupTree_->clear();
    // Each outline entry becomes a flat top-level item holding its target page.
    for (const OutlineEntry& entry : document->outline) {
        auto* item = new QTreeWidgetItem(groupTree_, {entry.text});
        item->setData(0, Qt::UserRole, entry.page);
    }
    groupTree_->setVisible(ShowGroupTree);
    groupTree_->setEnabled(ShowGroupTree);
    showPageNumber();
    // A direct print goes out at once, without a dialog; a failure is shown, and the viewer stays
    // open either way.
    if (DirectPrint) {
        try {
            print(*document, true);
        } catch (const ReportError& e) {
            messages_.exclamation(e.message(), QStringLiteral("PRINT"));
        }
    }
    return true;
}

void frmReportViewer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keys page through the report from the start: PgUp, PgDn, Home and End.
    view_->setFocus(Qt::OtherFocusReason);
}

QString frmReportViewer::proposedFile() const {
    // The report's own print date names the file; when it is missing or not a date, today is used.
    QDate printed = report_->information().value(QStringLiteral("PrintDate")).toDateTime().date();
    if (!printed.isValid())
        printed = QDate::currentDate();
    return QDir(startFolder())
        .filePath(OutputFile::proposedName(ExportReportCaption, report_->parameters(), printed));
}

void frmReportViewer::showPageNumber() {
    // The view counts pages from zero, so page 0 is shown as "Page 1 of n".
    lblPage_->setText(QStringLiteral("Page %1 of %2").arg(view_->page() + 1).arg(view_->pageCount()));
}

void frmReportViewer::cmdPrint_Click() {
    if (!report_)
        return;
    bool printed = false;
    try {
        // The dialog path is used here; a report error leaves the viewer open.
        printed = print(report_->pages(), false);
    } catch (const ReportError& e) {
        messages_.exclamation(e.message(), QStringLiteral("PRINT"));
        return;
    }
    // A print dialog the user cancelled leaves the report on screen.
    if (printed)
        accept();
}

void frmReportViewer::cmdToggle_Click() {
    // The button text shows the way the next click will go: ">>" while the toolbar is hidden.
    const bool hide = toolbar_->isVisible();
    toolbar_->setVisible(!hide);
    cmdToggle_->setText(hide ? QStringLiteral(">>") : QStringLiteral("<<"));
}

QString frmReportViewer::startFolder() const {
    // The user's documents, never the program's folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty documents path falls back to the home folder.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString frmReportViewer::savedMessage(const QString& file) {
    return QStringLiteral("Saved to %1").arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

void frmReportViewer::exportToExcel() {
    if (!report_)
        return;
    QString file = chooseSaveFile(this, QStringLiteral("Export to Excel"), proposedFile(),
                                  QStringLiteral("Excel (*.xlsx)"));
    if (file.isEmpty())
        return;
    // The extension is added only when missing, compared without case, so "Book.XLSX" is kept and
    // "Book" becomes "Book.xlsx".
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    try {
        // Export can fail on the report or on the database, and both end with the message and no
        // "saved" notice.
        report_->exportXlsx(file);
    } catch (const ReportError& e) {
        messages_.exclamation(e.message(), QStringLiteral("Export to Excel"));
        return;
    } catch (const db::DbError& e) {
        messages_.exclamation(e.message(), QStringLiteral("Export to Excel"));
        return;
    }
    messages_.information(savedMessage(file), QStringLiteral("Export to Excel"));
}

void frmReportViewer::saveAsPdf() {
    if (!report_)
        return;
    QString file =
        chooseSaveFile(this, QStringLiteral("Save as PDF"), proposedFile(), QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    // The same extension rule as for Excel, with ".pdf".
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    try {
        report_->exportPdf(file);
    } catch (const ReportError& e) {
        messages_.exclamation(e.message(), QStringLiteral("Save as PDF"));
        return;
    }
    messages_.information(savedMessage(file), QStringLiteral("Save as PDF"));
}

// Every way of closing the dialog passes through here. The view lets go of the pages before the
// report is dropped and released from the session, because the view holds a pointer into that
// report's pages.
void frmReportViewer::done(int result) {
    view_->setDocument(nullptr);
    report_.reset();
    session_.ReleaseReport();
    QDialog::done(result);
}

} // namespace opd::reports
