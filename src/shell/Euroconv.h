#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class QCloseEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

// The one-off conversion of every guilder amount in the database to euros. All or nothing: under
// sole use every step runs in one transaction that also writes the guard row, so a failure
// anywhere leaves every table in guilders and the conversion can simply be started again; after
// the commit the settings file records it too. Either guard refuses a second run.
class TEuroConversieForm : public QDialog
{
    Q_OBJECT
public:
    explicit TEuroConversieForm(QWidget *parent = nullptr);

    QLabel *UitlegLabel;
    QPushButton *StartBitBtn;
    QPushButton *AfsluitenBitBtn;
    QProgressBar *VoortgangProgressBar;
    QStatusBar *StatusBar;

    void StartBitBtnClick();

    // One converted table: every row (or only the first) gets each field divided by the rate and
    // rounded to whole euros (0 decimals) or cents (2).
    struct Stap {
        QString tabel;
        QStringList velden;
        int decimalen;
        QString status;
        bool alleenEerste = false;
    };
    static const QList<Stap> &stappen();
    static constexpr double Koers = 2.20371;
    static QString GuardTable();

    // While the conversion runs the window cannot be closed: the progress would vanish while the
    // work goes on, and the window would be freed under its own running handler.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_bezig = false;

    bool reedsUitgevoerd(Database &db);
    void converteer(Database &db);
    void converteerTabel(Database &db, const Stap &stap);
    void synchroniseer(Database &db);
    void status(const QString &text);
    void voortgang();
};

// The table of the database guard, declared with the shell's tables.
void declareEuroConversion();
