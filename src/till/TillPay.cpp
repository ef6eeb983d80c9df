// Checkout on the till engine: the payment, the settlement, the receipt, the drawer and the copy.
#include "till/TillEngine.h"

#include "platform/print/ReceiptPrinterJob.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "shell/RovenaIni.h"
#include "till/Afreken.h"
#include "till/Kassabon.h"
#include "till/ReceiptStore.h"
#include "till/TillCheckout.h"
#include "till/TillDevices.h"
#include "till/Wissel.h"
#include "till/ZknKasHf.h"

namespace
{
// The two values of the KassaBon setting, compared exactly. With any other value settle() neither
// prints a receipt nor opens the drawer.
const QString Aan = QStringLiteral("AAN");
const QString Uit = QStringLiteral("UIT");

// The devices after a settled sale: every job is sent, and only the first failure is told, since
// one printer that cannot be reached fails them all.
class DeviceRun
{
public:
    void send(const Result &sent)
    {
        if (!sent.ok && m_failure.ok)
            m_failure = sent;
    }
    bool failed() const { return !m_failure.ok; }
    void tell() const
    {
        if (!m_failure.ok)
            Prompts::error(m_failure.message);
    }

private:
    // Starts as a success, which is how send() knows that no failure has been kept yet.
    Result m_failure = Result::success();
};

// What a receipt prints besides its lines: the till's settings, the cashier and the payments.
Kassabon::Print receiptPrint(const TillEngine::Settings &settings, const QString &bediende,
                             const QList<Kassabon::Payment> &payments)
{
    // Change, time and the copy mark are left to the caller: settle() fills in the first two,
    // copyReceipt() the last.
    Kassabon::Print print;
    print.kop = settings.kop;
    print.voet = settings.voet;
    print.rates = settings.rates;
    print.logo = settings.logoOpBon;
    print.aantalNotas = settings.aantalNotas;
    print.bediende = bediende;
    print.payments = payments;
    return print;
}
} // namespace

// Emptying the first kind matters most: settle() takes an empty GekozenBetaalwijze1 as a cancelled
// checkout. Till and cashier number in the context stay.
void TillEngine::clearPayments()
{
    context.GekozenBetaalwijze1.clear();
    context.GekozenBetaalwijze2.clear();
    context.GekozenBetaalwijze3.clear();
    context.GekozenBedrag1 = context.GekozenBedrag2 = context.GekozenBedrag3 = Money();
    context.TotaalBetaald = context.WisselgeldBedrag = Money();
}

void TillEngine::checkout()
{
    recomputeTotals();
    if (bonnummer == 0 || totals.lines == 0) {
        Prompts::information(QStringLiteral("Er zijn nog geen kassaregels ingevoerd !"));
        return;
    }
    display(TillDevices::DisplayTeBetalen(totals.total));
    // The dialog works on the engine's own context, so the chosen kinds and amounts are there for
    // settle() afterwards. Closing it without a choice needs no separate check here.
    auto dialog = ModalForms::create<TAfrekenenForm>(context);
    const Money total = totals.total;
    dialog->TeBetalen = total;
    ModalForms::show(dialog.get());
    settle(total);
}

void TillEngine::settleByButton(const QString &kind, Money typed)
{
    recomputeTotals();
    if (bonnummer == 0 || totals.lines == 0) {
        Prompts::information(QStringLiteral("Er zijn nog geen kassaregels ingevoerd !"));
        return;
    }
    const Money total = totals.total;
    // Nothing typed means paid exactly. With a total of 30,40 and 50,00 typed, rest is -19,60 and
    // the change becomes 19,60.
    const Money tendered = typed.isZero() ? total : typed;
    const Money rest = total - tendered;
    // A refusal happens before the payments are touched and leaves invoer as it was; only the
    // quantity and the fresh-entry flag are set.
    const auto refuse = [&](const QString &message) {
        Prompts::information(message);
        aantal = 1;
        vers = false;
    };
    if (total >= Money() && rest > Money())
        return refuse(QStringLiteral("Nog geen volledige betaling !"));
    // A refund runs below zero, so the test turns round: for a total of -10,00 a typed -5,00
    // leaves -5,00 and is refused.
    if (total < Money() && rest < Money())
        return refuse(QStringLiteral("Nog geen volledige retour !"));
    display(TillDevices::DisplayTeBetalen(total));
    // An earlier attempt that failed leaves its payments in the context; a second or third kind
    // from it would otherwise be settled along with this one.
    clearPayments();
    context.GekozenBetaalwijze1 = kind;
    context.GekozenBedrag1 = tendered;
    context.TotaalBetaald = tendered;
    context.WisselgeldBedrag = tendered - total;
    settle(total);
    // Not reached when settle() throws, so the typed amount is then still there.
    invoer.clear();
    aantal = 1;
    vers = true;
}

