#pragma once

#include "sales/InvoicePicker.h"

// "Reparatienota crediteren": makes the credit note of the repair note shown and shows it in the
// repair form to print it. A note credited before and a credit note are refused before the
// question; "gereed" is said only when the credit was made.
class TReparatienotaCrediterenForm : public InvoicePicker
{
    Q_OBJECT
public:
    TReparatienotaCrediterenForm();

    void DoorgaanBitButtonClick() override;
};
