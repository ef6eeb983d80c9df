#pragma once

#include "platform/ui/RecordEditForm.h"

class DigitsEdit;
class QLineEdit;

// "Factuur layout": where the blocks of an invoice land on pre-printed stationery, in the FACTLAY.DB
// record with Nummer "0".
class TFactuurlayoutForm : public RecordEditForm
{
    Q_OBJECT
public:
    explicit TFactuurlayoutForm(QWidget *parent = nullptr);

    DigitsEdit *BedRegEdit, *BedKolEdit, *AdrRegEdit, *AdrKolEdit, *KantLinksEdit, *KantRechtsEdit,
        *FactRegEdit;
    QLineEdit *VoettekstEdit;

protected:
    bool mayChange() override;
    bool save() override;
    void cancelled(bool wasEditing) override;
};
