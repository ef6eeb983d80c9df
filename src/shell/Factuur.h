#pragma once

#include <QDialog>

class DigitsEdit;
class QLineEdit;
class QPushButton;
class Table;

// "Factuur layout": where the blocks of an invoice land on pre-printed stationery, in the FACTLAY.DB
// record with Nummer "0". The edits are plain: the form copies between them and the record.
class TFactuurlayoutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFactuurlayoutForm(QWidget *parent = nullptr);
    ~TFactuurlayoutForm() override;

    QWidget *GegevensPanel;
    DigitsEdit *BedRegEdit, *BedKolEdit, *AdrRegEdit, *AdrKolEdit, *KantLinksEdit, *KantRechtsEdit,
        *FactRegEdit;
    QLineEdit *VoettekstEdit;
    QPushButton *WijzigenBitBtn, *OpslaanBitBtn, *AnnulerenBitBtn, *AfsluitenBitBtn;

    bool editing() const { return m_editing; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct NumberField {
        DigitsEdit *edit;
        const char *field;
    };
    QList<NumberField> numberFields() const;
    void copyFieldsToEdits();
    void setBrowseButtons();
    void WijzigenBitBtnClick();
    void OpslaanBitBtnClick();
    void AnnulerenBitBtnClick();

    Table *m_table;
    bool m_editing = false;
};
