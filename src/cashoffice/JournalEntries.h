#pragma once

#include "platform/core/Money.h"
#include "platform/core/Result.h"
#include "platform/db/TableDef.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <stdexcept>

class Database;

// The export cannot be written as the bookkeeping reads it (a value does not fit its column);
// the message names the receipt line or the cash row, and nothing is written.
class JournalExportRefused : public std::runtime_error
{
public:
    explicit JournalExportRefused(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The ledger accounts a receipt line books on: its subgroup's GrbRek row where an account is set
// (not empty and not 0), else the shop's fixed accounts.
struct LedgerAccounts {
    static constexpr int Omzet = 8999, Btw = 1401, Inkoop = 5999, Voorraad = 3999;
    int omzet = Omzet, btw = Btw, inkoop = Inkoop, voorraad = Voorraad;
};

// The settled takings of a period turned into journal entries for the bookkeeping: per account
// the sums of debit and credit (the scratch table TempJnp, of this connection only, so two
// workstations never meet in it), or the fixed-width export file of 211 bytes a line.
//
// Each line of a settled receipt posts: the till account debit its Totaal, revenue credit Totaal
// minus BtwBedr, VAT credit BtwBedr, cost of sales debit and stock credit the purchase value
// (Inkoopprijs x Aantal, with its sign). The whole line total goes to the till account, whatever
// the receipt was paid with.
class JournalEntries
{
public:
    static const QString TempJnp;
    static TableDef definition();

    JournalEntries(Database &db, int rekNrKassa);

    // Creates TempJnp empty (an earlier one of this connection is replaced).
    void PrepareTables();
    // Drops TempJnp; a table that is not there is no failure.
    void DestroyTables();

    struct Account {
        int rekNr = 0;
        Money debet, credit;
    };

    // Posts every line of the receipts "Afgerekend" dated from..to (both included) and saves the
    // sums, in one transaction.
    void postPeriod(const QDate &from, const QDate &to);
    // Adds one posting to its account's sums: side 'D' to Debet, any other to Credit. An amount
    // of 0 is dropped. The sums reach TempJnp with savePostings.
    void MutatieAanmaken(int rekNr, Money bedrag, QChar side);
    // Adds the sums posted since the last save to TempJnp's rows, a row per account.
    void savePostings();
    // TempJnp's rows in ascending account.
    QList<Account> accounts() const;

    // The export file's path on this machine.
    static QString exportPath();
    static QString exportName() { return QStringLiteral("C:\\KORVEXTB.K00"); }

    // What one export record is made of.
    struct LineRecord {
        int bonnummer = 0, bonregel = 0;
        QDate datum;
        int rekNr = LedgerAccounts::Omzet;
        int btwCode = 0;
        Money totaal, btwBedr;
        double aantal = 0;
        QString omschrijving;
    };
    struct CashRecord {
        QDate datum;
        int weekNr = 0;
        QString inUit;
        Money bedrag;
        QString omschrijving;
    };
    // One record of 211 characters without its line end; JournalExportRefused when a value does
    // not fit its column.
    static QString BestandsRegelAanmaken(const LineRecord &line);
    static QString BestandsRegelInUitKasAanmaken(const CashRecord &cash);
    // The whole file: the receipt-line records of the settled receipts dated from..to in date
    // order, then the period's cash in and out; Windows-1252, CR LF after every record.
    static QByteArray exportBytes(Database &db, const QDate &from, const QDate &to);
    // Writes the file whole or not at all (an existing file stays as it was), mode 0660.
    static Result writeExportFile(const QString &path, const QByteArray &bytes);
    // exportBytes and writeExportFile; a refusal comes back as the failed Result.
    static Result BestandAanmaken(Database &db, const QDate &from, const QDate &to);

private:
    Database *m_db;
    int m_rekNrKassa;
    // Summed in memory and written once per account: a posting a statement would make a year's
    // run take minutes on a server.
    QMap<int, Account> m_posted;
};
