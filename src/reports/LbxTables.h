#pragma once

#include "platform/db/ParadoxTable.h"
#include "reports/PostingTarget.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>

// The Lbx bookkeeping's import tables DoorbGbr.db (ledger postings) and DoorbDeb.db (debtor
// invoices), Paradox tables in its data folder, which that program reads on its side. Per taken
// line a revenue and a VAT credit, per invoice a debtor row and a debit on the debtors account, so
// every invoice balances; rows of 0 are left out. A posting whose key is taken gets the next
// Volgnr. The tables are written whole: each is copied beside itself with the new rows, and the
// copies replace the originals only when both are complete; the originals are kept until the
// marks are committed.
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
    void writeBeside() override;
    void putInPlace() override;
    void restore() override;
    void finish() override;

private:
    // A table file and, for a keyed table, its primary index: each is written as a copy beside
    // itself and renamed over the original, which is kept until the posting is done.
    struct TableFile {
        QString path;
        bool existed = false, indexExisted = false;
        ParadoxContents contents; // what is there, and then the rows added
        QList<int> order; // the table's index of each field of gbrFields() or debFields()
        bool written = false, placed = false;
        QString indexPath() const { return ParadoxTable::indexPath(path); }
        // The files of the table: the table, then its index when it has one.
        QStringList files() const;
        static QString copyOf(const QString &file) { return file + QStringLiteral(".nieuw"); }
        static QString keptOf(const QString &file) { return file + QStringLiteral(".vorige"); }
    };
    void open(TableFile &table, const QList<ParadoxField> &expected, int keyFields);
    // A row's values in the order of gbrFields() or debFields().
    void addGbr(QVariantList row);
    void add(TableFile &table, QVariantList row);

    Settings m_settings;
    TableFile m_gbr, m_deb;
    QList<int> m_gbrKey; // field indexes of DoorbGbr's key but Volgnr
    bool m_keyHasVolgnr = false;
    int m_volgnr = -1;   // index of Volgnr
    QSet<QString> m_gbrKeys;          // every key in the table and added
    QHash<QString, qint64> m_nextVolgnr; // per key without Volgnr: the lowest Volgnr that may be free
};
