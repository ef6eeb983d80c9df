#pragma once

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Opschonen catalogi tweewielers alles": deletes every two-wheeler article without stock and
// without bikes under it, then closes.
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
