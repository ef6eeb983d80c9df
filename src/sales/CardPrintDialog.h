#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>

class DigitsEdit;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class Table;
class TInvoerenVerkoopPartForm;
class TOrviconPreviewForm;
class TServiceQuickReport;

// What the two card dialogs of a finished sale share: the two-wheeler of the scratch row, the
// service layout, the copies with their up and down buttons, "&Doorgaan/Afdrukken" (prints the
// copies, then closes), "&Voorbeeld op scherm" (the preview; the dialog stays) and "&Afsluiten".
// Both do nothing while the scratch table is empty; "&Doorgaan/Afdrukken" still closes.
class CardPrintDialog : public QDialog
{
    Q_OBJECT
public:
    QLineEdit *MerkEdit, *TypeEdit, *FramenummerEdit;
    QComboBox *ServiceComboBox;
    DigitsEdit *AantalEdit;
    QWidget *AantalSpinButton;
    QToolButton *AantalOmhoogButton, *AantalOmlaagButton;
    QPushButton *DoorgaanBitButton, *VoorbeeldBitButton, *AfsluitenBitBtn;

    // The copies as last typed as a whole number.
    int aantal() const { return m_aantal; }
    TOrviconPreviewForm *previewForm() const;

    void DoorgaanBitButtonClick();
    void VoorbeeldBitButtonClick();

protected:
    CardPrintDialog(const char *objectName, const QString &caption, TInvoerenVerkoopPartForm &sale,
                    Table &TempTabel);
    ~CardPrintDialog() override;

    // The card for the choices made.
    virtual std::unique_ptr<TServiceQuickReport> createReport() = 0;
    void done(int result) override;

    // Names of the layouts of a kind into the combo, the first one chosen.
    void fillLayouts(QComboBox *combo, bool warranty);

    QFormLayout *Fields;
    TInvoerenVerkoopPartForm &m_sale;
    Table &m_tempTabel;

private:
    void step(int by);

    int m_aantal = 1;
    QPointer<TOrviconPreviewForm> m_preview;
};
