/*
 * Shows laid-out report pages in a shared, non-modal window, either from a finished document or
 * while the layout is still adding pages to it. The page view draws one page as an image at a
 * percentage or at a zoom derived from its own size, and the form around it adds navigation,
 * printing and a status bar. During a live layout the report's callbacks update the form and let
 * events run, while an application-wide filter holds back input to other windows. Closing the form
 * drops its document, and the callbacks take that as the sign to stop drawing.
 */
#include "platform/report/Preview.h"

#include "platform/report/ReportOutput.h"
#include "platform/report/StProgr.h"
#include "platform/ui/ShowResult.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

// Filled on first use by ToonVoorbeeld and set back to null by the form's destructor, so a
// non-null value can be used directly.
TOrviconPreviewForm *OrviconPreviewForm = nullptr;

// ---------------------------------------------------------------------------------------------

ReportPreview::ReportPreview(QWidget *parent) : QScrollArea(parent)
{
    m_pageLabel = new QLabel;
    m_pageLabel->setAlignment(Qt::AlignCenter);
    setWidget(m_pageLabel);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
}

void ReportPreview::setDocument(std::shared_ptr<ReportDocument> document)
{
    m_document = std::move(document);
    // The zoom mode survives a change of document. A fitted zoom is worked out again before
    // drawing, because the new pages may have another size.
    m_page = 1;
    applyZoomMode();
    refresh();
}

void ReportPreview::setPageNumber(int page)
{
    // Only the lower bound is checked here. The upper one is applied in refresh, at the moment of
    // drawing, because the number of pages can still grow.
    m_page = qMax(1, page);
    refresh();
}

void ReportPreview::setZoom(int percent)
{
    // Leaving the fitted modes also stops resizeEvent from changing the zoom.
    m_mode = ZoomMode::Percentage;
    m_zoom = qBound(10, percent, 400);
    refresh();
}

void ReportPreview::zoomToFit()
{
    m_mode = ZoomMode::WholePage;
    applyZoomMode();
    refresh();
}

void ReportPreview::zoomToWidth()
{
    m_mode = ZoomMode::PageWidth;
    applyZoomMode();
    refresh();
}

void ReportPreview::applyZoomMode()
{
    if (m_mode == ZoomMode::Percentage || !m_document)
        return;
    const QSizeF mm = m_document->pageSizeMm();
    // Millimetres become pixels at 96 per inch: a page 210 mm wide is about 794 pixels at 100 %.
    // With 992 pixels of room the factor is 1.249, which is cut to 124 %.
    const double w100 = mm.width() / 25.4 * 96.0;
    const double h100 = mm.height() / 25.4 * 96.0;
    const QSize room = viewport()->size() - QSize(8, 8);
    double factor = room.width() / w100;
    // The smaller of the two factors lets both the width and the height of the page fit.
    if (m_mode == ZoomMode::WholePage)
        factor = qMin(factor, room.height() / h100);
    // A viewport smaller than the 8 pixels kept free gives a negative factor; the bound turns that
    // into 10 %.
    m_zoom = qBound(10, static_cast<int>(factor * 100), 400);
}

void ReportPreview::refresh()
{
    // A live preview passes here first, with a document that has no pages yet. The label is
    // emptied so that no page of the previous report stays on screen.
    if (!m_document || m_document->pages.empty()) {
        m_pageLabel->setPixmap(QPixmap());
        m_pageLabel->resize(0, 0);
        return;
    }
    // A page number past the end shows the last page without changing m_page: page 5 of 3 gives
    // index 2.
    const int index = qMin(m_page, static_cast<int>(m_document->pages.size())) - 1;
    const QImage image = renderReportPageImage(*m_document, index, m_zoom / 100.0);
    m_pageLabel->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget, so the label has to take the image's size itself
    // for the scroll bars to follow.
    m_pageLabel->resize(image.size());
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A fixed percentage does not depend on the window size, so the page is drawn again only in
    // the fitted modes.
    if (m_mode != ZoomMode::Percentage) {
        applyZoomMode();
        refresh();
    }
}

