#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

// One policy as the policy form hands it to its layouts and to the policy file: both take every
// value from here, so the paper and the file never tell two stories.
struct PolicyValues {
    QVariantMap customer; // the buyer's KLANT record
    QVariantMap company;  // BEDRIJF's first record
    QVariantMap bike;     // the sale's scratch row

    QString polisnummer;
    QString banknummer;
    QDate ingangsdatum;
    QString verzekeraar; // the insurer's name as chosen
    QString relatienummer;
    QString certOmschr;
    QString dekking;      // the coverage name as chosen
    QString dekkingsCode; // as shown on the form
    QString tariefCode;   // of the chosen coverage, empty without one
    double verzekerdBedrag = 0;
    double premie = 0;
    double kosten = 0;
    QString kostenText;              // as typed: "0,00" or empty prints no costs line
    QString merk, type, framenummer; // the bike as shown on the form
};
