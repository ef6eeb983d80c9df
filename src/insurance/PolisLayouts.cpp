/*
 * Lays the values of one policy on a single title band. The base constructor sets up the page and
 * then runs the list of blocks its subclass gives; each block adds labels at the height m_y and
 * moves m_y down, so the order in the list is the order on paper. The subclasses differ only in
 * that list and in two flags, for the place of the amounts and the underlining. PolicyDocuments
 * joins the kinds the user can choose to these classes by position.
 */
#include "insurance/PolisLayouts.h"

#include "platform/core/DutchFormat.h"
#include "platform/print/PrcPrn.h"
#include "sales/SaleParties.h"
#include "shell/RovenaIni.h"

namespace
{
// Captions run from 0 to 53 and values from 55 to 190, which leaves a gap of 2 between them and a
// value width of 135.
constexpr double RowHeight = 5;
constexpr double ValueColumn = 55;
const QString FontFamily = QStringLiteral("Liberation Sans"); // Arial's metrics

QFont font(int pointSize, bool bold = false, bool underline = false)
{
    QFont f(FontFamily, pointSize);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QString amount(double value)
{
    return DutchFormat::formatFloat(QStringLiteral("0.00"), value);
}
} // namespace

void usePolicyPage(Report &report)
{
    report.printFunction = PolisPrinter;
    // The margin is kept in centimetres.
    const std::optional<double> kantlijn =
        DutchFormat::parseAmount(RovenaSettings().read(RovenaIni::PolisKantlijn));
    // The setting times ten is the margin: 1.5 becomes 15. A text that gives no number counts as
    // 1, so 10.
    report.leftMargin = kantlijn.value_or(1) * 10;
}

PolicyLayout::PolicyLayout(const char *layoutName, const PolicyValues &policy,
                           std::initializer_list<Block> blocks, bool amountsWithBike, bool underlined)
    : TitleBand(addBand(BandType::Title, QStringLiteral("TitleBand"), 277)), m_policy(policy),
      m_amountsWithBike(amountsWithBike), m_underlined(underlined)
{
    // The members are initialised by now, which block() relies on: it reads the policy and both
    // flags and starts at m_y 0. m_policy is a copy, so the caller's values may go once the layout
    // is built.
    name = QString::fromLatin1(layoutName);
    title = QStringLiteral("Polis");
    usePolicyPage(*this);
    for (Block b : blocks)
        block(b);
}

void PolicyLayout::heading(const QString &elementName, const QString &text)
{
    // A heading takes 9 in all: from m_y 10 its label stands at 12 and the next row starts at 19.
    m_y += 2;
    ReportElement &e = TitleBand.addLabel(elementName, QRectF(0, m_y, 190, 6), text);
    e.font = font(12, true, m_underlined);
    m_y += 7;
}

void PolicyLayout::line(const QString &elementName, const QString &text, double x, double width)
{
    // m_y is left alone here, so that two texts can share one height; the caller moves it on after
    // the last of them.
    ReportElement &e = TitleBand.addLabel(elementName, QRectF(x, m_y, width, RowHeight), text);
    e.font = font(10);
}

void PolicyLayout::row(const QString &elementName, const QString &caption, const QString &value)
{
    // One name gives two elements: "KlantNaam" becomes "KlantNaamLabel" and "KlantNaamWaarde",
    // both at the same height. Only then does m_y move on.
    line(elementName + QStringLiteral("Label"), caption, 0, ValueColumn - 2);
    line(elementName + QStringLiteral("Waarde"), value, ValueColumn, 190 - ValueColumn);
    m_y += RowHeight;
}

void PolicyLayout::block(Block b)
{
    const PolicyValues &p = m_policy;
    const auto customer = [&p](const char *field) {
        return recordText(p.customer, QString::fromLatin1(field));
    };
    const auto company = [&p](const char *field) {
        return recordText(p.company, QString::fromLatin1(field));
    };
    const auto bike = [&p](const char *field) { return recordText(p.bike, QString::fromLatin1(field)); };
    // Trimming drops the space when one part is missing: an empty postcode with "Utrecht" gives
    // "Utrecht", and two empty parts give an empty text.
    const auto joined = [](const QString &a, const QString &b) {
        return (a + QLatin1Char(' ') + b).trimmed();
    };
    // Made before the switch because the shop blocks at the top and at the bottom both print them.
    const QString shopAddress = joined(company("Straat"), company("Hsnr"));
    const QString shopTown = joined(company("Postcode"), company("Plaats"));

    switch (b) {
    case Block::Title: {
        ReportElement &e = TitleBand.addLabel(QStringLiteral("TitelLabel"), QRectF(0, m_y, 190, 8),
                                              QStringLiteral("AANVRAAG FIETS VERZEKERING"));
        e.font = font(12, true, m_underlined);
        m_y += 10;
        break;
    }
    case Block::ShopTop:
        // These are the element names ShopBottom makes as well. No layout lists both blocks, so
        // each name occurs once in a document; a new layout should keep to that.
        for (const auto &[element, text] :
             {std::pair{"RelatienummerWaarde", p.relatienummer.trimmed()},
              std::pair{"BedrijfNaamWaarde", company("Naam")}, std::pair{"BedrijfAdresWaarde", shopAddress},
              std::pair{"BedrijfPlaatsWaarde", shopTown}}) {
            line(QString::fromLatin1(element), text);
            m_y += RowHeight;
        }
        break;
    case Block::InsurerHead: {
        m_y += 2;
        ReportElement &e = TitleBand.addLabel(QStringLiteral("VerzekeraarNaamWaarde"), QRectF(0, m_y, 120, 6),
                                              p.verzekeraar);
        e.font = font(12, true);
        // Stands beside the insurer's name, whose label ends at 120, so m_y moves on only after
        // both.
        line(QStringLiteral("EVLabel"), QStringLiteral("(EV)"), 125, 20);
        m_y += 7;
        break;
    }
    case Block::Insured:
        heading(QStringLiteral("VerzekerdeKop"), QStringLiteral("Verzekerde"));
        row(QStringLiteral("KlantNaam"), QStringLiteral("Naam"),
            joined(customer("VoorNaam"), customer("Naam")));
        row(QStringLiteral("KlantAdres"), QStringLiteral("Adres"),
            joined(customer("Straat"), customer("Hsnr")));
        row(QStringLiteral("KlantWoonplaats"), QStringLiteral("Woonplaats"),
            joined(customer("Pc"), customer("Plaats")));
        row(QStringLiteral("Rekeningnummer"), QStringLiteral("Rekeningnummer"), p.banknummer);
        break;
    case Block::Insurance:
        heading(QStringLiteral("VerzekeringKop"), QStringLiteral("Gegevens verzekering"));
        // The date of issue is the day on which the layout is built; it does not come from the
        // policy values.
        row(QStringLiteral("DatumAfgifte"), QStringLiteral("Datum afgifte"),
            DutchFormat::date(QDate::currentDate()));
        row(QStringLiteral("Ingangsdatum"), QStringLiteral("Ingangsdatum"),
            DutchFormat::date(p.ingangsdatum));
        // The amounts of these layouts follow in the bike block, so the block ends after the
        // coverage. Premie is thus printed in one of the two blocks, never in both.
        if (m_amountsWithBike) {
            row(QStringLiteral("Dekking"), QStringLiteral("Dekking"), p.dekking);
            break;
        }
        row(QStringLiteral("Dekking"), QStringLiteral("Dekking (%1)").arg(p.dekkingsCode), p.dekking);
        row(QStringLiteral("VerzekerdeSom"), QStringLiteral("Verzekerde som"), amount(p.verzekerdBedrag));
        row(QStringLiteral("Premie"), QStringLiteral("Premie"), amount(p.premie));
        // The text as typed decides whether there is a costs line; the number is what the line
        // shows, with certOmschr as its caption.
        if (!p.kostenText.isEmpty() && p.kostenText != QLatin1String("0,00"))
            row(QStringLiteral("Kosten"), p.certOmschr.trimmed(), amount(p.kosten));
        break;
    case Block::Bike:
        heading(QStringLiteral("FietsKop"), QStringLiteral("Gegevens fiets"));
        if (m_amountsWithBike)
            row(QStringLiteral("Soort"), QStringLiteral("Soort"), bike("Soort"));
        row(QStringLiteral("Merk"), QStringLiteral("Merk"), p.merk);
        row(QStringLiteral("Type"), QStringLiteral("Type"), p.type);
        row(QStringLiteral("Framenummer"), QStringLiteral("Framenummer"), p.framenummer);
        row(QStringLiteral("NieuwGebruikt"),
            m_amountsWithBike ? QStringLiteral("Nieuw/2e hands") : QStringLiteral("Nieuw of Gebruikt"),
            bike("ArtikelSoort"));
        // The counterpart of the early end in the insurance block: a layout with this flag gets
        // its amounts only here, and needs both blocks to show coverage and premium.
        if (m_amountsWithBike) {
            row(QStringLiteral("VerzekerdBedrag"), QStringLiteral("Verzekerd bedrag"),
                amount(p.verzekerdBedrag));
            row(QStringLiteral("Premie"), QStringLiteral("Premie"), amount(p.premie));
        }
        break;
    case Block::Lock:
        heading(QStringLiteral("SlotKop"), QStringLiteral("Gegevens slot"));
        // The same two values either way: on one row with a slash between them, or on a row each.
        if (m_amountsWithBike) {
            row(QStringLiteral("MerkTypeSlot"), QStringLiteral("Merk/Type slot"),
                bike("SlotMerk") + QLatin1Char('/') + bike("SlotType"));
        } else {
            row(QStringLiteral("MerkSlot"), QStringLiteral("Merk slot"), bike("SlotMerk"));
            row(QStringLiteral("TypeSlot"), QStringLiteral("Type slot"), bike("SlotType"));
        }
        row(QStringLiteral("Sleutelnummer"), QStringLiteral("Sleutelnummer"), bike("SleutelNr"));
        row(QStringLiteral("Slotnummer"), QStringLiteral("Slotnummer"), bike("SlotNr"));
        break;
    case Block::Tag:
        m_y += 2;
        row(QStringLiteral("TagId"), QStringLiteral("TAG ID's"), bike("TagId"));
        break;
    case Block::Clauses:
        m_y += 2;
        line(QStringLiteral("ClausulesLabel"), QStringLiteral("Clausule(s) : Geen"));
        m_y += RowHeight;
        break;
    case Block::Authorisation: {
        heading(QStringLiteral("MachtigingKop"), QStringLiteral("EENMALIGE MACHTIGING"));
        // The flag that moves the amounts also picks the wording; the two versions of the second
        // line differ only in a comma and a closing space.
        const bool blanco = m_amountsWithBike;
        // Each entry is one printed line, not one sentence: the second runs on into the third.
        // Text that grows has to be divided here by hand.
        const QStringList sentences{
            QStringLiteral("Ondergetekende verzoekt ") + p.verzekeraar +
                QStringLiteral(" hem/haar te verzekeren."),
            blanco ? QStringLiteral(
                         "Hij/Zij verklaart dat de vermelde gegevens juist en volledig zijn en verleent "
                         "eenmalig machtiging")
                   : QStringLiteral(
                         "Hij/Zij verklaart dat de vermelde gegevens juist en volledig zijn, en verleent "
                         "eenmalig machtiging "),
            QStringLiteral(
                "de door hem/haar verschuldigde premie inclusief poliskosten te laten afschrijven van "
                "zijn/haar rekening.")};
        for (int i = 0; i < sentences.size(); ++i) {
            line(QStringLiteral("Machtiging%1Label").arg(i + 1), sentences[i]);
            m_y += RowHeight;
        }
        m_y += 6;
        // Date and signature share a height: the first runs from 0 to 80, the second from 85 to
        // 190.
        line(QStringLiteral("DatumLijnLabel"), QStringLiteral("Datum : . . . . . . . . . . . . . . .  "), 0,
             80);
        line(QStringLiteral("HandtekeningLijnLabel"),
             QStringLiteral("Handtekening : . . . . . . . . . . . . . . . . . . "), 85, 105);
        m_y += RowHeight;
        break;
    }
    case Block::ShopBottom:
        m_y += 6;
        // Two line() calls instead of row(), which would name the value after its caption; this
        // way it keeps the name RelatienummerWaarde that it has in ShopTop.
        line(QStringLiteral("AfgegevenDoorLabel"), QStringLiteral("Afgegeven door "), 0, ValueColumn - 2);
        line(QStringLiteral("RelatienummerWaarde"), p.relatienummer.trimmed(), ValueColumn,
             190 - ValueColumn);
        m_y += RowHeight;
        row(QStringLiteral("BedrijfNaam"), QStringLiteral("Naam :"), company("Naam"));
        row(QStringLiteral("BedrijfAdres"), QStringLiteral("Adres :"), shopAddress);
        row(QStringLiteral("BedrijfPlaats"), QStringLiteral("Woonplaats :"), shopTown);
        break;
    }
}

using B = PolicyLayout::Block;

// The one layout with the Title block. The flags after the list put the amounts in the insurance
// block and underline the headings.
TPolisAanvraagQuickReport::TPolisAanvraagQuickReport(const PolicyValues &policy)
    : PolicyLayout(
          "PolisAanvraagQuickReport", policy,
          {B::Title, B::Insured, B::Insurance, B::Bike, B::Lock, B::Tag, B::Authorisation, B::ShopBottom},
          false, true)
{
}

// Amounts go with the bike here, and the headings are not underlined; there is no title and no tag
// block.
TPolisBlancoQuickReport::TPolisBlancoQuickReport(const PolicyValues &policy)
    : PolicyLayout("PolisBlancoQuickReport", policy,
                   {B::Insured, B::Insurance, B::Bike, B::Lock, B::Authorisation, B::ShopBottom}, true, false)
{
}

TPolisKOVAQuickReport::TPolisKOVAQuickReport(const PolicyValues &policy)
    : PolicyLayout("PolisKOVAQuickReport", policy,
                   {B::ShopTop, B::Insured, B::Insurance, B::Bike, B::Lock, B::Tag, B::Clauses}, false, true)
{
}

// The blank policy's flags with a shorter list: it ends after the lock, without authorisation or
// shop.
TPolisEigenQuickReport::TPolisEigenQuickReport(const PolicyValues &policy)
    : PolicyLayout("PolisEigenQuickReport", policy, {B::Insured, B::Insurance, B::Bike, B::Lock}, true, false)
{
}

// The KOVA list with the insurer's name added after the shop.
TPolisDatacomQuickReport::TPolisDatacomQuickReport(const PolicyValues &policy)
    : PolicyLayout(
          "PolisDatacomQuickReport", policy,
          {B::ShopTop, B::InsurerHead, B::Insured, B::Insurance, B::Bike, B::Lock, B::Tag, B::Clauses}, false,
          true)
{
}

namespace PolicyDocuments
{

QStringList kinds()
{
    // The order is shared with layout(): a kind added or moved here needs the same change in its
    // cases, or the user gets another document than the one chosen.
    return {Aanvraag, QStringLiteral("Polis Blanco"), QStringLiteral("Polis KOVA Verzekeringen"),
            QStringLiteral("Eigen polis"), Electronisch};
}

std::unique_ptr<PolicyLayout> layout(int position, const PolicyValues &policy)
{
    switch (position) {
    case 0:
        return std::make_unique<TPolisAanvraagQuickReport>(policy);
    case 1:
        return std::make_unique<TPolisBlancoQuickReport>(policy);
    case 2:
        return std::make_unique<TPolisKOVAQuickReport>(policy);
    case 3:
        return std::make_unique<TPolisEigenQuickReport>(policy);
    case 4:
        return std::make_unique<TPolisDatacomQuickReport>(policy);
    // Also covers -1, which Qt's list widgets give when nothing is chosen, so the caller has to
    // test the result before using it.
    default:
        return nullptr;
    }
}

} // namespace PolicyDocuments
