#pragma once

#include "stock/PartsListDialog.h"

class AmountEdit;
class QCheckBox;

// "Voorraad onderdelen": adds the options and the price range, and prints or previews
// TVoorraadOnderdelenQuickReport.
class TAfdrukkenVoorraadOnderdelenForm : public PartsListDialog
{
    Q_OBJECT
public:
    TAfdrukkenVoorraadOnderdelenForm();

    QCheckBox *InkoopprijsCheckBox;
    QCheckBox *AlleenVoorraadCheckBox;
    AmountEdit *PrijsVanEdit;
    AmountEdit *PrijsTotEdit;

    PartsListSelection selection() const override;

protected:
    std::unique_ptr<Report> createReport() override;
};
