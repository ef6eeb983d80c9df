#pragma once

#include "stock/StockCountBackupForm.h"

// "Een backup van de voorraadopname onderdelen ophalen": after the question and the typed word,
// reads the archive on the chosen drive whole, checks it and only then replaces the parts counts
// by its rows; a damaged or foreign archive changes nothing.
class TBackupOphalenVoorraadOnderdelenForm : public StockCountBackupForm
{
    Q_OBJECT
public:
    TBackupOphalenVoorraadOnderdelenForm();

protected:
    void act() override;
};
