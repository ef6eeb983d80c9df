#pragma once

#include "stock/BarcodeLabelJobs.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class DigitsEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Table;

// "Afdrukken barcode's": price labels with a barcode for one article, a range of article numbers
// (of every supplier) or all articles, on the receipt printer, the Zebra label printer or the Dymo
// label printer, each article as many times as "Aantal" says. Articles without a barcode get no
// label; one whose barcode cannot be printed as stored is skipped and named at the end.
class TAfdrukkenBarcodesForm : public QDialog
{
    Q_OBJECT
public:
    TAfdrukkenBarcodesForm();

    Table *ArtikelTable;
    DigitsEdit *AantalEdit;
    QCheckBox *NieuweCheckBox;
    QRadioButton *AllesRadioButton;
    QRadioButton *SelectieRadioButton;
    QLabel *LevKeyLabel;
    QLabel *ArtNrVanLabel;
    QLabel *ArtNrTotLabel;
    QLineEdit *LevKeyEdit;
    QLineEdit *ArtNrVanEdit;
    QLineEdit *ArtNrTotEdit;
    QPushButton *ZoekenOmschr1BitBtn;
    QPushButton *ZoekenOmschr2BitBtn;
    QPushButton *PrinterBitBtn;
    QPushButton *DymolabelBitBtn;
    QPushButton *SluitenBitBtn;

    void PrinterBitBtnClick();
    void DymolabelBitBtnClick();
    void done(int result) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The articles the choices select, in key order: whether there is any, those with a printable
    // barcode, and the keys of those whose barcode cannot be printed.
    struct Selection {
        bool any = false;
        QList<LabelArticle> articles;
        QStringList unprintable;
    };
    Selection select();
    // A run of a print button over the selection: the button disabled, the articles printed, the
    // unprintable ones named; afterwards, also after a run that stopped, the table whole again,
    // the button back and "Selectie" checked.
    void runOver(QPushButton *button, const std::function<void(const QList<LabelArticle> &)> &print);
    // The controls as a run leaves them: the button back, "Selectie" checked, the focus on LevKeyEdit.
    void endRun(QPushButton *button);
    void printOnReceiptPrinter(const QList<LabelArticle> &articles);
    void printOnZebra(const QList<LabelArticle> &articles);
    void enableSelection(bool enabled);

    bool m_zebra = false;
    bool m_withArticleCode = false;
    int m_copies = 1;
    bool m_activated = false;
};
