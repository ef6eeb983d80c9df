/*
 * Selects specimens and prints them as an A4 list, as label sheets or as single Dymo labels. The
 * first two go through a report returned by createReport, and afterOutput marks what that report
 * printed. The Dymo choice returns no report: printDymoLabels prints and marks label by label
 * within the same call. Both routes use the SpecimenSelection from specimenSelection and mark
 * through markSpecimensPrinted.
 */
#include "reports/AfdSpec.h"

#include "platform/db/Database.h"
#include "platform/print/LabelService.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "reports/OnwEtik.h"
#include "reports/OnwSpec.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using FormWidgets::named;

TAfdrukkenSpecificatiesForm::TAfdrukkenSpecificatiesForm()
{
    FormCreate();
}

void TAfdrukkenSpecificatiesForm::FormCreate()
{
    setObjectName(QStringLiteral("AfdrukkenSpecificatiesForm"));
    setWindowTitle(QStringLiteral("Overzicht specificaties"));
    setHelpContext(this, 130);
    useUitvoerComboBox();

    SelectieGroupBox = named(new QGroupBox(QStringLiteral("Selectie specificaties")), "SelectieGroupBox");
    auto *selectie = new QGridLayout(SelectieGroupBox);
    AllesRadioButton = named(new QRadioButton(QStringLiteral("Alles")), "AllesRadioButton");
    SelectieRadioButton = named(new QRadioButton(QStringLiteral("Selectie")), "SelectieRadioButton");
    AllesRadioButton->setChecked(true);
    selectie->addWidget(AllesRadioButton, 0, 0);
    selectie->addWidget(SelectieRadioButton, 0, 1);
    LevKeyEdit = named(new QLineEdit, "LevKeyEdit");
    LevKeyEdit->setMaxLength(3);
    // The supplier key is kept in capitals, so the key typed is turned into them.
    connect(LevKeyEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText moves the cursor to the end, which would disturb typing in the middle of the
        // key, so the position is saved and put back. It doesn't emit textEdited, so this handler
        // isn't called again by its own change.
        const int cursor = LevKeyEdit->cursorPosition();
        LevKeyEdit->setText(text.toUpper());
        LevKeyEdit->setCursorPosition(cursor);
    });
    ArtNrVanEdit = named(new QLineEdit, "ArtNrVanEdit");
    ArtNrTotEdit = named(new QLineEdit, "ArtNrTotEdit");
    auto *artikel = new QLabel(QStringLiteral("Artikel"));
    auto *lev = new QLabel(QStringLiteral("lev"));
    auto *van = new QLabel(QStringLiteral("van"));
    auto *tot = new QLabel(QStringLiteral("t/m"));
    selectie->addWidget(lev, 1, 1);
    selectie->addWidget(van, 1, 2);
    selectie->addWidget(tot, 1, 3);
    selectie->addWidget(artikel, 2, 0);
    selectie->addWidget(LevKeyEdit, 2, 1);
    selectie->addWidget(ArtNrVanEdit, 2, 2);
    selectie->addWidget(ArtNrTotEdit, 2, 3);
    // Labels and fields are listed together so that setSelectionEnabled greys out the whole row at
    // once. A field added to this selection belongs in the list too.
    m_selectionFields = {artikel, lev, van, tot, LevKeyEdit, ArtNrVanEdit, ArtNrTotEdit};
    connect(SelectieRadioButton, &QRadioButton::clicked, this,
            &TAfdrukkenSpecificatiesForm::SelectieRadioButtonClick);
    connect(AllesRadioButton, &QRadioButton::clicked, this,
            &TAfdrukkenSpecificatiesForm::AllesRadioButtonClick);
    // The slots above follow clicks, and checking Alles in code is no click, so the starting state
    // is set by hand to match it.
    setSelectionEnabled(false);
    SelectionLayout->addWidget(SelectieGroupBox);

    OptiesGroupBox = named(new QGroupBox(QStringLiteral("Opties")), "OptiesGroupBox");
    NieuweCheckBox =
        named(new QCheckBox(QStringLiteral("Alleen nieuwe specificaties afdrukken")), "NieuweCheckBox");
    NieuweCheckBox->setChecked(true);
    (new QVBoxLayout(OptiesGroupBox))->addWidget(NieuweCheckBox);
    SelectionLayout->addWidget(OptiesGroupBox);

    PapierGroupBox = named(new QGroupBox(QStringLiteral("Papierkeuze")), "PapierGroupBox");
    auto *papier = new QVBoxLayout(PapierGroupBox);
    A4PapierRadioButton = named(new QRadioButton(QStringLiteral("A4 papier")), "A4PapierRadioButton");
    EtikettenRadioButton = named(new QRadioButton(QStringLiteral("Etiketten")), "EtikettenRadioButton");
    DymolabelRadioButton = named(new QRadioButton(QStringLiteral("Dymolabel")), "DymolabelRadioButton");
    A4PapierRadioButton->setChecked(true);
    // Radio buttons exclude each other within one parent. Having their own group box keeps the
    // paper choice apart from Alles and Selectie.
    for (QRadioButton *button : {A4PapierRadioButton, EtikettenRadioButton, DymolabelRadioButton})
        papier->addWidget(button);
    SelectionLayout->addWidget(PapierGroupBox);

    SluitenBitBtn = addSluitenButton();
}

