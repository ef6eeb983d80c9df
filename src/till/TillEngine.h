#pragma once

#include "platform/core/Result.h"
#include "till/ReceiptStore.h"
#include "till/TillContext.h"
#include "till/TillSessions.h"

#include <QDateTime>
#include <QVariant>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class DataCollectorLink;
class Database;
class ReceiptPrinterJob;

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
    // The current receipt's totals afresh from its lines (read only: the header's totals are the
    // receipt store's to write).
    void recomputeTotals();

    // Sends a display or drawer job to the receipt printer read when the till was shown.
    Result send(const ReceiptPrinterJob &job) const;

    // Receipt entry. A face forwards its keys and clicks here and shows afterwards what the engine
    // says: the input text, the fresh-entry state, return mode, the current receipt and line.
    struct QuantityPrefix {
        int aantal = 1;
        QString rest;    // the input after the mark
        QString message; // not empty: the prefix is refused
    };
    // The quantity before the first "x" (else "X", else "*") and the rest; without a mark the
    // whole input with quantity 1.
    static QuantityPrefix quantityPrefix(const QString &input, bool payment = false);
    // What typing the character puts in the input field (a point becomes a comma); none when the
    // field refuses it.
    static std::optional<QChar> inputCharacter(QChar typed);

    // Enter in the input field: a barcode when it holds more than seven characters.
    void enter();
    // A till button by number; a hot key by letter (false when no button has that hot key).
    void GroepKnoppenAfhandelen(int knop);
    bool hotKey(QChar letter);
    void manualLine();         // F2
    void toggleReturn();       // F6
    void searchByText();       // Home
    void correction();         // F11
    void moveLine(int step);   // Up and Down
    void FactuurToevoegen(const QString &number); // F3's field
    void cashInOut();          // F8
    // Adds the article by its key as a line of the current receipt (after the price question when
    // asked).
    void KassaRegelArtikelToevoegen(const QString &code, const QString &levKey, bool priceCheck);

    // The search by group: numbers and names of the main groups, a main group's groups and a
    // group's subgroups, in number order; then the article chosen from a subgroup.
    using Choices = QList<QPair<int, QString>>;
    Choices mainGroups();
    Choices groupsOf(int hoofdgroep);
    Choices subgroupsOf(int groep);
    void searchInSubgroup(int subgroep);

    // F9: the hand terminal's sales, checked whole and shown first, come into the current receipt on
    // the cashier's word; only then are they deleted on the terminal.
    void dataCollectorImport();
    // The link to the terminal; the drop folder of the engine settings unless one is given.
    std::shared_ptr<DataCollectorLink> dataCollector;

    // What a pad key makes of the field's text (the touch face): digits append, "C" takes the last
    // character off; ",", "-" and "x" only in the input field, the comma only with comma entry.
    static QString padKey(const QString &text, const QString &key, bool inputField, bool commaKey);
    // The pad's comma works unless amounts are typed in cents ([KASSA] KOMMA "NEE").
    static bool commaKey();

    // What a button's face needs: payment buttons settle at checkout.
    bool isPaymentButton(int knop);

    // Checkout (F12): the checkout dialog, then the settlement, the receipt or the drawer, the
    // change and the greeting. Also the road of a payment button, which supplies the payment and
    // skips the dialog.
    void checkout();
    void noSale();      // F10: a "NulBon" receipt and the drawer, then a log-on
    void copyReceipt(); // F7: a settled receipt of any till printed again as a copy
    // F5: receipt printing off when it is on (anything but "UIT"), else on, for every till; true
    // when it is on now.
    bool toggleReceiptPrinting();

    bool kopie = false; // a copy is in view (F7), the till's own receipt comes back after it
    // Called when a step shows something else in the middle (the copy before its question).
    std::function<void()> changed;

    QString invoer;        // the input field's text
    bool vers = true;      // fresh-entry state
    bool retour = false;   // return mode: the next line is entered negated
    int aantal = 1;        // quantity of the next line
    bool nulBonMogelijk = true; // F10: until the receipt has lines
    bool opnieuwAanmelden = false; // a deleted receipt asks for a log-on (AANMELDEN "TRANSACTIE")
    int regel = 0;         // the line under the cursor; 0: the last
    bool invoiceEntered = false; // an invoice was just added or its field confirmed

    TillContext context;
    Settings settings;
    QString bediendeNaam;
    int bonnummer = 0; // the current receipt, 0 = none
    // The invoice last added to the current receipt, for the header; empty once that receipt is
    // no longer the current one (settled, deleted, another cashier's).
    QString shownInvoice() const;
    ReceiptMoment moment;
    ReceiptTotals totals;
    QString printerName;

    // The lines of the current receipt in order.
    QList<int> lineNumbers();

private:
    struct ButtonRecord;
    std::optional<ButtonRecord> buttonRecord(const QString &where, const QVariant &key);
    void KassaRegelGroepToevoegen(const ButtonRecord &button);
    // Adds the lines to the current receipt (a new one when there is none), then the totals.
    void addLines(const QList<ReceiptLine> &lines);
    // The same with the lines a source gives inside the write's transaction; nothing when it gives none.
    void addLines(const ReceiptStore::LineSource &source);
    // Runs a write on the current receipt. Refused because another workstation of the till settled
    // or deleted it meanwhile, the receipt leaves the view (the next line starts a new one); refused
    // because it changed there (a line gone, another total), the view takes what it holds now. The
    // refusal goes on to the face. A write the server broke off twice for a conflict with another
    // workstation reaches the face as a Dutch message: nothing was written and notDone says what to
    // do again.
    void onCurrentReceipt(const std::function<void()> &write, const QString &notDone);
    // The same translation of a conflict for a till write that is on no receipt of the view.
    static void tillWrite(const std::function<void()> &write, const QString &notDone);
    void display(const ReceiptPrinterJob &job);
    void lineDone(const ReceiptLine &line);
    std::optional<Money> typedAmount(const QString &text) const;
    // A payment button's settlement at once with its kind and the amount typed (0: the total).
    void settleByButton(const QString &kind, Money typed);
    // The settlement once the payment for total is known; nothing is written when it was cancelled.
    void settle(Money total);
    void clearPayments();

    // The receipt and the invoice last added to it (shownInvoice).
    int m_invoiceReceipt = 0;
    int m_invoice = 0;
    Database &m_db;
};
