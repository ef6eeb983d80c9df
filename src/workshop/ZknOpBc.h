#pragma once

#include "workshop/RepairOrderTarget.h"

#include <QDialog>

class Database;
class QLineEdit;
class QPushButton;

// "Zoeken reparatiebon op barcode": the barcode of a repair ticket, typed or scanned, finds its
// open repair order. An order ticket's barcode is "O" and the order number as ten digits; an
// invoice's "F" finds nothing, as an invoice is no open order. " &Selecteren" is the default
// button (Enter); a wrong code says why and keeps the field, its text selected.
class TZoekenOpBarcodeForm : public QDialog
{
    Q_OBJECT
public:
    TZoekenOpBarcodeForm(Database &database, RepairOrderTarget &target);

    QLineEdit *BarcodeEdit;
    QPushButton *SelecterenBitBtn;
    QPushButton *AfsluitenBitBtn;

    void SelecterenBitBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refuse(const QString &message);

    Database &m_database;
    RepairOrderTarget &m_target;
};
