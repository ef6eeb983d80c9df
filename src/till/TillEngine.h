#pragma once

#include "platform/core/Result.h"
#include "till/ReceiptStore.h"
#include "till/TillContext.h"
#include "till/TillSessions.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The one engine under both till faces: the settings read at start, the session check, the
// buttons, the cashier and the current receipt. It holds no widgets; a face shows what it says.
class TillEngine
{
public:
    struct Settings {
        QStringList kop, voet; // six each
        VatRates rates;
        QString aantalNotas;
        bool handterminal = false;
        bool bon = true;
        int hoofdgroepHand = 2, groepHand = 3, subgroepHand = 10;
        bool logoOpBon = false;
        bool aanmeldenTransactie = false;
        bool aanmeldenGrafisch = false;
    };

    struct Button {
        int knop = 0;
        QString caption; // "(" + hot key + ") " + button text
        qint32 knopKleur = 0;
        qint32 tekstKleur = 0;
    };

    explicit TillEngine(Database &db);

    Database &db() { return m_db; }

    // Reads the settings file and this workstation's till number; the message that stops the
    // start when a VAT rate or the till number is no number.
    std::optional<QString> readSettings();

    // The notice of open receipts of another day on this till, if any.
    std::optional<QString> oldOpenReceiptsNotice(const QDate &today);
    TillSessions::StartCheck sessionCheck(const QDate &today);

    // The defined buttons of the till's grid (numbers 11..73 with a row and column of their own).
    QList<Button> buttons();

    // Before a log-on dialog: no cashier found yet, no failures.
    void beginLogOn();
    // After it: the cashier when the dialog found one that is a staff row; false ends the program.
    bool finishLogOn();
    // The cashier's open receipt on this till comes back: the highest number, or none.
    void resume();
    // Open receipts of this till, of any cashier.
    bool anyOpenReceiptOfTill();

    void capture(const QDateTime &now) { moment = VastleggenDatumTijd(now); }
    // The current receipt's totals afresh (written to its header when it has lines).
    void recomputeTotals();

    // Sends a display or drawer job to the receipt printer read when the till was shown.
    Result send(const class ReceiptPrinterJob &job) const;

    TillContext context;
    Settings settings;
    QString bediendeNaam;
    int bonnummer = 0; // the current receipt, 0 = none
    ReceiptMoment moment;
    ReceiptTotals totals;
    QString printerName;

private:
    Database &m_db;
};
