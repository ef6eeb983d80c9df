#pragma once

#include "stock/TwoWheelerLookup.h"

class QListWidget;

// "Zoeken tweewieler op merk": a brand, then one of its types (each type once, however many
// articles share it), then the articles of that brand and type, of any kind and stock. From the
// sale line a chosen article always goes on to its bikes.
class TZoekenMerkForm : public TwoWheelerLookup
{
    Q_OBJECT
public:
    TZoekenMerkForm();

    QListWidget *MerkenListBox;
    QListWidget *TypeListBox;

    void MerkenListBoxClick();
    void TypeListBoxClick();

protected:
    void narrow(const QString &) override {}
    void showEvent(QShowEvent *event) override;
};
