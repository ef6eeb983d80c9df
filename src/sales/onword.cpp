#include "sales/onword.h"


#include <QFileInfo>
#include <QImageReader>

namespace
{
// The logo file, read only as an image; nothing when it names no picture.
QImage logoImage(const QString &path)
{
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    return reader.read();
}
} // namespace

TFaktuurQuickReport::TFaktuurQuickReport(Database &db, InvoiceData invoice) : InvoiceReport(db, std::move(invoice))
{
    name = QStringLiteral("FaktuurQuickReport");
    buildPageHeader();
    addGroupOnField(QStringLiteral("KlantGroep"), QStringLiteral("Nummer"), 0, px(258));
    buildLines();
    buildTotals();
    buildPageFooter();
    beforePrint = [this](Report &) { startPrint(); };
}

void TFaktuurQuickReport::buildPageHeader()
{
    ReportBand &header = addBand(BandType::PageHeader, QStringLiteral("PaginaKopBand"), px(67));

    ReportBand &address = header.addChild(QStringLiteral("AdresBand"), px(200));
    ReportElement &logo = address.add(ElementType::Picture, QStringLiteral("Logo"), QRectF());
    logo.beforePrint = [this](ReportElement &e, ReportContext &) { e.visible = logoShown(e); };
    for (const char *field : {"Naam", "adres", "PC", "Plaats"})
        addText(address, QStringLiteral("Bedrijf") + QString::fromLatin1(field), 0, 0, 260, QString());
    for (const char *label : {"Tel.", "Fax", "Bank", "Giro", "Btwnr"}) {
        addText(address, QStringLiteral("BedrijfLabel") + QString::fromLatin1(label), 0, 0, 54,
                QString::fromLatin1(label));
        addText(address, QStringLiteral("BedrijfWaarde") + QString::fromLatin1(label), 0, 0, 220, QString());
    }
    addValue(address, QStringLiteral("Titel"), 0, 0, 400, [this](const ReportContext &) { return titleText(); }, true,
             21);
    // From the customer read for the document, not from the report's current row: the first page
    // header prints before any row is current, and the address belongs on every page.
    for (const char *field : {"Individu", "Adres", "PcWp"})
        addValue(address, QStringLiteral("Klant") + QString::fromLatin1(field), 0, 0, 400,
                 [this, field = QString::fromLatin1(field)](const ReportContext &) {
                     return customer.value(field).toString();
                 });

    ReportBand &free = address.addChild(QStringLiteral("VrijeRuimteBand"), px(8));

    ReportBand &numbers = free.addChild(QStringLiteral("NummerBand"), px(72));
    addNumberRows(numbers, 40, 212, 235, {17, 32, 47});
    addText(numbers, QStringLiteral("BladLabel"), 584, 17, 48, QStringLiteral("Blad"));
    ReportElement &page = numbers.addPageNumber(QStringLiteral("BladNummer"), QRectF(px(632), px(17), px(40), px(18)));
    page.font = font(15);
    ReportElement &phoneLabel = addText(numbers, QStringLiteral("TelefoonLabel"), 416, 47, 96, QStringLiteral("Telefoon :"));
    ReportElement &phone = addValue(numbers, QStringLiteral("TelefoonWaarde"), 512, 47, 150,
                                    [this](const ReportContext &) { return telephone(); });
    phoneLabel.beforePrint = phone.beforePrint = [this](ReportElement &e, ReportContext &) {
        e.visible = telephoneShown();
    };

    ReportBand &transport = numbers.addChild(QStringLiteral("TransportBand"), px(21));
    transport.beforePrint = [](ReportBand &, ReportContext &context) { return context.pageNumber > 1; };
    addCarried(transport, QStringLiteral("Transport"), QStringLiteral("Transport"), 0);
}

void TFaktuurQuickReport::buildLines()
{
    addLineBands({.labelX = 40, .valueX = 169, .firstRowTop = 21, .rowStep = 17, .kindX = 344, .euroTextX = 504,
                  .euroPictureX = 517, .priceX = 536, .markX = 624, .partLabelX = 40, .descriptionX = 168,
                  .descriptionWidth = 330, .plateWithFrame = true});
}

void TFaktuurQuickReport::buildTotals()
{
    ReportBand &totals = *band(QStringLiteral("KlantGroepFooter"));
    totals.name = QStringLiteral("TotaalBand");
    totals.alignToBottom = true;
    addTotals(totals,
              {.labelX = 264, .euroTextX = 504, .euroPictureX = 517, .amountX = 536, .vatX = 40, .rateX = 96,
               .bedragX = 153, .vatEuroTextX = 256, .vatEuroPictureX = 269, .vatAmountX = 331, .vatTop = 127,
               .textX = 40, .textTop = 189, .footerTop = 206, .footerSize = 13},
              [this] {
                  amounts.close(data.ontvangenBedrag);
                  m_totalsPrinted = true;
              });
}