void TAfdrukkenSpecificatiesForm::setSelectionEnabled(bool enabled)
{
    for (QWidget *field : m_selectionFields)
        field->setEnabled(enabled);
}

void TAfdrukkenSpecificatiesForm::SelectieRadioButtonClick()
{
    setSelectionEnabled(true);
}

void TAfdrukkenSpecificatiesForm::AllesRadioButtonClick()
{
    setSelectionEnabled(false);
}

SpecimenSelection TAfdrukkenSpecificatiesForm::specimenSelection() const
{
    // The values are matched by position, so their order must follow SpecimenSelection. Key and
    // article numbers go along even when Alles is chosen; the first value tells whether Selectie
    // is on. The key is put in capitals again because text set from code doesn't pass through the
    // textEdited handler.
    return {SelectieRadioButton->isChecked(), LevKeyEdit->text().toUpper(), ArtNrVanEdit->text(),
            ArtNrTotEdit->text(), NieuweCheckBox->isChecked()};
}

std::unique_ptr<Report> TAfdrukkenSpecificatiesForm::createReport()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    const SpecimenSelection selection = specimenSelection();
    // Dymo is handled before the test for an empty table, so a missing label is reported even when
    // there are no specimens.
    if (DymolabelRadioButton->isChecked()) {
        printDymoLabels(selection);
        return nullptr;
    }
    // Without any specimen neither the list nor the labels print.
    if (db.select(QStringLiteral("SELECT 1 FROM \"SPECIFIC\" LIMIT 1")).isEmpty())
        return nullptr;
    if (EtikettenRadioButton->isChecked())
        return std::make_unique<TEtikettenQuickReport>(db, selection);
    return std::make_unique<TSpecificatiesQuickReport>(db, selection);
}

void TAfdrukkenSpecificatiesForm::afterOutput()
{
    // Marked only once the job went to the printer: a preview or a failed job leaves every
    // specimen to be printed again.
    auto *specimens = dynamic_cast<SpecimenReport *>(report());
    if (toScreen() || !NieuweCheckBox->isChecked() || !specimens)
        return;
    markSpecimensPrinted(*RovenaDataModule->RovenaDataBase, specimens->printedSpecimens);
}

void TAfdrukkenSpecificatiesForm::printDymoLabels(const SpecimenSelection &selection)
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    // Checked before the query, so that a missing label gives one message and not one for each
    // specimen.
    if (labelService().objectNames().isEmpty()) {
        Prompts::error(
            QStringLiteral("Er is geen label geladen in de labelsoftware; er is niets afgedrukt."));
        return;
    }
    Query specimens(db);
    selectSpecimens(specimens, db, selection);
    // The names are in column order, so index i fits both the name and fieldValue(i) below. The
    // row is keyed by name because the label text and the specimen key are both made from it.
    const QStringList names = specimens.fieldNames();
    for (specimens.first(); !specimens.eof(); specimens.next()) {
        QVariantMap row;
        for (int i = 0; i < names.size(); ++i)
            row.insert(names[i], specimens.fieldValue(i));
        // Declared outside the inner block, which ends the HourGlass before the marking or the
        // message that follows.
        bool printed = false;
        {
            HourGlass hourGlass;
            // Each label is marked before the next is sent, so a run broken off after 3 of 10
            // labels leaves those 3 marked. A failure doesn't end the loop: it gives its message
            // and the next specimen is tried.
            printed = PrintAddressLabel(specimenLabelText(row));
        }
        // A label printed is marked whatever the option says; a failed one is tried again next time.
        if (printed)
            markSpecimensPrinted(db, {specimenKeyOf(row)});
        else
            Prompts::information(QStringLiteral("Specificatiegegevens versturen naar Dymo is mislukt !"));
    }
}
