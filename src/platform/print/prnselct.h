#pragma once

#include <QDialog>
#include <QVector>

class QComboBox;
class QPushButton;
class QGroupBox;

// The printer and paper bin of each print function, per user.
class TPrintersSelectForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPrintersSelectForm(QWidget *parent = nullptr);

    static constexpr int HelpContext = 140;

    QGroupBox *PrintersGroupBox = nullptr;
    QVector<QComboBox *> PrinterCombos; // FactuurPrinter ... DiversenPrinter, in the fixed order
    QVector<QComboBox *> BinCombos;     // FactuurPrinterBak ... DiversenPrinterBak
    QPushButton *AfsluitenBitBtn = nullptr;

    void FormCreate();
    void PrinterSelect(int function);
    void FactuurPrinterBakChange(int function);
    void AfsluitenBitBtnClick();

private:
    void GetPrinterBakken(int function);
    int binCode(int function, int position) const;

    QVector<QVector<int>> m_binTable; // per function, the code of each listed bin
    bool m_filling = false;
};

extern TPrintersSelectForm *PrintersSelectForm;
