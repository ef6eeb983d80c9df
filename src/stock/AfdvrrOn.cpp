/*
 * Adds a price range and two options to the shared parts list dialog and builds the stock report
 * from them. The constructor appends its rows to the base's Fields; selection() extends the base's
 * choices with the new ones, and createReport() checks the prices before it uses them.
 */
#include "stock/AfdvrrOn.h"

#include "platform/ui/AmountEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"
#include "stock/OnwVrrOn.h"

#include <QCheckBox>
#include <QFormLayout>

TAfdrukkenVoorraadOnderdelenForm::TAfdrukkenVoorraadOnderdelenForm()
    : PartsListDialog("AfdrukkenVoorraadOnderdelenForm", QStringLiteral("Voorraad onderdelen"), 120)
{
    using FormWidgets::named;
    InkoopprijsCheckBox = named(new QCheckBox(QStringLiteral("Inkoopprijs vermelden")), "InkoopprijsCheckBox");
    InkoopprijsCheckBox->setChecked(true);
    AlleenVoorraadCheckBox = named(new QCheckBox(QStringLiteral("Alleen onderdelen in voorraad afdrukken")),
                                   "AlleenVoorraadCheckBox");
    AlleenVoorraadCheckBox->setChecked(true);
    PrijsVanEdit = named(new AmountEdit, "PrijsVanEdit");
    PrijsTotEdit = named(new AmountEdit, "PrijsTotEdit");
    Fields->addRow(QStringLiteral("Prijs vanaf"), FormWidgets::pair(PrijsVanEdit, QStringLiteral("t/m"), PrijsTotEdit));
    Fields->addRow(QString(), InkoopprijsCheckBox);
    Fields->addRow(QString(), AlleenVoorraadCheckBox);
}

PartsListSelection TAfdrukkenVoorraadOnderdelenForm::selection() const
{
    // Starts from the base's choices, so a field added there reaches this report without a change
    // here.
    PartsListSelection s = PartsListDialog::selection();
    s.inkoopprijs = InkoopprijsCheckBox->isChecked();
    s.alleenVoorraad = AlleenVoorraadCheckBox->isChecked();
    s.prijsVanaf = PrijsVanEdit->amount();
    s.prijsTotEnMet = PrijsTotEdit->amount();
    return s;
}

std::unique_ptr<Report> TAfdrukkenVoorraadOnderdelenForm::createReport()
{
    // An empty bound is no limit; a text that is no amount is not taken for one.
    for (AmountEdit *edit : {PrijsVanEdit, PrijsTotEdit}) {
        // The two cases are told apart by the text: a blank edit passes, while "abc" has a text
        // but yields no amount, so it is refused and gets the focus. Without this test,
        // selection() would pass it on just like an empty bound.
        if (!edit->text().trimmed().isEmpty() && !edit->amount()) {
            Prompts::information(QStringLiteral("Ongeldige Waarde!"));
            edit->setFocus(Qt::OtherFocusReason);
            return nullptr;
        }
    }
    return std::make_unique<TVoorraadOnderdelenQuickReport>(*RovenaDataModule->RovenaDataBase, selection());
}
