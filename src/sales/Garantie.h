#pragma once

#include "sales/CardLayoutForm.h"

// "Garantiekaart layout": the warranty card layouts, numbers 50 and up.
class TGarantiekaartForm : public CardLayoutForm
{
    Q_OBJECT
public:
    TGarantiekaartForm();
};
