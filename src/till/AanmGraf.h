#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
struct TillContext;

// "Aanmelden": a button per staff member with the name under it; pressing one asks that person's
// password. Up to twelve buttons fill three rows of four and the dialog shrinks to them; more
// scroll on in rows of four.
class TAanmeldenGrafischForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAanmeldenGrafischForm(TillContext &context);

    // Bediende1BitBtn ... BediendeNBitBtn and Bediende1Edit ..., one per staff row in staff order;
    // each button carries the staff Nummer in its property "nummer".
    QList<QPushButton *> BediendeBitBtns;
    QList<QLineEdit *> BediendeEdits;

    void BediendeBitBtnClick(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TillContext &m_context;
};
