/*
 * Builds a purchase declaration as one fixed page of captions and value places, and fills that
 * page again for each row of the scratch table. The constructor reads the customer and the company
 * once, has layOut place the elements and hooks fill to the band's beforePrint, so layOut must
 * have run before the first row prints. The two halves meet by element name alone: layOut gives
 * each value place a name, and fill passes that name to show, which sets its text.
 */
#include "sales/OnwInkVk.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Table.h"
#include "platform/print/PrcPrn.h"
#include "platform/report/DisplayFormat.h"
#include "sales/SaleParties.h"

namespace
{

// A rule to be written on by hand: for the place, the date, both signatures, the mileage and the
// year.
const QString Line = QStringLiteral("_______________________");
constexpr double Value = 45; // where the values start, after the labels and their colons

// Each element is 6 high, which equals the closest row step in layOut (46 to 52, and the
// declaration lines); a smaller step would make rows overlap.
ReportElement &put(ReportBand &band, const QString &name, double x, double y, double width,
                   const QString &caption = QString(), int pointSize = 12)
{
    ReportElement &e = band.addLabel(name, QRectF(x, y, width, 6), caption);
    e.font = QFont(QStringLiteral("Arial"), pointSize);
    return e;
}

// A label, its colon and the place of its value (10 point).
void labelled(ReportBand &band, const QString &name, const QString &caption, double x, double y,
              const QString &valueName)
{
    // With x at 95 the caption takes 95 to 135, the colon stands at 135 and the value takes 140 to
    // 185, within the 190 of the full-width texts. With x at 0 the value ends at 90, clear of the
    // right-hand column.
    put(band, name, x, y, Value - 5, caption);
    put(band, name + QStringLiteral("Dp"), x + Value - 5, y, 3, QStringLiteral(":"));
    put(band, valueName, x + Value, y, 90 - Value, QString(), 10);
}

} // namespace

TInkoopVerklaringQuickReport::TInkoopVerklaringQuickReport(Database &db, Table &TempTabel, int customer,
                                                           const QDate &delivery)
    : DetailBand(addBand(BandType::Detail, QStringLiteral("DetailBand"), 277)), m_delivery(delivery),
      m_rows(TempTabel)
{
    name = QStringLiteral("InkoopVerklaringQuickReport");
    title = QStringLiteral("Inkoopverklaring");
    printFunction = DiversenPrinter;
    dataSource = &m_rows;

    // Read once, since each page of one report has the same seller and buyer.
    const SaleParties parties = SaleParties::read(db, customer);
    m_customer = parties.customer;
    m_company = parties.company;

    layOut();
    // Called for each row before its page prints. A missing row becomes an empty map, so that fill
    // has no null pointer to deal with; returning true lets the band print.
    DetailBand.beforePrint = [this](ReportBand &, ReportContext &context) {
        fill(context.row ? *context.row : QVariantMap());
        return true;
    };
}