// ---------------------------------------------------------------------------------------------

namespace
{

QToolButton *toolButton(QWidget *parent, QHBoxLayout *bar, const QString &name, const QString &text,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    // A click on a tool button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

// While a report is laid out, events keep flowing so that the preview shows its pages and takes its
// own buttons; every other window takes no input meanwhile, so the form behind cannot move (or
// close) the cursor the report reads from. A modal box that opens during the layout (a message of
// the report itself) is answered as usual: it would otherwise wait for a click that never comes.
class InputOnlyForWindow : public QObject
{
public:
    // The modal dialog that is already open is remembered, because it must stay blocked while one
    // that opens later is let through.
    explicit InputOnlyForWindow(QWidget *window)
        : m_window(window), m_modalBefore(QApplication::activeModalWidget())
    {
        // A filter on the application object sees events before their receivers do, whichever
        // window they are meant for.
        qApp->installEventFilter(this);
    }
    ~InputOnlyForWindow() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // Paint, timer and other non-input events pass, so blocked windows still redraw.
        if (!isInput(event->type()))
            return false;
        // Input reaches a window object first and its widget after: judge it at the widget.
        auto *widget = qobject_cast<QWidget *>(receiver);
        if (!widget && event->type() != QEvent::Shortcut)
            return false;
        // Only a shortcut whose receiver is no widget, such as an action, gets this far. It has no
        // window to judge by, so it is swallowed.
        if (!widget)
            return true;
        QWidget *window = widget->window();
        const bool inPreview = m_window && window == m_window;
        const bool openedSince = window->isModal() && window != m_modalBefore;
        // Returning true ends the event here; the receiver never gets it.
        return !inPreview && !openedSince;
    }

private:
    static bool isInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

    // Both pointers turn null by themselves when their widget is destroyed during the layout.
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_modalBefore;
};

} // namespace

TOrviconPreviewForm::TOrviconPreviewForm(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("OrviconPreviewForm"));
    setWindowTitle(QStringLiteral("ROVENA Overzicht op beeldscherm"));
    setModal(false);

    auto *tools = new QHBoxLayout;
    TLBtnTotal = toolButton(this, tools, QStringLiteral("TLBtnTotal"), QStringLiteral("Pagina"),
                            QStringLiteral("Hele pagina bekijken"));
    TLBtn100 =
        toolButton(this, tools, QStringLiteral("TLBtn100"), QStringLiteral("100 %"), QStringLiteral("100 %"));
    TLBtnWidth = toolButton(this, tools, QStringLiteral("TLBtnWidth"), QStringLiteral("Breedte"),
                            QStringLiteral("Beeldvullend in de breedte"));
    tools->addSpacing(12);
    TLBtnFirst = toolButton(this, tools, QStringLiteral("TLBtnFirst"), QStringLiteral("|<"),
                            QStringLiteral("Eerste bladzijde"));
    TLBtnPrev = toolButton(this, tools, QStringLiteral("TLBtnPrev"), QStringLiteral("<"),
                           QStringLiteral("Vorige bladzijde"));
    TLBtnNext = toolButton(this, tools, QStringLiteral("TLBtnNext"), QStringLiteral(">"),
                           QStringLiteral("Volgende bladzijde"));
    TLBtnLast = toolButton(this, tools, QStringLiteral("TLBtnLast"), QStringLiteral(">|"),
                           QStringLiteral("Laatste bladzijde"));
    tools->addSpacing(12);
    TLBtnPrint = toolButton(this, tools, QStringLiteral("TLBtnPrint"), QStringLiteral("Afdrukken"),
                            QStringLiteral("Afdrukken"));
    tools->addStretch();
    CloseBitBtn = new QPushButton(QStringLiteral("&Sluiten"), this);
    CloseBitBtn->setObjectName(QStringLiteral("CloseBitBtn"));
    CloseBitBtn->setToolTip(QStringLiteral("Sluiten"));
    tools->addWidget(CloseBitBtn);

    QRPreview1 = new ReportPreview(this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));

    StatusProgressBar1 = new TStatusProgressBar(this);
    StatusProgressBar1->setObjectName(QStringLiteral("StatusProgressBar1"));
    StatusProgressBar1->setPanels({300, 200, 50});
    // Panel 1 carries the progress bar; panel 0 is kept for the page counter that
    // updatePageCounter writes.
    StatusProgressBar1->setProgressBarInPanel(1);
    StatusProgressBar1->setProgressMin(0);
    StatusProgressBar1->setProgressMax(100);
    StatusProgressBar1->setProgressStep(1);
    StatusProgressBar1->setProgressPosition(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tools);
    // The stretch factor gives all spare height to the page view.
    layout->addWidget(QRPreview1, 1);
    layout->addWidget(StatusProgressBar1);

    connect(TLBtnTotal, &QToolButton::clicked, QRPreview1, &ReportPreview::zoomToFit);
    connect(TLBtn100, &QToolButton::clicked, this, [this] { QRPreview1->setZoom(100); });
    connect(TLBtnWidth, &QToolButton::clicked, QRPreview1, &ReportPreview::zoomToWidth);
    connect(TLBtnFirst, &QToolButton::clicked, this, &TOrviconPreviewForm::TLBtnFirstClick);
    connect(TLBtnPrev, &QToolButton::clicked, this, &TOrviconPreviewForm::TLBtnPrevClick);
    connect(TLBtnNext, &QToolButton::clicked, this, &TOrviconPreviewForm::TLBtnNextClick);
    connect(TLBtnLast, &QToolButton::clicked, this, &TOrviconPreviewForm::TLBtnLastClick);
    connect(TLBtnPrint, &QToolButton::clicked, this, &TOrviconPreviewForm::TLBtnPrintClick);
    connect(CloseBitBtn, &QPushButton::clicked, this, &QWidget::close);
}