void TFaktuurQuickReport::buildPageFooter()
{
    ReportBand &footer = addBand(BandType::PageFooter, QStringLiteral("PaginaVoetBand"), px(104));
    footer.beforePrint = [this](ReportBand &, ReportContext &context) {
        return !context.lastPage && !m_totalsPrinted;
    };
    footer.addLine(QStringLiteral("TransporterenStreep"), QRectF(px(344), px(2), px(278), 0));
    addCarried(footer, QStringLiteral("Transporteren"), QStringLiteral("Te transporteren"), 4);
}

bool TFaktuurQuickReport::logoShown(const ReportElement &logo) const
{
    return !logo.picture.isNull() && (data.exemplaar == 1 || data.logoOpVervolgFakt);
}

void TFaktuurQuickReport::startPrint()
{
    amounts.reset();
    m_totalsPrinted = false;
    ReportBand &address = *band(QStringLiteral("AdresBand"));
    address.height = px(settings.adresBand);
    band(QStringLiteral("VrijeRuimteBand"))->height = px(freeAreaHeight());
    leftMargin = layoutNumber("Kantlijn_Links") * 10;

    ReportElement &logo = *address.element(QStringLiteral("Logo"));
    logo.picture = logoImage(data.logoBestand);
    logo.rect = QRectF(px(data.logoLinks + 40), px(data.logoBoven + 8), px(logo.picture.width()),
                       px(logo.picture.height()));

    // The company block, hidden on pre-printed letterhead.
    const int r = layoutNumber("Bed_REG");
    const int k = layoutNumber("Bed_KOL");
    const auto place = [&address, r](const QString &name, double top, double left, const QString &caption) {
        ReportElement &e = *address.element(name);
        e.rect.moveTo(px(left), px(top));
        e.caption = caption;
        e.visible = r >= 0;
    };
    const auto companyText = [this](const char *field) { return company.value(QString::fromLatin1(field)).toString().trimmed(); };
    place(QStringLiteral("BedrijfNaam"), 39 * r - 39, 10 * k, companyText("Naam"));
    place(QStringLiteral("Bedrijfadres"), 39 * r - 21, 10 * k, companyText("adres"));
    place(QStringLiteral("BedrijfPC"), 39 * r - 3, 10 * k, companyText("PC"));
    place(QStringLiteral("BedrijfPlaats"), 39 * r - 3, 10 * k + 80, companyText("Plaats"));
    const std::pair<const char *, const char *> details[] = {
        {"Tel.", "Telefoon"}, {"Fax", "Fax"}, {"Bank", "Bank"}, {"Giro", "Giro"}, {"Btwnr", "BtwNr"}};
    for (int i = 0; i < 5; ++i) {
        const QString label = QString::fromLatin1(details[i].first);
        place(QStringLiteral("BedrijfLabel") + label, 39 * r + 15 + 18 * i, 10 * k, label);
        place(QStringLiteral("BedrijfWaarde") + label, 39 * r + 15 + 18 * i, 10 * k + 54, companyText(details[i].second));
    }

    // The title and the customer's address.
    const int a = layoutNumber("Adr_REG");
    const int c = layoutNumber("Adr_KOL");
    address.element(QStringLiteral("Titel"))->rect.moveTo(px(10 * c), px(39 * a - 39));
    const std::pair<const char *, int> lines[] = {{"Individu", 8}, {"Adres", 28}, {"PcWp", 48}};
    for (const auto &[field, offset] : lines) {
        ReportElement &e = *address.element(QStringLiteral("Klant") + QString::fromLatin1(field));
        e.rect = QRectF(px(10 * c), px(39 * a + offset), px(400), px(18));
    }

    // A block the layout record puts below the band runs on into the empty free area; where it
    // would run past that too, the free area grows to hold it and the number rows and the lines
    // move down, so nothing prints over them.
    double bottom = 0;
    for (const auto &e : address.elements) {
        if (e.get() == &logo ? logoShown(logo) : e->visible)
            bottom = std::max(bottom, e->rect.bottom());
    }
    ReportBand &free = *band(QStringLiteral("VrijeRuimteBand"));
    free.height = std::max(free.height, bottom - address.height);
}