// The value places get their names here and fill looks them up by those names, so a rename has to
// be made in both methods. They start with an empty caption and get their text per row.
void TInkoopVerklaringQuickReport::layOut()
{
    ReportBand &b = DetailBand;
    put(b, QStringLiteral("TitelQRLabel"), 0, 0, 190, QStringLiteral("Inkoopverklaring ten behoeve van de BTW"), 14);

    put(b, QStringLiteral("VerkoperQRLabel"), 150, 14, 40, QStringLiteral("(Verkoper)"));
    labelled(b, QStringLiteral("VNaamQRLabel"), QStringLiteral("Naam"), 0, 14, QStringLiteral("IndividuQRDBText"));
    labelled(b, QStringLiteral("VAdresQRLabel"), QStringLiteral("Adres"), 0, 21, QStringLiteral("AdresQRDBText"));
    labelled(b, QStringLiteral("VPlaatsQRLabel"), QStringLiteral("Plaats"), 0, 28, QStringLiteral("PlaatsQRDBText"));
    labelled(b, QStringLiteral("VTelefoonQRLabel"), QStringLiteral("Telefoon"), 0, 35,
             QStringLiteral("TelefoonQRDBText"));

    put(b, QStringLiteral("Verklaart1QRLabel"), 0, 46, 190,
        QStringLiteral("Verkoper verklaart hierbij de hieronder beschreven gebruikte "));
    put(b, QStringLiteral("Verklaart2QRLabel"), 0, 52, 190, QStringLiteral("zaak te hebben verkocht aan :"));

    put(b, QStringLiteral("KoperQRLabel"), 150, 62, 40, QStringLiteral("(Koper)"));
    labelled(b, QStringLiteral("BNaamQRLabel"), QStringLiteral("Naam bedrijf"), 0, 62,
             QStringLiteral("BedrijfNaamQRDBText"));
    labelled(b, QStringLiteral("BAdresQRLabel"), QStringLiteral("Adres"), 0, 69, QStringLiteral("BedrijfAdresQRDBText"));
    labelled(b, QStringLiteral("BWoonplaatsQRLabel"), QStringLiteral("Woonplaats"), 0, 76,
             QStringLiteral("BedrijfPlaatsQRDBText"));

    put(b, QStringLiteral("OmschrijvingQRLabel"), 0, 88, 190, QStringLiteral("Omschrijving gebruikte zaak :"));
    const double right = 95;
    labelled(b, QStringLiteral("SoortQRLabel"), QStringLiteral("Soort zaak"), 0, 96, QStringLiteral("SoortQRDBText"));
    labelled(b, QStringLiteral("MerkQRLabel"), QStringLiteral("Merk"), right, 96, QStringLiteral("MerkQRDBText"));
    labelled(b, QStringLiteral("TypeQRLabel"), QStringLiteral("Type"), 0, 103, QStringLiteral("TypeQRDBText"));
    labelled(b, QStringLiteral("UitvoeringQRLabel"), QStringLiteral("Uitvoering"), right, 103,
             QStringLiteral("UitvoeringQRDBText"));
    labelled(b, QStringLiteral("KmStandQRLabel"), QStringLiteral("Evt. km stand"), 0, 110,
             QStringLiteral("KmStandLijnQRLabel"));
    labelled(b, QStringLiteral("BouwjaarQRLabel"), QStringLiteral("Bouw-/modeljaar"), right, 110,
             QStringLiteral("BouwjaarLijnQRLabel"));
    labelled(b, QStringLiteral("KleurQRLabel"), QStringLiteral("Kleur"), 0, 117, QStringLiteral("KleurQRDBText"));
    labelled(b, QStringLiteral("KentekenQRLabel"), QStringLiteral("Evt. kenteken"), right, 117,
             QStringLiteral("KentekenQRDBText"));
    labelled(b, QStringLiteral("FrameQRLabel"), QStringLiteral("Frame-/chassisnr"), 0, 124,
             QStringLiteral("FrameNrQRDBText"));

    put(b, QStringLiteral("LeveringsdatumQRLabel"), 0, 136, 80, QStringLiteral("Leveringsdatum ingekochte zaak :"));
    put(b, QStringLiteral("LeverdatumQRDBText"), 85, 136, 40, QString(), 10);
    labelled(b, QStringLiteral("InkoopprijsQRLabel"), QStringLiteral("Inkoopprijs"), 0, 146,
             QStringLiteral("InkoopprijsQRDBText"));

    put(b, QStringLiteral("BtwQRLabel"), 0, 158, 190, QStringLiteral("BTW-verklaring"));
    const QStringList declaration{QStringLiteral("Verkoper verklaart tevens dat hij/zij voor de hierboven"),
                                  QStringLiteral("beschreven, door koper ingekochte zaak in het geheel geen"),
                                  QStringLiteral("vooraftrek BTW heeft genoten en in verband met de levering"),
                                  QStringLiteral("geen BTW verschuldigd is, dan wel, indien hij/zij wel BTW"),
                                  QStringLiteral("verschuldigd is, hij/zij de margeregeling toepast.")};
    // Makes Btw1QRLabel to Btw5QRLabel at 165, 171, 177, 183 and 189. The last one ends at 195, so
    // one more line would still fit above the signing row at 206, but not two.
    for (int i = 0; i < declaration.size(); ++i)
        put(b, QStringLiteral("Btw%1QRLabel").arg(i + 1), 0, 165 + i * 6, 190, declaration[i]);

    put(b, QStringLiteral("PlaatsLijnQRLabel"), 0, 206, 50, Line);
    put(b, QStringLiteral("PlaatsTekstQRLabel"), 51, 206, 20, QStringLiteral("(plaats),"));
    put(b, QStringLiteral("DatumLijn1QRLabel"), 72, 206, 50, Line);
    // The century is printed between the two rules of the date, so that only the end of the year
    // is written after it.
    put(b, QStringLiteral("EeuwQRLabel"), 123, 206, 6, QStringLiteral("20"));
    put(b, QStringLiteral("DatumLijn2QRLabel"), 130, 206, 40, Line);
    put(b, QStringLiteral("DatumTekstQRLabel"), 171, 206, 19, QStringLiteral("(datum)"));

    put(b, QStringLiteral("HandtekeningVerkoperQRLabel"), 0, 222, 80, QStringLiteral("Handtekening verkoper :"));
    put(b, QStringLiteral("HandtekeningKoperQRLabel"), right, 222, 80, QStringLiteral("Handtekening koper :"));
    put(b, QStringLiteral("HandVerkoperLijnQRLabel"), 0, 240, 60, Line);
    put(b, QStringLiteral("HandKoperLijnQRLabel"), right, 240, 60, Line);
    // fill has no data for the mileage and the year, so their value places get a rule once, here,
    // which then stays on each page to be filled in by hand.
    for (const char *blank : {"KmStandLijnQRLabel", "BouwjaarLijnQRLabel"})
        b.element(QString::fromLatin1(blank))->caption = Line;
}

