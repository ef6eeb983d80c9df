/*
 * Adds a sort order and an open-orders option to the period and group fields of the sales report
 * form, and builds the purchase overview from them. createReport lets the base check the fields
 * first, then looks for any order line, and only then copies the choices into a
 * PurchaseOverviewSelection.
 */
#include "reports/AfdInkTw.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QComboBox>

TAfdrukkenInkoopOverzichtTweewielersForm::TAfdrukkenInkoopOverzichtTweewielersForm()
    : SalesReportForm("AfdrukkenInkoopOverzichtTweewielersForm",
                      QStringLiteral("Inkoop overzicht tweewielers"), 130, Kinds{0, 0})
{
    FormCreate();
}

void TAfdrukkenInkoopOverzichtTweewielersForm::FormCreate()
{
    addGroupFields(1, false);
    VolgordeComboBox = addComboBox("VolgordeComboBox", QStringLiteral("Volgorde"));
    // The first item added to an empty combo box becomes the current one, so the order starts as
    // Artikelnummer.
    VolgordeComboBox->addItems(
        {QStringLiteral("Artikelnummer"), QStringLiteral("Leverancier"), QStringLiteral("Leverweek")});
    AlleenOpenCheckBox = addOption("AlleenOpenCheckBox", QStringLiteral("Alleen open bestellingen"), true);
}

PurchaseOverviewSelection TAfdrukkenInkoopOverzichtTweewielersForm::overviewSelection() const
{
    const SalesReportSelection s = selection();
    PurchaseOverviewSelection p;
    p.fromText = s.fromText;
    p.toText = s.toText;
    p.from = s.from;
    p.to = s.to;
    p.groepText = s.groepText;
    p.groep = s.groep;
    // The order travels as the caption itself, not as an index, so changing a caption in
    // FormCreate also changes the value the report receives.
    p.volgorde = VolgordeComboBox->currentText();
    p.alleenOpen = AlleenOpenCheckBox->isChecked();
    return p;
}

std::unique_ptr<Report> TAfdrukkenInkoopOverzichtTweewielersForm::createReport()
{
    if (!selectionIsValid())
        return nullptr;
    Database &db = *RovenaDataModule->RovenaDataBase;
    // Without any order line the overview prints nothing at all.
    if (db.select(QStringLiteral("SELECT 1 FROM \"BESTEL\" LIMIT 1")).isEmpty())
        return nullptr;
    return std::make_unique<TInkoopOverzichtTweeWielersQuickReport>(db, overviewSelection());
}
