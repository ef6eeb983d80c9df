/*
 * Prints barcode labels for articles read from the article table. A print button calls runOver,
 * which has select() walk the table and part the records into printable articles and unprintable
 * keys, hands the articles to the print function of that button, and then puts controls and table
 * back. Which printer the Printer button serves follows from m_zebra, read from the settings in
 * the constructor; the number of copies is m_copies, which follows the text of AantalEdit. The
 * constructor opens the table and done() closes it, so a run belongs between those two.
 */
#include "stock/AfdBarc.h"

#include "platform/db/Table.h"
#include "platform/print/PrcPrn.h"
#include "platform/print/rawprint.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Programs.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "stock/ArticleChoice.h"
#include "stock/DymoLabel.h"
#include "stock/ZknArtOm.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>

namespace
{

// Kept in its Windows form: printOnZebra puts the path through KortPad and Paths::mapWindowsPath
// before it touches the disk. The port goes to PrintRaw in the place where the receipt printer
// passes a printer name.
const QString ZebraFile = QStringLiteral("c:\\zebra\\label.dat");
const QString ZebraPort = QStringLiteral("com5");

} // namespace

TAfdrukkenBarcodesForm::TAfdrukkenBarcodesForm() : ArtikelTable(RovenaDataModule->ArtikelTable(this))
{
    using namespace FormWidgets;
    setObjectName(QStringLiteral("AfdrukkenBarcodesForm"));
    setWindowTitle(QStringLiteral("Afdrukken barcode's"));

    AantalEdit = named(new DigitsEdit, "AantalEdit");
    AantalEdit->setMaxLength(3);
    AantalEdit->setText(QStringLiteral("1"));
    NieuweCheckBox =
        named(new QCheckBox(QStringLiteral("Alleen nieuwe artikelen afdrukken")), "NieuweCheckBox");
    AllesRadioButton = named(new QRadioButton(QStringLiteral("Alles")), "AllesRadioButton");
    SelectieRadioButton = named(new QRadioButton(QStringLiteral("Selectie")), "SelectieRadioButton");
    SelectieRadioButton->setChecked(true);
    LevKeyLabel = new QLabel(QStringLiteral("lev"));
    ArtNrVanLabel = new QLabel(QStringLiteral("van"));
    ArtNrTotLabel = new QLabel(QStringLiteral("t/m"));
    LevKeyEdit = named(new QLineEdit, "LevKeyEdit");
    LevKeyEdit->setMaxLength(3);
    keepUpperCase(LevKeyEdit);
    ArtNrVanEdit = named(new QLineEdit, "ArtNrVanEdit");
    ArtNrVanEdit->setMaxLength(15);
    ArtNrTotEdit = named(new QLineEdit, "ArtNrTotEdit");
    ArtNrTotEdit->setMaxLength(15);
    ZoekenOmschr1BitBtn = button("ZoekenOmschr1BitBtn", QStringLiteral("..."));
    ZoekenOmschr2BitBtn = button("ZoekenOmschr2BitBtn", QStringLiteral("..."));
    PrinterBitBtn = button("PrinterBitBtn", QStringLiteral("&Printer"));
    DymolabelBitBtn = button("DymolabelBitBtn", QStringLiteral("&Dymo"));
    SluitenBitBtn = button("SluitenBitBtn", QStringLiteral("&Afsluiten"));

    auto *options = new QGroupBox(QStringLiteral("Opties"));
    auto *optionsLayout = new QHBoxLayout(options);
    optionsLayout->addWidget(new QLabel(QStringLiteral("Aantal")));
    optionsLayout->addWidget(AantalEdit);
    optionsLayout->addWidget(NieuweCheckBox);
    auto *range = new QGroupBox;
    auto *grid = new QGridLayout(range);
    // Both radio buttons get the same parent here, and Qt makes radio buttons with one parent
    // exclude each other, so no code has to clear the one when the other is checked.
    grid->addWidget(AllesRadioButton, 0, 0);
    grid->addWidget(SelectieRadioButton, 1, 0);
    grid->addWidget(LevKeyLabel, 1, 1);
    grid->addWidget(LevKeyEdit, 1, 2);
    grid->addWidget(ArtNrVanLabel, 1, 3);
    grid->addWidget(ArtNrVanEdit, 1, 4);
    grid->addWidget(ZoekenOmschr1BitBtn, 1, 5);
    grid->addWidget(ArtNrTotLabel, 2, 3);
    grid->addWidget(ArtNrTotEdit, 2, 4);
    grid->addWidget(ZoekenOmschr2BitBtn, 2, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {PrinterBitBtn, DymolabelBitBtn, SluitenBitBtn})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(range);
    layout->addLayout(buttons);

    // Read once, so a changed setting counts from the next time the form is made.
    const RovenaSettings settings;
    m_withArticleCode = settings.isJa(RovenaIni::OnderdelenBarcodeArtAfdr);
    m_zebra = settings.isJa(RovenaIni::OnderdelenZebra);
    // Done after the layouts have given the button its parent: a widget without a parent that is
    // made visible opens as a window of its own.
    DymolabelBitBtn->setVisible(Hoofdmenu && Hoofdmenu->DymoLabelPrinter);
    ArtikelTable->open();

    // Connected after the edit got its "1", which m_copies already holds from its declaration. An
    // empty text gives 0 here, as toInt() does for anything that is no number; eventFilter puts
    // the "1" back when the focus leaves, and that change comes through here again.
    connect(AantalEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_copies = text.toInt(); });
    // "Selectie" was checked before this connection and its fields start enabled, so the two agree
    // without a first call.
    connect(SelectieRadioButton, &QRadioButton::toggled, this, &TAfdrukkenBarcodesForm::enableSelection);
    // Shared by both look-up buttons. Only the look-up for the first number also fills LevKeyEdit;
    // the one for the last number leaves it alone. A look-up that is given up changes no text, but
    // the focus still goes to the edit it was for.
    const auto choose = [this](QLineEdit *into, bool withLevKey) {
        Aanroeper = QStringLiteral("Barcodes");
        if (const std::optional<ChosenArticle> chosen = chooseArticle<TZoekenOmschrijvingArtikelenForm>()) {
            if (withLevKey)
                LevKeyEdit->setText(chosen->levKey);
            into->setText(chosen->code);
        }
        into->setFocus(Qt::OtherFocusReason);
    };
    connect(ZoekenOmschr1BitBtn, &QPushButton::clicked, this,
            guardedSlot([this, choose] { choose(ArtNrVanEdit, true); }));
    connect(ZoekenOmschr2BitBtn, &QPushButton::clicked, this,
            guardedSlot([this, choose] { choose(ArtNrTotEdit, false); }));
    connect(PrinterBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAfdrukkenBarcodesForm::PrinterBitBtnClick));
    connect(DymolabelBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAfdrukkenBarcodesForm::DymolabelBitBtnClick));
    connect(SluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    AantalEdit->installEventFilter(this);
    ArtNrVanEdit->installEventFilter(this);
}

