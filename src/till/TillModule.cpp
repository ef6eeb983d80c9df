/*
 * Puts the till behind one main-menu item and fills the demo shop with till data. declare()
 * registers the tables and the item, whose action asks touchFace() which of the two forms to open.
 * fillTillDemo() books its receipts through ReceiptStore and TillCheckout and writes the buttons,
 * cash movements and closing balances as plain rows. Its order matters: the receipts and movements
 * of yesterday come before the session row, because their cash makes up the balance the session is
 * closed with. writeTillDemoPrinter() touches settings and a folder, not the database.
 */
#include "till/TillModule.h"

#include "platform/core/WeekNummer.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/FilePermissions.h"
#include "platform/ui/WindowsColour.h"
#include "shell/Menu.h"
#include "shell/MenuForms.h"
#include "shell/Passwords.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "till/KasMut.h"
#include "till/KasMutTouch.h"
#include "till/ReceiptStore.h"
#include "till/TillCheckout.h"
#include "till/TillContext.h"
#include "till/TillSessions.h"
#include "till/TillTables.h"

#include <QDir>

// The face is chosen inside the action, each time the item is used, and not at registration. The
// item names both form classes, since either may be the one it opens.
void TillModule::declare()
{
    TillTables::declare();
    MenuRegistry::registerItem(
        QStringLiteral("InvoerenKassamutaties1"),
        [] {
            if (touchFace())
                OpenMenuForm<TInvoerenKassaMutatiesTouchForm>(&InvoerenKassaMutatiesTouchForm);
            else
                OpenMenuForm<TInvoerenKassaMutatiesForm>(&InvoerenKassaMutatiesForm);
        },
        {QStringLiteral("TInvoerenKassaMutatiesForm"), QStringLiteral("TInvoerenKassaMutatiesTouchForm")});
}

bool TillModule::touchFace()
{
    // Only the exact text "JA" gives the touch face. An empty setting, "NEE" or "ja" in small
    // letters gives the keyboard form.
    const QString choice = Hoofdmenu ? Hoofdmenu->KassaTouch : RovenaSettings().read(RovenaIni::KassaTouch);
    return choice == QLatin1String("JA");
}

