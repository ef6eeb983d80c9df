/*
 * Lays out the online insurance application as a printed page, in two forms: a request for one
 * chosen coverage and an offer that lists several to tick. The base constructor places everything
 * in a single title band from top to bottom. m_y is the height of the next line; row() and
 * heading() move it down themselves, while code that places several cells on one line moves it
 * afterwards. The order of the calls is therefore the order on paper, and a block that grows
 * pushes down all that follows.
 */
#include "insurance/KovaOnlineLayouts.h"

#include "insurance/PolisLayouts.h"

namespace
{
constexpr double RowHeight = 5;
// Distance from the start of a caption to the start of its value, in the same units as the
// rectangles.
constexpr double ValueOffset = 40;
const QString FontFamily = QStringLiteral("Liberation Sans");

QFont font(int pointSize, bool bold = false)
{
    QFont f(FontFamily, pointSize);
    f.setBold(bold);
    return f;
}
} // namespace

// Any number but 0 and 1 gives an empty text; its line on the page stays, with nothing in it.
QString KovaOnlineLayout::salutation(int aanhef)
{
    return aanhef == 0 ? QStringLiteral("Dhr.") : aanhef == 1 ? QStringLiteral("Mevr.") : QString();
}

// Split by hand, because each string gets a label one row high and the full width of the page.
QStringList KovaOnlineLayout::authorisation()
{
    return {QStringLiteral("Verzekerde verleent KOVA Verzekeringen bv eenmalig machtiging de door hem/haar "
                           "verschuldigde premie"),
            QStringLiteral("en kosten te laten afschrijven van zijn/haar rekening.")};
}

KovaOnlineLayout::KovaOnlineLayout(const char *layoutName, const KovaAanvraagValues &values, bool offer)
    : TitleBand(addBand(BandType::Title, QStringLiteral("TitleBand"), 277)), m_values(values)
{
    name = QString::fromLatin1(layoutName);
    title = QStringLiteral("Aanvraag verzekering");
    usePolicyPage(*this);

    const KovaAanvraagValues &v = m_values;
    ReportElement &t = TitleBand.addLabel(QStringLiteral("TitelLabel"), QRectF(0, 0, 190, 8),
                                          QStringLiteral("Aanvraag verzekering"));
    t.font = font(14, true);
    // Leaves 4 units under the title, which is 8 high.
    m_y = 12;
    row(QStringLiteral("Ingangsdatum"), QStringLiteral("Ingangsdatum"), v.ingangsdatum);
    row(QStringLiteral("Aanvraagnr"), QStringLiteral("Aanvraagnr:"), QString::number(v.aanvraagnummer));
    row(QStringLiteral("Tariefgroep"), QStringLiteral("Tariefgroep"), v.tariefgroep);
    row(QStringLiteral("VerzekerdBedrag"), QStringLiteral("Verzekerd bedrag"), v.verzekerdBedrag);
    insurance(offer);

    heading(QStringLiteral("VerzekerdeKop"), QStringLiteral("Verzekerde"));
    row(QStringLiteral("Aanhef"), QString(), salutation(v.aanhef));
    // The right-hand column is laid beside these rows by going back to this height. Geboortedatum
    // comes at top, Tussenvoegsel at top + 5, one row is skipped and Huisnummer comes at top + 15,
    // level with Postcode / Plaats.
    const double top = m_y;
    row(QStringLiteral("Voornaam"), QStringLiteral("Voornaam"), v.voornaam);
    row(QStringLiteral("Achternaam"), QStringLiteral("Achternaam"), v.achternaam);
    row(QStringLiteral("Adres"), QStringLiteral("Adres"), v.adres);
    // Trimming removes the loose space when the postcode or the town is empty.
    row(QStringLiteral("PostcodePlaats"), QStringLiteral("Postcode / Plaats"),
        (v.postcode + QLatin1Char(' ') + v.woonplaats).trimmed());
    row(QStringLiteral("Land"), QStringLiteral("Land"), v.land);
    row(QStringLiteral("Rekeningnummer"), QStringLiteral("Rekeningnummer"), v.rekeningnummer);
    row(QStringLiteral("Incasso"), QString(), QStringLiteral("(t.b.v. de eenmalige incasso)"));
    const double bottom = m_y;
    m_y = top;
    row(QStringLiteral("Geboortedatum"), QStringLiteral("Geboortedatum"), v.geboortedatum, 100);
    row(QStringLiteral("Tussenvoegsel"), QStringLiteral("Tussenvoegsel"), v.tussenvoegsel, 100);
    m_y += RowHeight;
    row(QStringLiteral("Huisnummer"), QStringLiteral("Huisnummer"), v.huisnummer, 100);
    // Back under the longer left column, seven rows or 35 units below top; without this the next
    // heading would print across it.
    m_y = bottom;

    heading(QStringLiteral("ObjectKop"), QStringLiteral("Object"));
    row(QStringLiteral("Nieuw"), QString(), v.nieuw ? QStringLiteral("Nieuw") : QStringLiteral("Gebruikt"));
    row(QStringLiteral("Bouwjaar"), QStringLiteral("Bouwjaar"), v.bouwjaar);
    row(QStringLiteral("Merk"), QStringLiteral("Merk"), v.merk);
    row(QStringLiteral("Type"), QStringLiteral("Type"), v.type);
    row(QStringLiteral("Framenummer"), QStringLiteral("Framenummer"), v.framenummer);
    row(QStringLiteral("TypeSlot"), QStringLiteral("Type slot"), v.typeSlot);
    row(QStringLiteral("Sleutelnummer"), QStringLiteral("Sleutelnummer"), v.sleutelnummer);
    row(QStringLiteral("ChipId"), QStringLiteral("Preventie ChipID"), v.chipId);

    m_y += 3;
    row(QStringLiteral("Voorwaarden"), QStringLiteral("Voorwaarden"), v.voorwaarden);
    row(QStringLiteral("DatumAanvraag"), QStringLiteral("Datum aanvraag"), v.datumAanvraag);
    row(QStringLiteral("Relatie"), QStringLiteral("Relatie"), v.relatie);
    m_y += 3;
    const QStringList lines = authorisation();
    for (int i = 0; i < lines.size(); ++i) {
        TitleBand
            .addLabel(QStringLiteral("Machtiging%1").arg(i + 1), QRectF(0, m_y, 190, RowHeight), lines[i])
            .font = font(9);
        m_y += RowHeight;
    }
    m_y += 3;
    TitleBand
        .addLabel(QStringLiteral("HandtekeningLabel"), QRectF(0, m_y, 40, RowHeight),
                  QStringLiteral("Handtekening"))
        .font = font(10);
    // m_y has not moved since the label, so the box starts level with it. In the offer m_y is 236
    // here and the box ends at 256, within the band's 277; with a single coverage it ends at 211.
    // Added rows use up that margin.
    TitleBand.addFrame(QStringLiteral("HandtekeningFrame"), QRectF(ValueOffset, m_y, 80, 20));
}

