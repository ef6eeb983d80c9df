/*
 * Lays out the A4 repair document as a tree of report bands on top of InvoiceReport. The
 * constructor nests the address and free-space bands under the page header, adds the customer
 * group and the line bands, and fills the group's footer with the totals. Amounts and many texts
 * are callbacks, so they are worked out while printing and not at construction. The document kind
 * steers the title, the number, the telephone and the copies, and startPrint arranges the address
 * part when a print begins.
 */
#include "workshop/onwWpA4.h"

#include "platform/report/DisplayFormat.h"
#include "shell/RovenaIni.h"

using Kind = RepairTicket::Kind;

TWerkplaatsFaktuurA4QuickReport::TWerkplaatsFaktuurA4QuickReport(Database &db, InvoiceData invoice, Kind kind)
    : InvoiceReport(db, std::move(invoice)), m_kind(kind)
{
    name = QStringLiteral("WerkplaatsFaktuurA4QuickReport");
    ReportBand &header = addBand(BandType::PageHeader, QStringLiteral("PaginaKopBand"), px(67));
    ReportBand &address = header.addChild(QStringLiteral("AdresBand"), px(200));
    addAddressBlocks(address);
    ReportBand &free = address.addChild(QStringLiteral("VrijeRuimteBand"), px(8));
    addDocumentBand(free, QStringLiteral("Reparatiedatum"));

    addGroupOnField(QStringLiteral("KlantGroep"), QStringLiteral("Nummer"), 0, px(150));
    addLineBands({.labelX = 40, .valueX = 168, .firstRowTop = 21, .rowStep = 17, .kindX = 344, .euroTextX = 504,
                  .euroPictureX = 517, .priceX = 536, .markX = 624, .partLabelX = 40, .descriptionX = 168,
                  .descriptionWidth = 330, .plateWithFrame = false, .labourLabel = QStringLiteral("Arbeidsloon"),
                  .partLabel = QStringLiteral("Onderdeel")});
    // Needs the bands made above: it looks up the group's footer by name and dereferences the
    // result at once.
    buildTotals();
    addTransportFooter();
    beforePrint = [this](Report &) { startPrint(); };
}

bool TWerkplaatsFaktuurA4QuickReport::isNota() const
{
    // "Geen bon" is only ever previewed, as the note it would be.
    return m_kind == Kind::Nota || m_kind == Kind::GeenBon;
}

// The two kinds that isNota accepts leave the switch and get the invoice title, so a kind added to
// one of these methods has to be considered in the other.
QString TWerkplaatsFaktuurA4QuickReport::titleText() const
{
    switch (m_kind) {
    case Kind::Opdrachtbon:
        return QStringLiteral("Opdrachtbon");
    case Kind::Ontvangstbon:
        return QStringLiteral("Ontvangstbon");
    case Kind::Prijsopgave:
        return QStringLiteral("Prijsopgave");
    case Kind::GeenBon:
    case Kind::Nota:
        break;
    }
    return QStringLiteral("FACTUUR");
}

QString TWerkplaatsFaktuurA4QuickReport::numberLabel() const
{
    return isNota() && data.invoiceNumber != 0 ? QStringLiteral("Klantnr./Factuurnr.")
                                               : QStringLiteral("Klantnr./Ordernr.");
}

QString TWerkplaatsFaktuurA4QuickReport::numberText() const
{
    // Tests the same condition as numberLabel, so label and number cannot disagree. For customer
    // 12 with order 345, a Nota prints "12 / 345" while the invoice number is 0 and "12 / 678"
    // once it is 678.
    const int number = isNota() && data.invoiceNumber != 0 ? data.invoiceNumber : data.orderNumber;
    return QString::number(data.customerNumber) + QStringLiteral(" / ") + QString::number(number);
}

bool TWerkplaatsFaktuurA4QuickReport::telephoneShown() const
{
    return !isNota() && !telephone().isEmpty();
}

int TWerkplaatsFaktuurA4QuickReport::copies(Kind kind)
{
    if (kind != Kind::Nota)
        return 1;
    return std::max(1, RovenaSettings().readInteger(RovenaIni::FactuurAantalWerkplaats).value_or(1));
}