void fillTillDemo(Database &db)
{
    // Till passwords of the demo staff (the README names them).
    const QList<QPair<int, const char *>> passwords{{1, "1111"}, {2, "2222"}, {3, "3333"}};
    // An update, not an insert: the staff rows must be there already, and nothing but their
    // password column changes. What is stored is the outcome of Passwords::hash, not the typed
    // text.
    for (const auto &[nummer, password] : passwords) {
        QString typed = QString::fromLatin1(password);
        RowWriter::update(db, QStringLiteral("PERSONL"),
                          {{QStringLiteral("Paswoord"), Passwords::hash(typed)}},
                          {{QStringLiteral("Nummer"), nummer}});
    }

    // Group buttons on the demo's subgroups, and two payment buttons.
    struct DemoButton {
        int knop;
        // soort decides which of the later fields count. A "Groep" button carries the three group
        // numbers and the VAT code, an "Afrekenwijze" button only afrekenWijze; the fields that do
        // not apply are 0 or empty.
        const char *soort, *tekst, *sneltoets;
        qint32 kleur, tekstKleur;
        int hoofdgroep, groep, subgroep, btw;
        const char *afrekenWijze;
    };
    // The payment kinds "Kontant" and "Pin" are spelled as in the settle() calls further down, so
    // the demo's receipts carry the same kinds as its buttons.
    const QList<DemoButton> buttons{
        {11, "Groep", "Bandenplak", "B", WindowsColour::ButtonFace, 0, 3, 6, 16, 1, ""},
        {12, "Groep", "Binnenband", "I", WindowsColour::ButtonFace, 0, 2, 3, 8, 1, ""},
        {13, "Groep", "Verlichting", "V", 0x0080FFFF, 0, 2, 4, 11, 1, ""},
        {21, "Groep", "Sloten", "S", 0x0080FFFF, 0, 2, 4, 12, 1, ""},
        {22, "Groep", "Onderhoud", "O", 0x00FFC080, 0, 3, 7, 18, 1, ""},
        {71, "Afrekenwijze", "Kontant", "K", 0x0000C000, 0x00FFFFFF, 0, 0, 0, 0, "Kontant"},
        {72, "Afrekenwijze", "Pin", "P", 0x00C00000, 0x00FFFFFF, 0, 0, 0, 0, "Pin"}};
    for (const DemoButton &b : buttons) {
        // Only a group button has a text for the receipt, and its caption doubles as that text. A
        // payment button gets an empty one.
        const bool group = QLatin1String(b.soort) == QLatin1String("Groep");
        RowWriter::insert(db, TillTables::Buttons,
                          {{QStringLiteral("Knop"), b.knop},
                           {QStringLiteral("Soort"), QString::fromLatin1(b.soort)},
                           {QStringLiteral("KnopTekst"), QString::fromLatin1(b.tekst)},
                           {QStringLiteral("KnopKleur"), b.kleur},
                           {QStringLiteral("TekstKleur"), b.tekstKleur},
                           {QStringLiteral("BonTekst"), group ? QString::fromLatin1(b.tekst) : QString()},
                           {QStringLiteral("HoofdGroep"), b.hoofdgroep},
                           {QStringLiteral("Groep"), b.groep},
                           {QStringLiteral("SubGroep"), b.subgroep},
                           {QStringLiteral("BtwCode"), b.btw},
                           {QStringLiteral("Sneltoets"), QString::fromLatin1(b.sneltoets)},
                           {QStringLiteral("Negatief"), QStringLiteral("N")},
                           {QStringLiteral("Geblokkeerd"), QStringLiteral("N")},
                           {QStringLiteral("AfrekenWijze"), QString::fromLatin1(b.afrekenWijze)}});
    }

    // Yesterday's day on till 1: opened with 150,00, two receipts settled, cashed up and closed.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const VatRates rates{21, 9};
    // Till 1 and cashier 3. The cash movements and the session below repeat these two numbers, so
    // change them together or yesterday's rows no longer belong to one till.
    const ReceiptOwner owner{1, 3};
    const ReceiptMoment morning{yesterday, QTime(10, 12, 5)}, afternoon{yesterday, QTime(15, 40, 31)};
    // Settled as the till settles: stock booked, invoices paid at the till recorded.
    auto settle = [&db](int bon, const char *kind) {
        // The total is read back from the stored header, so the lines must have been added before
        // this runs. The first receipt has 12,50 and 2 x 8,95 = 17,90, together 30,40.
        const double total = db.selectValue(QStringLiteral("SELECT \"TotBedrag\" FROM \"Kassahfd\" WHERE \"Bonnummer\" = ?"),
                                            {bon})
                                 .toDouble();
        // One payment kind for exactly the total: the second and third kinds stay unset and there
        // is no change to give.
        TillContext payment;
        payment.GekozenBetaalwijze1 = QString::fromLatin1(kind);
        payment.GekozenBedrag1 = payment.TotaalBetaald = Money::fromDouble(total);
        TillCheckout::settle(db, bon, payment, Money::fromDouble(total));
        return total;
    };
    // A line without an article code, with the groups of button 11 above (3, 6, 16).
    ReceiptLine plak;
    plak.omschrijving = QStringLiteral("Bandenplak");
    plak.prijs = plak.totaal = Money::fromDouble(12.50);
    plak.hfdGroep = 3;
    plak.groep = 6;
    plak.subgroep = 16;
    // Bonnummer 0 starts a new receipt. The number that comes back is passed on for the lamp,
    // which puts both lines on the same receipt.
    const int first = ReceiptStore::addLine(db, 0, morning, owner, plak, rates).bonnummer;
    ReceiptLine lamp;
    lamp.artikelCode = QStringLiteral("30-1020");
    lamp.levKey = QStringLiteral("JUN");
    lamp.omschrijving = QStringLiteral("Achterlicht LED batterij");
    lamp.aantal = 2;
    lamp.prijs = Money::fromDouble(8.95);
    // Price and total are separate fields, so a line of more than one piece has to multiply here:
    // 2 x 8,95 = 17,90.
    lamp.totaal = lamp.prijs * 2;
    lamp.inkoopprijs = Money::fromDouble(4.10);
    lamp.hfdGroep = 2;
    lamp.groep = 4;
    lamp.subgroep = 11;
    ReceiptStore::addLine(db, first, morning, owner, lamp, rates);
    // Only this total is kept, because only cash ends up in the drawer. The totals of the receipts
    // settled with "Pin" are dropped.
    const double cash = settle(first, "Kontant");
    // The drawer opened without a sale, then an open invoice paid at the till.
    ReceiptStore::AanmakenLeegHoofd(db, {yesterday, QTime(11, 3, 47)}, owner, true);
    // Only invoices without any payment row qualify, so the full Bedrag is still open and can go
    // on the receipt without a deduction. The lowest number comes first.
    const auto open =
        db.select(QStringLiteral("SELECT f.\"Nummer\", f.\"Klant\", f.\"Bedrag\" FROM \"FACTUUR\" f "
                                 "WHERE f.\"Status\" = 1 AND NOT EXISTS (SELECT 1 FROM \"BETAAL\" b "
                                 "WHERE b.\"FactuurNr\" = f.\"Nummer\") ORDER BY f.\"Nummer\""));
    // When the demo data has no such invoice this receipt is left out, and the cash count below
    // does not change, since it would be paid with "Pin".
    if (!open.isEmpty()) {
        ReceiptLine invoice;
        invoice.omschrijving = QStringLiteral("Factuur ") + open.first()[0].toString();
        invoice.prijs = invoice.totaal = Money::fromDouble(open.first()[2].toDouble());
        invoice.hfdGroep = 3;
        invoice.klant = open.first()[1].toInt();
        // These two fields tie the receipt line to the invoice and its booking number 1, the same
        // fields TillInvoice::lines() fills. Here a single line stands for the whole invoice.
        invoice.factuurNr = open.first()[0].toInt();
        invoice.factuurVolgNr = 1;
        const ReceiptMoment noon{yesterday, QTime(12, 20, 2)};
        settle(ReceiptStore::addLine(db, 0, noon, owner, invoice, rates).bonnummer, "Pin");
    }
    const int second = ReceiptStore::addLine(db, 0, afternoon, owner, lamp, rates).bonnummer;
    settle(second, "Pin");
    // Cash paid into and taken out of the drawer during yesterday's day, counted in its cash-up.
    struct Movement {
        // bedrag is positive in both directions; inUit alone tells whether the money went in or
        // out.
        int volgnr;
        QTime tijd;
        const char *inUit;
        double bedrag;
        const char *omschrijving;
    };
    double movements = 0;
    for (const Movement &m : {Movement{1, QTime(9, 2, 40), "In", 50.0, "Wisselgeld van de bank"},
                              Movement{2, QTime(13, 15, 8), "Uit", 12.5, "Koffie en melk"}}) {
        RowWriter::insert(db, TillTables::CashMovements,
                          {{QStringLiteral("Datum"), yesterday},
                           {QStringLiteral("Volgnr"), m.volgnr},
                           {QStringLiteral("Tijd"), m.tijd.toString(QStringLiteral("HH:mm:ss"))},
                           {QStringLiteral("WeekNr"), WeekNummer(yesterday)},
                           {QStringLiteral("KassaNr"), 1},
                           {QStringLiteral("Bediende"), 3},
                           {QStringLiteral("InUit"), QString::fromLatin1(m.inUit)},
                           {QStringLiteral("Bedrag"), m.bedrag},
                           {QStringLiteral("Omschrijving"), QString::fromLatin1(m.omschrijving)}});
        // The sign is applied here for the count: 50,00 in and 12,50 out leave 37,50.
        movements += QLatin1String(m.inUit) == QLatin1String("In") ? m.bedrag : -m.bedrag;
    }
    // What the drawer should hold: 150,00 at opening + 30,40 cash + 37,50 movements = 217,90.
    const double counted = 150 + cash + movements;
    // open() has to come first, as the update below only changes the row of this date and till.
    // ComputerSaldo and GeteldSaldo get the same amount, so the day closes without a cash
    // difference, and EindSaldo is the opening 150,00 again.
    TillSessions::open(db, 1, yesterday, 3, Money::fromDouble(150));
    RowWriter::update(db, TillTables::Sessions,
                      {{QStringLiteral("Status"), TillSessions::Gesloten},
                       {QStringLiteral("BediendeTelling"), 3},
                       {QStringLiteral("ComputerSaldo"), counted},
                       {QStringLiteral("GeteldSaldo"), counted},
                       {QStringLiteral("EindSaldo"), 150.0}},
                      {{QStringLiteral("Datum"), yesterday}, {QStringLiteral("KassaNr"), 1}});

    // An article the shop has not priced yet: the till asks its price when it is scanned.
    RowWriter::insert(db, QStringLiteral("ARTIKEL"),
                      {{QStringLiteral("Code"), QStringLiteral("50-0090")},
                       {QStringLiteral("LevKey"), QStringLiteral("JUN")},
                       {QStringLiteral("Omschryving"), QStringLiteral("Spaakreflectoren set van 4")},
                       {QStringLiteral("VerkPrys"), 0.0},
                       {QStringLiteral("Barcode"), QStringLiteral("8712340009002")},
                       {QStringLiteral("Btw"), 1},
                       {QStringLiteral("Inkoopprijs1"), 1.20},
                       {QStringLiteral("Groep"), 4},
                       {QStringLiteral("SubGroep"), 13}});

    // Karim's receipt of this morning on till 1, still open: it comes back when he logs on.
    const ReceiptMoment today{QDate::currentDate(), QTime(9, 31, 12)};
    ReceiptLine bel;
    bel.artikelCode = QStringLiteral("50-0001");
    bel.levKey = QStringLiteral("JUN");
    bel.omschrijving = QStringLiteral("Fietsbel aluminium");
    bel.prijs = bel.totaal = Money::fromDouble(3.50);
    bel.barcode = QStringLiteral("00000008");
    bel.hfdGroep = 2;
    bel.groep = 4;
    bel.subgroep = 13;
    // No settle() follows, and that is what keeps this receipt open.
    ReceiptStore::addLine(db, 0, today, owner, bel, rates);
}

void writeTillDemoPrinter(const QString &dataFolder)
{
    const QString printer = QStringLiteral("Bonprinter");
    // A printer the user has chosen already is kept; the demo name only fills an empty setting.
    if (printerSettings()->value(ReparatiebonPrinter).toString().isEmpty())
        printerSettings()->setValue(ReparatiebonPrinter, printer);
    const QString section = QStringLiteral("RawPrinters");
    // Asked after the step above, so a name just set there counts. From here on the user's own
    // printer and the demo's are handled alike.
    const QString name = receiptPrinterName();
    // An existing entry for this printer stays as it is, so a second run changes nothing and a
    // real printer's setup is not replaced.
    if (EngineSettings::value(section, name).isEmpty()) {
        // The folder is called Bonprinter even when the user's printer has another name; only the
        // settings key follows that name.
        const QString jobs = QDir(dataFolder).filePath(QStringLiteral("Bonprinter"));
        FilePermissions::makePrivateFolder(jobs);
        EngineSettings::setValue(section, name, QStringLiteral("folder:") + jobs);
    }
}
