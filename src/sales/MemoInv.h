#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// "Memo invoeren": the memo of an order, at most MaxLength characters. "&Opslaan" accepts with the
// text typed, "&Annuleren" leaves the memo as it was.
class TMemoForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxLength = 240;

    explicit TMemoForm(const QString &memo);

    QString tekst() const;

    QPlainTextEdit *MemoTekst;
    QPushButton *OpslaanBitBtn;
    QPushButton *AnnulerenBitBtn;
};
