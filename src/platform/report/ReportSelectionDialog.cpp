/*
 * Base for dialogs that ask for a report's selection and then show or print it. A derived dialog
 * supplies createReport and can act in afterOutput; the button handler runs these around the
 * preview or the print. The dialog holds on to the report and its preview after the handler
 * returns, until it closes or is destroyed. While a report runs, the button is disabled and
 * closing is ignored.
 */
#include "platform/report/ReportSelectionDialog.h"

#include "platform/report/Preview.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/ShowResult.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

const QString ReportSelectionDialog::Alle = QStringLiteral("Alle");

namespace
{
ReportSelectionDialog::Printer &currentPrinter()
{
    // One function shared by all these dialogs. While it is empty, reports go to
    // printReportDocument.
    static ReportSelectionDialog::Printer printer;
    return printer;
}
} // namespace

ReportSelectionDialog::Printer ReportSelectionDialog::setPrinter(Printer printer)
{
    // Hands back the previous function, so a caller can put it back afterwards.
    return std::exchange(currentPrinter(), std::move(printer));
}

ReportSelectionDialog::ReportSelectionDialog(QWidget *parent) : QDialog(parent)
{
    SelectionLayout = new QVBoxLayout;

    UitvoerRadioGroup = new QGroupBox(QStringLiteral("Uitvoer"), this);
    UitvoerRadioGroup->setObjectName(QStringLiteral("UitvoerRadioGroup"));
    BeeldschermRadioButton = new QRadioButton(QStringLiteral("Beeldscherm"), UitvoerRadioGroup);
    BeeldschermRadioButton->setObjectName(QStringLiteral("BeeldschermRadioButton"));
    BeeldschermRadioButton->setChecked(true);
    PrinterRadioButton = new QRadioButton(QStringLiteral("Printer"), UitvoerRadioGroup);
    PrinterRadioButton->setObjectName(QStringLiteral("PrinterRadioButton"));
    auto *uitvoer = new QVBoxLayout(UitvoerRadioGroup);
    uitvoer->addWidget(BeeldschermRadioButton);
    uitvoer->addWidget(PrinterRadioButton);

    DoorgaanBitBtn = new QPushButton(QStringLiteral("&Doorgaan"), this);
    DoorgaanBitBtn->setObjectName(QStringLiteral("DoorgaanBitBtn"));
    DoorgaanBitBtn->setDefault(true);
    connect(DoorgaanBitBtn, &QPushButton::clicked, this, &ReportSelectionDialog::DoorgaanBitBtnClick);

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->addWidget(DoorgaanBitBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(SelectionLayout);
    layout->addWidget(UitvoerRadioGroup);
    layout->addLayout(m_buttons);
}

QPushButton *ReportSelectionDialog::addSluitenButton()
{
    auto *button = new QPushButton(QStringLiteral("&Afsluiten"), this);
    button->setObjectName(QStringLiteral("SluitenBitBtn"));
    // Enter then keeps starting the report, even while this button has the focus.
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

ReportSelectionDialog::~ReportSelectionDialog()
{
    release();
}

void ReportSelectionDialog::fillWithAlle(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItem(Alle);
    combo->addItems(items);
    combo->setCurrentIndex(0);
}

bool ReportSelectionDialog::isAlle(const QComboBox *combo)
{
    // An empty or blank text also means no restriction, so a combo box without a choice selects
    // everything.
    return combo->currentText().trimmed().isEmpty() || combo->currentText() == Alle;
}

void ReportSelectionDialog::useUitvoerComboBox()
{
    if (UitvoerComboBox)
        return;
    UitvoerComboBox = new QComboBox(UitvoerRadioGroup);
    UitvoerComboBox->setObjectName(QStringLiteral("UitvoerComboBox"));
    // The order matters: toScreen takes index 0 as the screen. The hidden radio buttons no longer
    // count once the combo box exists.
    UitvoerComboBox->addItems({BeeldschermRadioButton->text(), PrinterRadioButton->text()});
    UitvoerComboBox->setCurrentIndex(0);
    BeeldschermRadioButton->hide();
    PrinterRadioButton->hide();
    UitvoerRadioGroup->layout()->addWidget(UitvoerComboBox);
}

bool ReportSelectionDialog::toScreen() const
{
    if (UitvoerComboBox)
        return UitvoerComboBox->currentIndex() == 0;
    return BeeldschermRadioButton->isChecked();
}

bool ReportSelectionDialog::DoorgaanBitBtnClick()
{
    // The handler can be called directly as well as by a click, and events may be processed while
    // it runs; the disabled button stops a second run from replacing m_report under the first.
    if (!DoorgaanBitBtn->isEnabled())
        return false;
    DoorgaanBitBtn->setEnabled(false);
    m_running = true;
    bool ok = true;
    try {
        m_report = createReport();
        // createReport may return nothing; then there is no output and no afterOutput, but the
        // result is still true.
        if (m_report) {
            if (toScreen()) {
                if (!m_preview)
                    m_preview = new TOrviconPreviewForm;
                OrviconPreviewForm = m_preview;
                ToonVoorbeeld(*m_report);
            } else {
                const auto document = m_report->prepare();
                // A replacement set with setPrinter gets the finished document instead of the real
                // printer.
                ok = showResult(currentPrinter() ? currentPrinter()(*document)
                                                 : printReportDocument(*document));
            }
            // After a failed print this is skipped. The screen route leaves ok true, so there it
            // runs once ToonVoorbeeld returns.
            if (ok)
                afterOutput();
        }
    } catch (const std::exception &e) {
        Prompts::error(QString::fromUtf8(e.what()));
        ok = false;
    }
    // Reached after an exception too, since the catch above does not rethrow; otherwise the dialog
    // could no longer be closed.
    m_running = false;
    DoorgaanBitBtn->setEnabled(true);
    return ok;
}

void ReportSelectionDialog::done(int result)
{
    // The preview keeps events flowing while the report is laid out; closing then would free
    // the report under the layout.
    if (m_running)
        return;
    release();
    QDialog::done(result);
}

void ReportSelectionDialog::release()
{
    if (m_preview) {
        // The shared pointer is cleared only if it still points to this dialog's preview, as
        // another dialog may have put its own there.
        if (OrviconPreviewForm == m_preview)
            OrviconPreviewForm = nullptr;
        delete m_preview.data();
    }
    // The report goes last, after the preview that was showing it.
    m_report.reset();
}