TOrviconPreviewForm::~TOrviconPreviewForm()
{
    // The form can be destroyed along with a dialog that became its parent in showWindow. Clearing
    // the pointer makes the next ToonVoorbeeld create a new form.
    if (OrviconPreviewForm == this)
        OrviconPreviewForm = nullptr;
}

void TOrviconPreviewForm::showWindow()
{
    // A window outside the active modal dialog gets no input, so the form becomes its child. The
    // flags are passed along because setParent would otherwise make it an embedded widget, and it
    // also hides the form, so showing has to come after.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this && parentWidget() != modal)
        setParent(modal, windowFlags());
    showMaximized();
    raise();
    activateWindow();
}

void TOrviconPreviewForm::showDocument(std::shared_ptr<ReportDocument> document)
{
    // The count is read before the pointer is moved away in the next statement.
    HighestPage = document ? static_cast<int>(document->pages.size()) : 0;
    QRPreview1->setDocument(std::move(document));
    StatusProgressBar1->setProgressPosition(0);
    updatePageCounter();
    showWindow();
}

std::shared_ptr<ReportDocument> TOrviconPreviewForm::previewReport(Report &report)
{
    auto document = std::make_shared<ReportDocument>();
    HighestPage = 0;
    // The view and the layout share this one object, so pages the layout adds can be drawn without
    // handing them over.
    QRPreview1->setDocument(document);
    updatePageCounter();
    showWindow();
    Report::Progress callbacks;
    callbacks.pageReady = [this, document](int page) {
        // The view holds another document once the form is closed or shows something else. The
        // layout then runs on to the end without touching the form.
        if (QRPreview1->document() != document)
            return; // closed meanwhile
        PageAvailable(page);
        // The layout runs in this same thread, so painting and button clicks happen only when
        // events are processed here.
        QCoreApplication::processEvents();
    };
    callbacks.progress = [this, document](int percent) {
        if (QRPreview1->document() != document)
            return;
        Progress(percent);
        QCoreApplication::processEvents();
    };
    {
        // The extra block ends the input filter as soon as the layout returns, also when it leaves
        // by an exception.
        const InputOnlyForWindow onlyThePreview(this);
        report.prepareInto(*document, callbacks);
    }
    // Page count texts are filled in after the last page, so a page drawn earlier still shows them
    // blank.
    if (QRPreview1->document() == document)
        QRPreview1->refresh(); // page counts are known now
    return document;
}

