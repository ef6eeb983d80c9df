#pragma once

#include "platform/report/ReportSelectionDialog.h"
#include "stock/OnwVoMut.h"

class DateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Table;

// "Overzicht voorraad mutaties": chooses the group, subgroup, supplier, one article, the period and
// the kinds of mutation, and prints or previews TVoorraadMutatiesQuickReport.
class TAfdrukkenVoorraadMutatiesForm : public ReportSelectionDialog
{
    Q_OBJECT
public:
    TAfdrukkenVoorraadMutatiesForm();

    Table *GroepenTable;
    Table *SubGroepenTable;
    QComboBox *GroepComboBox;
    QComboBox *SubGroepComboBox;
    QComboBox *LeverancierComboBox;
    QLineEdit *LevKeyEdit;
    QLineEdit *ArtNrEdit;
    QPushButton *ZoekenOmschrBitBtn;
    DateEdit *PeriodeVanafMaskEdit;
    DateEdit *PeriodeTotEnMetMaskEdit;
    QCheckBox *KassaMutatiesCheckBox;
    QCheckBox *FactuurMutatiesCheckBox;
    QPushButton *SluitenBitBtn;

    void ZoekenOmschrBitBtnClick();
    // What the choices on screen select.
    StockMutationSelection selection() const;

protected:
    std::unique_ptr<Report> createReport() override;

private:
    void fillSubgroups();
};
