#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Nieuwe brief aanmaken": copies a letter of the letters folder (the standard letter by default)
// to a new name in that folder, never over an existing file.
class TMakeNewLetterForm : public QDialog
{
    Q_OBJECT
public:
    explicit TMakeNewLetterForm(QWidget *parent = nullptr);

    QLineEdit *OnBaseEdit;
    QLineEdit *NewNameEdit;
    QPushButton *MakeLetterBitBtn;
    QPushButton *AnnulerenBitBtn;

    void MakeLetterBitBtnClick();
};
