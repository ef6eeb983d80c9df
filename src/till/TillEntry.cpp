// Receipt entry on the till engine: the lines of every source, the refusals and the display.
#include "till/TillEngine.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "platform/print/ReceiptPrinterJob.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "shell/RovenaIni.h"
#include "stock/ZknArtBC.h"
#include "stock/ZknArtOm.h"
#include "stock/ZknArtTk.h"
#include "till/HandInv.h"
#include "till/InUitKas.h"
#include "till/KasCorr.h"
#include "till/TillDevices.h"
#include "till/TillInvoice.h"
#include "till/TillTables.h"

#include <QLineEdit>

namespace
{

// A null or non-numeric value converts to 0, so an article without a price counts as priced at
// zero and can raise the price question.
Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

const QString Ja = QStringLiteral("J");

} // namespace

// One row of the button table, converted. For a payment button afrekenWijze is what gets used; for
// a group button the text, article, VAT and group fields fill the receipt line.
struct TillEngine::ButtonRecord {
    int knop = 0;
    bool payment = false;
    bool blocked = false;
    bool negatief = false;
    QString bonTekst, artNr, levKey;
    int btwCode = 0, hoofdgroep = 0, groep = 0, subgroep = 0;
    QString afrekenWijze;
};

// "3x12,50" gives aantal 3 and rest "12,50". The left side must be a whole number, so "x5" is
// refused, while "-2x5" passes with -2. A refusal leaves aantal at 1 and rest empty, so callers
// have to look at message before using either.
TillEngine::QuantityPrefix TillEngine::quantityPrefix(const QString &input, bool payment)
{
    QuantityPrefix result;
    int mark = input.indexOf(QLatin1Char('x'));
    // The order of the searches decides which mark counts, not the position: in "2*3x4" the "x" is
    // taken, and the left side "2*3" is then refused as no whole number.
    if (mark < 0)
        mark = input.indexOf(QLatin1Char('X'));
    if (mark < 0)
        mark = input.indexOf(QLatin1Char('*'));
    if (mark < 0) {
        result.rest = input;
        return result;
    }
    if (payment) {
        result.message = QStringLiteral("x-teken niet gebruiken bij afrekenen !");
        return result;
    }
    bool whole = false;
    const int quantity = input.left(mark).toInt(&whole);
    if (!whole) {
        result.message = QStringLiteral("Voer geheel aantal in !");
        return result;
    }
    const QString rest = input.mid(mark + 1);
    // This catches "2x3x4". The left side needs no such test, since toInt already fails on a mark
    // there.
    if (rest.contains(QLatin1Char('x')) || rest.contains(QLatin1Char('X')) || rest.contains(QLatin1Char('*'))) {
        result.message = QStringLiteral("Meerdere keren x-teken of *-teken ingevoerd!");
        return result;
    }
    result.aantal = quantity;
    result.rest = rest;
    return result;
}

std::optional<QChar> TillEngine::inputCharacter(QChar typed)
{
    if (typed == QLatin1Char('.'))
        return QLatin1Char(',');
    // The comma and minus serve amounts, the other three are the marks of quantityPrefix. The
    // position is not checked here: "5-" can be typed and is judged when the text is parsed.
    if (typed.isDigit() || QStringLiteral(",-*xX").contains(typed))
        return typed;
    return std::nullopt;
}

// A failed send is shown and not thrown, because the receipt has already been written when this is
// called and the caller must still finish its own state.
void TillEngine::display(const ReceiptPrinterJob &job)
{
    // Without a receipt printer the till said so once when it opened, not at every line.
    if (printerName.trimmed().isEmpty())
        return;
    if (const Result sent = send(job); !sent.ok)
        Prompts::error(sent.message);
}

// Read afresh from the database, so lines added or deleted at another workstation are taken into
// account. The ascending order matters: moveLine steps through the positions and correction takes
// the last one.
QList<int> TillEngine::lineNumbers()
{
    QList<int> numbers;
    if (!bonnummer)
        return numbers;
    for (const SqlRow &row : m_db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                                             .arg(q(QStringLiteral("Bonregel")), q(TillTables::Lines),
                                                  q(QStringLiteral("Bonnummer"))),
                                         {bonnummer}))
        numbers << row[0].toInt();
    return numbers;
}

void TillEngine::addLines(const QList<ReceiptLine> &lines)
{
    // The source returns a copy of the list, so running it again would give the same lines.
    addLines([&](Database &) { return lines; });
}

