#pragma once

#include "platform/ui/LookupDialog.h"

class Table;

// "Zoeken specificatie": the bikes in stock of one article, to choose the one sold. The opener hands
// it the article and the field that receives the chosen SpecNr; the picker reads no other dialog's
// table and writes no other field:
//   - a double click or Enter first sets the field to 0; on a bike it then takes that bike's SpecNr
//     and closes; on an empty list it closes (so 0 stays);
//   - closed with the close box, the field keeps what it held.
// Herkomst names who opened it ("ZoekenType", "ZoekenMerk", "ZoekenBarcode", "NieuweTweewieler").
class TZoekenSpecificatieForm : public LookupDialog
{
    Q_OBJECT
public:
    TZoekenSpecificatieForm(const QString &levKey, const QString &artikelNr, int *gekozenSpecNr);

    QString Herkomst;
    Table *SpecificTable;

    void SelecterenBitBtnClick() override;

protected:
    void narrow(const QString &text) override;
    void takeKey(const QVariant &) override {}
    void clearKey() override {}
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_levKey, m_artikelNr;
    int *m_gekozenSpecNr;
};
