#pragma once

#include <QDate>
#include <QDialog>

class Database;
class DateEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RepairFormFields;
class Table;

// "Onderhoud servicebeurten": adds, changes or deletes one service turn of a bike. The opener sets
// HistorieBron and says whether the selected turn is changed (turnDate is then its date); a turn
// added from the repair form takes that form's ready date and mechanic.
class TOnderhoudBeurtenForm : public QDialog
{
    Q_OBJECT
public:
    TOnderhoudBeurtenForm(Database &db, const QString &frameNr, bool beurtWijzigen, const QDate &turnDate,
                          const RepairFormFields *repair = nullptr);

    Table *BeurtenTable;

    QLineEdit *FramenummerEdit;
    DateEdit *DatumEdit;
    QComboBox *SoortBeurtComboBox;
    QComboBox *MonteurComboBox;
    QPlainTextEdit *MemoTekst;
    QPushButton *OpslaanBitBtn;
    QPushButton *VerwijderenBitBtn;
    QPushButton *AnnulerenBitBtn;

    void OpslaanBitBtnClick();
    void VerwijderenBitBtnClick();
    // Leaving the date field: false (after "Datum niet juist") when the text is no date.
    bool DatumEditExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void save();
    // Makes the turn of the bike on that date (frame number trimmed, case ignored) the current
    // record; false when the bike has no turn on that date.
    bool findTurn(const QDate &date);

    Database &m_db;
    bool m_change;
    QDate m_turnDate; // the date of the turn being changed
    bool m_checkingDate = false;
};
