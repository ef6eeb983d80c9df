#pragma once

#include "platform/report/Report.h"

#include <QDialog>
#include <QScrollArea>
#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class TStatusProgressBar;

// Shows one page of a laid-out report at a zoom.
class ReportPreview : public QScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode { Percentage, WholePage, PageWidth };

    explicit ReportPreview(QWidget *parent = nullptr);

    void setDocument(std::shared_ptr<ReportDocument> document);
    std::shared_ptr<ReportDocument> document() const { return m_document; }

    int pageNumber() const { return m_page; } // 1-based
    void setPageNumber(int page);
    int zoom() const { return m_zoom; } // percent
    void setZoom(int percent);
    void zoomToFit();
    void zoomToWidth();
    ZoomMode zoomMode() const { return m_mode; }
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyZoomMode();

    std::shared_ptr<ReportDocument> m_document;
    QLabel *m_pageLabel = nullptr;
    int m_page = 1;
    int m_zoom = 100;
    ZoomMode m_mode = ZoomMode::Percentage;
};

// The shared preview window of every page report. It shows pages while the report is still
// being made; closing it only hides it.
class TOrviconPreviewForm : public QDialog
{
    Q_OBJECT

public:
    explicit TOrviconPreviewForm(QWidget *parent = nullptr);
    ~TOrviconPreviewForm() override;

    ReportPreview *QRPreview1 = nullptr;
    TStatusProgressBar *StatusProgressBar1 = nullptr;
    QToolButton *TLBtnTotal = nullptr;
    QToolButton *TLBtn100 = nullptr;
    QToolButton *TLBtnWidth = nullptr;
    QToolButton *TLBtnFirst = nullptr;
    QToolButton *TLBtnPrev = nullptr;
    QToolButton *TLBtnNext = nullptr;
    QToolButton *TLBtnLast = nullptr;
    QToolButton *TLBtnPrint = nullptr;
    QPushButton *CloseBitBtn = nullptr;

    int HighestPage = 0;

    // Shows finished output.
    void showDocument(std::shared_ptr<ReportDocument> document);
    // Shows the window and lays the report out into it, page by page.
    std::shared_ptr<ReportDocument> previewReport(Report &report);

    // Returns when the window is closed (at once when it is not shown): a run that goes on after
    // the preview waits here.
    void waitUntilClosed();

    void PageAvailable(int page);
    void Progress(int percent);
    void updatePageCounter();
    QString pageCounterText() const;

    void TLBtnFirstClick();
    void TLBtnPrevClick();
    void TLBtnNextClick();
    void TLBtnLastClick();
    void TLBtnPrintClick();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void showWindow();
};

extern TOrviconPreviewForm *OrviconPreviewForm;

// Shows output in the shared preview window (made when there is none yet), without waiting.
// While a modal dialog is open the window belongs to it, so that it takes input.
void ToonVoorbeeld(std::shared_ptr<ReportDocument> document);
std::shared_ptr<ReportDocument> ToonVoorbeeld(Report &report);
