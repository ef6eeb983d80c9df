#pragma once

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Opschonen catalogi tweewielers alles": after a question with their number, deletes every
// two-wheeler article without stock (no bikes under it, no open order line), then closes.
class TOpschonenTweewielersAllesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TOpschonenTweewielersAllesForm(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QProgressBar *OpschonenProgressBar;
    QPushButton *OpschonenBitBtn;
    QPushButton *SluitenBitBtn;

    void OpschonenBitBtnClick();
};
