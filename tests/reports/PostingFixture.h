/*
 * Seeds a test shop and gives tests small writers for invoices, lines and payments, so that a
 * posting run has known data to select. fill() lays down the customers, groups, subgroups and
 * brand whose numbers the line helpers use as literals or defaults. part(), labour() and bike()
 * each go through booking() for the FACTRGL row and then add the detail row under the same invoice
 * and line number. None of them creates the FACTUUR header, so a test calls invoice() as well.
 * marks() reads the booking marks back, and closePreviewWhenDone() must be called before the
 * action that opens the preview.
 */
#pragma once

#include "ReportsFixture.h"
#include "platform/report/Preview.h"
#include "platform/report/ReportOutput.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QDate>
#include <QTimer>
#include <functional>

// A shop with customers, groups with their ledger accounts and a brand, and helpers that write
// invoices as the sales forms leave them: a header, a booking row per line and the line itself.
template <class Engine> class PostingFixture : public ReportsFixture<Engine>
{
protected:
    using ReportsFixture<Engine>::db;
    using ReportsFixture<Engine>::exec;

    void fill() override
    {
        // The numbers in the keys pair with the btw codes on the lines: code 1, the Booking
        // default, is 21 percent, and code 2, which labour() uses, is 9 percent.
        this->writeIni(QStringLiteral("FINANCIEEL"), QStringLiteral("BTW1"), QStringLiteral("21"));
        this->writeIni(QStringLiteral("FINANCIEEL"), QStringLiteral("BTW2"), QStringLiteral("9"));
        customer(1001, "Jansen", "Piet", "Dorpsstraat", "12", "9712AB", "Groningen");
        customer(1002, "Bakker", "", "Kerkweg", "3a", "", "Haren");
        // Only this group gets separate accounts for used goods and trade-ins; the other two fill
        // just the first account and leave the rest empty.
        group(1, "Fietsen", 1, "8000", "8010", "8020");
        group(20, "Banden", 2, "8100", "", "");
        group(30, "Reparaties", 3, "8200", "", "");
        // Subgroup 5 is the one bike() books on and 21 is the Booking default, so renumbering here
        // means changing those too.
        exec("INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", \"Naam\") VALUES "
             "(5, 1, 1, 'Stadsfietsen'), (21, 20, 2, 'Buitenbanden')");
        // bike() writes brand 7 as a literal in its SQL.
        exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (7, 'Gazelle')");
    }
    void TearDown() override
    {
        // The timer repeats until a finished preview is seen. If none appeared it is still running
        // here, and its callback uses this fixture.
        m_previewCloser.stop();
        ReportsFixture<Engine>::TearDown();
    }

    void customer(int nummer, const char *naam, const char *voorNaam, const char *straat, const char *hsnr,
                  const char *pc, const char *plaats)
    {
        exec("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"VoorNaam\", \"Straat\", \"Hsnr\", \"Pc\", "
             "\"Plaats\", "
             "\"Kengetal\", \"Telefoon\") VALUES (?, ?, ?, ?, ?, ?, ?, '050', '5551234')",
             {nummer, naam, voorNaam, straat, hsnr, pc, plaats});
    }
    void group(int nummer, const char *naam, int hoofdgroep, const char *nieuw, const char *gebruikt,
               const char *inruil)
    {
        exec("INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\", \"Rek_Nieuw\", \"Rek_Gebruikt\", "
             "\"Rek_Inruil\") VALUES (?, ?, ?, ?, ?, ?)",
             {nummer, naam, hoofdgroep, nieuw, gebruikt, inruil});
    }
    // An invoice (status 1) dated and delivered on the day given.
    void invoice(int nummer, const QDate &afgeleverd = QDate(2026, 3, 2), int status = 1, int klant = 1001)
    {
        // Datum stays 1 March 2026 whatever is passed; only Afleverdatum follows the argument.
        // invoice(9002, 20 March) is thus dated 1 March and delivered on the 20th. Bedrag is
        // stored as 0 and the line helpers do not update it.
        exec("INSERT INTO \"FACTUUR\" (\"Nummer\", \"Klant\", \"Datum\", \"Afleverdatum\", \"Status\", "
             "\"Bedrag\", "
             "\"Soort\") VALUES (?, ?, ?, ?, ?, 0, 'P')",
             {nummer, klant, QDate(2026, 3, 1), afgeleverd, status});
    }
    // The defaults describe an unposted part line for customer 1001 in group 20; callers change
    // only what differs.
    struct Booking {
        int hoofdgroep = 2;
        int groep = 20;
        double prijs = 121;
        double korting = 0;
        int btw = 1;
        // A QVariant, so a test can store something other than a string as the mark.
        QVariant boeking = QStringLiteral("N");
        int klant = 1001;
        double inkoop = 50;
        int subgroep = 21;
    };
    void booking(int verkoopNr, int volgNr, const Booking &b)
    {
        // b.btw is bound twice on purpose of the column list: once for BTW and once for
        // Belastenaan.
        exec("INSERT INTO \"FACTRGL\" (\"VerkoopNr\", \"VolgNr\", \"Klant\", \"Hoofdgroep\", \"Groep\", "
             "\"SubGroep\", "
             "\"Prijs\", \"InkoopPrijs\", \"BTW\", \"Belastenaan\", \"LeverancierNr\", \"Korting\", "
             "\"Boeking\") "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
             {verkoopNr, volgNr, b.klant, b.hoofdgroep, b.groep, b.subgroep, b.prijs, b.inkoop, b.btw, b.btw,
              b.korting, b.boeking});
    }
    // A part line: its booking row and its RGLONDER row.
    void part(int verkoopNr, int volgNr, double prijs,
              const QString &omschrijving = QStringLiteral("1xBuitenband"), Booking b = {})
    {
        // The prijs argument wins over any price set in b, which keeps the booking row and the
        // RGLONDER row equal.
        b.prijs = prijs;
        booking(verkoopNr, volgNr, b);
        exec(
            "INSERT INTO \"RGLONDER\" (\"FactuurNr\", \"VolgNr\", \"ArtikelNr\", \"Omschrijving\", \"Prys\", "
            "\"Btw\") VALUES (?, ?, 'B1', ?, ?, ?)",
            {verkoopNr, volgNr, omschrijving, prijs, b.btw});
    }
    void labour(int verkoopNr, int volgNr, double prijs, const QString &omschrijving)
    {
        Booking b;
        b.hoofdgroep = 3;
        b.groep = 30;
        b.prijs = prijs;
        // Must match the literal 2 in the Btw column of the RGLWERKP insert below.
        b.btw = 2;
        booking(verkoopNr, volgNr, b);
        exec("INSERT INTO \"RGLWERKP\" (\"FactuurNr\", \"VolgNr\", \"CodeNr\", \"Omschrijving\", \"Prys\", "
             "\"Btw\") "
             "VALUES (?, ?, 1, ?, ?, 2)",
             {verkoopNr, volgNr, omschrijving, prijs});
    }
    // A two-wheeler line of kind artikelSoort (a negative price for a trade-in).
    void bike(int verkoopNr, int volgNr, double prijs, const QString &artikelSoort)
    {
        Booking b;
        b.hoofdgroep = 1;
        b.groep = 1;
        b.subgroep = 5;
        b.prijs = prijs;
        // The purchase price stays 400 whatever the sign of prijs, so a trade-in has a negative
        // price with a positive purchase price.
        b.inkoop = 400;
        booking(verkoopNr, volgNr, b);
        exec("INSERT INTO \"RGL2WIEL\" (\"FactuurNr\", \"VolgNr\", \"ArtikelNr\", \"SpecificatieNr\", "
             "\"Merk\", "
             "\"Type\", \"Uitvoering\", \"Kleur\", \"Soort\", \"ArtikelSoort\", \"FrameHoogte\", "
             "\"Wielmaat\", "
             "\"Prys\", \"FrameNr\", \"Slotmerk\", \"Slottype\", \"SlotNr\", \"SleutelNr\", \"Verzekering\", "
             "\"Garantie\") VALUES (?, ?, 'GZ-ORANGE', 3, 7, 'Orange C7', 'Dames', 'Zwart', 'Stadsfiets', ?, "
             "'53', "
             "28, ?, 'FR12345', 'AXA', 'Defender', 'S-991', 'K-17', 'J', 'J')",
             {verkoopNr, volgNr, artikelSoort, prijs});
    }
    // Adds one payment row without comparing it to the invoice, so partial payments are possible:
    // 100 paid on lines of 121 and 54.5 leaves 75.5 open.
    void pay(int factuurNr, double bedrag, const char *wijze = "Pin")
    {
        exec("INSERT INTO \"BETAAL\" (\"FactuurNr\", \"Datum\", \"Bedrag\", \"Betaalwijze\") VALUES (?, ?, "
             "?, ?)",
             {factuurNr, QDate(2026, 3, 2), bedrag, wijze});
    }
    QStringList marks()
    {
        QStringList result;
        for (const SqlRow &row :
             db().select(QStringLiteral("SELECT \"VerkoopNr\", \"VolgNr\", \"Boeking\" FROM \"FACTRGL\" "
                                        "ORDER BY \"VerkoopNr\", \"VolgNr\"")))
            result
                << QStringLiteral("%1/%2:%3").arg(row[0].toInt()).arg(row[1].toInt()).arg(row[2].toString());
        return result;
    }

    // Closes the preview once its overview is complete, keeping the overview's text dump; runs
    // `meanwhile` first (what another workstation does while the user reads the overview).
    void closePreviewWhenDone(std::function<void()> meanwhile = {})
    {
        shownOverview.reset();
        // Without this, a second call in the same test would leave the earlier callback connected,
        // and both would run on each tick.
        m_previewCloser.disconnect();
        m_previewCloser.setInterval(5);
        // meanwhile is captured by value because the callback runs after this method has returned,
        // from the event loop that serves the open preview.
        QObject::connect(&m_previewCloser, &QTimer::timeout, [this, meanwhile] {
            // Returning without stopping the timer means trying again at the next tick, 5 ms
            // later.
            if (!OrviconPreviewForm || !OrviconPreviewForm->isVisible())
                return;
            const auto document = OrviconPreviewForm->QRPreview1->document();
            if (!document || !document->complete)
                return;
            // Stopped before meanwhile() runs, so that an event loop started in there cannot enter
            // this callback a second time.
            m_previewCloser.stop();
            shownOverview = document;
            if (meanwhile)
                meanwhile();
            OrviconPreviewForm->close();
        });
        m_previewCloser.start();
    }
    // Shared ownership keeps the document readable after the preview has closed; it is null until
    // a complete overview has been seen.
    std::shared_ptr<ReportDocument> shownOverview;

private:
    QTimer m_previewCloser;
};
