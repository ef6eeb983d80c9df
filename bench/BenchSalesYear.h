/*
 * Building a BenchSalesYear opens a database and fills it straight away, so a finished object
 * holds the whole year. Group, brand and customer rows go in first, then one pass over the
 * invoices writes each one's lines, header and payment. Every value is worked out from the
 * invoice's index by remainders, with no random numbers, so each run gets the same data.
 * Benchmarks then work through the public db and can take the matching report period from
 * salesPeriod().
 */
#pragma once

// A year of a busy shop for the benchmarks of the reports: 5,000 customers, 20,000 invoices of
// 2025 with 100,000 lines, paid at the counter or not, in number order through the year. A third
// are repair notes ("Particulier": two labour lines, three parts and a memo), a third bike sales
// (a new or used bike, every fourth with a trade-in, and parts), a third counter sales of parts.
// The lines carry their booking rows as the sales forms write them (Boeking "N").
#include "app/Modules.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/SalesLineFilter.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

class BenchSalesYear
{
public:
    static constexpr int Customers = 5000;
    static constexpr int Invoices = 20000;
    // A repair note or bike sale writes its own lines first and invoice() fills up with parts to
    // this number, so neither may write more than five itself.
    static constexpr int LinesPerInvoice = 5;
    static inline const QDate FirstDay{2025, 1, 1};

    // The day of an invoice: they are spread evenly over the year in number order.
    static QDate dayOf(int invoice) { return FirstDay.addDays(qint64(invoice - 1) * 365 / Invoices); }
    // dayOf() takes the place in the year counted from 1, not this number: invoice 250001 is
    // dayOf(1), 1 January, and 270000 is dayOf(20000), where 19999 * 365 / 20000 gives 364 days
    // on, 31 December.
    static constexpr int firstInvoice = 250001;

    // The fill clears nothing and uses fixed numbers, so the settings should point to an empty
    // database.
    explicit BenchSalesYear(const ConnectionSettings &settings) : db(std::make_unique<Database>(settings)) { fill(); }
    BenchSalesYear() : BenchSalesYear(ConnectionSettings::sqlite(dir().path())) {}

    // The one shop of the run on SQLite, made on first use.
    static BenchSalesYear &instance()
    {
        // The folder's static is completed while shop is still being built, so at exit it is
        // destroyed after shop: the database closes before its folder is removed.
        static BenchSalesYear shop;
        return shop;
    }

    std::unique_ptr<Database> db;

    // The year of the invoices as a sales report's period, typed as its form shows it.
    static SalesReportSelection salesPeriod()
    {
        // The dates and their texts are set separately and must be changed together, along with
        // FirstDay.
        SalesReportSelection s;
        s.from = FirstDay;
        s.to = QDate(2025, 12, 31);
        s.fromText = QStringLiteral("01-01-2025");
        s.toText = QStringLiteral("31-12-2025");
        return s;
    }

private:
    static QTemporaryDir &dir()
    {
        static QTemporaryDir d;
        return d;
    }

    void exec(const char *sql, const QVariantList &params) { db->exec(QString::fromLatin1(sql), params); }

