/*
 * Adds one check box to the stock count overview and uses it twice: makeReport passes its state to
 * the report, and afterReport decides by it whether the counts are carried over into the stock.
 */
#include "stock/VoOndOv.h"

#include "platform/db/DbError.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"
#include "stock/OnwVrOnO.h"

#include <QCheckBox>
#include <QVBoxLayout>

TVoorraadOnderdelenOverzichtForm::TVoorraadOnderdelenOverzichtForm()
    : StockCountOverview(StockCount::parts(), "VoorraadOnderdelenOverzichtForm",
                         QStringLiteral("Overzicht voorraad onderdelen"), 116)
{
    AanpassenCheckBox = FormWidgets::named(new QCheckBox(QStringLiteral("Voorraad na afdrukken aanpassen")),
                                           "AanpassenCheckBox");
    SelectionLayout->addWidget(AanpassenCheckBox);
}

std::unique_ptr<StockCountReport> TVoorraadOnderdelenOverzichtForm::makeReport()
{
    return std::make_unique<TVoorraadOnderdelenOpnameQuickReport>(*RovenaDataModule->RovenaDataBase,
                                                                  AanpassenCheckBox->isChecked());
}

// Stock changes only after both a tick and a yes. The tick is tested first, so an unticked box
// asks no question.
void TVoorraadOnderdelenOverzichtForm::afterReport()
{
    if (!AanpassenCheckBox->isChecked() ||
        !Prompts::yesNo(QStringLiteral("Voorraad onderdelen aanpassen ??")))
        return;
    try {
        StockCount::applyPartsList(*RovenaDataModule->RovenaDataBase);
    } catch (const DatabaseError &error) {
        // This text promises that nothing changed, so applyPartsList has to stay all or nothing.
        Prompts::error(
            QStringLiteral("Voorraad onderdelen is niet aangepast; voorraad en opname zijn ongewijzigd.\n") +
            error.message());
        // Leaves here so that the success message cannot follow the error.
        return;
    }
    Prompts::information(QStringLiteral("Voorraad onderdelen is aangepast"));
}