void TillEngine::addLines(const ReceiptStore::LineSource &source)
{
    // A new receipt gets the present moment; lines for a receipt that is already open go in with
    // the moment held before.
    if (bonnummer == 0)
        capture(QDateTime::currentDateTime());
    const ReceiptOwner owner{context.KassaNummer, context.BediendeNummer};
    onCurrentReceipt(
        [&] {
            // The view is changed after the store has returned. If the write throws, these
            // assignments are skipped, and a bonnummer of 0 does not turn into the number of a
            // receipt that was not written.
            const ReceiptStore::AddedLine added =
                ReceiptStore::addLines(m_db, bonnummer, moment, owner, source, settings.rates);
            // The source gave no lines, so the receipt, the cursor and the totals stay as they
            // were.
            if (added.bonregel == 0)
                return;
            // For a new receipt this replaces the 0 by the number the store gave it; the cursor
            // goes to the added line.
            bonnummer = added.bonnummer;
            regel = added.bonregel;
            totals = added.totals;
            nulBonMogelijk = false;
        },
        QStringLiteral("Er is niets aan de bon toegevoegd; probeer het nogmaals."));
}

// The common end of the article, group and manual lines. The write comes first: if it throws, the
// display keeps its text, and the input, the quantity and return mode are not reset here, so the
// cashier can try again. Return mode thus lasts for one stored line.
void TillEngine::lineDone(const ReceiptLine &line)
{
    addLines({line});
    display(TillDevices::DisplayRegel(line.aantal, line.omschrijving, line.prijs, line.totaal));
    retour = false;
    aantal = 1;
    invoer.clear();
    vers = true;
}

// An article is found by code and levKey together; when no row matches, nothing is added and no
// message appears. The searches by text and by subgroup pass priceCheck false, so an article at
// price zero then goes in without a question.
void TillEngine::KassaRegelArtikelToevoegen(const QString &code, const QString &levKey, bool priceCheck)
{
    // The second arg call fills the lowest place still open, here %10. The order of the columns is
    // also the order of the row indexes used further down.
    static const QString articleSql =
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 WHERE %1 = ? AND %2 = ?")
            .arg(q(QStringLiteral("Code")), q(QStringLiteral("LevKey")), q(QStringLiteral("Omschryving")),
                 q(QStringLiteral("VerkPrys")), q(QStringLiteral("Btw")), q(QStringLiteral("Inkoopprijs1")),
                 q(QStringLiteral("Barcode")), q(QStringLiteral("Groep")), q(QStringLiteral("SubGroep")))
            .arg(q(QStringLiteral("ARTIKEL")));
    // Every scanned line reads these: straight on the engine's handle, as a window is read.
    const auto select = [&] { return m_db.selectWindow(articleSql, {code, levKey}); };
    auto rows = select();
    if (rows.isEmpty())
        return;
    if (priceCheck && money(rows.first()[3]).isZero() &&
        Prompts::yesNo(QStringLiteral("Verkoopprijs artikel = 0; nu ingeven?"))) {
        const std::optional<QString> answer =
            Prompts::inputBox(QStringLiteral("Verkoopprijs"), QStringLiteral("Verkoopprijs: "), QString());
        // Cancelling and confirming an empty field both end up as an empty text, and the line then
        // goes in at price zero. A point is accepted as a decimal mark: "2.50" is parsed as
        // "2,50". Text that is no amount also leaves the price at zero and the line is still
        // added, which is why the message tells the cashier to remove it.
        const QString typed = answer.value_or(QString()).replace(QLatin1Char('.'), QLatin1Char(','));
        if (!typed.isEmpty()) {
            // Posted to the article at once: the back office sees the price the till entered.
            if (const std::optional<double> price = DutchFormat::parseAmount(typed)) {
                // This is a write of its own, apart from the receipt: the new price stays on the
                // article even if adding the line fails afterwards.
                RowWriter::update(m_db, QStringLiteral("ARTIKEL"),
                                  {{QStringLiteral("VerkPrys"), Money::fromDouble(*price).toDouble()}},
                                  {{QStringLiteral("Code"), code}, {QStringLiteral("LevKey"), levKey}});
                // Read again so that the line below takes the price as it was stored.
                rows = select();
            } else
                Prompts::error(QStringLiteral("Bedrag niet juist ingevoerd; verwijder regel en scan opnieuw!"));
        }
    }
    const SqlRow &art = rows.first();
    ReceiptLine line;
    line.artikelCode = art[0].toString();
    line.levKey = art[1].toString();
    line.omschrijving = art[2].toString();
    // A return is carried by the quantity while the price keeps its sign: 2 pieces at 3,50 become
    // aantal -2 and totaal -7,00.
    line.aantal = retour ? -aantal : aantal;
    line.prijs = money(art[3]);
    line.totaal = line.prijs * line.aantal;
    // An article without a VAT code is entered under code 1.
    line.btwCode = art[4].isNull() ? 1 : art[4].toInt();
    line.inkoopprijs = money(art[5]);
    line.barcode = art[6].toString();
    // The main group is fixed here; the group and subgroup do come from the article.
    line.hfdGroep = 2;
    line.groep = art[7].toInt();
    line.subgroep = art[8].toInt();
    lineDone(line);
}