    void fill()
    {
        declareModules();
        for (const TableDef &def : TableDefs::all())
            if (!def.optional)
                db->createTable(def);
        // One transaction spans all the inserts, some 240,000 rows, which spares a commit for
        // each.
        Transaction tx(*db);
        // Groups 1 to 3 fall under main group 1, 4 to 10 under 2, and 11 and 12 under 3. The lines
        // in invoice() rely on this split when they pick a group.
        for (int g = 1; g <= 12; ++g)
            exec("INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\", \"Rek_Nieuw\", \"Rek_Gebruikt\", "
                 "\"Rek_Inruil\") VALUES (?, ?, ?, ?, ?, ?)",
                 {g, QStringLiteral("Groep %1").arg(g), g <= 3 ? 1 : g <= 10 ? 2 : 3, QString::number(8000 + g * 10),
                  QString::number(8001 + g * 10), QString::number(8002 + g * 10)});
        for (int s = 1; s <= 40; ++s)
            exec("INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") VALUES (?, ?, ?, ?)",
                 {s, 1 + s % 12, 1, QStringLiteral("Subgroep %1").arg(s)});
        for (int m = 1; m <= 20; ++m)
            exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (?, ?)", {m, QStringLiteral("Merk %1").arg(m)});
        for (int k = 1; k <= Customers; ++k)
            exec("INSERT INTO \"KLANT\" (\"Nummer\", \"VoorNaam\", \"Naam\", \"Straat\", \"Hsnr\", \"Pc\", \"Plaats\", "
                 "\"Kengetal\", \"Telefoon\") VALUES (?, 'Piet', ?, 'Dorpsstraat', ?, '9712AB', ?, '050', '5551234')",
                 {k, QStringLiteral("Klant %1").arg(k), QString::number(k % 200), QStringLiteral("Plaats %1").arg(k % 50)});
        for (int i = 0; i < Invoices; ++i)
            invoice(firstInvoice + i, i);
        tx.commit();
    }

    void booking(int nummer, int volgNr, int klant, int hoofdgroep, int groep, double prijs, int btw)
    {
        exec("INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", \"Groep\", \"SubGroep\", "
             "\"Prijs\", \"InkoopPrijs\", \"BTW\", \"Belastenaan\", \"LeverancierNr\", \"Korting\", \"Boeking\") "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'N')",
             {nummer, volgNr, klant, hoofdgroep, groep, 1 + volgNr % 40, prijs, prijs * 0.6, btw, btw,
              volgNr == 2 ? 5.0 : 0.0});
    }

    void invoice(int nummer, int i)
    {
        // Customers come round in turn, so each of the 5,000 gets four invoices.
        const int klant = 1 + i % Customers;
        const QDate day = dayOf(i + 1);
        const int kind = i % 3; // 0 repair note, 1 bike sale, 2 counter sale
        double total = 0;
        int volgNr = 0;
        const auto part = [&](double prijs) {
            // Taken before the call below, which raises volgNr among its arguments, whose order of
            // evaluation is not fixed. With volgNr from 0 to 4 this gives groups 4 to 8, all in
            // main group 2.
            const int group = 4 + volgNr % 7;
            booking(nummer, ++volgNr, klant, 2, group, prijs, 1);
            // volgNr is already raised here, so the booking row and this detail row share one line
            // number.
            exec("INSERT INTO \"RGLONDER\" (\"FactuurNr\", \"VolgNr\", \"ArtikelNr\", \"Omschrijving\", \"Prys\", "
                 "\"Btw\") VALUES (?, ?, ?, ?, ?, 1)",
                 {nummer, volgNr, QStringLiteral("A%1").arg(i % 3000), QStringLiteral("1xOnderdeel %1").arg(i % 3000),
                  prijs});
            total += prijs;
        };
        if (kind == 0) {
            for (const char *work : {"Remmen afstellen", "Kleine onderhoudsbeurt"}) {
                // The first job costs 19.95 in group 11, the second 29.95 in group 12.
                const double prijs = 19.95 + volgNr * 10;
                const int group = 11 + volgNr % 2;
                booking(nummer, ++volgNr, klant, 3, group, prijs, 2);
                exec("INSERT INTO \"RGLWERKP\" (\"FactuurNr\", \"VolgNr\", \"CodeNr\", \"Omschrijving\", \"Prys\", "
                     "\"Tijd\", \"Btw\") VALUES (?, ?, 1, ?, ?, 20, 2)",
                     {nummer, volgNr, QString::fromLatin1(work), prijs});
                total += prijs;
            }
        } else if (kind == 1) {
            // Together with i % 3 == 1 this holds for i = 1, 13, 25 and so on. Invoice i = 1 sells
            // a used bike at 500, takes one in at -150 and adds parts of 7.95, 8.95 and 9.95, a
            // total of 376.85.
            const bool tradeIn = i % 4 == 1;
            const double prijs = 499 + i % 1500;
            const std::pair<const char *, double> bikes[] = {{i % 5 == 1 ? "Gebruikt" : "Nieuw", prijs},
                                                             {"Inruil", -150.0}};
            for (int b = 0; b < (tradeIn ? 2 : 1); ++b) {
                booking(nummer, ++volgNr, klant, 1, 1 + i % 3, bikes[b].second, 1);
                exec("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"ArtikelNr\", \"SpecificatieNr\", \"Merk\", "
                     "\"Type\", \"Uitvoering\", \"Kleur\", \"Soort\", \"ArtikelSoort\", \"FrameHoogte\", \"Wielmaat\", "
                     "\"Prys\", \"FrameNr\", \"Slotmerk\", \"Slottype\", \"SlotNr\", \"SleutelNr\", \"Verzekering\", "
                     "\"Garantie\") VALUES (?, ?, ?, 1, ?, 'Type', 'Dames', 'Zwart', 'Stadsfiets', ?, '53', 28, ?, ?, "
                     "'AXA', 'Defender', 'S-1', 'K-1', 'N', 'J')",
                     {nummer, volgNr, QStringLiteral("F%1").arg(i % 400), 1 + i % 20, QString::fromLatin1(bikes[b].first),
                      bikes[b].second, QStringLiteral("FR%1").arg(nummer)});
                total += bikes[b].second;
            }
        }
        // part() raises volgNr through its reference capture, which ends the loop.
        while (volgNr < LinesPerInvoice)
            part(4.95 + (i + volgNr) % 60);
        // The header follows the lines because its amount is the total they add up.
        exec("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Afleverdatum\", \"Status\", \"Bedrag\", "
             "\"Soort\", \"Korting_Arbeid\", \"Korting_Materiaal\", \"Korting_Tweewielers\", \"Memo\") "
             "VALUES (?, ?, ?, ?, 1, ?, ?, 0, 0, 0, ?)",
             {nummer, klant, day, day, total, kind == 0 ? QStringLiteral("Particulier") : QStringLiteral("P"),
              kind == 0 ? QStringLiteral("Klant meldt: remmen piepen, achterlicht werkt niet. Band achter zacht.")
                        : QString()});
        // By i % 4: 0 pays in full in cash, 1 in full by "Pin", 2 half in cash, and 3 gets no
        // payment row and stays unpaid.
        if (i % 4 != 3)
            exec("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Datum\", \"Bedrag\", \"Betaalwijze\") VALUES (?, ?, ?, ?)",
                 {nummer, day, i % 4 == 2 ? total / 2 : total, i % 2 ? QStringLiteral("Pin") : QStringLiteral("Kontant")});
    }
};
