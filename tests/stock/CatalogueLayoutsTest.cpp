#include "stock/CatalogueLayouts.h"

#include <gtest/gtest.h>

using namespace CatalogueLayouts;
using Kind = Outcome::Kind;

namespace
{

struct Golden {
    const char *supplier; // "" for the ordering-system export
    QString line;
    Kind kind;
    const char *code = "";
    const char *description = "";
    double purchase = 0;
    double sale = 0;
    const char *barcode = "";
};

// An Agu or Fast Rider line: tab-separated, code in column 2, description 4, barcode 7, prices 14
// and 32, unit count 40 (a column counts only when a tab follows it).
QString aguLine(const QString &purchase, const QString &sale, const QString &units)
{
    QStringList columns(42, QString());
    columns[2] = "AG-100";
    columns[4] = " Regenjas  ";
    columns[7] = "8717000000017";
    columns[14] = purchase;
    columns[32] = sale;
    columns[40] = units;
    return columns.join(u'\t');
}

// Bouwman: code at 1-17, description at 18-50, purchase price at 51-59.
QString bouwmanLine(const QString &code, const QString &description, const QString &price)
{
    return code.leftJustified(17, u' ') + description.leftJustified(33, u' ') + price;
}

const Layout &layoutOf(const char *supplier)
{
    if (!*supplier)
        return orderingExport();
    const Layout *l = find(QString::fromLatin1(supplier));
    EXPECT_NE(l, nullptr) << supplier;
    return *l;
}

} // namespace

