#pragma once

// A year of a busy shop's three tills for the benchmarks of the cash office: 30,000 receipts of
// 2025 with 90,000 lines, in number order through the year, as the till writes them. Of every 50
// receipts one is a no-sale ("NulBon", no lines), one deleted ("Verwijderd", lines kept), one lapsed
// ("Vervallen", no lines, totals 0), one still open ("Open") and 46 are settled ("Afgerekend"); two
// of the settled carry six lines, so the lines stay three a receipt on average.
// Settled receipts are paid "Kontant" (with change), "Pin" or one of the other kinds; every
// twentieth is split over "Pin" and "Kontant". Lines have VAT codes 0, 1 and 2 (rates 21 and 9),
// VAT rounded to cents per line, a purchase price on articles, a return now and then and an invoice
// paid at the till on one receipt in a hundred. Every day has its cash in and out (a negative "Uit"
// now and then), and a closed session per till. Staff 1 to 4; cashier 9 has no staff row. GrbRek
// holds a few subgroups' accounts (one with an empty and one with a 0 account); the other subgroups
// have none.
#include "app/Modules.h"
#include "platform/core/Money.h"
#include "platform/core/WeekNummer.h"
#include "platform/db/Database.h"
#include "platform/db/TableDef.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>
#include <memory>

class BenchTillYear
{
public:
    static constexpr int Receipts = 30000;
    static constexpr int Tills = 3;
    static constexpr int Subgroups = 40;
    static constexpr double Btw1 = 21;
    static constexpr double Btw2 = 9;
    static inline const QDate FirstDay{2025, 1, 1};
    static inline const QDate LastDay{2025, 12, 31};

    // The day of a receipt: they are spread evenly over the year in number order.
    static QDate dayOf(int bonnummer) { return FirstDay.addDays(qint64(bonnummer - 1) * 365 / Receipts); }
    // The group a subgroup belongs to (SUBGROEP's Groepnr), and that group's main group.
    static int groupOf(int subgroep) { return 1 + subgroep % 12; }
    static int mainGroupOf(int groep) { return groep <= 3 ? 1 : groep <= 10 ? 2 : 3; }

    explicit BenchTillYear(const ConnectionSettings &settings) : db(std::make_unique<Database>(settings))
    {
        fill(*db);
    }
    BenchTillYear() : BenchTillYear(ConnectionSettings::sqlite(dir().path())) {}

    // The one shop of the run on SQLite, made on first use.
    static BenchTillYear &instance()
    {
        static BenchTillYear shop;
        return shop;
    }

    // Creates every table (GrbRek too) in db and fills the year, in one transaction.
    static void fill(Database &db)
    {
        declareModules();
        for (const TableDef &def : TableDefs::all())
            if (!def.optional || def.name == QLatin1String("GrbRek"))
                db.createTable(def);
        Transaction tx(db);
        masterData(db);
        for (int bon = 1; bon <= Receipts; ++bon)
            receipt(db, bon);
        for (QDate day = FirstDay; day <= LastDay; day = day.addDays(1))
            cashDay(db, day);
        tx.commit();
    }

    std::unique_ptr<Database> db;

private:
    static QTemporaryDir &dir()
    {
        static QTemporaryDir d;
        return d;
    }

    static void exec(Database &db, const char *sql, const QVariantList &params)
    {
        db.exec(QString::fromLatin1(sql), params);
    }

