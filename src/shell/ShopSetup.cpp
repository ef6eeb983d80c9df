/*
 * Gives a new data folder its first records and settings, through plain inserts into the database
 * and one write to the ini file. The database functions count a table's rows before they insert,
 * and the settings function looks at each key, so a second run leaves what is already there alone.
 * The test is per table: a single row keeps the whole table as it is. The tables must exist
 * beforehand, and no function here starts a transaction of its own, so grouping the inserts is up
 * to the caller.
 */
#include "shell/ShopSetup.h"

#include "platform/db/Database.h"
#include "platform/sys/IniFile.h"
#include "shell/RovenaIni.h"

#include <QDate>
#include <QDir>

namespace
{

bool isEmpty(Database &db, const QString &table)
{
    // A table name cannot be bound as a parameter, so it goes into the statement's text as a
    // quoted identifier.
    return db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoteIdentifier(table)))
               .toInt() == 0;
}

} // namespace

void addShopCompany(Database &db, const QString &name, bool demo)
{
    // Any company record stops the insert, whatever its number, so the fixed number 1 below cannot
    // meet an existing one.
    if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"BEDRIJF\"")).toInt() > 0)
        return;
    if (!demo) {
        db.exec(QStringLiteral("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\") VALUES (1, ?)"), {name});
        return;
    }
    // The number 1 stands in the statement itself; the eleven values fill the other columns in the
    // order named. Address and telephone are repeated in the receipt lines of
    // writeStartingSettingsFile, so change them in both places.
    db.exec(QStringLiteral("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\", \"Contactpersoon\", \"Straat\", "
                           "\"Hsnr\", \"Postcode\", \"Plaats\", \"Telefoon\", \"Fax\", \"Bank\", \"Giro\", "
                           "\"BtwNr\") VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {name, QStringLiteral("J. de Vries"), QStringLiteral("Stationsstraat"), QStringLiteral("12"),
             QStringLiteral("3511AB"), QStringLiteral("Utrecht"), QStringLiteral("030-1234567"),
             QStringLiteral("030-1234568"), 123456789, 1234567, QStringLiteral("NL001234567B01")});
}

void fillShopSettingsTables(Database &db, bool demo)
{
    if (isEmpty(db, QStringLiteral("SYSTEEM"))) {
        // A real shop needs the row too, though it holds only zeros: the system settings form
        // changes an existing record and refuses when there is none.
        db.exec(
            QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
                           "VALUES (?, ?, ?, ?)"),
            demo ? QVariantList{2026000, 5000, 100, 45.0} : QVariantList{0, 0, 0, 0.0});
    }
    // Nummer is the text '0' here, not an integer. A layout record with another number also counts
    // as filled and keeps this one from being added.
    if (isEmpty(db, QStringLiteral("FACTLAY"))) {
        // The shop's block at the top right, the title and the customer's address at the left in an
        // envelope window; both end inside the address band, so the number rows follow below them.
        db.exec(QStringLiteral("INSERT INTO \"FACTLAY\" (\"Nummer\", \"Bed_REG\", \"Bed_KOL\", \"Adr_REG\", "
                               "\"Adr_KOL\", \"Kantlijn_Links\", \"Kantlijn_Rechts\", \"Factuurregels\", "
                               "\"Voetregel\") VALUES ('0', 1, 45, 3, 5, 2, 2, 6, ?)"),
                {demo ? QStringLiteral("Betaling binnen 14 dagen na factuurdatum.") : QString()});
    }
    if (demo && isEmpty(db, QStringLiteral("TEKST"))) {
        const QStringList texts{QStringLiteral("Bedankt voor uw aankoop!"),
                                QStringLiteral("Contant voldaan."), QStringLiteral("Per pin voldaan."),
                                QStringLiteral("Garantie volgens de garantiebepalingen van de fabrikant."),
                                QStringLiteral("Gratis eerste onderhoudsbeurt binnen 3 maanden.")};
        // The texts are numbered from 1 in list order, so the five get 1 to 5.
        for (int i = 0; i < texts.size(); ++i)
            db.exec(QStringLiteral("INSERT INTO \"TEKST\" (\"Nummer\", \"Tekst\") VALUES (?, ?)"),
                    {i + 1, texts[i]});
    }
    if (demo && isEmpty(db, QStringLiteral("PERSONL"))) {
        // The staff the workshop and the service turns name; no log-ins, so the demo opens without one.
        const QList<QVariantList> staff{
            {1, QStringLiteral("Piet Jansen"), QStringLiteral("Monteur"), 45.0},
            {2, QStringLiteral("Sanne de Boer"), QStringLiteral("Monteur"), 42.5},
            {3, QStringLiteral("Karim El Amrani"), QStringLiteral("Verkoop en kassa"), 0.0}};
        // Each row holds four values and the date is appended as the fifth; Plaats is a literal in
        // the statement and takes no value. The order in the staff list must therefore stay
        // Nummer, Naam, Opmerking, Tarief.
        for (const QVariantList &row : staff)
            db.exec(QStringLiteral("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\", \"Opmerking\", \"Tarief\", "
                                   "\"Plaats\", \"Indienst\") VALUES (?, ?, ?, ?, 'Utrecht', ?)"),
                    row + QVariantList{QDate(2019, 3, 1)});
    }
}

