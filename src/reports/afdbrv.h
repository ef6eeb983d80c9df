#pragma once

#include "reports/ButtonClosedDialog.h"
#include <QStringList>

class QComboBox;
class QFileDialog;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class Table;

// "Afdrukken brieven of etiketten": a selection of customers by number, postcode or mailing code,
// exported as the merge data of a letter that then opens in the word processor, or printed as
// address labels. Closes only through "&Afsluiten".
class TAfdrukkenMailingForm : public ButtonClosedDialog
{
    Q_OBJECT
public:
    explicit TAfdrukkenMailingForm(QWidget *parent = nullptr);

    QComboBox *SelectieOpComboBox;
    QLineEdit *SelectieOpOmschrijvingEdit;
    QLineEdit *VanEdit;
    QLineEdit *TotEnMetEdit;
    QPushButton *ErbijBitBtn;
    QPushButton *ErafBitBtn;
    QPushButton *SelectDocumentBitBtn;
    QPushButton *ExportBitBtn;
    QPushButton *DymoLabelBitBtn;
    QPushButton *AfsluitenBitBtn;
    QProgressBar *ProgressBar;
    QLineEdit *SelectedEdit;
    QListWidget *SelectieListBox;
    QFileDialog *BriefOpenDialog;

    // The selected customer numbers, in list order (sorted as text).
    const QStringList &selection() const { return m_selection; }
    // The letter chosen last; empty while none was.
    QString chosenLetter() const { return m_letter; }

    void SelectieOpComboBoxChange();
    void ErbijBitBtnClick();
    void ErafBitBtnClick();
    void SelectDocumentBitBtnClick();
    void ExportBitBtnClick();
    void DymoLabelBitBtnClick();
    void SelectedEditClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void walk(bool adding);
    void showSelection();
    void enableExport();
    // The customer table on the customer of that number; false when it is gone.
    bool findCustomer(const QString &nummer);

    Table *KlantTable;
    QStringList m_selection;
    QString m_letter;
};
