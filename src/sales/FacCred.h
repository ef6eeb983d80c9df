#pragma once

#include "sales/InvoicePicker.h"

// "Factuur crediteren": makes the credit invoice of the invoice shown and shows it in the sales order
// form. An invoice credited before and a credit invoice are refused before the question.
class TFactuurcrediterenForm : public InvoicePicker
{
    Q_OBJECT
public:
    TFactuurcrediterenForm();

    void DoorgaanBitButtonClick() override;
};