void writeStartingSettingsFile(const QString &dataFolder, const QString &shopName, bool demo)
{
    using namespace RovenaIni;
    QList<QPair<Key, QString>> values{
        {Btw0, QStringLiteral("0")}, {Btw1, QStringLiteral("21")}, {Btw2, QStringLiteral("9")}};
    if (demo) {
        // Amounts are written with a decimal comma and switches as JA or NEE, the texts the system
        // settings form shows and stores.
        values << QPair<Key, QString>{BtwSysteem, QStringLiteral("Marge")}
               << QPair<Key, QString>{Factuur, QStringLiteral("JA")}
               << QPair<Key, QString>{Service, QStringLiteral("JA")}
               << QPair<Key, QString>{Garantie, QStringLiteral("JA")}
               << QPair<Key, QString>{Verzekering, QStringLiteral("NEE")}
               << QPair<Key, QString>{FactuurAantal, QStringLiteral("1")}
               << QPair<Key, QString>{PolisAantal, QStringLiteral("1")}
               << QPair<Key, QString>{InkoopAantal, QStringLiteral("1")}
               << QPair<Key, QString>{InkVerklGrensFiets, QStringLiteral("500,00")}
               << QPair<Key, QString>{InkVerklGrensBromfiets, QStringLiteral("250,00")}
               << QPair<Key, QString>{MailCode1, QStringLiteral("Nieuwsbrief")}
               << QPair<Key, QString>{MailCode2, QStringLiteral("Voorjaarsactie")}
               << QPair<Key, QString>{MailCode3, QStringLiteral("Onderhoudsbeurt")}
               << QPair<Key, QString>{MailCode4, QStringLiteral("Wielrennen")}
               << QPair<Key, QString>{kassaKop(1), shopName}
               << QPair<Key, QString>{kassaKop(2), QStringLiteral("Stationsstraat 12, 3511AB Utrecht")}
               << QPair<Key, QString>{kassaKop(3), QStringLiteral("Tel. 030-1234567")}
               << QPair<Key, QString>{kassaVoet(1), QStringLiteral("Bedankt en tot ziens!")}
               // The cash-up prints its report on the demo's receipt printer.
               << QPair<Key, QString>{KassaKasopmaakBon, QStringLiteral("JA")}
               << QPair<Key, QString>{werkplaatsKop(1), shopName}
               << QPair<Key, QString>{werkplaatsKop(2), QStringLiteral("Werkplaats")};
    }
    RovenaSettings settings(QDir(dataFolder).filePath(QStringLiteral("rovena.ini")));
    QList<QPair<Key, QString>> missing;
    for (const auto &value : values) {
        // A file that already has Btw1, for instance, keeps its rate and still receives Btw0 and
        // Btw2.
        if (!settings.exists(value.first))
            missing << value;
    }
    // When every key is present there is no write at all.
    if (!missing.isEmpty())
        settings.write(missing);
}
