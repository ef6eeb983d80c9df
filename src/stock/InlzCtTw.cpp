/*
 * Reads the ticked two-wheeler catalogues into the 2WIELERS table. For each one InlezenCatalogus
 * takes the model year, brand and supplier from the definition, looks up the numbers of the last
 * two, loads the field layout and lets the converter InlezenCatTw transfer the article file.
 * During the transfer InlezenCatTwPrePost completes the lines with the values kept in m_modelJaar,
 * m_merkNr, m_leverancierNr and m_merk, so these have to be set before DoTransfer. Afterwards
 * outcome turns the converter's state into a result for the report.
 */
#include "stock/InlzCtTw.h"

#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/DBcvt.h"
#include "shell/ZomDatM.h"
#include "stock/BikeCatalogueFiles.h"
#include "stock/TwoWheelerCatalogueImport.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{
const QString Initialisatie = QStringLiteral("INITIALISATIE");

// What a catalogue's run left undone, in the words of the run's report.
CatalogueImportResult outcome(const TAscii2DB &import, const QString &dataFile, const QString &errorFile)
{
    CatalogueImportResult result;
    const int code = import.ErrorCode();
    // Set before the code is judged, so a catalogue that was read with some lines left out carries
    // its count to the report as well.
    result.leftOut = import.counts().recordErrors;
    // Code 25 counts as read, unless the error limit stopped the run; then it goes down the chain
    // to the message that names the count and the error file.
    if (code == 0 || (code == 25 && !import.stoppedByErrorLimit()))
        return result;
    // Codes with a wording of their own come first, then the error limit, and Melding gives the
    // text for the rest. The report shows no count beside a failure, so the error limit's text has
    // to name it.
    if (code == 2)
        result.failure = QStringLiteral("bestand %1 niet gevonden").arg(QDir::toNativeSeparators(dataFile));
    else if (code == 3)
        result.failure = QStringLiteral("de indeling is leeg");
    else if (code == 5)
        result.failure = QStringLiteral("de indeling noemt een veld dat de tweewielers niet kennen");
    else if (code == 6)
        result.failure = QStringLiteral("een kolom is langer dan %1 tekens").arg(import.MaxFieldSize());
    else if (code == 11)
        result.failure = QStringLiteral("een regel van de indeling heeft geen breedte");
    else if (code == 14)
        result.failure = QStringLiteral("afgebroken");
    else if (code == 20)
        result.failure = QStringLiteral("bestand %1 bevat geen regels").arg(QDir::toNativeSeparators(dataFile));
    else if (import.stoppedByErrorLimit())
        result.failure = QStringLiteral("gestopt na %1 foute regels, zie %2")
                             .arg(result.leftOut)
                             .arg(QDir::toNativeSeparators(errorFile));
    else
        result.failure = import.Melding(code);
    return result;
}

} // namespace

