/*
 * Gathers the choices for a stock report on two-wheelers and builds that report. The constructor
 * makes the controls, then fills the group boxes through a GroupChoiceBoxes object, kept in
 * m_groups, and the brand box from a table it needs only for that moment. When a report is asked
 * for, selection() copies the state of the controls into a plain structure, which createReport()
 * hands to the new report together with the database.
 */
#include "stock/Afdvrrtw.h"

#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "shell/ZomDatM.h"
#include "stock/StockReportChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

TAfdrukkenVoorraadTweewielersForm::TAfdrukkenVoorraadTweewielersForm()
{
    using FormWidgets::named;
    setObjectName(QStringLiteral("AfdrukkenVoorraadTweewielersForm"));
    setWindowTitle(QStringLiteral("Voorraad tweewielers"));
    setHelpContext(this, 130);

    GroepComboBox = named(new QComboBox, "GroepComboBox");
    SubGroepComboBox = named(new QComboBox, "SubGroepComboBox");
    MerkComboBox = named(new QComboBox, "MerkComboBox");
    TypeEdit = named(new QLineEdit, "TypeEdit");
    VolgordeComboBox = named(new QComboBox, "VolgordeComboBox");
    // The first entry is the one shown at the start, as a combo box selects the first item it
    // gets. The captions are also the values: selection() passes the shown text on as volgorde, so
    // a changed caption changes what the report receives.
    VolgordeComboBox->addItems({QStringLiteral("Artikelnummer"), QStringLiteral("Barcode"), QStringLiteral("Groep"),
                                QStringLiteral("Merk/Type")});
    // Gives each check box its object name, caption and starting state in one call; the last
    // argument is that state.
    auto check = [](const char *objectName, const QString &caption, bool checked) {
        auto *box = named(new QCheckBox(caption), objectName);
        box->setChecked(checked);
        return box;
    };
    InkoopprijsCheckBox = check("InkoopprijsCheckBox", QStringLiteral("Inkoopprijs vermelden"), false);
    NieuwCheckBox = check("NieuwCheckBox", QStringLiteral("Nieuwe tweewielers"), true);
    GebruiktCheckBox = check("GebruiktCheckBox", QStringLiteral("Gebruikte tweewielers"), false);
    AlleenVoorraadCheckBox =
        check("AlleenVoorraadCheckBox", QStringLiteral("Alleen tweewielers in voorraad afdrukken"), true);
    SpecificatiesCheckBox = check("SpecificatiesCheckBox", QStringLiteral("Vanuit specificaties"), false);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Groep"), GroepComboBox);
    fields->addRow(QStringLiteral("SubGroep"), SubGroepComboBox);
    fields->addRow(QStringLiteral("Merk"), MerkComboBox);
    fields->addRow(QStringLiteral("Type"), TypeEdit);
    fields->addRow(QStringLiteral("Volgorde"), VolgordeComboBox);
    SelectionLayout->addLayout(fields);
    auto *options = named(new QGroupBox(QStringLiteral("Opties")), "OptiesGroupBox");
    auto *optionRows = new QVBoxLayout(options);
    // The order in this list is the order on screen.
    for (QCheckBox *box :
         {InkoopprijsCheckBox, NieuwCheckBox, GebruiktCheckBox, AlleenVoorraadCheckBox, SpecificatiesCheckBox})
        optionRows->addWidget(box);
    SelectionLayout->addWidget(options);
    SluitenBitBtn = addSluitenButton();

    // Needs both combo boxes to exist, as it is given them here; SubGroepComboBoxVullen relies on
    // m_groups being set.
    m_groups = new GroupChoiceBoxes(this, 1, GroepComboBox, SubGroepComboBox);
    Table *brands = RovenaDataModule->MerkenTable(this);
    fillWithAlle(MerkComboBox, columnValues(*brands, QStringLiteral("Merk")));
    // The brands have been copied into the combo box by now, so the table need not live as long as
    // the form.
    delete brands;
}

// Leaves the work to m_groups, which was given the two boxes, so the rule for which subgroups to
// list is in one place.
void TAfdrukkenVoorraadTweewielersForm::SubGroepComboBoxVullen()
{
    m_groups->fillSubgroups();
}

TwoWheelerStockSelection TAfdrukkenVoorraadTweewielersForm::selection() const
{
    TwoWheelerStockSelection s;
    s.groep = GroepComboBox->currentText();
    s.subGroep = SubGroepComboBox->currentText();
    s.merk = MerkComboBox->currentText();
    s.type = TypeEdit->text();
    s.volgorde = VolgordeComboBox->currentText();
    s.inkoopprijs = InkoopprijsCheckBox->isChecked();
    s.nieuw = NieuwCheckBox->isChecked();
    s.gebruikt = GebruiktCheckBox->isChecked();
    s.alleenVoorraad = AlleenVoorraadCheckBox->isChecked();
    s.specificaties = SpecificatiesCheckBox->isChecked();
    return s;
}

// No choice is checked beforehand, so unlike a form with dates or amounts to test, this one has no
// case in which it returns no report.
std::unique_ptr<Report> TAfdrukkenVoorraadTweewielersForm::createReport()
{
    return std::make_unique<TVoorraadTweewielersQuickReport>(*RovenaDataModule->RovenaDataBase, selection());
}