void TillEngine::settle(Money total)
{
    // AANMELDEN "TRANSACTIE": a log-on after every checkout, also a cancelled one.
    opnieuwAanmelden = settings.aanmeldenTransactie;
    if (context.GekozenBetaalwijze1.isEmpty())
        return;
    // Written and committed before anything prints or opens: a failure leaves the receipt open and
    // the drawer shut, and a second attempt books nothing twice.
    try {
        onCurrentReceipt([&] { TillCheckout::settle(m_db, bonnummer, context, total); },
                         QStringLiteral("Er is niets afgerekend; druk nogmaals op F12."));
    } catch (...) {
        // The receipt is still open, so the cashier stays logged on to try again.
        opnieuwAanmelden = false;
        throw;
    }

    Kassabon::Print print = receiptPrint(settings, bediendeNaam,
                                         {{context.GekozenBetaalwijze1, context.GekozenBedrag1},
                                          {context.GekozenBetaalwijze2, context.GekozenBedrag2},
                                          {context.GekozenBetaalwijze3, context.GekozenBedrag3}});
    print.wisselgeld = context.WisselgeldBedrag;
    print.now = QDateTime::currentDateTime();

    DeviceRun devices;
    devices.send(send(TillDevices::DisplayBetaald(context.TotaalBetaald, context.WisselgeldBedrag)));
    // One setting for every till, read afresh: another till may have switched it.
    const QString bon = RovenaSettings().read(RovenaIni::KassaBon);
    // The engine's own copy of the setting follows what was just read.
    settings.bon = bon == Aan;
    // The receipt is loaded from the database, so it prints what the settlement stored. That works
    // only after the commit above.
    if (bon == Aan)
        devices.send(Kassabon::build(Kassabon::load(m_db, bonnummer), print).print());
    else if (bon == Uit)
        devices.send(Kassabon::drawerAfterSale().print());
    devices.tell();

    auto change = ModalForms::create<TWisselgeldForm>(context.WisselgeldBedrag);
    ModalForms::show(change.get());
    // After a device failure the greeting is skipped, as it would go to the same devices again.
    if (!devices.failed())
        display(TillDevices::DisplayGroet(QTime::currentTime()));

    // Only now does the engine let go of the receipt: with bonnummer 0 the next sale starts a new
    // one. An exception above skips this, which keeps the receipt current.
    bonnummer = 0;
    regel = 0;
    totals = {};
    clearPayments();
    retour = false;
    aantal = 1;
    nulBonMogelijk = true;
}

// The empty receipt is written before the drawer opens, so a failed write leaves it shut. Does
// nothing while nulBonMogelijk is off.
void TillEngine::noSale()
{
    if (!nulBonMogelijk)
        return;
    capture(QDateTime::currentDateTime());
    tillWrite([&] { ReceiptStore::AanmakenLeegHoofd(m_db, moment, {context.KassaNummer, context.BediendeNummer}, true); },
              QStringLiteral("De lade is niet geopend; druk nogmaals op F10."));
    if (const Result sent = Kassabon::LadeOpenen().print(); !sent.ok)
        Prompts::error(sent.message);
    // Set even when the drawer job failed, because the empty receipt is already stored, and
    // whatever the "TRANSACTIE" setting says.
    opnieuwAanmelden = true;
}

void TillEngine::copyReceipt()
{
    auto picker = ModalForms::create<TZoekenKassaHoofdForm>();
    ModalForms::show(picker.get());
    if (!picker->Geselecteerd)
        return;
    const Kassabon::Receipt copied = Kassabon::load(m_db, picker->GekozenBonnummer);
    // No receipt was found under that number; leave before any of the engine's state is replaced.
    if (copied.bonnummer == 0)
        return;

    // The copied receipt borrows the engine's own fields while it is shown, so the current sale is
    // set aside here. Its totals are not saved, as restore() computes them again.
    const int ownReceipt = bonnummer;
    const int ownLine = regel;
    const QString ownCashier = bediendeNaam;
    const TillContext ownPayments = context;
    bonnummer = copied.bonnummer;
    regel = 0;
    totals = {};
    totals.total = copied.total;
    bediendeNaam = copied.bediende;
    // Counts on load() giving three payments, also for a receipt paid in one kind.
    context.GekozenBetaalwijze1 = copied.payments[0].kind;
    context.GekozenBetaalwijze2 = copied.payments[1].kind;
    context.GekozenBetaalwijze3 = copied.payments[2].kind;
    context.GekozenBedrag1 = copied.payments[0].amount;
    context.GekozenBedrag2 = copied.payments[1].amount;
    context.GekozenBedrag3 = copied.payments[2].amount;
    kopie = true;
    if (changed)
        changed();

    // bonnummer has to be back before recomputeTotals(), or the totals would be those of the
    // copied receipt.
    const auto restore = [&] {
        kopie = false;
        bonnummer = ownReceipt;
        regel = ownLine;
        bediendeNaam = ownCashier;
        context = ownPayments;
        recomputeTotals();
    };
    try {
        if (Prompts::yesNo(QStringLiteral("Deze bon afdrukken ?"))) {
            Kassabon::Print print = receiptPrint(settings, copied.bediende, copied.payments);
            print.copy = true;
            if (const Result sent = Kassabon::build(copied, print).print(); !sent.ok)
                Prompts::error(sent.message);
        }
    } catch (...) {
        // Without this a failed print would leave the engine on the copied receipt, and the next
        // entry would work on a finished sale.
        restore();
        throw;
    }
    restore();
}

bool TillEngine::toggleReceiptPrinting()
{
    RovenaSettings ini;
    // Anything but "UIT" counts as on, also an empty setting, so the first press then switches
    // printing off. The value is read afresh because it is shared by all tills.
    const QString bon = ini.read(RovenaIni::KassaBon) == Uit ? Aan : Uit;
    ini.write(RovenaIni::KassaBon, bon);
    settings.bon = bon == Aan;
    return settings.bon;
}