void TAfdrukkenBarcodesForm::done(int result)
{
    // The close button, Escape and the window frame all end in QDialog::reject, which calls
    // done(), so this one place closes the table for each of them.
    ArtikelTable->close();
    QDialog::done(result);
}

bool TAfdrukkenBarcodesForm::event(QEvent *event)
{
    // Only the first time: coming back from a look-up keeps the focus the look-up gave.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        LevKeyEdit->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QDialog::event(event);
}

bool TAfdrukkenBarcodesForm::eventFilter(QObject *watched, QEvent *event)
{
    // Fills in what was left empty once the focus leaves. With "100" as first number and no last
    // one, the last becomes "100" too, so a single article needs one entry; a last number already
    // typed is kept.
    if (event->type() == QEvent::FocusOut) {
        if (watched == AantalEdit && AantalEdit->text().isEmpty())
            AantalEdit->setText(QStringLiteral("1"));
        if (watched == ArtNrVanEdit && ArtNrTotEdit->text().isEmpty())
            ArtNrTotEdit->setText(ArtNrVanEdit->text());
    }
    return QDialog::eventFilter(watched, event);
}

void TAfdrukkenBarcodesForm::enableSelection(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{LevKeyLabel, ArtNrVanLabel, ArtNrTotLabel, LevKeyEdit,
                                                       ArtNrVanEdit, ArtNrTotEdit})
        w->setEnabled(enabled);
}

// Sorts the records in the range, both bounds included. Of five records, one without a barcode and
// one with an unprintable barcode, three go to articles and one key to unprintable; the one
// without a barcode is in neither, yet it does set any. So any can be true while articles is
// empty. The range stays on the table; runOver takes it off.
TAfdrukkenBarcodesForm::Selection TAfdrukkenBarcodesForm::select()
{
    // The primary index is Code, LevKey: a range on Code alone takes the article of every supplier.
    ArtikelTable->setIndexName(QString());
    if (SelectieRadioButton->isChecked())
        ArtikelTable->setRange({ArtNrVanEdit->text()}, {ArtNrTotEdit->text()});
    else
        ArtikelTable->cancelRange();
    Selection selection;
    for (ArtikelTable->first(); !ArtikelTable->eof(); ArtikelTable->next()) {
        selection.any = true;
        const LabelArticle article = LabelArticle::current(*ArtikelTable);
        if (article.barcode.trimmed().isEmpty())
            continue;
        if (BarcodeLabelJobs::isPrintable(article.barcode))
            selection.articles << article;
        else
            selection.unprintable << article.key();
    }
    return selection;
}

