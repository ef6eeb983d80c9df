#pragma once

#include "platform/db/ParadoxTable.h"
#include "reports/PostingTarget.h"

#include <QStringList>
#include <optional>

// The Lbx bookkeeping's import tables DoorbGbr.db (ledger postings) and DoorbDeb.db (debtor
// invoices), Paradox tables in its data folder, which that program reads and clears on its side.
// Per taken line a revenue and a VAT credit, per invoice a debtor row and a debit on the debtors
// account, so every invoice balances; rows of 0 are left out. The rows are worked out before the
// overview and added to the tables as they are when the run writes, under the run's lock: what the
// bookkeeping imported and cleared meanwhile stays cleared, another workstation's rows stay, and
// a posting whose key is taken then gets the next Volgnr. Each table and its index is written as
// a copy beside itself with the rows added; the four copies go in once the marks are committed
// (PostingRun). Just before they go in, under the lock, a table that changed since its copy was
// written (the bookkeeping imported and emptied or removed it meanwhile) gets its copy made again
// from the table as it is then and the run's own rows, which a recovery takes from the copies
// (the rows of the run's invoices); so the run's rows land once, next to what is there then.
// DoorbDeb goes in before DoorbGbr, each index before its table: a reader between two renames
// may find an invoice's debtor row without its ledger rows, or an index that does not match its
// table (which the bookkeeping's engine refuses to read), but never ledger rows without their
// debtor row. That window is the four renames; the one before each table's renames, between the
// last look at it and its renames, is the renames too.
class LbxTables : public PostingTarget
{
public:
    struct Settings {
        QString folder; // the bookkeeping's data folder, on this machine
        std::optional<qint64> klantNr; // the collective debtor; nothing for each invoice's own customer
        QString klantNaam;
        QString rekBtwHoog, rekBtwLaag, rekDebiteuren;
        double btw1 = 0, btw2 = 0; // percent
        int periode = 0, boekjaar = 0, dagboek = 0;
    };
    explicit LbxTables(Settings settings);
    ~LbxTables() override;

    static const QString GbrName; // "DoorbGbr.db"
    static const QString DebName; // "DoorbDeb.db"
    // The fields a table is made with and must have (names ignoring case, integers S or I).
    static const QList<ParadoxField> &gbrFields();
    static const QList<ParadoxField> &debFields();

    void prepare(const QVector<InvoicePosting::Line> &lines) override;
    QList<PostingJournal::File> writeBeside() override;
    QString putInPlace(PostingJournal::Journal &journal, const QString &journalPath,
                       bool recovering) override;
    QString description() const override;
    QString kind() const override;
    QStringList fileNames() const override;

protected:
    QString lockedFile() const override;
    void rebuildFiles(Database &db, PostingJournal::Journal &journal) override;

private:
    // A table file and its primary index.
    struct TableFile {
        QString path;
        bool existed = false, indexExisted = false;
        ParadoxContents contents; // what is there, and then the rows added
        QList<int> order; // the table's index of each field of gbrFields() or debFields()
        QString indexPath() const { return ParadoxTable::indexPath(path); }
    };
    // The rows to add worked out from the lines, nothing checked against the tables.
    void workOut(const QVector<InvoicePosting::Line> &lines);
    // Reads the table as it is now and checks its fields and that it may be written.
    void open(TableFile &table, const QList<ParadoxField> &expected, int keyFields);
    void openBoth();
    // A DoorbDeb invoice that is there already stops the run.
    void checkInvoices() const;
    // The tables' rows as read with the rows worked out added after them. A taken DoorbGbr key
    // takes the next Volgnr, or stops the run when the table's key has no Volgnr.
    ParadoxRecords gbrRecords() const;
    ParadoxRecords debRecords() const;
    // Whether DoorbGbr's key holds Volgnr, so that every row finds a free key.
    bool gbrKeyHasVolgnr() const;
    // Where the table's copy named by run (and its index's) goes, and where it is written first
    // when a copy is there already.
    struct CopyPaths
    {
        QString copy, indexCopy, written, indexWritten;
    };
    static CopyPaths copyPaths(const TableFile &table, const QString &run, bool replace);
    // The copy laid out from records, ready to be written (a PostingFailure when they make no table).
    ParadoxFile layOut(const TableFile &table, const ParadoxRecords &records, const QString &run,
                       bool replace) const;
    // The laid-out copy written, with the journal's files for it.
    QList<PostingJournal::File> writeCopies(const TableFile &table, ParadoxFile file,
                                            const std::optional<QByteArray> &before,
                                            const std::optional<QByteArray> &indexBefore, const QString &run,
                                            bool replace) const;
    static bool holds(const TableFile &table, const PostingJournal::File &file);
    // The table's copy made again from the table as it is now when the table changed since the
    // copy was written, and not put in place yet; false when it had not.
    bool remakeChanged(PostingJournal::Journal &journal, const TableFile &table);
    // The rows and invoices of the journal's run in one of the tables, from the table's copy.
    void takeRunRows(const PostingJournal::Journal &journal, const TableFile &table);

    // A DoorbGbr row to add: an amount of an invoice on an account.
    struct Posting {
        QString account;
        Money bedrag;
        qsizetype invoice = 0; // in m_invoices
        char16_t type = u'C';  // credit or debit
    };
    // An invoice taken, with its DoorbDeb row when it comes to more or less than nothing.
    struct Invoice {
        int faktNr = 0;
        QString faktDatum, omschrijving;
        bool debtor = false;
        qint64 debNr = 0;
        QString naam, adres, postKode, woonplaats, lastNaam;
        Money excl, btwL, btwH, incl;
    };

    Settings m_settings;
    TableFile m_gbr, m_deb;
    // The rows to add: DoorbGbr's each with Volgnr 1 until it is written.
    QList<Posting> m_postings;
    QList<Invoice> m_invoices; // none of them may be in DoorbDeb already
    // While a copy is made again for a run whose copy cannot be read: the rows it marked.
    QVector<InvoicePosting::Line> m_fromMarks;
};
