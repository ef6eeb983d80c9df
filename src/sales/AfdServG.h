#pragma once

#include "sales/CardPrintDialog.h"

// "Afdrukken service-/garantiekaart": the service card with the warranty card below it.
class TAfdrukkenServiceGarantieForm : public CardPrintDialog
{
    Q_OBJECT
public:
    TAfdrukkenServiceGarantieForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel);

    QComboBox *GarantieComboBox;

protected:
    std::unique_ptr<TServiceQuickReport> createReport() override;
};
