/*
 * Reads the ticked parts catalogues one after another into the database. FormCreate fills a
 * visible list with descriptions and a hidden one with the definition file names, row for row. On
 * the button, each ticked row leads back to its file name, from which the definition, the supplier
 * and the article file follow; InlezenCatalogi then checks the supplier and runs the import. The
 * members m_supplier and m_articleFile carry these between the two methods, so they have to be set
 * before each call.
 */
#include "stock/InlzCtOn.h"

#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/CatalogueRun.h"

#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{
const QString Initialisatie = QStringLiteral("INITIALISATIE");
}

TInlezenCatalogiOnderdelenForm::TInlezenCatalogiOnderdelenForm(QWidget *parent)
    : CatalogueImportDialog(parent), LeveranTable(RovenaDataModule->LeveranTable(this))
{
    setObjectName(QStringLiteral("InlezenCatalogiOnderdelenForm"));
    setWindowTitle(QStringLiteral("Inlezen catalogi onderdelen"));
    setHelpContext(this, 118);

    auto *layout = new QVBoxLayout(this);
    OnderdeelCheckListBox = named(new QListWidget(this), "OnderdeelCheckListBox");
    layout->addWidget(OnderdeelCheckListBox, 1);
    FileListBox = named(new QListWidget(this), "FileListBox");
    FileListBox->hide();
    InlezenProgressBar = named(new QProgressBar(this), "InlezenProgressBar");
    InlezenProgressBar->setValue(0);
    layout->addWidget(InlezenProgressBar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    InlezenBitBtn = button("InlezenBitBtn", QStringLiteral("&Inlezen"), this);
    SluitenBitBtn = button("SluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    buttons->addWidget(InlezenBitBtn);
    buttons->addWidget(SluitenBitBtn);
    layout->addLayout(buttons);
    LeverancierStatusBar = named(new QStatusBar(this), "LeverancierStatusBar");
    LeverancierStatusBar->setSizeGripEnabled(false);
    layout->addWidget(LeverancierStatusBar);
    connect(InlezenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TInlezenCatalogiOnderdelenForm::InlezenBitBtnClick));
    connect(SluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, as it fills the lists and the status bar made above.
    FormCreate();
}

void TInlezenCatalogiOnderdelenForm::FormCreate()
{
    LeveranTable->open();
    m_folder = Paths::partsCatalogueFolder();
    // Matched and sorted without regard to case, so PARTS.INI is listed too.
    const QStringList definitions =
        QDir(m_folder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : definitions) {
        FileListBox->addItem(name);
        // The list passed as parent takes the item at its end, so both lists get one row per
        // definition, also when the description is empty. Sorting one of them would break the
        // pairing.
        auto *item = new QListWidgetItem(
            IniFile(QDir(m_folder).filePath(name)).readString(Initialisatie, QStringLiteral("Omschryving")),
            OnderdeelCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    LeverancierStatusBar->showMessage(QStringLiteral("Maak een selectie, a.u.b.!"));
}

void TInlezenCatalogiOnderdelenForm::FormClose(QCloseEvent *)
{
    LeveranTable->close();
}

void TInlezenCatalogiOnderdelenForm::InlezenBitBtnClick()
{
    // Lives to the end of the method, so the form also stays open through the messages below.
    Running running(*this, {InlezenBitBtn, SluitenBitBtn});

    CatalogueRunReport report;
    if (!QDir(m_folder).exists()) {
        Prompts::information(QStringLiteral("Kan directory %1 niet vinden.").arg(QDir::toNativeSeparators(m_folder)));
    } else {
        for (int i = 0; i < OnderdeelCheckListBox->count(); ++i) {
            if (OnderdeelCheckListBox->item(i)->checkState() != Qt::Checked)
                continue;
            const QString fileName = FileListBox->item(i)->text();
            // Cuts off the four characters of .ini: Parts.ini has 9, so 5 are left and the base is
            // Parts. The filter in FormCreate let through only names with that ending.
            const QString base = fileName.left(fileName.size() - 4);
            // Names are compared as Windows does: "JUNCKER.INI" is the definition of base "JUNCKER".
            m_definition = Paths::resolveCase(QDir(m_folder).filePath(base + QStringLiteral(".ini")));
            m_supplier = IniFile(m_definition).readString(Initialisatie, QStringLiteral("Leverancier"));
            m_articleFile = Paths::resolveCase(QDir(m_folder).filePath(base + QStringLiteral(".txt")));
            LeverancierStatusBar->showMessage(QStringLiteral("Bezig met inlezen onderdelen van: ") + m_supplier);
            const QString shown = OnderdeelCheckListBox->item(i)->text();
            // A catalogue without a description is reported under its file's base name.
            InlezenCatalogi(shown.trimmed().isEmpty() ? base : shown, report);
            LeverancierStatusBar->showMessage(QStringLiteral("Inlezen is gereed!"));
        }
    }
    report.show();
    Prompts::information(QStringLiteral("Klaar met inlezen catalogi !"));
}

void TInlezenCatalogiOnderdelenForm::InlezenCatalogi(const QString &catalogue, CatalogueRunReport &report)
{
    LocateOptions ignoringCase;
    ignoringCase.caseInsensitive = true;
    // A supplier that is not in the table ends this catalogue with an immediate error message,
    // outside the report; the loop goes on with the next one.
    if (!LeveranTable->locate(QStringLiteral("Naam"), m_supplier, ignoringCase)) {
        Prompts::error(QStringLiteral("Fout! leverancier %1 niet aanwezig in leverancierstabel").arg(m_supplier));
        return;
    }
    // The layout goes by the supplier name from the definition, not by the file name. A null means
    // there is no reader, which is told in the report.
    const CatalogueLayouts::Layout *layout = CatalogueLayouts::find(m_supplier);
    if (!layout) {
        report.addWithoutReader(catalogue, m_supplier);
        return;
    }
    const QString errorFile = CatalogueImport::errorFileFor(m_articleFile);
    // Outlives the block, at whose end the bar returns to 0 before the result is reported.
    CatalogueImportResult result;
    {
        HourGlass hourGlass;
        CatalogueRunProgress progress(InlezenProgressBar);
        result = CatalogueImport::importFile(*RovenaDataModule->RovenaDataBase, *layout, m_articleFile, errorFile,
                                             progress.callback());
    }
    // The problems wait in the report until InlezenBitBtnClick shows them after the last
    // catalogue.
    report.add(catalogue, result, QDir::toNativeSeparators(errorFile));
}
