#pragma once

#include "stock/StockCountBackupForm.h"

// "Een backup van de voorraadopname onderdelen maken": writes the parts counts to the archive on the
// chosen drive, under a temporary name that becomes the archive's only when it is complete.
class TBackupMakenVoorraadOnderdelenForm : public StockCountBackupForm
{
    Q_OBJECT
public:
    TBackupMakenVoorraadOnderdelenForm();

protected:
    void act() override;
};