// Sets both the text and the visibility on each call, because the same elements serve all rows: a
// value hidden for an empty field on one page has to come back on the next. The name must be one
// that layOut placed, since the element found is used without a test.
void TInkoopVerklaringQuickReport::show(const QString &element, const QString &value)
{
    ReportElement *e = DetailBand.element(element);
    e->caption = value;
    e->visible = !value.isEmpty();
}

// Seller and buyer come from the records the constructor read, the description of the goods from
// the row. The sign of the price is turned on the way: a stored -250 goes to the formatter as 250.
void TInkoopVerklaringQuickReport::fill(const QVariantMap &row)
{
    show(QStringLiteral("IndividuQRDBText"), recordText(m_customer, QStringLiteral("VoorNaam"), QStringLiteral("Naam")));
    show(QStringLiteral("AdresQRDBText"), recordText(m_customer, QStringLiteral("Straat"), QStringLiteral("Hsnr")));
    show(QStringLiteral("PlaatsQRDBText"), recordText(m_customer, QStringLiteral("Plaats")));
    show(QStringLiteral("TelefoonQRDBText"), recordText(m_customer, QStringLiteral("Telefoon")));
    show(QStringLiteral("BedrijfNaamQRDBText"), recordText(m_company, QStringLiteral("Naam")));
    show(QStringLiteral("BedrijfAdresQRDBText"), recordText(m_company, QStringLiteral("Straat"), QStringLiteral("Hsnr")));
    show(QStringLiteral("BedrijfPlaatsQRDBText"), recordText(m_company, QStringLiteral("Plaats")));

    // Only group 2 prints as a moped. Another number, or a value that is no number and so reads as
    // 0, prints "Fiets".
    show(QStringLiteral("SoortQRDBText"), recordValue(row, QStringLiteral("Groep")).toInt() == 2
                                              ? QStringLiteral("Bromfiets")
                                              : QStringLiteral("Fiets"));
    show(QStringLiteral("MerkQRDBText"), recordText(row, QStringLiteral("MerkOmschrijving")));
    show(QStringLiteral("TypeQRDBText"), recordText(row, QStringLiteral("Type")));
    show(QStringLiteral("UitvoeringQRDBText"), recordText(row, QStringLiteral("Uitvoering")));
    show(QStringLiteral("KleurQRDBText"), recordText(row, QStringLiteral("Kleur")));
    show(QStringLiteral("KentekenQRDBText"), recordText(row, QStringLiteral("Kenteken")));
    show(QStringLiteral("FrameNrQRDBText"), recordText(row, QStringLiteral("FrameNr")));
    // The delivery date was given to the constructor and is no field of the row, so it is the same
    // on each page.
    show(QStringLiteral("LeverdatumQRDBText"), DutchFormat::date(m_delivery));
    // The trade-in is stored at minus its price.
    show(QStringLiteral("InkoopprijsQRDBText"),
         formatReportNumber(QStringLiteral("##,###,##0.00"), -recordValue(row, QStringLiteral("Prys")).toDouble()));
}