TEST(CatalogueLayoutsTest, GoldenLinesOfEveryLayout)
{
    const Golden cases[] = {
        // A column counts only when the separator after it exists: seven ";" leave no sale price.
        {"Kruitbosch", "a;b;c;K-1;Ketting;11,40;8715560001450;22,95", Kind::Row, "K-1", "Ketting", 11.40, 0,
         "8715560001450"},
        {"Kruitbosch", "a;b;c;K-1;Ketting;11,40;8715560001450;22,95;", Kind::Row, "K-1", "Ketting", 11.40, 22.95,
         "8715560001450"},
        // Three commas: the fourth column is the rest of the line, the barcode; no sale price.
        {"Juncker", "J-1, Bel ,1.45,8712340001594", Kind::Row, "J-1", "Bel", 1.45, 0, "8712340001594"},
        {"Juncker", "J-1,Bel,1.45,3.50,8712340001594", Kind::Row, "J-1", "Bel", 1.45, 3.50, "8712340001594"},
        {"Rema", "x;8712;R-1;Slot;----;----;", Kind::Row, "R-1", "Slot", 0, 0, "8712"},
        {"Rema", "x;8712;R-1;Slot;4,10;8,95;", Kind::Row, "R-1", "Slot", 4.10, 8.95, "8712"},
        // The sale price is also the rest of a line with exactly three ";".
        {"Hulzebos", "H-1;Band;x;14,95", Kind::Row, "H-1", "Band", 0, 14.95},
        {"Hulzebos", "H-1;Band;x;14,95;y", Kind::Row, "H-1", "Band", 0, 14.95},
        {"Hulzebos", "H-1;Band;x", Kind::Row, "H-1", "Band", 0, 0},
        // Fourteen digits keep the last thirteen; the sale price only with exactly four ";".
        {"Shimano", "S-1;12345678901234;Cassette;15,30;28,95", Kind::Row, "S-1", "Cassette", 15.30, 28.95,
         "2345678901234"},
        {"Shimano", "S-1;1234567890123;Cassette;15,30;28,95;", Kind::Row, "S-1", "Cassette", 15.30, 0,
         "1234567890123"},
        {"Augusta", "A-1;Stuur;x;12,00;24,00;8710000000011", Kind::Row, "A-1", "Stuur", 12, 24, "8710000000011"},
        {"Augusta", "A-1;Stuur;x;12,00;24,00;8710000000011;", Kind::Row, "A-1", "Stuur", 12, 24, ""},
        {"Vredestein", "V-1; Band ; 28-622 ;x;y; zwart ;8714;19,95;12,50;", Kind::Row, "V-1", "Band,28-622,zwart",
         12.50, 19.95, "8714"},
        {"PePeParts", "P-1;Spaak;x;3,33;", Kind::Row, "P-1", "Spaak", 1.665},
        {"PePeParts", "P-1;Spaak;x;op aanvraag;", Kind::Row, "P-1", "Spaak", 0},
        {"Doleweerd", "D-1;Pomp;12.5", Kind::Row, "D-1", "Pomp", 12.5},
        {"Huige", "H-1, Bel , rood ,2.50", Kind::Row, "H-1", "Belrood", 2.5},
        {"Huige", "H-1,Bel,2.50", Kind::Row, "H-1", "Bel", 2.5},
        {"Bouwman", bouwmanLine("B-1", "Zadel comfort", "    12.50"), Kind::Row, "B-1", "Zadel comfort", 12.5},
        {"Bouwman", bouwmanLine("B-1", "Zadel comfort", "").trimmed(), Kind::Row, "B-1", "Zadel comfort", 0},
        {"Bouwman", "", Kind::Skipped},
        {"Broekhoff", "B-1;x;y;Spatbord;9,95;", Kind::Row, "B-1", "Spatbord", 0, 9.95},
        // "00" and twelve digits keep the twelve; the sale price may be written with a point.
        {"Specialized", "SP-1;Helm;00123456789012;45,00;89.95", Kind::Row, "SP-1", "Helm", 45, 89.95,
         "123456789012"},
        {"Specialized", "SP-1;Helm;8712345678906;45,00;89,95", Kind::Row, "SP-1", "Helm", 45, 89.95,
         "8712345678906"},
        // The listed price 12.34 for ten units: 1,23 each.
        {"Agu", aguLine("12.34", "2 . 95", "10"), Kind::Row, "AG-100", "Regenjas", 1.23, 2.95, "8717000000017"},
        {"Agu", aguLine("12.34", "", ""), Kind::Row, "AG-100", "Regenjas", 12.34, 0, "8717000000017"},
        {"Fast Rider", aguLine("7,5", "15", "3"), Kind::Row, "AG-100", "Regenjas", 2.5, 15, "8717000000017"},
        {"Agu", aguLine("12.34", "", "0"), Kind::LeftOut},
        {"Fast Rider", aguLine("12.34", "", "tien"), Kind::LeftOut},
        {"", "K-1^Ketting^11,40^x^8715560001450^", Kind::Row, "K-1", "Ketting", 11.40, 0, "8715560001450"},
        // Four "^": field 4 has no "^" after it.
        {"", "K-1^Ketting^11,40^x^8715560001450", Kind::Row, "K-1", "Ketting", 11.40, 0, ""},
        // A header without a description is passed over; one with a description must convert.
        {"Juncker", "Code,,Inkoop,Verkoop,Barcode", Kind::Skipped},
        {"Juncker", "Code,Omschrijving,Inkoop,Verkoop,Barcode", Kind::LeftOut},
        // A comma is no decimal mark of a layout with points, nor a point of one with commas.
        {"Doleweerd", "D-1;Pomp;12,50", Kind::LeftOut},
        {"Rema", "x;8712;R-1;Slot;4.10;8,95;", Kind::LeftOut},
        {"Kruitbosch", QStringLiteral("a;b;c;K-1;Ket") + QChar(0) + "ting;1,00;8715;2,00;", Kind::LeftOut},
    };
    for (const Golden &c : cases) {
        const Outcome out = read(layoutOf(c.supplier), c.line);
        SCOPED_TRACE(std::string(c.supplier) + ": " + c.line.toStdString());
        ASSERT_EQ(out.kind, c.kind) << out.reason.toStdString();
        if (c.kind == Kind::LeftOut)
            EXPECT_FALSE(out.reason.isEmpty());
        if (c.kind != Kind::Row)
            continue;
        EXPECT_EQ(out.line.code, c.code);
        EXPECT_EQ(out.line.description, c.description);
        EXPECT_DOUBLE_EQ(out.line.purchase, c.purchase);
        EXPECT_DOUBLE_EQ(out.line.sale, c.sale);
        EXPECT_EQ(out.line.barcode, c.barcode);
    }
}

TEST(CatalogueLayoutsTest, FifteenReadersChosenByTheirExactNameEachUnderItsOwnKey)
{
    EXPECT_EQ(layouts().size(), 15);
    QStringList keys;
    for (const Layout &l : layouts())
        keys << l.levKey;
    EXPECT_EQ(keys, QStringList({"JUN", "AGU", "REM", "HUL", "KRU", "SHI", "AUG", "VRE", "PEP", "DOL", "HUI", "BOU",
                                 "BRH", "FAS", "SPE"}));
    EXPECT_EQ(find("juncker"), nullptr);
    EXPECT_EQ(find("Fast Rider")->routine, "InlezenFastRider");
    EXPECT_EQ(orderingExport().levKey, "KRU");
}
