/*
 * Deletes two-wheeler articles without stock for the catalogues the user ticks. The constructor
 * lists the catalogues of the bikes folder; the click handler goes through the ticked ones, asks
 * about each and passes its layout and data file to OpschonenCatalogi(). That method cuts the
 * article keys out of the data file and has them deleted from the shared database. The folder is
 * remembered in m_folder, so the click works on the same place as the list.
 */
#include "stock/OpscCtTw.h"

#include "platform/sys/Paths.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/BikeCatalogueFiles.h"
#include "stock/CatalogueRun.h"
#include "stock/TwoWheelerCatalogueImport.h"

#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

TOpschonenTweewielerCatalogiForm::TOpschonenTweewielerCatalogiForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OpschonenTweewielerCatalogiForm"));
    setWindowTitle(QStringLiteral("Opschonen catalogi tweewielers selectief"));
    setHelpContext(this, 127);

    auto *layout = new QVBoxLayout(this);
    TweewielCheckListBox = named(new QListWidget(this), "TweewielCheckListBox");
    layout->addWidget(TweewielCheckListBox, 1);
    InlezenProgressBar = named(new QProgressBar(this), "InlezenProgressBar");
    InlezenProgressBar->setValue(0);
    layout->addWidget(InlezenProgressBar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OpschonenBitBtn = button("OpschonenBitBtn", QStringLiteral("&Opschonen"), this);
    SluitenBitBtn = button("SluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    buttons->addWidget(OpschonenBitBtn);
    buttons->addWidget(SluitenBitBtn);
    layout->addLayout(buttons);
    connect(OpschonenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOpschonenTweewielerCatalogiForm::OpschonenBitBtnClick));
    connect(SluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    m_folder = Paths::bikesCatalogueFolder();
    listBikeCatalogues(TweewielCheckListBox, m_folder);
}

void TOpschonenTweewielerCatalogiForm::OpschonenBitBtnClick()
{
    const QDir folder(m_folder);
    // The list was filled when the dialog opened, and the folder can have gone since; the dialog
    // then closes with a message and deletes nothing.
    if (!folder.exists()) {
        Prompts::information(
            QStringLiteral("Kan directory %1 niet vinden.").arg(QDir::toNativeSeparators(m_folder)));
        accept();
        return;
    }
    for (int i = 0; i < TweewielCheckListBox->count(); ++i) {
        if (TweewielCheckListBox->item(i)->checkState() != Qt::Checked)
            continue;
        const QString omschrijving = TweewielCheckListBox->item(i)->text();
        // A refusal skips just this catalogue; the loop goes on with the next ticked one.
        if (!Prompts::yesNo(QStringLiteral("Wilt U %1 opschonen ?").arg(omschrijving)))
            continue;
        // One base name leads to both files: base "abc" means "abc.vld" for the layout and
        // "abc.txt" for the articles.
        const QString base = bikeCatalogueBase(TweewielCheckListBox, i);
        try {
            OpschonenCatalogi(Paths::resolveCase(folder.filePath(base + QStringLiteral(".vld"))),
                              Paths::resolveCase(folder.filePath(base + QStringLiteral(".txt"))));
        } catch (const BikeCatalogueFiles::FileError &e) {
            Prompts::error(e.message() + QStringLiteral(" Het opschonen is gestopt."));
            // A file error ends the whole run: later catalogues are not tried, earlier ones stay
            // cleaned up, and the dialog still closes through accept() below.
            break;
        }
        Prompts::information(
            omschrijving +
            QStringLiteral("; de artikelen met voorraad = 0 zijn verwijderd uit het artikelbestand van de tweewielers"));
    }
    accept();
}

void TOpschonenTweewielerCatalogiForm::OpschonenCatalogi(const QString &layoutFile, const QString &dataFile)
{
    HourGlass hourGlass;
    // The layout tells where the key columns stand in a data line, so it has to be read before the
    // data file.
    const BikeCatalogueFiles::KeyColumns columns =
        BikeCatalogueFiles::keyColumns(BikeCatalogueFiles::readLines(layoutFile), layoutFile);
    QList<BikeCatalogueFiles::ArticleKey> keys;
    // All keys are gathered before the deletion starts, so a file error while reading leaves the
    // articles of this catalogue untouched.
    for (const QString &line : BikeCatalogueFiles::readLines(dataFile)) {
        const BikeCatalogueFiles::ArticleKey key = BikeCatalogueFiles::cutKey(line, columns);
        // Lines without an article number, such as blank ones, give no key to delete by.
        if (!key.artikelNr.isEmpty())
            keys << key;
    }
    CatalogueRunProgress progress(InlezenProgressBar);
    deleteBikeArticlesWithoutStock(*RovenaDataModule->RovenaDataBase, keys, InlezenProgressBar);
}
