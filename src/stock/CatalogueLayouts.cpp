/*
 * Turns one line of a wholesaler's article file into catalogue values, or into a reason why it
 * cannot be used. The differences between suppliers are data: makeLayouts lists where each value
 * stands, and small hook functions cover what columns cannot express. read drives it: it splits
 * the line, takes the texts, runs the layout's pick hook and then converts the prices, so a pick
 * hook can still correct a price text. In the price functions an empty reason means success.
 */
#include "stock/CatalogueLayouts.h"

#include "platform/core/Rounding.h"
#include "platform/core/TextHelpers.h"
#include "platform/db/DbValue.h"

namespace CatalogueLayouts
{

// The parts are views into the line, whose text must outlive the Split. Empty parts are kept, so
// column numbers do not shift.
Split::Split(QStringView line, QChar separator) : m_parts(line.split(separator)) {}

// The last part cannot be reached here: in "a;b;c" column(1) is "b", column(2) is empty and last()
// gives "c".
QStringView Split::column(int k) const
{
    return k + 1 < m_parts.size() ? m_parts[k] : QStringView();
}

QStringView Split::lastIfExactly(int n) const
{
    return separators() == n ? m_parts.last() : QStringView();
}

// Cuts every character up to and including the blank, so tabs and NULs go too, while a no-break
// space stays. NULs inside the text remain for read to find.
QString trimmed(QStringView text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= u' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin).toString();
}

std::optional<double> parsePrice(const QString &text, QChar decimal)
{
    DbValue::TextFormat format;
    format.decimalSeparator = decimal;
    static const FieldDef number = FieldDef::number(QString());
    const std::optional<QVariant> v = DbValue::fromText(number, text, format);
    if (!v || v->isNull())
        return std::nullopt;
    return v->toDouble();
}

namespace
{

QString take(const Column &column, const Split &split, QStringView line)
{
    switch (column.kind) {
    case Column::Kind::None:
        return QString();
    case Column::Kind::At:
        return trimmed(split.column(column.index));
    case Column::Kind::Last:
        return trimmed(split.last());
    case Column::Kind::LastIfExactly:
        return trimmed(split.lastIfExactly(column.index));
    case Column::Kind::Positions:
        // Positions 18 to 50 are held as index 18 and length 33: 17 characters are skipped and 33
        // taken. A shorter line gives what it has there, or an empty text.
        return trimmed(line.mid(column.index - 1).left(column.length));
    }
    return QString();
}

QString notANumber(const QString &what, const QString &text)
{
    return QStringLiteral("%1 \"%2\" is geen getal").arg(what, text);
}

// The price is set to 0 first, so it holds 0 both for an empty text, which is no error, and for
// one that is no number.
QString convertPrice(const Layout &layout, const QString &text, double &price, const QString &what)
{
    price = 0;
    if (text.isEmpty())
        return QString();
    const std::optional<double> v = parsePrice(text, layout.decimal);
    if (!v)
        return notANumber(what, text);
    price = *v;
    return QString();
}

QString convertBoth(const Layout &layout, Line &line)
{
    QString why = convertPrice(layout, line.purchaseText, line.purchase, QStringLiteral("inkoopprijs"));
    if (why.isEmpty())
        why = convertPrice(layout, line.saleText, line.sale, QStringLiteral("verkoopprijs"));
    return why;
}

// The listed prices may be written with a point: every point becomes the decimal comma.
void pointsToCommas(Line &line, const Split &)
{
    line.purchaseText = VervangScheiding(line.purchaseText, u'.', QStringLiteral(","));
    line.saleText = VervangScheiding(line.saleText, u'.', QStringLiteral(","));
}

// The purchase price is per package of the unit count in column 40; both prices to cents.
QString perUnit(const Layout &layout, Line &line, const Split &split)
{
    if (QString why = convertBoth(layout, line); !why.isEmpty())
        return why;
    // Column 40 exists only with at least 41 separators; when it is missing or blank, the purchase
    // price is taken as given.
    const QString count = trimmed(split.column(40));
    if (!count.isEmpty()) {
        bool ok = false;
        const int units = count.toInt(&ok);
        if (!ok)
            return QStringLiteral("aantal per eenheid \"%1\" is geen geheel getal").arg(count);
        if (units == 0)
            return QStringLiteral("aantal per eenheid is 0");
        // Divided before rounding: 25,00 for 12 units is 2.0833, stored as 2.08. The sale price is
        // not divided.
        line.purchase /= units;
    }
    line.purchase = Rounding::roundHalfAway(line.purchase, 2);
    line.sale = Rounding::roundHalfAway(line.sale, 2);
    return QString();
}

// "----" stands for no price.
void dashesAreNoPrice(Line &line, const Split &)
{
    // Only this exact text counts; once cleared, it converts to the price 0 instead of being
    // parsed as a number.
    for (QString *text : {&line.purchaseText, &line.saleText})
        if (*text == u"----")
            text->clear();
}

// The sale price is also the rest of a line with exactly three separators.
void saleOrRest(Line &line, const Split &split)
{
    // Column 3 needs a fourth separator. "12;Bel;x;4,95" has three, so column 3 is empty and the
    // rest "4,95" is the price; with one more ";" at the end, column 3 holds it already.
    if (line.saleText.isEmpty())
        line.saleText = trimmed(split.lastIfExactly(3));
}

// A barcode of fourteen characters loses its first.
void shortenShimanoBarcode(Line &line, const Split &)
{
    // Done before CatalogueWriter fits the barcode to its field, which takes characters off the
    // end instead.
    if (line.barcode.size() == 14)
        line.barcode.remove(0, 1);
}

// The description of three columns.
void vredesteinDescription(Line &line, const Split &split)
{
    // Empty columns keep their commas: "Band", "" and "28" give "Band,,28".
    line.description += u',' + trimmed(split.column(2)) + u',' + trimmed(split.column(5));
}

// Column 3 halved, to four decimals; a text that is no number is the price 0.
QString halvedOrNothing(const Layout &layout, Line &line, const Split &)
{
    // The reason returned is always empty, so a bad price does not leave the line out. "12,35"
    // gives 6.175.
    line.purchase = 0;
    if (const std::optional<double> v = parsePrice(line.purchaseText, layout.decimal))
        line.purchase = Rounding::roundHalfAway(*v / 2, 4);
    return QString();
}

// The description of two columns, joined without anything between them.
void huigeDescription(Line &line, const Split &split)
{
    // Each part is trimmed by itself, so "Bel " and "zwart" become "Belzwart".
    line.description += trimmed(split.column(2));
}

// The sale price may be written with a point; a barcode "00" + twelve digits keeps the twelve.
void specializedSaleAndBarcode(Line &line, const Split &)
{
    line.saleText = VervangScheiding(line.saleText, u'.', QStringLiteral(","));
    // The length is not checked: "0012345" becomes "12345", and what follows the twelfth kept
    // character is dropped.
    if (line.barcode.startsWith(QStringLiteral("00")))
        line.barcode = line.barcode.mid(2, 12);
}

// What has no parameter here (hooks, header lines, replaceOnlyGiven) keeps its default from Layout
// and is set through with.
Layout layout(const char *supplier, const char *routine, const char *levKey, QChar separator, QChar decimal,
              Column code, Column description, Column purchase, Column sale, Column barcode, Mode mode = Mode::Insert,
              int replaces = 0)
{
    Layout l;
    l.supplier = QString::fromLatin1(supplier);
    l.routine = QString::fromLatin1(routine);
    l.levKey = QString::fromLatin1(levKey);
    l.separator = separator;
    l.decimal = decimal;
    l.code = code;
    l.description = description;
    l.purchase = purchase;
    l.sale = sale;
    l.barcode = barcode;
    l.mode = mode;
    l.replaces = replaces;
    return l;
}

// Works on its own copy, so agu stays unchanged when the Fast Rider layout is derived from it.
template <class Change> Layout with(Layout l, Change change)
{
    change(l);
    return l;
}

QList<Layout> makeLayouts()
{
    using C = Column;
    const QChar tab(u'\t');
    const Layout agu = with(layout("Agu", "InlezenAgu", "AGU", tab, u',', C::at(2), C::at(4), C::at(14), C::at(32),
                                   C::at(7), Mode::Update, Prices | Barcode),
                            [](Layout &l) {
                                // The pick runs before the prices, so perUnit sees "12.50" already
                                // as "12,50".
                                l.pick = pointsToCommas;
                                l.prices = perUnit;
                            });
    return {
        layout("Juncker", "InlezenJuncker", "JUN", u',', u'.', C::at(0), C::at(1), C::at(2), C::at(3), C::last()),
        agu,
        with(layout("Rema", "InlezenRema", "REM", u';', u',', C::at(2), C::at(3), C::at(4), C::at(5), C::at(1)),
             [](Layout &l) { l.pick = dashesAreNoPrice; }),
        with(layout("Hulzebos", "InlezenHulzebos", "HUL", u';', u',', C::at(0), C::at(1), C::none(), C::at(3),
                    C::none()),
             [](Layout &l) { l.pick = saleOrRest; }),
        layout("Kruitbosch", "InlezenKruitbosch", "KRU", u';', u',', C::at(3), C::at(4), C::at(5), C::at(7), C::at(6),
               Mode::Update, Prices | Barcode),
        with(layout("Shimano", "InlezenShimano", "SHI", u';', u',', C::at(0), C::at(2), C::at(3),
                    C::lastIfExactly(4), C::at(1), Mode::Update, Prices | Barcode),
             [](Layout &l) {
                 l.pick = shortenShimanoBarcode;
                 // The sale price is read only from a line with exactly four separators; without
                 // this flag any other line would set the stored sale price to 0.
                 l.replaceOnlyGiven = true;
             }),
        layout("Augusta", "InlezenAugusta", "AUG", u';', u',', C::at(0), C::at(1), C::at(3), C::at(4),
               C::lastIfExactly(5)),
        with(layout("Vredestein", "InlezenVredestein", "VRE", u';', u',', C::at(0), C::at(1), C::at(8), C::at(7),
                    C::at(6), Mode::Update, Description | Prices | Barcode),
             [](Layout &l) { l.pick = vredesteinDescription; }),
        with(layout("PePeParts", "InlezenPePeParts", "PEP", u';', u',', C::at(0), C::at(1), C::at(3), C::none(),
                    C::none()),
             [](Layout &l) { l.prices = halvedOrNothing; }),
        layout("Doleweerd", "InlezenDoleweerd", "DOL", u';', u'.', C::at(0), C::at(1), C::last(), C::none(),
               C::none()),
        with(layout("Huige", "InlezenHuige", "HUI", u',', u'.', C::at(0), C::at(1), C::last(), C::none(), C::none()),
             [](Layout &l) { l.pick = huigeDescription; }),
        layout("Bouwman", "InlezenBouwman", "BOU", QChar(), u'.', C::positions(1, 17), C::positions(18, 50),
               C::positions(51, 59), C::none(), C::none()),
        layout("Broekhoff", "InlezenBroekhoff", "BRH", u';', u',', C::at(0), C::at(3), C::none(), C::at(4),
               C::none()),
        with(agu,
             [](Layout &l) {
                 // With its own supplier key, an article code that both suppliers use gives two
                 // separate rows.
                 l.supplier = QStringLiteral("Fast Rider");
                 l.routine = QStringLiteral("InlezenFastRider");
                 l.levKey = QStringLiteral("FAS");
             }),
        with(layout("Specialized", "InlezenSpecialized", "SPE", u';', u',', C::at(0), C::at(1), C::at(3), C::last(),
                    C::at(2), Mode::Update, Prices | Barcode),
             [](Layout &l) { l.pick = specializedSaleAndBarcode; }),
    };
}

} // namespace

// Built at the first call and kept for the program's run, so the pointers find returns and the
// layout reference a CatalogueWriter holds stay valid.
const QList<Layout> &layouts()
{
    static const QList<Layout> all = makeLayouts();
    return all;
}

const Layout *find(const QString &supplier)
{
    for (const Layout &l : layouts())
        if (l.supplier == supplier)
            return &l;
    return nullptr;
}

// Not part of layouts(), so find("Kruitbosch") gives the semicolon layout. Both use the key "KRU"
// and therefore write to the same supplier's rows.
const Layout &orderingExport()
{
    static const Layout l = with(layout("Kruitbosch", "Artikelen.txt", "KRU", u'^', u',', Column::at(0),
                                        Column::at(1), Column::at(2), Column::none(), Column::at(4), Mode::Update,
                                        Prices | Barcode),
                                 [](Layout &l) { l.headerLines = 1; });
    return l;
}

Outcome read(const Layout &layout, QStringView text)
{
    Outcome out;
    // A fixed-position layout has no separator: the split then only gives the whole line.
    const Split split(text, layout.separator.isNull() ? QChar(0xFFFF) : layout.separator);
    Line &line = out.line;
    // The description is taken first: when it is empty the line ends as Skipped, the kind an
    // Outcome starts with, before any hook or price check.
    line.description = take(layout.description, split, text);
    if (line.description.isEmpty())
        return out;
    line.code = take(layout.code, split, text);
    line.purchaseText = take(layout.purchase, split, text);
    line.saleText = take(layout.sale, split, text);
    line.barcode = take(layout.barcode, split, text);
    if (layout.pick)
        layout.pick(line, split);
    // A price hook stands in for convertBoth, so a price it does not set stays 0.
    const QString why = layout.prices ? layout.prices(layout, line, split) : convertBoth(layout, line);
    if (!why.isEmpty()) {
        out.kind = Outcome::Kind::LeftOut;
        out.reason = why;
        return out;
    }
    // No engine keeps a NUL character in a text.
    for (const QString *value : {&line.code, &line.description, &line.barcode})
        if (value->contains(QChar(0))) {
            // trimmed took NULs off the ends of each text, so this one was left from inside a
            // column.
            out.kind = Outcome::Kind::LeftOut;
            out.reason = QStringLiteral("de regel bevat een NUL-teken");
            return out;
        }
    out.kind = Outcome::Kind::Row;
    return out;
}

} // namespace CatalogueLayouts
