/*
 * Collects a customer's two-wheelers from two sources and declares the table of their service
 * turns. The lines sold come from boughtBikes and the workshop's bikes from repairNotes; gather
 * joins both lists into one without repeating a bike. Both queries take the customer number as
 * typed text and return an empty list when it cannot be read. The database functions keep no state
 * between calls.
 */
#include "masterdata/CustomerBikes.h"

#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/db/TableDef.h"

namespace CustomerBikes
{

const QString TurnsTable = QStringLiteral("Beurten");
const QString TurnKinds[5] = {QStringLiteral("afleverbeurt"), QStringLiteral("1e servicebeurt"),
                              QStringLiteral("2e servicebeurt"), QStringLiteral("3e servicebeurt"),
                              QStringLiteral("4e servicebeurt")};
const QString TurnsHint = QStringLiteral("dubbelklik op een servicebeurt om deze te wijzigen/verwijderen");

namespace
{

// The key that decides whether two bikes are the same. The zero character between the parts keeps
// them apart: type "ab" with frame "c" must not equal type "a" with frame "bc".
QString sameBike(const QString &merk, const QString &type, const QString &frameNr)
{
    return merk.trimmed().toLower() + QChar(0) + type.trimmed().toLower() + QChar(0) + frameNr.trimmed().toLower();
}

// The customer's number as a bound value; nothing for an empty or unreadable field.
bool customerNumber(const QString &klant, qlonglong &number)
{
    // toLongLong sets ok to false for empty text as well, so callers need one test only and must
    // not use number when this returns false.
    bool ok = false;
    number = klant.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// Bought bikes are taken over unchanged and in order, even when two of them share a key; only the
// bikes from notes are tested against the keys seen so far.
QList<Bike> gather(const QList<Bike> &bought, const QList<RepairNote> &notes)
{
    QList<Bike> bikes = bought;
    QSet<QString> known;
    for (const Bike &bike : bought)
        known.insert(sameBike(bike.merkOmschrijving, bike.type, bike.frameNr));
    for (const RepairNote &note : notes) {
        // Without this test the first note lacking bike details would add a blank bike to the
        // list.
        if (note.merk.trimmed().isEmpty() && note.type.trimmed().isEmpty() && note.frameNr.trimmed().isEmpty())
            continue;
        const QString key = sameBike(note.merk, note.type, note.frameNr);
        if (known.contains(key))
            continue;
        // Added at once, so later notes on the same bike are skipped too. With notes 12 and 30 for
        // one new bike, in the number order of repairNotes, the bike carries number 12.
        known.insert(key);
        Bike bike;
        bike.merkOmschrijving = note.merk;
        bike.type = note.type;
        bike.frameNr = note.frameNr;
        bike.kenteken = note.kenteken;
        // The note's own number stands in for the invoice number. A note has no line number, so 1
        // is filled in; the fields a note lacks keep their defaults.
        bike.factuurNr = note.nummer;
        bike.volgNr = 1;
        bikes << bike;
    }
    return bikes;
}

QList<Bike> boughtBikes(Database &db, const QString &klant)
{
    qlonglong number = 0;
    if (!customerNumber(klant, number))
        return {};
    // The first arg call fills %1 to %9 and the second %10 to %20, so a new marker shifts the
    // names after it. A line is matched on document number and line number together. The left join
    // keeps a bike whose brand number is not in MERKEN; its brand name is then empty.
    const QString sql =
        QStringLiteral("SELECT m.%1, w.%2, w.%3, r.%4, r.%5, w.%6, w.%7, w.%8, w.%9, w.%10, w.%11, w.%12 "
                       "FROM %13 r JOIN %14 w ON w.%15 = r.%4 AND w.%5 = r.%5 "
                       "LEFT JOIN %16 m ON m.%17 = w.%18 "
                       "WHERE r.%19 = ? AND r.%20 = 1 ORDER BY r.%4, r.%5")
            .arg(q("Merk"), q("Type"), q("FrameNr"), q("VerkoopNr"), q("VolgNr"), q("Kenteken"), q("Uitvoering"),
                 q("FrameHoogte"), q("Wielmaat"))
            .arg(q("Kleur"), q("Soort"), q("ArtikelSoort"), q("FACTRGL"), q("RGL2WIEL"), q("FactuurNr"), q("MERKEN"),
                 q("Nummer"), q("Merk"), q("Klant"), q("Hoofdgroep"));
    QList<Bike> bikes;
    for (const SqlRow &row : db.select(sql, {number})) {
        // The row is read by position: these indexes must follow the order of the SELECT list
        // above, from the brand name at 0 to ArtikelSoort at 11.
        Bike bike;
        bike.merkOmschrijving = row[0].toString();
        bike.type = row[1].toString();
        bike.frameNr = row[2].toString();
        bike.factuurNr = row[3].toLongLong();
        bike.volgNr = row[4].toInt();
        bike.kenteken = row[5].toString();
        bike.uitvoering = row[6].toString();
        bike.frameHoogte = row[7].toString();
        bike.wielmaat = row[8].toInt();
        bike.kleur = row[9].toString();
        bike.soort = row[10].toString();
        bike.artikelSoort = row[11].toString();
        bikes << bike;
    }
    return bikes;
}

QList<RepairNote> repairNotes(Database &db, const QString &klant)
{
    qlonglong number = 0;
    if (!customerNumber(klant, number))
        return {};
    // FACTUUR holds other documents too; Soort "Particulier" picks the repair notes. The order by
    // number decides which note gather uses for a bike named in several.
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? AND %8 = ? ORDER BY %1")
                            .arg(q("Nummer"), q("Merk"), q("Type"), q("FrameNr"), q("Kenteken"), q("FACTUUR"),
                                 q("Klant"), q("Soort"));
    QList<RepairNote> notes;
    for (const SqlRow &row : db.select(sql, {number, QStringLiteral("Particulier")}))
        notes << RepairNote{row[0].toLongLong(), row[1].toString(), row[2].toString(), row[3].toString(),
                            row[4].toString()};
    return notes;
}

int staffNumber(Database &db, const QString &naam)
{
    // With several staff members of the same name, the ordering makes the lowest number the
    // answer.
    return db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1").arg(q("Nummer"), q("PERSONL"), q("Naam")),
                          {naam})
        .toInt();
}

} // namespace CustomerBikes

void declareCustomerBikes()
{
    TableDef turns;
    turns.name = CustomerBikes::TurnsTable;
    turns.fields = {FieldDef::text("FrameNr", 25), FieldDef::date("Datum"), FieldDef::text("SoortBeurt", 30),
                    FieldDef::memo("Opmerkingen"), FieldDef::shortInt("Werknemer")};
    // Frame number and date together identify a turn, so one frame can have only one turn on a
    // given date.
    turns.primaryKey = {QStringLiteral("FrameNr"), QStringLiteral("Datum")};
    TableDefs::add(turns);
}
