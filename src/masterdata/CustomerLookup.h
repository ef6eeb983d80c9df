#pragma once

#include "platform/ui/LookupDialog.h"

#include <QHash>

class Database;
class Table;

// The indexes of the two-wheeler lines that the bike look-ups list their rows in.
extern const QString BikeLineFrameIndex;
extern const QString BikeLinePlateIndex;

// The customer look-ups: nine dialogs, one family. Four search the customers themselves (name and
// place, telephone, postcode, barcode); five search the two-wheeler lines of the sales documents
// (frame number, licence plate, key number, lock number, type) and lead through the document's
// header to its customer. A member gives its table, the index its rows show in, the field the typed
// text is the beginning of (ignoring case; every character typed is taken as it stands), its
// columns, whether it refuses a bike on an open order and hands back the invoice, and its kind.
//
// The last search of the family is remembered for the run (LaatsteZoekTekst, LaatsteZoekSoort): a
// member whose kind stored it starts with that text.
class CustomerLookupDialog : public LookupDialog
{
    Q_OBJECT
public:
    enum class Source { Customers, BikeLines };

    struct Member {
        Source source = Source::Customers;
        const char *objectName = "";
        QString caption;
        QString label;
        const char *searchEditName = "";
        const char *gridName = "";
        int maxLength = 0;
        QString searchField;
        // The index the rows show in; empty: the customers' index on searchField.
        QString indexName;
        QList<ModelColumn> columns;
        // Bike lines: a bike on an open order (its header's Status 0) cannot be chosen; the
        // invoice of the line chosen goes into GekozenFactuur.
        bool refusesOrders = false;
        bool fillsInvoice = false;
        int kind = 0;
    };

    int GekozenKlant = 0;
    int GekozenFactuur = 0; // the frame-number, licence-plate and type dialogs only

    void SelecterenBitBtnClick() override;
    void done(int result) override;

protected:
    CustomerLookupDialog(Database &database, const Member &member);

    // A member on the customers, narrowed on the index of searchField, shown in that order.
    static Member onCustomers(const char *objectName, const QString &caption, const QString &label,
                              const char *searchEditName, int maxLength, const QString &searchField,
                              const QList<ModelColumn> &columns, int kind);
    // A member on the bike lines, shown in the order of indexName; refusesOrders also hands back
    // the invoice.
    static Member onBikeLines(const char *objectName, const QString &caption, const QString &label,
                              const char *searchEditName, int maxLength, const QString &searchField,
                              const QString &indexName, const QList<ModelColumn> &columns, bool refusesOrders,
                              int kind);
    // Number, name and first name, then these.
    static QList<ModelColumn> customerColumns(const QList<ModelColumn> &more);
    // The invoice and the field searched, then supplier, article, brand, kind and price.
    static QList<ModelColumn> bikeColumns(const ModelColumn &searched);
    const Member &member() const { return m_member; }

    void takeKey(const QVariant &key) override { GekozenKlant = key.toInt(); }
    void clearKey() override { GekozenKlant = 0; }
    void showEvent(QShowEvent *event) override;

    // The remembered texts of this member: restored when it starts, stored when it closes.
    virtual void restoreSearch();
    virtual void storeSearch();

    Table *SearchTable;            // KLANT or RGL2WIEL
    Table *FactuurTable = nullptr; // the bike line's document header
    Table *KlantTable = nullptr;   // the bike lines' customers

private:
    Member m_member;
    QHash<int, QString> m_brands; // MERKEN: number to brand name, for the brand column
};
