#pragma once

#include "platform/ui/EditForm.h"
#include "shell/RovenaIni.h"

class AmountEdit;
class DigitsEdit;
class IniRecord;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// "Diverse parameters": the general keys of rovena.ini on three tabs, on the edit base over the
// ini file. Browse state shows them, "&Wijzigen" lets them be changed, "&Opslaan" writes every key
// at once. Closing the form ends the program, because the main window reads several of these keys
// only at start-up.
class TParametersForm : public EditForm
{
    Q_OBJECT
public:
    explicit TParametersForm(QWidget *parent = nullptr);
    ~TParametersForm() override;

    QTabWidget *ParametersPageControl;
    QWidget *AlgemeenTabSheet, *WerkplaatsTabSheet, *FinancieelTabSheet;

    QLineEdit *Mailcode1Edit, *Mailcode2Edit, *Mailcode3Edit, *Mailcode4Edit, *MailCode5Edit, *Mailcode6Edit;
    DigitsEdit *FaktAdresBandEdit;
    QCheckBox *TeFakturerenCheckBox;
    QLineEdit *LogoFaktuurEdit;
    QToolButton *LogoFaktuurSpeedButton;
    DigitsEdit *LogoFaktuurLinksEdit, *LogoFaktuurBovenEdit;
    QCheckBox *LogoOpVervolgFaktCheckBox;
    DigitsEdit *AantalServiceEdit;
    AmountEdit *KantlijnServiceEdit;
    QLineEdit *LogoServiceEdit;
    QToolButton *LogoServiceSpeedButton;
    DigitsEdit *LogoServiceLinksEdit, *LogoServiceBovenEdit;
    AmountEdit *KantlijnPolisEdit;
    QComboBox *AlgHerhAccComboBox, *AlgHerhWerkpComboBox, *InvoerComboBox;
    DigitsEdit *DymoBarcodeFormaatEdit;

    QComboBox *MonteurLeegComboBox;
    DigitsEdit *AantalBonnenEdit;
    QComboBox *ReparatieBonComboBox, *ArbeidsloonComboBox;
    QCheckBox *LogoOpBonCheckBox;
    QComboBox *WerkpHerhOndComboBox, *WerkpHerhWerkComboBox;

    DigitsEdit *DebNrLBXEdit;
    QLineEdit *DebNaamLBXEdit, *PadLBXEdit;
    DigitsEdit *RekNrBtwHoogLBXEdit, *RekNrBtwLaagLBXEdit, *RekNrDebLBXEdit, *DagboekLBXEdit;
    DigitsEdit *DebNrADMEdit;
    QLineEdit *DebNaamADMEdit;

    // The one picture dialog of the form; it is shown through the modal-form service.
    QFileDialog *OpenPictureDialog;

public slots:
    void done(int result) override;

protected:
    bool save() override;
    void cancelled(bool wasEditing) override;

private:
    void buildAlgemeen();
    void buildWerkplaats();
    void buildFinancieel();
    // The key's name in the settings record, added to it.
    QString key(const RovenaIni::Key &key);
    static QToolButton *pictureButton(const char *name);
    void choosePicture(QLineEdit *target);

    IniRecord *m_settings;
    QString m_lastPicture;
};
