/*
 * Builds the warranty half of the card in the constructor and fills it as each card prints. The
 * constructor adds lines and labels to the same DetailBand the base class uses, with fixed
 * captions set there and the value labels left empty. fillCard then runs the base class's part and
 * sets those values from the row, the sale and the warranty layout. The two are tied by element
 * name alone, so a name changed in one must be changed in the other.
 */
#include "sales/onwservg.h"

#include "platform/core/DutchFormat.h"
#include "sales/CardLayouts.h"

namespace
{

constexpr double Top = 140; // the warranty part, below the service part

const QStringList Terms{QStringLiteral("Garantieperiode onderdelen"), QStringLiteral("Garantieperiode frame"),
                        QStringLiteral("Garantieperiode vork"), QStringLiteral("Garantieperiode verende vork")};

// Takes y from the top of the warranty part and adds Top itself: y 56 lands at 196 on the band.
ReportElement &label(ReportBand &band, const QString &name, double x, double y, double width,
                     const QString &caption = QString(), int pointSize = 10, bool bold = false)
{
    ReportElement &e = band.addLabel(name, QRectF(x, Top + y, width, 5), caption);
    e.font = QFont(QStringLiteral("Arial"), pointSize, bold ? QFont::Bold : QFont::Normal);
    return e;
}

} // namespace

TServiceGarantieQuickReport::TServiceGarantieQuickReport(Database &db, Table &TempTabel, const CardSale &sale)
    : TServiceQuickReport(db, TempTabel, sale)
{
    name = QStringLiteral("ServiceGarantieQuickReport");
    title = QStringLiteral("Service-/garantiekaart");
    ReportBand &b = DetailBand;
    b.addLine(QStringLiteral("ScheidingQRShape"), QRectF(0, Top - 6, 190, 0));
    label(b, QStringLiteral("GarantieKopQRLabel"), 0, 0, 190);
    label(b, QStringLiteral("GarantiekaartQRLabel"), 0, 9, 80, QStringLiteral("GARANTIEKAART"), 14, true);
    label(b, QStringLiteral("GarantieNrQRLabel"), 120, 10, 25, QStringLiteral("GarantieNr. "));
    label(b, QStringLiteral("GFactuurNrQRDBText"), 145, 10, 45);
    // Unlike label(), addSaleFields gets a position from the top of the band, so Top is added
    // here.
    addSaleFields(QStringLiteral("G"), Top + 20);
    label(b, QStringLiteral("IngangsdatumQRLabel"), 0, 56, 55, QStringLiteral("Ingangsdatum"));
    label(b, QStringLiteral("IngangsdatumQRDBText"), 60, 56, 30);
    // Numbers 2 to 5 match Terms[0] to Terms[3], at y 64, 69, 74 and 79; fillCard uses the same
    // numbering.
    for (int n = 2; n <= 5; ++n) {
        const double y = 64 + (n - 2) * 5;
        label(b, QStringLiteral("Garantie%1QRLabel").arg(n), 0, y, 55, Terms[n - 2]);
        label(b, QStringLiteral("Maanden%1QRLabel").arg(n), 60, y, 10).alignment = Qt::AlignRight | Qt::AlignTop;
        label(b, QStringLiteral("Eenheid%1QRLabel").arg(n), 72, y, 20, QStringLiteral("maanden"));
    }
    label(b, QStringLiteral("ParaafQRLabel"), 120, 88, 70, QStringLiteral("Paraaf en/of firmastempel"));
    label(b, QStringLiteral("GarantieVoetQRLabel"), 0, 100, 190);
}

void TServiceGarantieQuickReport::fillCard(const QVariantMap &row)
{
    TServiceQuickReport::fillCard(row);
    show(QStringLiteral("GFactuurNrQRDBText"), recordValue(row, QStringLiteral("FactuurNr")).toString());
    showSaleFields(QStringLiteral("G"), row);
    show(QStringLiteral("IngangsdatumQRDBText"), DutchFormat::date(m_sale.delivery));

    const std::optional<CardLayouts::CardLayout> layout = CardLayouts::findByName(m_db, GarantieLayoutNaam, true);
    for (int n = 2; n <= 5; ++n) {
        // Without a layout of that name the months stay blank, as does a term the layout leaves
        // null.
        const QVariant months = layout ? layout->Maanden[n - 2] : QVariant();
        show(QStringLiteral("Maanden%1QRLabel").arg(n), months.isNull() ? QString() : months.toString());
        // Just the value 1 gives the singular; blank and 0 keep "maanden".
        show(QStringLiteral("Eenheid%1QRLabel").arg(n),
             !months.isNull() && months.toInt() == 1 ? QStringLiteral("Maand") : QStringLiteral("maanden"));
    }
    show(QStringLiteral("GarantieKopQRLabel"), layout ? layout->Kop : QString());
    show(QStringLiteral("GarantieVoetQRLabel"), layout ? layout->Voet : QString());
}