// Takes 10 units in all: 3 of space above, 6 for the text and 1 below.
void KovaOnlineLayout::heading(const QString &elementName, const QString &text)
{
    m_y += 3;
    TitleBand.addLabel(elementName, QRectF(0, m_y, 190, 6), text).font = font(12, true);
    m_y += 7;
}

// The caption and value elements are named after elementName with Label or Waarde behind it; an
// empty caption makes no Label element. The value starts ValueOffset to the right of x: at x = 0
// it starts at 40 and is 90 wide, at x = 100 it starts at 140 and is 60 wide.
void KovaOnlineLayout::row(const QString &elementName, const QString &caption, const QString &value, double x)
{
    if (!caption.isEmpty())
        TitleBand
            .addLabel(elementName + QStringLiteral("Label"), QRectF(x, m_y, ValueOffset - 2, RowHeight),
                      caption)
            .font = font(10);
    TitleBand
        .addLabel(elementName + QStringLiteral("Waarde"),
                  QRectF(x + ValueOffset, m_y, 90 - (x ? 30 : 0), RowHeight), value)
        .font = font(10);
    m_y += RowHeight;
}

// The single coverage takes three rows, 15 units. The offer takes two heading lines and ten rows,
// 60 units, so everything below sits 45 lower.
void KovaOnlineLayout::insurance(bool offer)
{
    const KovaAanvraagValues &v = m_values;
    heading(QStringLiteral("VerzekeringKop"), QStringLiteral("Verzekering"));
    if (!offer) {
        row(QStringLiteral("Dekking"), QStringLiteral("Dekking"), v.dekking);
        row(QStringLiteral("Premie"), QStringLiteral("Premie (incl. ass. bel.)"), v.premie);
        row(QStringLiteral("Kosten"), QStringLiteral("Kosten (incl. ass. bel.)"), v.kosten);
        return;
    }
    // Does not move m_y, so that several cells can share a line; the code below adds RowHeight
    // once a line is complete.
    const auto cell = [this](const QString &name, double x, double width, const QString &text,
                             bool bold = false) {
        TitleBand.addLabel(name, QRectF(x, m_y, width, RowHeight), text).font = font(10, bold);
    };
    cell(QStringLiteral("DekkingKop"), 8, 100, QStringLiteral("Dekking"), true);
    cell(QStringLiteral("PremieKop"), 110, 30, QStringLiteral("Premie"), true);
    cell(QStringLiteral("KostenKop"), 145, 30, QStringLiteral("Kosten"), true);
    m_y += RowHeight;
    cell(QStringLiteral("PremieKop2"), 110, 30, QStringLiteral("incl. ass. bel."));
    cell(QStringLiteral("KostenKop2"), 145, 30, QStringLiteral("incl. ass. bel."));
    m_y += RowHeight;
    // Ten rows always: a row without a coverage stays empty and shows no box.
    for (int i = 0; i < TAanvraagKovaOnlineOfferteQuickReport::Rows; ++i) {
        const QString n = QString::number(i + 1);
        // Coverages past the last row are not printed.
        if (i < v.dekkingen.size()) {
            const KovaDekking &d = v.dekkingen[i];
            // A box of 4 in a row of 5, set half a unit down so that it stands in the middle.
            TitleBand.addFrame(QStringLiteral("Vakje") + n, QRectF(0, m_y + 0.5, 4, 4));
            cell(QStringLiteral("Dekking") + n, 8, 100, d.tekst);
            cell(QStringLiteral("Premie") + n, 110, 30, d.premie);
            cell(QStringLiteral("Kosten") + n, 145, 30, d.kosten);
        }
        // Outside the condition, so the rest of the page stays in place however many coverages
        // there are.
        m_y += RowHeight;
    }
}

// The two reports differ in their layout name and in the offer flag, which chooses between the
// list with boxes and the single coverage.
TAanvraagKovaOnlineOfferteQuickReport::TAanvraagKovaOnlineOfferteQuickReport(const KovaAanvraagValues &values)
    : KovaOnlineLayout("AanvraagKovaOnlineOfferteQuickReport", values, true)
{
}

TAanvraagKovaOnlineQuickReport::TAanvraagKovaOnlineQuickReport(const KovaAanvraagValues &values)
    : KovaOnlineLayout("AanvraagKovaOnlineQuickReport", values, false)
{
}