// The fields are enabled before the focus is set, because a disabled widget does not take it:
// after a run over "Alles" LevKeyEdit would still be disabled.
void TAfdrukkenBarcodesForm::endRun(QPushButton *button)
{
    button->setEnabled(true);
    SelectieRadioButton->setChecked(true);
    enableSelection(true);
    LevKeyEdit->setFocus(Qt::OtherFocusReason);
}

namespace
{

// Says nothing for an empty list, so runOver can call it after every run that printed without an
// exception.
void sayUnprintable(const QStringList &keys)
{
    if (!keys.isEmpty())
        Prompts::information(
            QStringLiteral("Geen label voor deze artikelen: hun barcode bevat tekens die niet "
                           "af te drukken zijn.\r") +
            keys.join(QLatin1Char('\r')));
}

} // namespace

// An exception from select() or print is held rather than passed on at once, so that the button,
// the fields and the table are restored first. Restoring the table can itself throw, hence the
// second try; its error is kept only if the run had none. The rethrow at the end leaves the
// message to the guarded slot that called. A selection without any record ends silently.
void TAfdrukkenBarcodesForm::runOver(QPushButton *button,
                                     const std::function<void(const QList<LabelArticle> &)> &print)
{
    button->setEnabled(false);
    std::exception_ptr failure;
    try {
        const Selection selection = select();
        if (selection.any) {
            print(selection.articles);
            sayUnprintable(selection.unprintable);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The form comes back also after an engine error; the first error is the one shown.
    endRun(button);
    try {
        ArtikelTable->cancelRange();
        ArtikelTable->refresh();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TAfdrukkenBarcodesForm::PrinterBitBtnClick()
{
    runOver(PrinterBitBtn, [this](const QList<LabelArticle> &articles) {
        if (m_zebra)
            printOnZebra(articles);
        else
            printOnReceiptPrinter(articles);
    });
}

void TAfdrukkenBarcodesForm::printOnReceiptPrinter(const QList<LabelArticle> &articles)
{
    const QString printer = receiptPrinterName();
    // The copies are worked into the documents by receiptDocuments. A document that fails is
    // reported and the next one is still sent.
    for (const auto &[name, bytes] : BarcodeLabelJobs::receiptDocuments(articles, m_copies))
        if (const Result sent = PrintRaw(printer, bytes, name); !sent)
            Prompts::error(sent.message);
}

void TAfdrukkenBarcodesForm::printOnZebra(const QList<LabelArticle> &articles)
{
    const QString path = Paths::mapWindowsPath(KortPad(ZebraFile));
    const QString port = KortPad(ZebraPort);
    // The result is not looked at: if the folder cannot be made, opening the file below fails and
    // gives the message.
    QDir().mkpath(QFileInfo(path).absolutePath());
    for (const LabelArticle &article : articles) {
        const QByteArray label = BarcodeLabelJobs::zebraLabel(article);
        // Two articles with three copies each give six writes of the same file and six sends. The
        // bytes sent are those in label, not read back from the file, whose name only serves as
        // the name of the print job.
        for (int copy = 0; copy < m_copies; ++copy) {
            // One label per file, written anew each time, as the printer takes it.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(label) != label.size() ||
                !file.flush()) {
                Prompts::error(QStringLiteral("Het labelbestand %1 kan niet worden geschreven.")
                                   .arg(QDir::toNativeSeparators(path)));
                // A file that cannot be written ends the whole run, as the next label would need
                // the same file. It is a plain return, so runOver still names the unprintable
                // articles. A failed send, below, is only reported, and the loop goes on with the
                // next copy.
                return;
            }
            file.close();
            if (!PrintRaw(port, label, QFileInfo(path).fileName()))
                Prompts::information(QStringLiteral("Kopieren naar printer niet gelukt!"));
        }
    }
}

void TAfdrukkenBarcodesForm::DymolabelBitBtnClick()
{
    // The copies are passed on to DymoLabel::print, so there is one call for each article.
    runOver(DymolabelBitBtn, [this](const QList<LabelArticle> &articles) {
        for (const LabelArticle &article : articles)
            DymoLabel::print(article, 1, m_withArticleCode, m_copies);
    });
}
