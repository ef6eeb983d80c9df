#pragma once

#include <QDialog>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QStatusBar;

// Gives every invoice booking line the customer of its invoice header.
class TConsistentieControleForm : public QDialog
{
    Q_OBJECT
public:
    explicit TConsistentieControleForm(QWidget *parent = nullptr);

    QCheckBox *FacturenCheckBox;
    QPushButton *UitvoerenBitBtn;
    QPushButton *AfsluitenBitBtn;
    QProgressBar *ProgressBar1;
    QStatusBar *AlgemeneStatusBar;

    void UitvoerenBitBtnClick();

private:
    void ControleerFacturen();
    void status(const QString &text);
};
