#pragma once

#include <QDialog>

class DataGrid;
class Database;
class QPushButton;
class QStandardItemModel;
class RecordNavigator;
class ServiceTurnsPanel;
class TOnderhoudKlantGegevensForm;

// "Historie per tweewieler": the two-wheeler lines of the customer shown in the customer form, in
// document order, with the service turns of the bike under the cursor.
class THistorischTweewielersForm : public QDialog
{
    Q_OBJECT
public:
    // Reads the customer form's number and surname fields once, when made.
    explicit THistorischTweewielersForm(TOnderhoudKlantGegevensForm &klantForm);

    bool BeurtWijzigen = false;

    DataGrid *TweewielersDBGrid;
    RecordNavigator *TweewielersDBNavigator;
    ServiceTurnsPanel *Servicebeurten;
    QPushButton *ServicebeurtBitBtn;
    QPushButton *AfsluitenBitBtn;

    void ServicebeurtBitBtnClick();
    void BeurtenDBGridChoose();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readLines(const QString &klant);
    void lineChanged();

    Database &m_db;
    QStandardItemModel *m_lines;
};
