#pragma once

#include "ReportsFixture.h"

#include <QDate>

// A month of two-wheeler lines, March 2026, for the sales reports. Two groups of the bikes' main
// group, one of them named like a parts group with a lower number; brand 9 has no MERKEN row.
//   101/1 01-03 P  Gazelle Orange C7  Nieuw    1000,00 (korting 50)  kept by default
//   102/1 31-03 P  Batavus Mambo N7   Nieuw     800,00 (Sportfietsen) kept
//   103/1 28-02 P  Gazelle Orange C7  Nieuw     900,00                before the period
//   104/1 01-04 P  Gazelle Orange C7  Nieuw     900,00                after the period
//   105/1 15-03 P  (open order)       Nieuw     900,00                status 0
//   106/1 10-03 B  Batavus Sport 3    Gebruikt  400,00                a used bike sold
//   106/2 10-03 B  Batavus Sport 3    Inruil   -150,00                a trade-in
//   107/1 12-03 P  Gazelle Orange C7  Nieuw   -1000,00                a credited new bike
//   108/1 14-03 Particulier  brand 9 Kids 20  Gebr  300,00 (group 3)  an old used kind
//   109/1 16-03 P  Batavus Finez      Inr       200,00 (group 3)      an old trade-in kind, sold
//   110/1 18-03 P  Gazelle Orange C8  Gb       -100,00 (parts group)  an old used kind, taken in
//   111/1 20-03 P  Gazelle Ultimate   Nw       1234,50 (customer 2)
template <class Engine> class SalesReportFixture : public ReportsFixture<Engine>
{
protected:
    using ReportsFixture<Engine>::exec;

    void fill() override
    {
        exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"Plaats\", \"Telefoon\") VALUES "
             "(1, 'Jansen', 'Groningen', '0505551234'), (2, 'Bakker', 'Haren', '0505559876')");
        exec("INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\") VALUES "
             "(1, 'Fietsen', 2), (2, 'Fietsen', 1), (3, 'Bromfietsen', 1)");
        exec("INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") VALUES "
             "(11, 1, 2, 'Stadsfietsen'), (21, 2, 1, 'Stadsfietsen'), (22, 2, 1, 'Sportfietsen'), "
             "(31, 3, 1, 'Scooters')");
        exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (1, 'Gazelle'), (2, 'Batavus')");
        const QDate march(2026, 3, 1);
        line({101, march, 1, "P"}, {1, 1, "Orange C7", "Nieuw", 1000, 50});
        line({102, QDate(2026, 3, 31), 1, "P"}, {1, 2, "Mambo N7", "Nieuw", 800, 0, 2, 22});
        line({103, QDate(2026, 2, 28), 1, "P"}, {1, 1, "Orange C7", "Nieuw", 900});
        line({104, QDate(2026, 4, 1), 1, "P"}, {1, 1, "Orange C7", "Nieuw", 900});
        line({105, march.addDays(14), 0, "P"}, {1, 1, "Orange C7", "Nieuw", 900});
        line({106, march.addDays(9), 1, "B"}, {1, 2, "Sport 3", "Gebruikt", 400});
        line({106, march.addDays(9), 1, "B"}, {2, 2, "Sport 3", "Inruil", -150}, false);
        line({107, march.addDays(11), 1, "P"}, {1, 1, "Orange C7", "Nieuw", -1000});
        line({108, march.addDays(13), 1, "Particulier"}, {1, 9, "Kids 20", "Gebr", 300, 0, 3, 31});
        line({109, march.addDays(15), 1, "P"}, {1, 2, "Finez", "Inr", 200, 0, 3, 31});
        line({110, march.addDays(17), 1, "P"}, {1, 1, "Orange C8", "Gb", -100, 0, 1, 11});
        line({111, march.addDays(19), 1, "P", 2}, {1, 1, "Ultimate", "Nw", 1234.5});
    }

    // For a test that writes lines of its own.
    void removeTheMonthsLines()
    {
        for (const char *table : {"RGL2WIEL", "FACTRGL", "FACTUUR"})
            this->db().exec(QStringLiteral("DELETE FROM \"%1\"").arg(QString::fromLatin1(table)));
    }

    struct Header {
        int nummer;
        QDate afgeleverd;
        int status;
        const char *soort;
        int klant = 1;
    };
    struct Line {
        int volgNr;
        int merk;
        const char *type;
        const char *artikelSoort;
        double prijs;
        double korting = 0;
        int groep = 2;
        int subGroep = 21;
    };
    void line(const Header &h, const Line &l, bool newHeader = true)
    {
        if (newHeader)
            exec("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Afleverdatum\", \"Status\", "
                 "\"Soort\") "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {h.nummer, h.klant, h.afgeleverd, h.afgeleverd, h.status, h.soort});
        exec("INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", \"Groep\", "
             "\"SubGroep\", "
             "\"Prijs\", \"Korting\", \"Boeking\") VALUES (?, ?, ?, 1, ?, ?, ?, ?, 'N')",
             {h.nummer, l.volgNr, h.klant, l.groep, l.subGroep, l.prijs, l.korting});
        exec("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"Merk\", \"Type\", \"Uitvoering\", "
             "\"Kleur\", "
             "\"Soort\", \"ArtikelSoort\", \"FrameHoogte\", \"Wielmaat\", \"Prys\", \"InkoopPrys\", "
             "\"Verzekering\") "
             "VALUES (?, ?, ?, ?, 'Dames', 'Zwart', 'Stadsfiets', ?, '53', 28, ?, ?, 'N')",
             {h.nummer, l.volgNr, l.merk, l.type, l.artikelSoort, l.prijs,
              l.prijs > 0 ? l.prijs * 0.6 : -l.prijs});
    }
};
