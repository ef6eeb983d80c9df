#pragma once

#include "platform/core/Money.h"

#include <QString>

// What the till's dialogs read and write of the running till (either face): its public fields.
// The till hands its context to each dialog it opens.
struct TillContext {
    int KassaNummer = 1;
    int BediendeNummer = 0;  // the cashier logged on; 9999 after a failed attempt
    bool Aangemeld = false;  // a log-on dialog found a cashier
    int AanmeldPogingen = 0; // wrong passwords in this log-on
    // Not empty: a log-on dialog could not check the cashier (the server out of reach) and closed
    // with this message, which the till tells; no cashier is logged on then.
    QString logOnFailure;
    int GekozenSubgroep = 0;

    QString GekozenBetaalwijze1, GekozenBetaalwijze2, GekozenBetaalwijze3;
    Money GekozenBedrag1, GekozenBedrag2, GekozenBedrag3;
    Money TotaalBetaald;
    Money WisselgeldBedrag;

    bool HandInvoerGedaan = false;
    int HandAantal = 1;
    QString HandOmschrijving;
    Money HandPrijs, HandBedrag;
    int HandBtwCode = 1;

    QString CorrectieActie; // "RegelCorrigeren", "RegelVerwijderen" or "BonVerwijderen"

    // The number a failed attempt leaves: it belongs to no staff row.
    static constexpr int NoCashier = 9999;
    // Failures allowed in one log-on; the next one ends the program.
    static constexpr int AllowedFailures = 3;
};
