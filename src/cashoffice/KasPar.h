#pragma once

#include "platform/ui/EditForm.h"

#include <QMap>

class AmountEdit;
class DigitsEdit;
class IniRecord;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Table;

// "Kassa parameters": the till settings every workstation shares (section KASSA of rovena.ini), and
// the grid of the 21 till buttons, each opening the button dialog. "&Opslaan" writes the ten keys and
// the workshop's copy of the logo key in one write. Closing the form ends the program, because the
// main window reads the till variant and the comma setting only at start-up.
class TKassaParametersForm : public EditForm
{
    Q_OBJECT
public:
    TKassaParametersForm();
    ~TKassaParametersForm() override;

    QTabWidget *KassaPageControl;
    QWidget *AlgemeenTabSheet, *GroepenTabSheet, *BetaalwijzeTabSheet;

    QRadioButton *ToetsenbordRadioButton, *TouchscreenRadioButton;
    QCheckBox *LogoOpBonCheckBox, *HandterminalCheckBox;
    QCheckBox *KasopmaakBonCheckBox;
    AmountEdit *AfwijkingEdit;
    QRadioButton *OpAanvraagRadioButton, *NaIedereTransactieRadioButton;
    QCheckBox *GrafischAanmeldenCheckBox;
    QCheckBox *KommaCheckBox;
    DigitsEdit *AantalBonnenEdit;
    DigitsEdit *RekNrKassaEdit;

    // Button11 ... Button73 by their number, 10 x row + column.
    QMap<int, QPushButton *> Buttons;
    // The button last pressed on the grid.
    int GekozenKnop = 0;

    Table *KassaGrpTable;

    // Sets GekozenKnop, opens the button dialog for it and paints the grid again.
    void ButtonClick(int knop);

public slots:
    void done(int result) override;

protected:
    bool save() override;
    void cancelled(bool wasEditing) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAlgemeen();
    void buildGroepen();
    // The controls the binder cannot show: the radio pairs, the comma box and the tolerance.
    void showSpecialValues();
    void paintButtons();
    // The tolerance rewritten as shown; false, after the message, when it is no number.
    bool rewriteTolerance();
    // Shows the message, brings the field's tab forward and puts the cursor in it: false.
    bool refuse(const QString &message, QWidget *field);

    IniRecord *m_settings;
    QString m_touch, m_aanmelden, m_komma, m_afwijking, m_werkplaatsLogo;
    bool m_closing = false;
};
