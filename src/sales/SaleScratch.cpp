/*
 * Copies one two-wheeler sale line into a one-row temporary table, lets the document components
 * read and edit that row, and carries two edited fields back to the line. fill reads the line, its
 * booking row and the brand name, inserts the combined row and opens TempTabel on it. It also
 * keeps the line's own key in m_lineNumber and m_sequence, the only link writeBack has to the
 * source line. The calls therefore go in the order create, fill, use, writeBack, and the table is
 * created anew before the next line.
 */
#include "sales/SaleScratch.h"

#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesTables.h"

const QString SaleScratchTable::Name = QStringLiteral("TempTab");

// Each column name that fill writes must stand here in the same spelling. copiedFields supplies 28
// of the 35; fill adds the document key, the three group numbers and the two brand texts itself,
// so a new field needs a change in one of those places too.
TableDef SaleScratchTable::definition()
{
    TableDef def;
    def.name = Name;
    def.fields = {FieldDef::integer("FactuurNr"),   FieldDef::integer("VolgNr"),
                  FieldDef::text("ArtikelNr", 15),  FieldDef::integer("SpecificatieNr"),
                  FieldDef::integer("Merk"),        FieldDef::text("Type", 25),
                  FieldDef::text("Uitvoering", 25), FieldDef::text("Kleur", 25),
                  FieldDef::text("Soort", 15),      FieldDef::text("ArtikelSoort", 25),
                  FieldDef::text("FrameHoogte", 3), FieldDef::integer("Wielmaat"),
                  FieldDef::number("Prys", "0.00"), FieldDef::number("InkoopPrys", "0.00"),
                  FieldDef::text("FrameNr", 25),    FieldDef::text("Kenteken", 10),
                  FieldDef::text("MeldCode", 10),   FieldDef::text("SlotMerk", 20),
                  FieldDef::text("SlotType", 20),   FieldDef::text("SlotNr", 30),
                  FieldDef::text("TagId", 30),      FieldDef::text("SleutelNr", 15),
                  FieldDef::integer("Btw"),         FieldDef::text("Verzekering", 3),
                  FieldDef::text("Service", 3),     FieldDef::text("Garantie", 3),
                  FieldDef::text("LevKey", 3),      FieldDef::integer("RaiCode"),
                  FieldDef::text("Polisnummer", 9), FieldDef::text("Dekkingscode", 9),
                  FieldDef::integer("Hoofdgroep"),  FieldDef::integer("Groep"),
                  FieldDef::integer("Subgroep"),    FieldDef::text("MerkOmschrijving", 25),
                  FieldDef::text("MerkType", 60)};
    // The key does not limit the table to one row: a second fill with another sequence would add a
    // row beside the first, and first() could then stand on the wrong one. Creating the table anew
    // for each line keeps it at one.
    def.primaryKey = {QStringLiteral("FactuurNr"), QStringLiteral("VolgNr")};
    return def;
}

// The Table component gets only the name here and is not opened, so the object can be built before
// the temporary table exists. The database is kept as a pointer and must outlive this object.
SaleScratchTable::SaleScratchTable(Database &db, QObject *parent)
    : QObject(parent), TempTabel(new Table(db, Name, this)), m_db(&db)
{
}

void SaleScratchTable::AanmakenTempTabel()
{
    // The component is closed first, so that it holds no open rows of the table that is about to
    // be replaced.
    TempTabel->close();
    m_db->createScratchTable(definition());
}

void SaleScratchTable::VerwijderenTempTabel()
{
    TempTabel->close();
    m_db->dropScratchTable(Name);
}

namespace
{
// Fields the row takes from the line as they stand, scratch name first.
const QList<QPair<QString, QString>> &copiedFields()
{
    // The order matters: fill picks Merk and Type out of the line by position, 2 and 3, so new
    // pairs belong after those. The two names of a pair can differ in capitals, as SlotMerk and
    // Slotmerk do.
    static const QList<QPair<QString, QString>> fields = {{"ArtikelNr", "ArtikelNr"},
                                                          {"SpecificatieNr", "SpecificatieNr"},
                                                          {"Merk", "Merk"},
                                                          {"Type", "Type"},
                                                          {"Uitvoering", "Uitvoering"},
                                                          {"Kleur", "Kleur"},
                                                          {"Soort", "Soort"},
                                                          {"ArtikelSoort", "ArtikelSoort"},
                                                          {"FrameHoogte", "FrameHoogte"},
                                                          {"Wielmaat", "Wielmaat"},
                                                          {"Prys", "Prys"},
                                                          {"InkoopPrys", "InkoopPrys"},
                                                          {"FrameNr", "FrameNr"},
                                                          {"Kenteken", "Kenteken"},
                                                          {"MeldCode", "MeldCode"},
                                                          {"SlotMerk", "Slotmerk"},
                                                          {"SlotType", "Slottype"},
                                                          {"SlotNr", "SlotNr"},
                                                          {"TagId", "TagId"},
                                                          {"SleutelNr", "SleutelNr"},
                                                          {"Btw", "Btw"},
                                                          {"Verzekering", "Verzekering"},
                                                          {"Service", "Service"},
                                                          {"Garantie", "Garantie"},
                                                          {"LevKey", "LevKey"},
                                                          {"RaiCode", "RaiCode"},
                                                          {"Polisnummer", "Polisnummer"},
                                                          {"Dekkingscode", "Dekkingscode"}};
    return fields;
}

} // namespace