// Fills the group's footer from top to bottom: a rule, the total, three VAT rows and the closing
// texts. The rule's rectangle is converted with px here, while the add helpers are given the plain
// figures.
void TWerkplaatsFaktuurA4QuickReport::buildTotals()
{
    // The lookup uses the name the group gave its footer, so it has to come before the renaming.
    ReportBand &totals = *band(QStringLiteral("KlantGroepFooter"));
    totals.name = QStringLiteral("TotaalBand");
    const auto money = [](Money m) { return formatReportNumber(MoneyFormat, m.toDouble()); };

    // The first element to print ends the page footers: a band moved to the next page leaves the
    // footer of the page before it.
    ReportElement &rule = totals.addLine(QStringLiteral("TotaalStreep"), QRectF(px(536), px(11), px(86), 0));
    rule.beforePrint = [this](ReportElement &, ReportContext &) { totalsPrinted = true; };
    // The label depends on the sign of the running total; a total of exactly zero still reads as
    // an amount to pay.
    addValue(
        totals, QStringLiteral("TeBetalenLabel"), 344, 13, 150,
        [this](const ReportContext &) {
            return amounts.LopendTotaal < Money() ? QStringLiteral("Te ontvangen") : QStringLiteral("Te betalen");
        },
        true);
    addEuro(totals, QStringLiteral("TeBetalenEuro"), 504, 517, 13);
    ReportElement &total = addValue(
        totals, QStringLiteral("TeBetalenBedrag"), 536, 13, 86,
        [this, money](const ReportContext &) { return money(amounts.LopendTotaal); }, true);
    total.alignment = Qt::AlignRight | Qt::AlignTop;

    // Per VAT code the amount with VAT (T), the VAT in it rounded to cents (V) and T - V; code 0
    // is every line of another code and carries no VAT.
    const auto withVat = [this](int code) {
        if (code == 1)
            return amounts.GrondslagHoog;
        if (code == 2)
            return amounts.GrondslagLaag;
        // Taken as the remainder, so the three rows add up to the total: of 150,00 with 121,00
        // under code 1 and 10,90 under code 2, code 0 gets 18,10.
        return amounts.LopendTotaal - amounts.GrondslagHoog - amounts.GrondslagLaag;
    };
    const auto vat = [this, withVat](int code) {
        // At a rate of 21, an amount of 121,00 including VAT holds 21,00, which leaves 100,00 for
        // the column without VAT.
        return code == 0 ? Money() : withVat(code).vatIncluded(settings.btw[code]);
    };
    for (int code = 0; code < 3; ++code) {
        // The rows come at 45, 62 and 79, which keeps them above the closing text at 105.
        const double top = 45 + 17 * code;
        const QString name = QStringLiteral("Btw%1").arg(code);
        // Capturing by reference works because amountAt is called only within this pass of the
        // loop. The callback it hands to addValue runs later, when the loop's variables are gone,
        // and therefore copies money and amount.
        const auto amountAt = [&](const char *suffix, double x, std::function<Money()> amount) {
            ReportElement &e = addValue(totals, name + QString::fromLatin1(suffix), x, top, 100,
                                        [money, amount](const ReportContext &) { return money(amount()); });
            e.alignment = Qt::AlignRight | Qt::AlignTop;
        };
        addText(totals, name + QStringLiteral("Label"), 40, top, 56, QStringLiteral("BTW(%1)").arg(code));
        ReportElement &rate = addValue(totals, name + QStringLiteral("Tarief"), 96, top, 54, [this, code](const ReportContext &) {
            return formatReportNumber(QStringLiteral("0.00"), settings.btw[code]);
        });
        rate.alignment = Qt::AlignRight | Qt::AlignTop;
        // Each amount a word's width clear of the text after it, and its text clear of the amount.
        addText(totals, name + QStringLiteral("ExclTekst"), 153, top, 70, QStringLiteral("% excl.:"));
        amountAt("Excl", 223, [withVat, vat, code] { return withVat(code) - vat(code); });
        addText(totals, name + QStringLiteral("BtwTekst"), 333, top, 45, QStringLiteral("btw :"));
        amountAt("Btw", 362, [vat, code] { return vat(code); });
        addText(totals, name + QStringLiteral("InclTekst"), 472, top, 50, QStringLiteral("incl.:"));
        amountAt("Incl", 522, [withVat, code] { return withVat(code); });
    }
    addValue(totals, QStringLiteral("SlotTekst"), 40, 105, 600, [this](const ReportContext &) { return data.tekst; });
    addValue(totals, QStringLiteral("Voetregel"), 40, 122, 600,
             [this](const ReportContext &) { return layout.value(QStringLiteral("Voetregel")).toString().trimmed(); });
}

// The order counts: the address band comes from startA4Pages, the blocks are placed in it, and
// then the free area is grown by what is visible there.
void TWerkplaatsFaktuurA4QuickReport::startPrint()
{
    ReportBand &address = startA4Pages();
    placeAddressBlocks(address);
    growFreeAreaUnder(address, [](const ReportElement &e) { return e.visible; });
}
