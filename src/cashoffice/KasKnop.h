#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// "Kassagroepen vastleggen": what one till button does, a receipt line of a product group
// ("Groep") or a payment at once ("Afrekenwijze"), with its caption, colours and hot key. The
// dialog writes the button's KassaGrp row itself: "&Opslaan" after its checks, "&Leeg" removes it.
//
// Colours stay Windows colour values as the till reads them (WindowsColour): a button that keeps
// the standard face keeps the system constant, not the colour it happens to show here.
class TKassaGroepenKnoppenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TKassaGroepenKnoppenForm(int knop);

    QLineEdit *KnopEdit;
    QComboBox *SoortKnopComboBox;
    QComboBox *SoortBetwComboBox;
    QLineEdit *KnopTekstEdit;
    QLabel *KnopKleurPanel, *TekstKleurPanel;
    QPushButton *KnopKleurBitBtn, *TekstKleurBitBtn;
    QLineEdit *BonTekstEdit;
    QComboBox *HoofdGroepComboBox, *GroepComboBox, *SubGroepComboBox;
    QComboBox *BtwComboBox;
    QLineEdit *SneltoetsEdit;
    QComboBox *NegatiefComboBox;
    QLineEdit *ArtNrEdit, *LevKeyEdit;
    QComboBox *GeblokkeerdComboBox;
    QPushButton *OpslaanBitBtn, *LeegBitBtn, *AnnulerenBitBtn;

    // The colours being edited, as stored values.
    qint32 KnopKleur;
    qint32 TekstKleur;

    void OpslaanBitBtnClick();
    void LeegBitBtnClick();

private:
    struct Group {
        int number;
        int parent; // the main group of a group, the group of a subgroup
        QString name;
    };
    void readGroups();
    void showRow();
    void showKind();
    void fillGroups();
    void fillSubgroups();
    void chooseColour(qint32 &colour);
    void showColours();
    bool isGroup() const;
    // The first check that fails: its message and the field that gets the cursor.
    bool check(QString &message, QWidget *&field) const;

    int m_knop;
    QList<Group> m_mainGroups, m_groups, m_subgroups;
    QList<QWidget *> m_groupLineFields; // hidden for a payment button
    QFormLayout *m_rows;
    QLabel *m_paymentLabel;
};