void TillEngine::enter()
{
    // The length is that of the whole text, quantity included: "2x12345" has seven characters and
    // is left in the field, where a group button can still use it, while "2x123456" has eight and
    // looks up barcode 123456 with quantity 2.
    if (invoer.size() <= 7)
        return;
    aantal = 1;
    const QString typed = invoer;
    const QuantityPrefix prefix = quantityPrefix(typed);
    if (!prefix.message.isEmpty()) {
        Prompts::information(prefix.message);
        aantal = 1;
        invoer = typed;
        return;
    }
    aantal = prefix.aantal;
    const QString barcode = prefix.rest.trimmed();
    static const QString barcodeSql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                          .arg(q(QStringLiteral("Code")), q(QStringLiteral("LevKey")),
                                               q(QStringLiteral("ARTIKEL")), q(QStringLiteral("Barcode")));
    const auto rows = m_db.selectWindow(barcodeSql, {barcode});
    // One match is added at once. When several articles share the barcode the cashier picks one in
    // the lookup, and closing that without a choice adds nothing.
    if (rows.size() == 1)
        KassaRegelArtikelToevoegen(rows.first()[0].toString(), rows.first()[1].toString(), true);
    else if (rows.isEmpty())
        Prompts::information(QStringLiteral("Onbekende Barcode"));
    else {
        auto lookup = ModalForms::create<TZoekenBarcodeArtikelenForm>(m_db);
        lookup->BarcodeZoekveldEdit->setText(barcode);
        ModalForms::show(lookup.get());
        if (lookup->Geselecteerd)
            KassaRegelArtikelToevoegen(lookup->GekozenArtikelNr, lookup->GekozenLevKey, true);
    }
    // Reached after an unknown barcode or a cancelled lookup as well, so the next scan starts in
    // an empty field. A refused quantity has returned earlier and keeps its text for correction.
    invoer.clear();
    aantal = 1;
    vers = true;
}

// The condition becomes part of the statement's text, so it must be SQL composed by the code, with
// one placeholder for key. When several buttons match, as with a shared hot key, the one with the
// lowest number is taken.
std::optional<TillEngine::ButtonRecord> TillEngine::buttonRecord(const QString &where, const QVariant &key)
{
    // The first arg call fills %1 to %9 and the second %10 to %14. AfrekenWijze is %14 but stands
    // twelfth in the select list, so it is read as row[11].
    const auto rows = m_db.select(
        QStringLiteral(
            "SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %14 FROM %12 WHERE %13 ORDER BY %1")
            .arg(q(QStringLiteral("Knop")), q(QStringLiteral("Soort")), q(QStringLiteral("Geblokkeerd")),
                 q(QStringLiteral("Negatief")), q(QStringLiteral("BonTekst")), q(QStringLiteral("ArtNr")),
                 q(QStringLiteral("LevKey")), q(QStringLiteral("BtwCode")), q(QStringLiteral("HoofdGroep")))
            .arg(q(QStringLiteral("Groep")), q(QStringLiteral("SubGroep")), q(TillTables::Buttons), where,
                 q(QStringLiteral("AfrekenWijze"))),
        {key});
    if (rows.isEmpty())
        return std::nullopt;
    const SqlRow &row = rows.first();
    ButtonRecord b;
    b.knop = row[0].toInt();
    b.payment = row[1].toString() == QLatin1String("Afrekenwijze");
    b.blocked = row[2].toString() == Ja;
    b.negatief = row[3].toString() == Ja;
    b.bonTekst = row[4].toString();
    b.artNr = row[5].toString();
    b.levKey = row[6].toString();
    b.btwCode = row[7].toInt();
    b.hoofdgroep = row[8].toInt();
    b.groep = row[9].toInt();
    b.subgroep = row[10].toInt();
    b.afrekenWijze = row[11].toString();
    return b;
}

