/*
 * Builds the window behind the card dialogs and turns its choices into printed copies or a
 * preview. The constructor copies brand, type and frame number out of the scratch row once, so
 * later changes to that row do not show in the edits. The number of copies lives in m_aantal,
 * which follows the text of AantalEdit, whether typed or set by the arrow buttons. Printing and
 * previewing both ask the subclass for a new report through createReport(), so they use the
 * choices of that moment. The preview window belongs to the dialog and goes away with it.
 */
#include "sales/CardPrintDialog.h"

#include "platform/db/Table.h"
#include "platform/report/Preview.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/SlotGuard.h"
#include "sales/AfterSalePrint.h"
#include "sales/CardLayouts.h"
#include "sales/onwserv.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

CardPrintDialog::CardPrintDialog(const char *objectName, const QString &caption, TInvoerenVerkoopPartForm &sale,
                                 Table &TempTabel)
    : m_sale(sale), m_tempTabel(TempTabel)
{
    using FormWidgets::named;
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);

    // A closed or empty table has no row to read, so the edit then stays blank.
    const auto readOnly = [](const char *name, const QString &field, Table &row) {
        auto *edit = named(new QLineEdit, name);
        edit->setReadOnly(true);
        edit->setText(row.isActive() && !row.isEmpty() ? row.field(field).asString() : QString());
        return edit;
    };
    MerkEdit = readOnly("MerkEdit", QStringLiteral("MerkOmschrijving"), TempTabel);
    TypeEdit = readOnly("TypeEdit", QStringLiteral("Type"), TempTabel);
    FramenummerEdit = readOnly("FramenummerEdit", QStringLiteral("FrameNr"), TempTabel);
    ServiceComboBox = named(new QComboBox, "ServiceComboBox");
    fillLayouts(ServiceComboBox, false);

    AantalEdit = named(new DigitsEdit, "AantalEdit");
    // Set before textChanged is connected; it matches the 1 that m_aantal starts with.
    AantalEdit->setText(QStringLiteral("1"));
    AantalSpinButton = named(new QWidget, "AantalSpinButton");
    AantalOmhoogButton = named(new QToolButton(AantalSpinButton), "AantalOmhoogButton");
    AantalOmhoogButton->setArrowType(Qt::UpArrow);
    AantalOmlaagButton = named(new QToolButton(AantalSpinButton), "AantalOmlaagButton");
    AantalOmlaagButton->setArrowType(Qt::DownArrow);
    auto *spin = new QVBoxLayout(AantalSpinButton);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    spin->addWidget(AantalOmhoogButton);
    spin->addWidget(AantalOmlaagButton);
    connect(AantalEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A cleared field asks for no copies rather than the count typed before it.
        if (text.isEmpty()) {
            m_aantal = 0;
            return;
        }
        // Text that does not fit an int, such as 3000000000, fails the conversion and leaves the
        // previous count standing.
        bool ok = false;
        const int count = text.toInt(&ok);
        if (ok)
            m_aantal = count;
    });
    connect(AantalOmhoogButton, &QToolButton::clicked, this, [this] { step(1); });
    connect(AantalOmlaagButton, &QToolButton::clicked, this, [this] { step(-1); });

    Fields = new QFormLayout;
    Fields->addRow(QStringLiteral("Merk"), MerkEdit);
    Fields->addRow(QStringLiteral("Type"), TypeEdit);
    Fields->addRow(QStringLiteral("Framenummer"), FramenummerEdit);
    Fields->addRow(QStringLiteral("Servicekaart"), ServiceComboBox);
    Fields->addRow(QStringLiteral("Aantal"), FormWidgets::pair(AantalEdit, AantalSpinButton));

    DoorgaanBitButton = FormWidgets::button("DoorgaanBitButton", QStringLiteral("&Doorgaan/Afdrukken"));
    VoorbeeldBitButton = FormWidgets::button("VoorbeeldBitButton", QStringLiteral("&Voorbeeld op scherm"));
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    connect(DoorgaanBitButton, &QPushButton::clicked, this, guardedSlot(this, &CardPrintDialog::DoorgaanBitButtonClick));
    connect(VoorbeeldBitButton, &QPushButton::clicked, this,
            guardedSlot(this, &CardPrintDialog::VoorbeeldBitButtonClick));
    // reject() ends in done(), so closing this way removes the preview window too.
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(DoorgaanBitButton);
    buttons->addWidget(VoorbeeldBitButton);
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(Fields);
    layout->addLayout(buttons);
}

CardPrintDialog::~CardPrintDialog()
{
    // For a dialog destroyed without passing through done(). After done() the QPointer is null and
    // this delete does nothing.
    delete m_preview.data();
}

TOrviconPreviewForm *CardPrintDialog::previewForm() const
{
    return m_preview;
}

void CardPrintDialog::fillLayouts(QComboBox *combo, bool warranty)
{
    combo->clear();
    combo->addItems(CardLayouts::names(*RovenaDataModule->RovenaDataBase, warranty));
    // Index -1 leaves the combo without a choice when there are no layouts of this kind.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void CardPrintDialog::step(int by)
{
    // The down button stops at 0: from 1 it goes to 0, and a further click changes nothing. The
    // setText below fires textChanged, which stores the same number in m_aantal again.
    if (by < 0 && m_aantal <= 0)
        return;
    m_aantal += by;
    AantalEdit->setText(QString::number(m_aantal));
}

void CardPrintDialog::DoorgaanBitButtonClick()
{
    if (!m_tempTabel.isEmpty() && m_aantal > 0) {
        // The report object lives until the end of this statement; the prepared document outlives
        // it and serves for the whole run of copies.
        const std::shared_ptr<ReportDocument> card = createReport()->prepare();
        AfterSalePrint::printCopies(*card, m_aantal);
    }
    accept();
}

void CardPrintDialog::VoorbeeldBitButtonClick()
{
    if (m_tempTabel.isEmpty())
        return;
    // A second preview reuses the open window. The QPointer turns null when that window has been
    // destroyed meanwhile, and then a new one is made.
    if (!m_preview)
        m_preview = new TOrviconPreviewForm;
    // ToonVoorbeeld is handed just the document, so the global is pointed at this dialog's window
    // before the call.
    OrviconPreviewForm = m_preview;
    ToonVoorbeeld(createReport()->prepare());
}

void CardPrintDialog::done(int result)
{
    // Runs for accept and reject alike. The global is compared before the delete, because the
    // delete sets m_preview to null, and it is reset only when it still points at this window, so
    // another form's preview keeps its pointer.
    if (m_preview) {
        if (OrviconPreviewForm == m_preview)
            OrviconPreviewForm = nullptr;
        delete m_preview.data();
    }
    QDialog::done(result);
}
