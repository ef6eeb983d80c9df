#pragma once

#include "platform/db/DbError.h"
#include "platform/db/TableDef.h"
#include "sales/SalesDocuments.h"

#include <QObject>
#include <QString>

class Database;
class Table;

// The scratch table that carries one sold two-wheeler line at a time to the after-sale documents
// of the finishing step: the purchase declaration, the service and warranty cards and the theft
// insurance read its one row through TempTabel, and the policy form writes the policy number it
// used into it. It is a temporary table of the connection: no other connection sees it, so two
// workstations, or two users of one machine, finishing sales at the same moment never meet, and
// no workstation's name or address becomes part of a statement.
//
// The finishing step, outside mode "Credit":
//     SaleScratchTable scratch(db);
//     scratch.VerwijderenTempTabel();
//     for each two-wheeler line:
//         scratch.AanmakenTempTabel();
//         scratch.fill(line's FactuurNr, line's VolgNr, invoiced now ? NieuwFactuurNummer : line's
//         FactuurNr);
//         ... declaration, cards and insurance read scratch.TempTabel ...
//         scratch.writeBack();
//     scratch.VerwijderenTempTabel();
class SaleScratchTable : public QObject
{
    Q_OBJECT
public:
    static const QString Name; // "TempTab"
    // 35 fields keyed FactuurNr;VolgNr. Dekkingscode holds the line's 9 characters and
    // MerkOmschrijving MERKEN's 25, so nothing is cut on its way to the documents and back.
    static TableDef definition();

    explicit SaleScratchTable(Database &db, QObject *parent = nullptr);

    // Creates the table empty (an existing one of this connection is replaced); TempTabel is closed.
    void AanmakenTempTabel();
    // Drops the table; a table that is not there is no failure.
    void VerwijderenTempTabel();

    // Appends the one row for the two-wheeler line (lineNumber, sequence) and opens TempTabel on
    // it. FactuurNr is documentNumber, the number the documents print (the invoice number when the
    // order is invoiced now; the lines are re-keyed only after the documents); Polisnummer is the
    // line's own, empty when the line has none; Hoofdgroep, Groep and Subgroep come from the
    // line's booking row (empty without one); MerkOmschrijving is the brand's name (empty for an
    // unknown brand) and MerkType that name, " / " and Type.
    void fill(int lineNumber, int sequence, int documentNumber);

    // Writes the row's Polisnummer and Dekkingscode back to the line when either differs from
    // the line's (the policy form changed them); true when the line was written. The line is
    // refused when its document is posted, or no longer as the finishing left it (loaded;
    // SalesDocuments). A row that is gone went with a lost connection to the server, whose
    // temporary tables come back empty: RowLost, since what the documents wrote into it is lost.
    bool writeBack(const SalesDocuments::Loaded &loaded = {});

    class RowLost : public DatabaseError
    {
    public:
        RowLost();
    };

    Table *TempTabel; // the component the after-sale documents read

private:
    Database *m_db;
    int m_lineNumber = 0;
    int m_sequence = 0;
};