bool TillEngine::isPaymentButton(int knop)
{
    const auto button = buttonRecord(q(QStringLiteral("Knop")) + QStringLiteral(" = ?"), knop);
    return button && button->payment;
}

void TillEngine::GroepKnoppenAfhandelen(int knop)
{
    if (const auto button = buttonRecord(q(QStringLiteral("Knop")) + QStringLiteral(" = ?"), knop))
        KassaRegelGroepToevoegen(*button);
}

// The letter is compared in upper case on both sides, so "a" finds a button stored as "A". A group
// button's letter that is ignored on a fresh field still returns true: the key belongs to a button
// and counts as handled.
bool TillEngine::hotKey(QChar letter)
{
    const auto button = buttonRecord(QStringLiteral("UPPER(%1) = ?").arg(q(QStringLiteral("Sneltoets"))),
                                     QString(letter.toUpper()));
    if (!button)
        return false;
    // A group button's letter counts only on an input typed since the last line.
    if (!vers || button->payment)
        KassaRegelGroepToevoegen(*button);
    return true;
}

// Handles both kinds of button. A group button needs typed input and makes a receipt line of it; a
// payment button may be used on an empty field and goes on to settleByButton. With comma entry,
// "2x3,50" on a group button gives aantal 2, prijs 3,50 and totaal 7,00.
void TillEngine::KassaRegelGroepToevoegen(const ButtonRecord &button)
{
    if (button.blocked) {
        Prompts::information(QStringLiteral("Toets is geblokkeerd !"));
        vers = false;
        return;
    }
    if (!button.payment && invoer.isEmpty())
        return;
    aantal = 1;
    const QString typed = invoer;
    const QuantityPrefix prefix = quantityPrefix(typed, button.payment);
    // Puts the typed text back and marks it as input in progress, so the cashier can correct it
    // and a group button's letter still counts.
    const auto refuse = [&](const QString &message) {
        Prompts::information(message);
        aantal = 1;
        invoer = typed;
        vers = false;
    };
    if (!prefix.message.isEmpty())
        return refuse(prefix.message);
    aantal = prefix.aantal;
    // An empty rest counts as 0. For a payment button that stands for the receipt's total; on a
    // group button "3x" gives three pieces at price zero.
    const std::optional<Money> amount =
        typedAmount(prefix.rest.isEmpty() ? QStringLiteral("0") : prefix.rest);
    if (!amount)
        return refuse(QStringLiteral("Invoer niet juist"));
    if (button.payment)
        return settleByButton(button.afrekenWijze, *amount);
    ReceiptLine line;
    line.artikelCode = button.artNr;
    line.levKey = button.levKey;
    line.omschrijving = button.bonTekst;
    // The two signs multiply: 2 pieces on a negative button give -2, and the same button in return
    // mode gives 2 again.
    line.aantal = (retour ? -aantal : aantal) * (button.negatief ? -1 : 1);
    line.prijs = *amount;
    line.totaal = *amount * line.aantal;
    line.btwCode = button.btwCode;
    line.hfdGroep = button.hoofdgroep;
    line.groep = button.groep;
    line.subgroep = button.subgroep;
    lineDone(line);
}

// With comma entry "12,5" is 12,50. Otherwise the text is a whole number of cents: "1250" is 12,50
// and "12,50" is refused because of its comma. The setting is looked up at each call and not taken
// from the settings read at start.
std::optional<Money> TillEngine::typedAmount(const QString &text) const
{
    if (RovenaSettings().read(RovenaIni::KassaKomma) == QLatin1String("JA")) {
        if (const std::optional<double> value = DutchFormat::parseAmount(text))
            return Money::fromDouble(*value);
        return std::nullopt;
    }
    bool whole = false;
    const qlonglong cents = text.toLongLong(&whole);
    if (!whole)
        return std::nullopt;
    return Money::fromCents(cents);
}

