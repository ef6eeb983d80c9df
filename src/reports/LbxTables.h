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
// (PostingRun), and a recovery completes a pair that a stop left half new.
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
    QString description() const override;
    QString kind() const override;
    QStringList fileNames() const override;

protected:
    QString lockedFile() const override;
    bool replacesChangedFiles() const override { return false; }

private:
    // A table file and its primary index.
    struct TableFile {
        QString path;
        bool existed = false, indexExisted = false;
        ParadoxContents contents; // what is there, and then the rows added
        QList<int> order; // the table's index of each field of gbrFields() or debFields()
        QString indexPath() const { return ParadoxTable::indexPath(path); }
    };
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
};
