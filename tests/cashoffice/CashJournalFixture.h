/*
 * Writes till receipts straight into the database for tests: one Kassahfd header per receipt and
 * one Kassargl row per line, joined by Bonnummer. A test fills a Receipt with the fields that
 * matter to it and leaves the others at their defaults; addReceipt derives the remaining amounts,
 * and addStaff supplies the name that goes with a Bediende number. The database and the group
 * tables these rows refer to come from the base fixture's SetUp, which has to run first.
 */
#pragma once

#include "CashOfficeFixture.h"

#include <QDate>
#include <QList>

// Receipts written as the till leaves them, for the cash journal and the journal entries.
template <class Engine> class CashJournalFixture : public CashOfficeFixture<Engine>
{
protected:
    struct Line {
        double aantal = 1;
        QString omschrijving = QStringLiteral("Fietsbel");
        double totaal = 0;
        double btwBedr = 0;
        int btwCode = 1;
        double inkoopprijs = 0;
        // With the fixed HfdGroep 2 and Groep 4 of addReceipt, 10 is Binnenbanden and 11 Overig in
        // the seeded tables.
        int subgroep = 10;
        int factuurNr = 0;
    };
    struct Receipt {
        int bonnummer = 0;
        QDate datum;
        QString status = QStringLiteral("Afgerekend");
        QString betaalwijze1 = QStringLiteral("Kontant");
        // Zero stands for the sum of the lines; set it when a second payment takes part of that
        // sum.
        double bedrBetw1 = 0;
        QString betaalwijze2 = {};
        double bedrBetw2 = 0;
        int bediende = 1;
        QList<Line> lines = {};
    };

    void addReceipt(const Receipt &r)
    {
        double total = 0;
        int regel = 0;
        for (const Line &l : r.lines) {
            total += l.totaal;
            // Rows are numbered from 1 in list order. Prijs is Totaal over Aantal, so 242 for 2
            // pieces gives 121; a quantity of zero gets price 0 instead of a division by zero.
            this->insert("Kassargl", {{"Bonnummer", r.bonnummer},
                                      {"Bonregel", ++regel},
                                      {"Datum", r.datum},
                                      {"Tijd", QTime(10, 15, 30)},
                                      {"Bediende", r.bediende},
                                      {"KassaNr", 1},
                                      {"Omschrijving", l.omschrijving},
                                      {"Aantal", l.aantal},
                                      {"Prijs", l.aantal ? l.totaal / l.aantal : 0},
                                      {"Totaal", l.totaal},
                                      {"BtwBedr", l.btwBedr},
                                      {"BtwCode", l.btwCode},
                                      {"Inkoopprijs", l.inkoopprijs},
                                      {"HfdGroep", 2},
                                      {"Groep", 4},
                                      {"Subgroep", l.subgroep},
                                      {"FactuurNr", l.factuurNr}});
        }
        this->insert("Kassahfd", {{"Bonnummer", r.bonnummer},
                                  {"Datum", r.datum},
                                  {"Tijd", QTime(10, 15, 30)},
                                  {"Bediende", r.bediende},
                                  {"KassaNr", 1},
                                  {"TotBedrag", total},
                                  {"Betaalwijze1", r.betaalwijze1},
                                  {"BedrBetw1", r.bedrBetw1 ? r.bedrBetw1 : total},
                                  {"Betaalwijze2", r.betaalwijze2},
                                  {"BedrBetw2", r.bedrBetw2},
                                  {"Status", r.status}});
    }
    void addStaff(int nummer, const QString &naam)
    {
        this->insert("PERSONL", {{"Nummer", nummer}, {"Naam", naam}});
    }
};