void SaleScratchTable::fill(int lineNumber, int sequence, int documentNumber)
{
    // Remembered for writeBack, which takes no key of its own.
    m_lineNumber = lineNumber;
    m_sequence = sequence;
    QStringList columns;
    for (const auto &field : copiedFields())
        columns << QStringLiteral("l.") + q(field.second);
    const QList<SqlRow> lines =
        m_db->select(QStringLiteral("SELECT %1 FROM %2 l WHERE l.%3 = ? AND l.%4 = ?")
                         .arg(columns.join(QStringLiteral(", ")), q(SalesTables::TwoWheelerLines),
                              q(QStringLiteral("FactuurNr")), q(QStringLiteral("VolgNr"))),
                     {lineNumber, sequence});
    // Thrown before the insert, so the scratch table stays as it was and TempTabel is not opened.
    if (lines.isEmpty())
        throw DatabaseError(QStringLiteral("Er is geen juiste regel geselecteerd"));
    const SqlRow &line = lines.first();

    FieldValues row{{QStringLiteral("FactuurNr"), documentNumber}, {QStringLiteral("VolgNr"), sequence}};
    // The columns were selected in the order of copiedFields, so index i means the same field in
    // both.
    for (int i = 0; i < copiedFields().size(); ++i)
        row.append({copiedFields().at(i).first, line.value(i)});

    const QList<SqlRow> booking = m_db->select(
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ?")
            .arg(q(QStringLiteral("Hoofdgroep")), q(QStringLiteral("Groep")), q(QStringLiteral("SubGroep")),
                 q(SalesTables::Bookings), q(QStringLiteral("VerkoopNr")), q(QStringLiteral("VolgNr"))),
        {lineNumber, sequence});
    // Without a booking row the three columns are left out of the insert, so they get no value
    // instead of a zero.
    if (!booking.isEmpty()) {
        row.append({QStringLiteral("Hoofdgroep"), booking.first().value(0)});
        row.append({QStringLiteral("Groep"), booking.first().value(1)});
        row.append({QStringLiteral("Subgroep"), booking.first().value(2)});
    }

    // Position 2 is Merk. A number that MERKEN lacks yields a null value, which toString turns
    // into an empty text.
    const QString brand = m_db->selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                .arg(q(QStringLiteral("Merk")), q(QStringLiteral("MERKEN")),
                                                     q(QStringLiteral("Nummer"))),
                                            {line.value(2)})
                              .toString();
    row.append({QStringLiteral("MerkOmschrijving"), brand});
    // At most 25 + 3 + 25 = 53 characters, within the 60 of MerkType. With an unknown brand the
    // text starts with the separator, as in " / Sport 3".
    row.append({QStringLiteral("MerkType"), brand + QStringLiteral(" / ") + line.value(3).toString()});

    // The insert comes before open, so that the component finds the row when it reads the table.
    RowWriter::insert(*m_db, Name, row);
    TempTabel->open();
    TempTabel->first();
}

SaleScratchTable::RowLost::RowLost()
    : DatabaseError(
          QStringLiteral("De verbinding met de databaseserver is verbroken terwijl de documenten van de "
                         "tweewieler werden gemaakt."))
{
}

bool SaleScratchTable::writeBack(const SalesDocuments::Loaded &loaded)
{
    // VolgNr alone finds the row, since the row's FactuurNr may be the invoice number, which this
    // object does not keep.
    const QList<SqlRow> scratch =
        m_db->select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                         .arg(q(QStringLiteral("Polisnummer")), q(QStringLiteral("Dekkingscode")), q(Name),
                              q(QStringLiteral("VolgNr"))),
                     {m_sequence});
    const QList<SqlRow> line =
        m_db->select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ?")
                         .arg(q(QStringLiteral("Polisnummer")), q(QStringLiteral("Dekkingscode")),
                              q(SalesTables::TwoWheelerLines), q(QStringLiteral("FactuurNr")),
                              q(QStringLiteral("VolgNr"))),
                     {m_lineNumber, m_sequence});
    // Tested before the line, so a lost row is reported even when the line is gone as well. A
    // missing line alone just means there is nothing to write.
    if (scratch.isEmpty())
        throw RowLost();
    if (line.isEmpty())
        return false;
    // Compared as text, so a NULL on one side and an empty text on the other count as equal and
    // cause no write.
    const QString policy = scratch.first().value(0).toString();
    const QString coverage = scratch.first().value(1).toString();
    if (policy == line.first().value(0).toString() && coverage == line.first().value(1).toString())
        return false;
    // Both fields are written even when only one differs. The key is the one fill was given, so
    // this must run while the line still stands under that number.
    SalesDocuments::changeLineFields(
        *m_db, m_lineNumber, SalesDocuments::LineKind::TwoWheeler, m_sequence,
        {{QStringLiteral("Polisnummer"), policy}, {QStringLiteral("Dekkingscode"), coverage}}, loaded);
    return true;
}