void TillEngine::manualLine()
{
    // The context outlives the dialog. Without this reset, a cancelled dialog would find the flag
    // of an earlier entry and add that line again.
    context.HandInvoerGedaan = false;
    auto dialog = ModalForms::create<THandInvoerForm>(context);
    ModalForms::show(dialog.get());
    if (!context.HandInvoerGedaan)
        return;
    ReceiptLine line;
    const int sign = retour ? -1 : 1;
    line.omschrijving = context.HandOmschrijving;
    line.aantal = context.HandAantal * sign;
    line.prijs = context.HandPrijs;
    // The total is the dialog's own amount, not price times quantity worked out again. It takes
    // the same sign as the quantity, while the price stays as entered.
    line.totaal = context.HandBedrag * sign;
    line.btwCode = context.HandBtwCode;
    line.hfdGroep = settings.hoofdgroepHand;
    line.groep = settings.groepHand;
    line.subgroep = settings.subgroepHand;
    lineDone(line);
}

void TillEngine::toggleReturn()
{
    retour = !retour;
}

void TillEngine::searchByText()
{
    auto lookup = ModalForms::create<TZoekenTekstArtikelenForm>(m_db);
    ModalForms::show(lookup.get());
    if (lookup->Geselecteerd)
        KassaRegelArtikelToevoegen(lookup->GekozenArtikelNr, lookup->GekozenLevKey, false);
}

void TillEngine::moveLine(int step)
{
    const QList<int> lines = lineNumbers();
    if (lines.isEmpty())
        return;
    int at = lines.indexOf(regel);
    if (at < 0)
        at = lines.size() - 1;
    regel = lines.at(qBound(0, at + step, int(lines.size()) - 1));
}

// Lets the cashier correct or delete the line under the cursor, or delete the whole receipt. The
// dialog leaves its choice in context.CorrectieActie and the writing is done here, through
// onCurrentReceipt. A refused write throws out of this method, so the display texts and state
// changes after it apply to a write that succeeded.
void TillEngine::correction()
{
    const QList<int> lines = lineNumbers();
    if (lines.isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn nog geen kassaregels ingevoerd !"));
        return;
    }
    // Covers both a cursor at 0 and a line that has meanwhile disappeared.
    if (!lines.contains(regel))
        regel = lines.last();
    const auto current = m_db.select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ?")
                                         .arg(q(QStringLiteral("Aantal")), q(QStringLiteral("Prijs")),
                                              q(QStringLiteral("Omschrijving")), q(TillTables::Lines),
                                              q(QStringLiteral("Bonnummer")), q(QStringLiteral("Bonregel"))),
                                     {bonnummer, regel});
    if (current.isEmpty()) {
        // Another workstation of the till deleted it after the lines were read.
        const int gone = regel;
        regel = 0;
        recomputeTotals();
        Prompts::information(
            QStringLiteral("Regel %1 is intussen van de bon verwijderd; kies de regel opnieuw.").arg(gone));
        return;
    }
    auto dialog = ModalForms::create<TKassaCorrectieForm>(context);
    // The dialog starts from the stored values, and the same two fields are read back after it
    // closes.
    dialog->RegelAantal = current.first()[0].toInt();
    dialog->RegelPrijs = money(current.first()[1]);
    ModalForms::show(dialog.get());
    vers = true;
    const QString action = context.CorrectieActie;
    if (action == QLatin1String("RegelCorrigeren")) {
        onCurrentReceipt(
            [&] {
                ReceiptStore::correctLine(m_db, bonnummer, regel, dialog->RegelAantal, dialog->RegelPrijs,
                                          settings.rates);
            },
            QStringLiteral("De regel is niet gecorrigeerd; probeer het nogmaals."));
        recomputeTotals();
        // The description is the one read before the dialog, as the correction passes on just a
        // quantity and a price. The line total is worked out again: 3 at 2,50 shows 7,50.
        display(TillDevices::DisplayRegel(dialog->RegelAantal, current.first()[2].toString(), dialog->RegelPrijs,
                                          dialog->RegelPrijs * dialog->RegelAantal));
    } else if (action == QLatin1String("BonVerwijderen")) {
        onCurrentReceipt([&] { ReceiptStore::deleteReceipt(m_db, bonnummer); },
                         QStringLiteral("De bon is niet verwijderd; probeer het nogmaals."));
        // Done after the deletion. When that is refused, onCurrentReceipt has already set the view
        // right and this reset must not overwrite it.
        bonnummer = 0;
        regel = 0;
        totals = {};
        display(TillDevices::DisplayGroet(QTime::currentTime()));
        nulBonMogelijk = true;
        opnieuwAanmelden = settings.aanmeldenTransactie;
    } else if (action == QLatin1String("RegelVerwijderen")) {
        bool lapsed = false;
        onCurrentReceipt([&] { lapsed = ReceiptStore::deleteLine(m_db, bonnummer, regel); },
                         QStringLiteral("De regel is niet verwijderd; probeer het nogmaals."));
        // A lapsed receipt can no longer be current, so its number and totals go; otherwise the
        // remaining lines are added up again.
        if (lapsed) {
            bonnummer = 0;
            totals = {};
        } else
            recomputeTotals();
        // Cleared after the write, which still needed the number of the line. The cursor then
        // stands for the last line left.
        regel = 0;
        display(TillDevices::DisplayRegelVerwijderd());
    }
}

