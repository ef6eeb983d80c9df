#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Inruil tweewieler naar voorraad boeken": tells under which code a traded-in bike was booked into
// stock. Shown once the save is committed, so the code it shows is stored.
class TInrTweeWielerBoekenForm : public QDialog
{
    Q_OBJECT
public:
    TInrTweeWielerBoekenForm(const QString &levKey, const QString &artikelNr, int specNr);

    QLineEdit *LevKeyEdit, *ArtikelNrEdit, *SpecNrEdit;
    QPushButton *DoorgaanBitBtn;
};
