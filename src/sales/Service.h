#pragma once

#include "sales/CardLayoutForm.h"

// "Servicekaart layout": the service card layouts, numbers 0 to 49.
class TServicekaartForm : public CardLayoutForm
{
    Q_OBJECT
public:
    TServicekaartForm();
};
