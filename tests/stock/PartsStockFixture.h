/*
 * Seeds the groups, subgroups, suppliers and VAT rates that the parts tests refer to by number or
 * by name, and gives them direct access to single article fields and ini values. Tests derive from
 * it and add their own articles after SetUp.
 */
#pragma once

#include "CatalogueFixture.h"
#include "shell/RovenaIni.h"

// A shop with parts groups, subgroups and suppliers for the parts stock form and its reports.
class PartsStockFixture : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // Group 1 falls under main group 1, the others under 2, so a list of parts groups must
        // leave "Fietsen" out.
        for (const auto &[nummer, naam, hoofdgroep] :
             {std::tuple{1, "Fietsen", 1}, std::tuple{20, "Banden", 2}, std::tuple{21, "Verlichting", 2}})
            db().exec(QStringLiteral(
                          "INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\") VALUES (?, ?, ?)"),
                      {nummer, naam, hoofdgroep});
        // "Overig" is a subgroup of both parts groups.
        for (const auto &[nummer, groep, naam] :
             {std::tuple{201, 20, "Buitenbanden"}, std::tuple{202, 20, "Overig"},
              std::tuple{211, 21, "Overig"}, std::tuple{212, 21, "Koplampen"}})
            db().exec(
                QStringLiteral(
                    "INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") "
                    "VALUES (?, ?, 2, ?)"),
                {nummer, groep, naam});
        // Articles refer to a supplier in two ways: LevKey is half of their key, Nummer is what
        // Leverancier1 to 3 store.
        for (const auto &[nummer, naam, levKey] :
             {std::tuple{1, "GAZELLE", "GAZ"}, std::tuple{2, "Hulshof", "HUL"},
              std::tuple{3, "Sparta", "SPA"}})
            db().exec(
                QStringLiteral("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\") VALUES (?, ?, ?)"),
                {nummer, naam, levKey});
        // The digit in the key is what an article stores in Btw: "9%" is stored as 1.
        writeIni("FINANCIEEL", "BTW0", "0%");
        writeIni("FINANCIEEL", "BTW1", "9%");
        writeIni("FINANCIEEL", "BTW2", "21%");
    }
    QVariant article(const QString &code, const QString &levKey, const QString &field)
    {
        // A placeholder can bind only values, so the column name is put into the text as a quoted
        // identifier.
        return db().selectValue(
            QStringLiteral("SELECT %1 FROM \"ARTIKEL\" WHERE \"Code\" = ? AND \"LevKey\" = ?")
                .arg(Database::quoteIdentifier(field)),
            {code, levKey});
    }
    void setArticle(const QString &code, const QString &levKey, const QString &field, const QVariant &value)
    {
        // With a key that matches no article the update changes nothing and raises no error.
        db().exec(QStringLiteral("UPDATE \"ARTIKEL\" SET %1 = ? WHERE \"Code\" = ? AND \"LevKey\" = ?")
                      .arg(Database::quoteIdentifier(field)),
                  {value, code, levKey});
    }
    QString iniValue(const RovenaIni::Key &key) { return RovenaSettings(iniPath()).read(key); }
};
