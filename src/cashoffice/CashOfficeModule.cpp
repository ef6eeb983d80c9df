/*
 * Ties the back office forms to their menu items and writes a small day of trade for the demo
 * shop. The demo goes through the till's own session and receipt code where it can, then completes
 * the rows directly: a receipt is first made by adding a line, and only then settled under the
 * number that came back. The cash movement is inserted last, with a number worked out from those
 * already there.
 */
#include "cashoffice/CashOfficeModule.h"

#include "cashoffice/AfdJRapp.h"
#include "cashoffice/AfdMRapp.h"
#include "cashoffice/AfdRapp.h"
#include "cashoffice/AfdWRapp.h"
#include "cashoffice/BonTekst.h"
#include "cashoffice/Journpst.h"
#include "cashoffice/KasJour.h"
#include "cashoffice/KasOpmaakForm.h"
#include "cashoffice/KasPar.h"
#include "platform/core/WeekNummer.h"
#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "shell/MenuForms.h"
#include "till/ReceiptStore.h"
#include "till/TillSessions.h"
#include "till/TillTables.h"

void CashOfficeModule::declare()
{
    registerMenuForm<TKassaParametersForm>(QStringLiteral("Parameters1"));
    registerMenuForm<TOnderhoudKassaBonTekstenForm>(QStringLiteral("Aanpassentekstenkassabon1"));
    registerMenuForm<TOnderhoudBontekstenForm>(QStringLiteral("Aanpassenbonteksten1"));
    // From here on the form's global pointer is registered along with it; the three forms above
    // have none to pass.
    registerMenuForm<TKasOpmaakForm>(QStringLiteral("Kassaopmaak1"), &KasOpmaakForm);
    registerMenuForm<TAfdrukkenRapportenForm>(QStringLiteral("Dagrapport1"), &AfdrukkenRapportenForm);
    registerMenuForm<TAfdrukkenWeekRapportForm>(QStringLiteral("Weekrapport1"), &AfdrukkenWeekRapportForm);
    registerMenuForm<TAfdrukkenMaandRapportForm>(QStringLiteral("Maandrapport1"), &AfdrukkenMaandRapportForm);
    registerMenuForm<TAfdrukkenJaarRapportForm>(QStringLiteral("Jaarrapport1"), &AfdrukkenJaarRapportForm);
    registerMenuForm<TAfdrukkenKassaJournaalForm>(QStringLiteral("Kassajournaal1"),
                                                  &AfdrukkenKassaJournaalForm);
    registerMenuForm<TJournaalPostenAanmakenForm>(QStringLiteral("Journaalpostenaanmaken1"),
                                                  &JournaalPostenAanmakenForm);
}

// With the session's 100 as start balance, these rows alone bring the day report's "Kontant" to
// 106.40: 100 + 20 paid - 6.10 change - 7.50 taken out.
void fillCashOfficeDemo(Database &db)
{
    constexpr int Till = 2;
    const QDate today = QDate::currentDate();
    const VatRates rates{21, 9};
    const ReceiptOwner sanne{Till, 2};
    TillSessions::open(db, Till, today, sanne.bediende, Money::fromDouble(100));

    // Turns an open receipt into a paid one by its number. Only the first of the three payment
    // slots is filled, and the status is what makes the period reports count the receipt.
    const auto settle = [&db](int bon, const QString &kind, double given, double change) {
        RowWriter::update(db, TillTables::Headers,
                          {{QStringLiteral("Status"), ReceiptStatus::Afgerekend},
                           {QStringLiteral("Betaalwijze1"), kind},
                           {QStringLiteral("BedrBetw1"), given},
                           {QStringLiteral("Wisselgeld"), change}},
                          {{QStringLiteral("Bonnummer"), bon}});
    };
    // Two inner tubes paid with a note of 20, then a service paid by card.
    ReceiptLine tube;
    tube.omschrijving = QStringLiteral("Binnenband 28 inch");
    tube.aantal = 2;
    tube.prijs = Money::fromDouble(6.95);
    // 2 x 6.95 = 13.90, so the note of 20 below gives 6.10 change; the three figures have to be
    // changed together.
    tube.totaal = tube.prijs * 2;
    tube.hfdGroep = 2;
    tube.groep = 3;
    tube.subgroep = 8;
    // The receipt's number is known only from addLine()'s result, so the line has to be added
    // before settle() can find the header.
    settle(ReceiptStore::addLine(db, 0, {today, QTime(10, 5, 12)}, sanne, tube, rates).bonnummer,
           QStringLiteral("Kontant"), 20, 6.10);
    ReceiptLine service;
    service.omschrijving = QStringLiteral("Kleine onderhoudsbeurt");
    service.prijs = service.totaal = Money::fromDouble(45);
    service.hfdGroep = 3;
    service.groep = 7;
    service.subgroep = 18;
    // Paid exactly by card, so there is no change to take off the cash.
    settle(ReceiptStore::addLine(db, 0, {today, QTime(14, 32, 40)}, sanne, service, rates).bonnummer,
           QStringLiteral("Pin"), 45, 0);

    // Numbered after the day's other movements, as the till numbers them.
    const QVariant datum = db.toDb(FieldDef::date(QStringLiteral("Datum")), today);
    // On a day without movements MAX gives NULL, which toInt() reads as 0, so the first number is
    // 1; after 1, 2 and 3 it is 4.
    const int volgnr = db.selectValue(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                                          .arg(Database::quoteIdentifier(QStringLiteral("Volgnr")),
                                               Database::quoteIdentifier(TillTables::CashMovements),
                                               Database::quoteIdentifier(QStringLiteral("Datum"))),
                                      {datum})
                           .toInt() +
                       1;
    // The amount is positive for money going out too: InUit carries the direction, and the reports
    // take the sign from it.
    RowWriter::insert(db, TillTables::CashMovements,
                      {{QStringLiteral("Datum"), today},
                       {QStringLiteral("Volgnr"), volgnr},
                       {QStringLiteral("Tijd"), QStringLiteral("11:48:03")},
                       {QStringLiteral("WeekNr"), WeekNummer(today)},
                       {QStringLiteral("KassaNr"), Till},
                       {QStringLiteral("Bediende"), sanne.bediende},
                       {QStringLiteral("InUit"), QStringLiteral("Uit")},
                       {QStringLiteral("Bedrag"), 7.5},
                       {QStringLiteral("Omschrijving"), QStringLiteral("Postzegels")}});
}
