#pragma once

#include "sales/MemoInv.h"

// "Memo invoeren" of a repair order: the order memo dialog of the sales side, on the repair form.
class TMemoRepForm : public TMemoForm
{
    Q_OBJECT
public:
    explicit TMemoRepForm(const QString &memo);
};