// An empty field adds nothing and puts the amount due on the display. Otherwise the invoice's
// lines come onto the receipt and the display shows the new total.
void TillEngine::FactuurToevoegen(const QString &number)
{
    invoiceEntered = true;
    if (number.isEmpty()) {
        display(TillDevices::DisplayTeBetalen(totals.total));
        return;
    }
    const int nummer = number.toInt();
    const TillInvoice::HandGroups hand{settings.hoofdgroepHand, settings.groepHand, settings.subgroepHand};
    try {
        // The lines are collected while the receipt is being written. A refusal leaves through
        // addLines before it touches the view, so receipt, cursor and totals are unchanged when
        // the message appears.
        addLines([&](Database &db) { return TillInvoice::lines(db, nummer, hand); });
    } catch (const TillInvoice::Refused &refused) {
        // Shown once the transaction is gone.
        Prompts::information(refused.message());
        return;
    }
    // Noted after addLines, because an invoice that opens a new receipt gets its number there.
    m_invoiceReceipt = bonnummer;
    m_invoice = nummer;
    display(TillDevices::DisplayTeBetalen(totals.total));
    vers = true;
}

QString TillEngine::shownInvoice() const
{
    // The comparison makes the invoice disappear by itself once another receipt becomes current,
    // without a reset elsewhere. The test on 0 is needed because m_invoiceReceipt also starts at
    // 0.
    return bonnummer != 0 && bonnummer == m_invoiceReceipt ? QString::number(m_invoice) : QString();
}

void TillEngine::cashInOut()
{
    auto dialog = ModalForms::create<TInUitKasForm>(context);
    ModalForms::show(dialog.get());
}

namespace
{
// An empty parent gives the whole table and leaves parentValue unused. Table and column names are
// quoted into the statement; the parent's number is bound as a parameter.
TillEngine::Choices choices(Database &db, const QString &table, const QString &number, const QString &parent,
                            int parentValue)
{
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(q(number), q(QStringLiteral("Naam")), q(table));
    QVariantList params;
    if (!parent.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 = ?").arg(q(parent));
        params << parentValue;
    }
    TillEngine::Choices list;
    for (const SqlRow &row : db.select(sql + QStringLiteral(" ORDER BY %1").arg(q(number)), params))
        list.append({row[0].toInt(), row[1].toString()});
    return list;
}
} // namespace

TillEngine::Choices TillEngine::mainGroups()
{
    return choices(m_db, QStringLiteral("HFDGROEP"), QStringLiteral("Nummer"), QString(), 0);
}

TillEngine::Choices TillEngine::groupsOf(int hoofdgroep)
{
    return choices(m_db, QStringLiteral("GROEP"), QStringLiteral("Nummer"), QStringLiteral("Hoofdgroep"), hoofdgroep);
}

TillEngine::Choices TillEngine::subgroupsOf(int groep)
{
    // This table names its columns differently from GROEP: the number is Subgroepnr and the parent
    // Groepnr.
    return choices(m_db, QStringLiteral("SUBGROEP"), QStringLiteral("Subgroepnr"), QStringLiteral("Groepnr"), groep);
}

void TillEngine::searchInSubgroup(int subgroep)
{
    context.GekozenSubgroep = subgroep;
    auto lookup = ModalForms::create<TZoekenOmschrijvingArtikelenForm>(m_db);
    // Has to be set before the form is shown, so that the search starts with the chosen subgroup.
    lookup->TillSubgroup = subgroep;
    ModalForms::show(lookup.get());
    if (lookup->Geselecteerd)
        KassaRegelArtikelToevoegen(lookup->GekozenArtikelNr, lookup->GekozenLevKey, false);
}
