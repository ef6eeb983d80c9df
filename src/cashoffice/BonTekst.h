#pragma once

#include "platform/ui/EditForm.h"

class IniRecord;
class QLineEdit;

// The six header and six footer lines the receipt printer prints above and under a document, kept
// in one section of rovena.ini: the till receipt's in KASSA, the repair ticket's in WERKPLAATS.
// The two forms differ only in caption and section. "&Opslaan" writes all twelve keys in one
// write, the empty ones too; their readers read them afresh each time they print.
class ReceiptTextsForm : public EditForm
{
    Q_OBJECT
public:
    enum class Section { Kassa, Werkplaats };

    QLineEdit *Kop1Edit, *Kop2Edit, *Kop3Edit, *Kop4Edit, *Kop5Edit, *Kop6Edit;
    QLineEdit *Voet1Edit, *Voet2Edit, *Voet3Edit, *Voet4Edit, *Voet5Edit, *Voet6Edit;

protected:
    ReceiptTextsForm(Section section, const char *objectName, const QString &caption);
    // The lines as the file holds them now, dropping the change.
    void cancelled(bool wasEditing) override;

private:
    IniRecord *m_settings;
};

// "Aanpassen teksten kassabon": the till receipt's lines.
class TOnderhoudKassaBonTekstenForm : public ReceiptTextsForm
{
    Q_OBJECT
public:
    TOnderhoudKassaBonTekstenForm();
};

// "Aanpassen bonteksten reparatiebon": the repair ticket's lines.
class TOnderhoudBontekstenForm : public ReceiptTextsForm
{
    Q_OBJECT
public:
    TOnderhoudBontekstenForm();
};
