/*
 * Carries the shared part of the till's period reports: the selection and option boxes, the number
 * fields with arrows, the year check and the run of the receipt report. A derived form adds its
 * controls with addSelection, numberField or addYear and answers chosenPeriod(). The button then
 * takes that period, gathers its totals, turns them into text with the rates and settings read at
 * construction, and prints it. Checks report through refuse(), so an empty result means the user
 * has already seen the message.
 */
#include "cashoffice/PeriodCashReportForm.h"

#include "platform/ui/DigitsEdit.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/ShowResult.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

PeriodCashReportForm::PeriodCashReportForm(const char *objectName, const QString &caption, bool escapeCloses)
    : m_escapeCloses(escapeCloses), m_settings(CashReportText::read())
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    SelectieGroupBox = new QGroupBox(QStringLiteral("Selectie"), this);
    SelectieGroupBox->setObjectName(QStringLiteral("SelectieGroupBox"));
    // The layout installs itself on the box; addSelection fetches it from there and casts it back,
    // so it has to remain a QFormLayout.
    new QFormLayout(SelectieGroupBox);
    OptiesGroupBox = new QGroupBox(QStringLiteral("Opties"), this);
    OptiesGroupBox->setObjectName(QStringLiteral("OptiesGroupBox"));
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, OptiesGroupBox);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog an auto-default button is pressed by Enter; turned off, Enter in a number
        // field does not start a report.
        b->setAutoDefault(false);
        return b;
    };
    BonPrinterBitBtn = button("BonPrinterBitBtn", QStringLiteral("Bonprinter"));
    BeeldschermBitBtn = button("BeeldschermBitBtn", QStringLiteral("Beeld&scherm"));
    PrinterBitBtn = button("PrinterBitBtn", QStringLiteral("Printer"));
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    auto *options = new QHBoxLayout(OptiesGroupBox);
    for (QPushButton *b : {BonPrinterBitBtn, BeeldschermBitBtn, PrinterBitBtn, AfsluitenBitBtn})
        options->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SelectieGroupBox);
    layout->addWidget(OptiesGroupBox);

    connect(BonPrinterBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &PeriodCashReportForm::BonPrinterBitBtnClick));
    for (QPushButton *later : {BeeldschermBitBtn, PrinterBitBtn})
        connect(later, &QPushButton::clicked, this,
                [] { Prompts::information(QStringLiteral("Nog niet beschikbaar; kies Bonprinter")); });
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    // A constructor cannot return a failure. When the rates cannot be read the message is shown
    // here and NietOpenen is left for the code that opens the form to test.
    QString message;
    if (const std::optional<CashPeriod::Rates> rates = CashPeriod::readRates(message))
        m_rates = *rates;
    else {
        Prompts::error(message);
        NietOpenen = true;
    }
}

void PeriodCashReportForm::keyPressEvent(QKeyEvent *event)
{
    // QDialog itself rejects on Escape, so the key is stopped before it gets there; accepting it
    // also keeps it from travelling on to a parent widget.
    if (event->key() == Qt::Key_Escape && !m_escapeCloses) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PeriodCashReportForm::addSelection(const QString &label, QWidget *control)
{
    static_cast<QFormLayout *>(SelectieGroupBox->layout())->addRow(label, control);
}

// Returns the edit, while the edit and its arrows sit together in a row widget. That row, reached
// as the edit's parentWidget(), is what belongs in the selection.
DigitsEdit *PeriodCashReportForm::numberField(const char *name, const char *spinName, int value,
                                              std::optional<int> lowest, QWidget **spin)
{
    auto *edit = new DigitsEdit(SelectieGroupBox);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setText(QString::number(value));
    *spin = new QWidget(SelectieGroupBox);
    (*spin)->setObjectName(QString::fromLatin1(spinName));
    auto *arrows = new QVBoxLayout(*spin);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    for (const int step : {1, -1}) {
        auto *arrow = new QToolButton(*spin);
        arrow->setObjectName(QString::fromLatin1(spinName) +
                             (step > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        // A click on an arrow leaves the focus where it was.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrows->addWidget(arrow);
        // An empty field counts as 0, so the first step up gives 1. With lowest 1, a step down
        // from 1 gives 0 and is raised to 1 again.
        connect(arrow, &QToolButton::clicked, edit, [edit, step, lowest] {
            int next = edit->text().toInt() + step;
            if (lowest && next < *lowest)
                next = *lowest;
            edit->setText(QString::number(next));
        });
    }
    auto *row = new QWidget(SelectieGroupBox);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Adding to the layout makes row the parent of the edit and the arrows, which addYear relies
    // on.
    line->addWidget(edit);
    line->addWidget(*spin);
    return edit;
}

void PeriodCashReportForm::addYear(int year)
{
    JaarEdit = numberField("JaarEdit", "JaarSpinButton", year, std::nullopt, &JaarSpinButton);
    addSelection(QStringLiteral("Jaar"), JaarEdit->parentWidget());
}

std::optional<int> PeriodCashReportForm::checkedYear()
{
    if (JaarEdit->text().isEmpty())
        return refuse(QStringLiteral("Jaar invullen a.u.b. !"), JaarEdit);
    const int year = JaarEdit->text().toInt();
    // 2002 is the first year accepted. A number too large for toInt reads as 0 and is refused by
    // the same test.
    if (year <= 2001)
        return refuse(QStringLiteral("Jaar niet juist ingevuld !"), JaarEdit);
    return year;
}

// The return type converts to an empty optional of whatever type, so a check can end with "return
// refuse(...)".
std::nullopt_t PeriodCashReportForm::refuse(const QString &message, QWidget *field)
{
    Prompts::information(message);
    field->setFocus(Qt::OtherFocusReason);
    return std::nullopt;
}

void PeriodCashReportForm::BonPrinterBitBtnClick()
{
    const std::optional<CashPeriod::Period> period = chosenPeriod();
    if (!period)
        return;
    // No second run while this one works; the button comes back however the run ends.
    BonPrinterBitBtn->setEnabled(false);
    // The deleter does not delete the button, it only enables it; it runs on each way out, an
    // exception included.
    const std::unique_ptr<QPushButton, void (*)(QPushButton *)> enableAgain(
        BonPrinterBitBtn, [](QPushButton *b) { b->setEnabled(true); });
    QByteArray text;
    {
        // The inner braces end the gathering before printing starts; only the finished text leaves
        // them.
        CashPeriod::Gathering gathering(*RovenaDataModule->RovenaDataBase);
        const CashPeriod::Totals totals = gathering.gather(*period);
        text = CashPeriod::reportText(*period, totals, m_rates, m_settings, CashReportText::now());
    }
    const Result sent = CashReportText::job(text).print();
    if (!showResult(sent))
        return;
    accept();
}