    static void masterData(Database &db)
    {
        exec(db, "INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\") VALUES (1, ?)",
             {QStringLiteral("Rijwielhandel De Bank")});
        const char *staff[] = {"Anja de Vries", "Karim Bouzid", "Piet Jansen", "Els Bakker"};
        for (int p = 1; p <= 4; ++p)
            exec(db, "INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\") VALUES (?, ?)",
                 {p, QString::fromLatin1(staff[p - 1])});
        for (int g = 1; g <= 12; ++g)
            exec(db, "INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\") VALUES (?, ?, ?)",
                 {g, QStringLiteral("Groep %1").arg(g), mainGroupOf(g)});
        for (int s = 1; s <= Subgroups; ++s)
            exec(db,
                 "INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") VALUES "
                 "(?, ?, ?, ?)",
                 {s, groupOf(s), mainGroupOf(groupOf(s)), QStringLiteral("Subgroep %1").arg(s)});
        // Accounts for subgroups 1 to 6: 5 leaves its revenue account empty, 6 has a VAT account 0.
        for (int s = 1; s <= 6; ++s)
            exec(db,
                 "INSERT INTO \"GrbRek\" (\"SubgroepNr\", \"RekNrOmzet\", \"RekNrBtw\", \"RekNrInkoop\", "
                 "\"RekNrVoorraad\") VALUES (?, ?, ?, ?, ?)",
                 {s, s == 5 ? QVariant() : QVariant(8000 + s * 10), s == 6 ? 0 : 1500 + s, 7000 + s * 10,
                  3000 + s * 10});
    }

    static QString status(int bon)
    {
        switch (bon % 50) {
        case 1:
            return QStringLiteral("NulBon");
        case 2:
            return QStringLiteral("Verwijderd");
        case 3:
            return QStringLiteral("Vervallen");
        case 4:
            return QStringLiteral("Open");
        default:
            return QStringLiteral("Afgerekend");
        }
    }

    static int lineCount(int bon)
    {
        const int slot = bon % 50;
        if (slot == 1 || slot == 3)
            return 0;
        return slot == 5 || slot == 6 ? 6 : 3;
    }

    static void receipt(Database &db, int bon)
    {
        const QDate datum = dayOf(bon);
        // Opening hours 9:00 to 18:00, in order through the day.
        const int firstOfDay = int((qint64(datum.dayOfYear() - 1) * Receipts + 364) / 365) + 1;
        const QTime tijd = QTime(9, 0).addSecs((bon - firstOfDay) * 397 % (9 * 3600));
        const int kassaNr = 1 + bon % Tills;
        const int bediende = bon % 97 == 0 ? 9 : 1 + bon % 4;
        const QString st = status(bon);

        Money total, basisNul, basisLaag, basisHoog, btwLaag, btwHoog, inkoop;
        const int lines = lineCount(bon);
        for (int r = 1; r <= lines; ++r) {
            const int n = bon * 7 + r;
            const int subgroep = 1 + n % Subgroups;
            const int groep = groupOf(subgroep);
            const bool labour = mainGroupOf(groep) == 3;
            const bool invoice = r == 1 && bon % 100 == 7;
            const int aantal = (n % 40 == 0 ? -1 : 1) * (1 + n % 3);
            const Money prijs = Money::fromCents(invoice ? 24900 + bon % 500 * 100 : 195 + (n * 37) % 4800);
            const Money totaal = prijs * aantal;
            const int btwCode = n % 10 == 0 ? 0 : n % 10 <= 2 ? 2 : 1;
            const Money btw = btwCode == 0 ? Money() : totaal.vatIncluded(btwCode == 1 ? Btw1 : Btw2);
            const Money inkoopprijs = labour ? Money() : Money::fromCents(prijs.cents() * 6 / 10);
            total += totaal;
            inkoop += inkoopprijs * aantal;
            if (btwCode == 0)
                basisNul += totaal;
            else if (btwCode == 1)
                basisHoog += totaal, btwHoog += btw;
            else
                basisLaag += totaal, btwLaag += btw;
            exec(db,
                 "INSERT INTO \"Kassargl\" (\"Bonnummer\", \"Bonregel\", \"Datum\", \"Tijd\", \"Bediende\", "
                 "\"KassaNr\", "
                 "\"ArtikelCode\", \"LevKey\", \"Omschrijving\", \"Aantal\", \"Prijs\", \"Totaal\", "
                 "\"Korting\", "
                 "\"BtwBedr\", \"BtwCode\", \"Inkoopprijs\", \"Barcode\", \"HfdGroep\", \"Groep\", "
                 "\"Subgroep\", "
                 "\"Kassagroep\", \"Klant\", \"FactuurNr\", \"FactuurVolgNr\", \"Grootboekrek\", "
                 "\"SpecificatieNr\") "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, '1', ?, ?, ?, '', 0)",
                 {bon,
                  r,
                  datum,
                  tijd,
                  bediende,
                  kassaNr,
                  labour ? QString()
                         : QStringLiteral("%1-%2").arg(10 + n % 80).arg(n % 9000, 4, 10, QLatin1Char('0')),
                  labour || invoice ? QString() : QStringLiteral("JUN"),
                  invoice  ? QStringLiteral("Factuur %1").arg(300000 + bon)
                  : labour ? QStringLiteral("Werkzaamheden %1").arg(subgroep)
                           : QStringLiteral("Onderdeel %1 subgroep %2").arg(n % 9000).arg(subgroep),
                  aantal,
                  prijs.toDouble(),
                  totaal.toDouble(),
                  btw.toDouble(),
                  btwCode,
                  inkoopprijs.toDouble(),
                  labour || invoice ? QString()
                                    : QStringLiteral("87123%1").arg(n % 10000000, 8, 10, QLatin1Char('0')),
                  mainGroupOf(groep),
                  groep,
                  subgroep,
                  invoice ? 1 + bon % 5000 : 0,
                  invoice ? 300000 + bon : 0,
                  invoice ? 1 : 0});
        }

        QString kind1, kind2;
        Money paid1 = total, paid2, change;
        if (st == QLatin1String("Afgerekend")) {
            static const char *others[] = {"Mastercard", "Op rekening", "Bonnen", "Visacard", "Chipkaart"};
            const int slot = bon % 20;
            if (slot == 9 && total.cents() > 1000) {
                kind1 = QStringLiteral("Pin");
                paid1 = Money::fromCents(1000);
                kind2 = QStringLiteral("Kontant");
                paid2 = total - paid1;
            } else if (slot < 9) {
                kind1 = QStringLiteral("Kontant");
                // Tendered in whole fives.
                const qint64 tendered = total.cents() > 0 ? (total.cents() + 499) / 500 * 500 : total.cents();
                change = Money::fromCents(tendered) - total;
            } else if (slot < 18) {
                kind1 = QStringLiteral("Pin");
            } else {
                kind1 = QString::fromLatin1(others[bon / 20 % 5]);
            }
        } else if (st == QLatin1String("NulBon")) {
            kind1 = QStringLiteral("NulBon");
            paid1 = Money();
        } else if (st != QLatin1String("Open")) {
            kind1 = QStringLiteral("*******");
            paid1 = Money();
        } else {
            paid1 = Money();
        }
        if (st == QLatin1String("Vervallen"))
            total = basisNul = basisLaag = basisHoog = btwLaag = btwHoog = inkoop = Money();
        // A header without lines keeps its totals empty, as the till leaves them.
        const auto amount = [lines](Money m) { return lines == 0 ? QVariant() : QVariant(m.toDouble()); };
        const bool zeroed = st == QLatin1String("Vervallen");
        const auto headerTotal = [&](Money m) { return zeroed ? QVariant(0.0) : amount(m); };
        exec(db,
             "INSERT INTO \"Kassahfd\" (\"Bonnummer\", \"Datum\", \"Tijd\", \"WeekNr\", \"Bediende\", "
             "\"KassaNr\", "
             "\"TotBedrag\", \"TotBasisNul\", \"TotBasisLaag\", \"TotBasisHoog\", \"TotBtwLaag\", "
             "\"TotBtwHoog\", "
             "\"TotKorting\", \"TotInkoop\", \"Betaalwijze1\", \"BedrBetw1\", \"Betaalwijze2\", "
             "\"BedrBetw2\", "
             "\"Betaalwijze3\", \"BedrBetw3\", \"Wisselgeld\", \"Status\") "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {bon,
              datum,
              tijd,
              WeekNummer(datum),
              bediende,
              kassaNr,
              headerTotal(total),
              headerTotal(basisNul),
              headerTotal(basisLaag),
              headerTotal(basisHoog),
              headerTotal(btwLaag),
              headerTotal(btwHoog),
              headerTotal(Money()),
              headerTotal(inkoop),
              kind1,
              paid1.toDouble(),
              kind2,
              paid2.toDouble(),
              QString(),
              0.0,
              change.toDouble(),
              st});
    }

    static void cashDay(Database &db, const QDate &day)
    {
        const int week = WeekNummer(day);
        const int d = day.dayOfYear();
        struct Movement {
            const char *tijd, *inUit;
            double bedrag;
            const char *omschrijving;
            int kassaNr;
        };
        QList<Movement> movements{{"09:02:40", "In", 50.0, "Wisselgeld van de bank", 1}};
        if (d % 3 == 0)
            movements.append({"13:15:08", "Uit", 12.5 + d % 7, "Koffie en melk", 2});
        if (d % 30 == 0)
            movements.append({"16:40:00", "Uit", -20.0, "Correctie kasstorting", 1});
        if (d % 7 == 0)
            movements.append({"17:45:12", "Uit", 500.0, "Afstorting bank", 3});
        int volgnr = 0;
        for (const Movement &m : movements)
            exec(db,
                 "INSERT INTO \"InUitKas\" (\"Datum\", \"Volgnr\", \"Tijd\", \"WeekNr\", \"KassaNr\", "
                 "\"Bediende\", "
                 "\"InUit\", \"Bedrag\", \"Omschrijving\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {day, ++volgnr, QString::fromLatin1(m.tijd), week, m.kassaNr, 1 + d % 4,
                  QString::fromLatin1(m.inUit), m.bedrag, QString::fromLatin1(m.omschrijving)});
        for (int kassa = 1; kassa <= Tills; ++kassa)
            exec(db,
                 "INSERT INTO \"KasSaldo\" (\"Datum\", \"KassaNr\", \"Status\", \"StartSaldo\", "
                 "\"EindSaldo\", "
                 "\"GeteldSaldo\", \"ComputerSaldo\", \"Verschil\", \"BediendeStart\", \"BediendeTelling\", "
                 "\"Reden\") "
                 "VALUES (?, ?, 'Gesloten', 150, 150, ?, ?, 0, ?, ?, '')",
                 {day, kassa, 150.0 + kassa * 100, 150.0 + kassa * 100, 1 + kassa % 4, 1 + kassa % 4});
    }
};
