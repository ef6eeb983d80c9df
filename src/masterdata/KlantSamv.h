#pragma once

#include <QDialog>

class Database;
class DigitsEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class Table;

// "Klanten samenvoegen": a customer entered twice ("van") is merged into the one that stays
// ("naar"): every document of "van" moves to "naar" and "van" is deleted (CustomerMerge). Under
// each number its customer's name and address show when it exists; a look-up's choice goes into
// the number field entered last.
class TKlantenSamenvoegenForm : public QDialog
{
    Q_OBJECT
public:
    TKlantenSamenvoegenForm(); // on the shared data module's connection
    explicit TKlantenSamenvoegenForm(Database &database);

    Table *KlantTable;
    DigitsEdit *VanZoekEdit;
    QListWidget *VanListBox;
    DigitsEdit *NaarZoekEdit;
    QListWidget *NaarListBox;
    QPushButton *SamenvoegenBitBtn;
    QPushButton *ZoekNaamBitBtn;
    QPushButton *ZoekTelefoonBitBtn;
    QPushButton *ZoekPostcodeBitBtn;
    QPushButton *AfsluitenBitBtn;

    void SamenvoegenBitBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    template <class LookUp> void search();
    void numberChanged(DigitsEdit *edit);
    // Shows the message with the focus in the field; false.
    bool refuse(const QString &message, QLineEdit *field);

    Database *database_;
    DigitsEdit *lastEntered_;
    bool vanExists_ = false;
    bool naarExists_ = false;
};