TInlezenTweeWielerCatalogieForm::TInlezenTweeWielerCatalogieForm(QWidget *parent)
    : CatalogueImportDialog(parent),
      TweeWielersTable(new Table(*RovenaDataModule->RovenaDataBase, QStringLiteral("2WIELERS"), this)),
      MerkenTable(RovenaDataModule->MerkenTable(this)), LeveranTable(RovenaDataModule->LeveranTable(this))
{
    setObjectName(QStringLiteral("InlezenTweeWielerCatalogieForm"));
    setWindowTitle(QStringLiteral("Inlezen catalogi tweewielers"));
    setHelpContext(this, 42);

    auto *layout = new QVBoxLayout(this);
    TweewielCheckListBox = named(new QListWidget(this), "TweewielCheckListBox");
    layout->addWidget(TweewielCheckListBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    InlezenBitBtn = button("InlezenBitBtn", QStringLiteral("&Inlezen"), this);
    SluitenBitBtn = button("SluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    buttons->addWidget(InlezenBitBtn);
    buttons->addWidget(SluitenBitBtn);
    layout->addLayout(buttons);
    connect(InlezenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TInlezenTweeWielerCatalogieForm::InlezenBitBtnClick));
    connect(SluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    // One converter serves all catalogues: the settings here hold for each of them, while
    // InlezenCatalogus sets the field list and the files anew before each transfer.
    InlezenCatTw = new TAscii2DB(this);
    InlezenCatTw->setObjectName(QStringLiteral("InlezenCatTw"));
    InlezenCatTw->setDestination(TweeWielersTable);
    InlezenCatTw->setFixedWidth(true);
    // New articles are added and known ones updated; InlezenCatTwPrePost tells them apart with
    // isNew.
    InlezenCatTw->setMode(TDBcvtMode::mAppendUpdate);
    InlezenCatTw->setMaxRecordErrors(100);
    InlezenCatTw->setDateSeparat(u'-');
    InlezenCatTw->setDecimalSeparat(u',');
    InlezenCatTw->setSeparator(u' ');
    InlezenCatTw->setShowDlg(true);
    InlezenCatTw->setShowCaption(QStringLiteral("Inlezen catalogi"));
    InlezenCatTw->setAbortCaption(QStringLiteral("&Cancel"));
    InlezenCatTw->OnPrePost = [this](TAscii2DB &sender, ImportRow &row, bool &okToPost) {
        InlezenCatTwPrePost(sender, row, okToPost);
    };

    MerkenTable->open();
    LeveranTable->open();
    m_folder = Paths::bikesCatalogueFolder();
    listBikeCatalogues(TweewielCheckListBox, m_folder);
}

void TInlezenTweeWielerCatalogieForm::InlezenBitBtnClick()
{
    Running running(*this, {InlezenBitBtn, SluitenBitBtn});
    CatalogueRunReport report;
    // Set when a catalogue asks to end the whole run. The ones after it are not read and the
    // closing message is left out.
    bool ended = false;
    if (!QDir(m_folder).exists()) {
        Prompts::information(
            QStringLiteral("Kan directory %1 niet vinden.").arg(QDir::toNativeSeparators(m_folder)));
    } else {
        for (int i = 0; i < TweewielCheckListBox->count() && !ended; ++i)
            if (TweewielCheckListBox->item(i)->checkState() == Qt::Checked)
                ended = !InlezenCatalogus(i, report);
    }
    // The catalogues read before a run ended are reported all the same.
    report.show();
    if (!ended)
        Prompts::information(QStringLiteral("Einde inlezen"));
}

// Returns false to end the whole run: on a model year that is no whole number or an unreadable
// field layout. An unknown brand or supplier returns true, so only this catalogue is skipped.
bool TInlezenTweeWielerCatalogieForm::InlezenCatalogus(int row, CatalogueRunReport &report)
{
    const QDir folder(m_folder);
    const QString base = bikeCatalogueBase(TweewielCheckListBox, row);
    const QString definition = Paths::resolveCase(folder.filePath(base + QStringLiteral(".ini")));
    const IniFile ini(definition);
    const QString modeljaar = ini.readString(Initialisatie, QStringLiteral("Modeljaar")).trimmed();
    bool ok = false;
    // toInt accepts 2024 but sets ok to false for 2024/2025 and for an empty text.
    m_modelJaar = modeljaar.toInt(&ok);
    if (!ok) {
        Prompts::error(QStringLiteral("Modeljaar \"%1\" in %2 is geen geheel getal; het inlezen is gestopt.")
                           .arg(modeljaar, QDir::toNativeSeparators(definition)));
        return false;
    }
    m_merk = ini.readString(Initialisatie, QStringLiteral("Merk"));
    const QString leverancier = ini.readString(Initialisatie, QStringLiteral("Leverancier"));

    LocateOptions ignoringCase;
    ignoringCase.caseInsensitive = true;
    if (!MerkenTable->locate(QStringLiteral("Merk"), m_merk, ignoringCase)) {
        Prompts::error(QStringLiteral("Fout! merk %1 niet aanwezig in merkentabel").arg(m_merk));
        return true;
    }
    // Read while the table still stands on the row that locate found.
    m_merkNr = MerkenTable->field(QStringLiteral("Nummer")).asInteger();
    if (!LeveranTable->locate(QStringLiteral("Naam"), leverancier, ignoringCase)) {
        Prompts::error(QStringLiteral("Fout! leverancier %1 niet aanwezig in leverancierstabel").arg(leverancier));
        return true;
    }
    m_leverancierNr = LeveranTable->field(QStringLiteral("Nummer")).asInteger();

    QStringList layout;
    try {
        layout = BikeCatalogueFiles::readLines(Paths::resolveCase(folder.filePath(base + QStringLiteral(".vld"))));
    } catch (const BikeCatalogueFiles::FileError &e) {
        Prompts::error(e.message() + QStringLiteral(" Het inlezen is gestopt."));
        return false;
    }
    const QString dataFile = Paths::resolveCase(folder.filePath(base + QStringLiteral(".txt")));
    const QString errorFile = folder.filePath(base + QStringLiteral("-Fout.txt"));
    // A run that stops before it reads leaves no error file: an earlier run's must not stand for it.
    QFile::remove(errorFile);
    InlezenCatTw->setFieldList(layout);
    InlezenCatTw->setAsciiFile(dataFile);
    InlezenCatTw->setErrorFile(errorFile);
    // The handler for each line runs during this call. Afterwards the error code and counts belong
    // to this catalogue, and outcome reads them before the next transfer.
    InlezenCatTw->DoTransfer();
    const QString shown = TweewielCheckListBox->item(row)->text();
    report.add(shown.trimmed().isEmpty() ? base : shown, outcome(*InlezenCatTw, dataFile, errorFile),
               QDir::toNativeSeparators(errorFile));
    // A failed or cancelled transfer also gives true: it is in the report, and the next ticked
    // catalogue is still read.
    return true;
}

void TInlezenTweeWielerCatalogieForm::InlezenCatTwPrePost(TAscii2DB &, ImportRow &row, bool &)
{
    // Called for every line of catalogues of a hundred thousand lines: the fields are looked up once.
    enum { ModelJaar, GroepNr, SubGroepNr, Merk, Aantal, Minimum, LeverancierNr, Btw, Artikelsoort,
           VerkoopTeller1, VerkoopTeller2, RAIcode, Inkoopprys };
    // The names follow the order of the enum, since the enum value is the index into
    // m_prePostFields: Merk is 3 and the fourth name. A field added to one has to be added at the
    // same place in the other. The list stays filled for later catalogues, which go to the same
    // table.
    if (m_prePostFields.isEmpty())
        for (const char *name : {"ModelJaar", "GroepNr", "SubGroepNr", "Merk", "Aantal", "Minimum", "LeverancierNr",
                                 "Btw", "Artikelsoort", "VerkoopTeller1", "VerkoopTeller2", "RAIcode", "Inkoopprys"})
            m_prePostFields << row.findField(QString::fromLatin1(name));
    const auto set = [&](int field, const QVariant &value) { row.setFieldValue(m_prePostFields[field], value); };
    // What the catalogue carries: its columns, its model year and its brand's data.
    set(ModelJaar, m_modelJaar);
    set(Merk, m_merkNr);
    set(LeverancierNr, m_leverancierNr);
    // Applies to new and known articles alike, but only where the row holds no value; a number
    // already there stays.
    for (const int field : {Aantal, Minimum})
        if (row.fieldValue(m_prePostFields[field]).isNull())
            set(field, 0);
    static const QStringList withoutRaiCode = {"Gazelle", "Locomotief", "Giant", "Loekie",
                                               "Sparta",  "Kruitbosch", "Specialized"};
    const bool locomotief = m_merk == QLatin1String("Locomotief");
    if (withoutRaiCode.contains(m_merk))
        set(RAIcode, 0);
    // An article the shop has already keeps what the shop gave it: its group, VAT, kind, sales counters
    // and, from the one catalogue whose prices are no purchase prices, its purchase price.
    if (!row.isNew()) {
        // Sets the stored price over the one from the catalogue, which would otherwise replace it.
        if (locomotief)
            set(Inkoopprys, row.storedValue(m_prePostFields[Inkoopprys]));
        // Without this return the starting values below would reset the group, VAT and sales
        // counters of an article in use.
        return;
    }
    set(GroepNr, 1);
    set(SubGroepNr, 1);
    set(Btw, 1);
    set(Artikelsoort, QStringLiteral("Nieuw"));
    set(VerkoopTeller1, 0);
    set(VerkoopTeller2, 0);
    // A new article has no stored price to keep, so it starts at 0 instead of the catalogue's
    // price.
    if (locomotief)
        set(Inkoopprys, 0);
}
