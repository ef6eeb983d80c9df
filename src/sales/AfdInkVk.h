#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Table;
class TInvoerenVerkoopPartForm;

// "Afdrukken inkoopverklaring": prints the purchase declaration of the trade-in in the scratch
// table, as many copies as the finishing asked for, straight to the miscellaneous printer. Only
// "&Start" prints; closing in any other way prints nothing.
class TAfdrukkenInkoopVerklaringForm : public QDialog
{
    Q_OBJECT
public:
    TAfdrukkenInkoopVerklaringForm(TInvoerenVerkoopPartForm &sale, Table &TempTabel);

    QLabel *InfoLabel;
    QPushButton *StartBitBtn;
    int Aantal; // copies, from the sale's AantalInkoopverklaringen

    void StartBitBtnClick();

private:
    TInvoerenVerkoopPartForm &m_sale;
    Table &m_tempTabel;
};
