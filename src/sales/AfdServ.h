#pragma once

#include "sales/CardPrintDialog.h"

// "Afdrukken servicekaart": the service card of a sold two-wheeler without warranty card.
class TAfdrukkenServiceForm : public CardPrintDialog
{
    Q_OBJECT
public:
    TAfdrukkenServiceForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel);

protected:
    std::unique_ptr<TServiceQuickReport> createReport() override;
};