void TOrviconPreviewForm::PageAvailable(int page)
{
    HighestPage = qMax(HighestPage, page);
    // Finishing page 7 while the user looks at page 1 changes only the counter.
    if (QRPreview1->pageNumber() == page)
        QRPreview1->refresh();
    updatePageCounter();
}

void TOrviconPreviewForm::Progress(int percent)
{
    // At 100 the bar goes back to empty instead of staying full.
    StatusProgressBar1->setProgressPosition(percent >= 100 ? 0 : percent);
    updatePageCounter();
}

QString TOrviconPreviewForm::pageCounterText() const
{
    // Before the first page is finished this reads "Pagina 1 van 0".
    return QStringLiteral("Pagina %1 van %2").arg(QRPreview1->pageNumber()).arg(HighestPage);
}

void TOrviconPreviewForm::updatePageCounter()
{
    StatusProgressBar1->setPanelText(0, pageCounterText());
}

void TOrviconPreviewForm::TLBtnFirstClick()
{
    QRPreview1->setPageNumber(1);
    updatePageCounter();
}

void TOrviconPreviewForm::TLBtnPrevClick()
{
    if (QRPreview1->pageNumber() > 1)
        QRPreview1->setPageNumber(QRPreview1->pageNumber() - 1);
    updatePageCounter();
}

void TOrviconPreviewForm::TLBtnNextClick()
{
    // HighestPage counts finished pages during a live layout, so this button stops at the last one
    // reported.
    if (QRPreview1->pageNumber() < HighestPage)
        QRPreview1->setPageNumber(QRPreview1->pageNumber() + 1);
    updatePageCounter();
}

void TOrviconPreviewForm::TLBtnLastClick()
{
    if (HighestPage > 0)
        QRPreview1->setPageNumber(HighestPage);
    updatePageCounter();
}

void TOrviconPreviewForm::TLBtnPrintClick()
{
    // The layout sets the complete flag as its very last change to the document, so a click while
    // pages are still being made prints nothing.
    if (const auto document = QRPreview1->document(); document && document->complete)
        showResult(printReportDocument(*document));
}

void TOrviconPreviewForm::closeEvent(QCloseEvent *event)
{
    // Dropping the document comes first: it is what the callbacks of a running layout compare
    // against.
    QRPreview1->setDocument(nullptr);
    HighestPage = 0;
    hide();
    event->ignore(); // hidden, not closed: the print dialog that made the window frees it
    emit closed();
}

void TOrviconPreviewForm::waitUntilClosed()
{
    if (!isVisible())
        return;
    QEventLoop loop;
    connect(this, &TOrviconPreviewForm::closed, &loop, &QEventLoop::quit);
    // The form may be deleted while waiting, for instance with its parent dialog. The closed
    // signal would then never come, so destruction ends the loop too.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

void TOrviconPreviewForm::reject()
{
    // QDialog calls this for Escape and would only hide the form. Going through close runs
    // closeEvent, which drops the document and emits closed.
    close();
}

void ToonVoorbeeld(std::shared_ptr<ReportDocument> document)
{
    if (!OrviconPreviewForm)
        OrviconPreviewForm = new TOrviconPreviewForm;
    OrviconPreviewForm->showDocument(std::move(document));
}

std::shared_ptr<ReportDocument> ToonVoorbeeld(Report &report)
{
    if (!OrviconPreviewForm)
        OrviconPreviewForm = new TOrviconPreviewForm;
    return OrviconPreviewForm->previewReport(report);
}
