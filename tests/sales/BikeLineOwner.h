#pragma once

#include "sales/LineDialogOwner.h"
#include "sales/SalesDocuments.h"

// The document a line dialog works on in these tests: an order in the test database, its line
// counter and the grid's current line as the sales order form would hold them.
class BikeLineOwner : public LineDialogOwner
{
public:
    explicit BikeLineOwner(Database &db, int number = 5001) : number(number), m_db(db) {}

    int number;
    int volgNummer = 0;
    bool changing = false;
    std::optional<int> current;
    bool delivery = false;
    QString kind = QStringLiteral("Nieuw");
    int customer = 1001;

    int orderNumber() const override { return number; }
    int numberForSave(Database &) override { return number; }
    int takeLineNumber() override { return ++volgNummer; }
    void giveBackLineNumber(int sequence) override
    {
        if (sequence == volgNummer)
            --volgNummer;
    }
    bool changesLine() const override { return changing; }
    std::optional<int> currentLine(SalesDocuments::LineKind k) const override
    {
        return k == SalesDocuments::LineKind::TwoWheeler ? current : std::nullopt;
    }
    int customerNumber() const override { return customer; }
    bool throughDelivery() const override { return delivery; }
    QString mode() const override { return QStringLiteral("Normaal"); }
    bool isPosted() const override { return SalesDocuments::isPosted(m_db, number); }
    SalesDocuments::HeaderContext headerContext() const override
    {
        SalesDocuments::HeaderContext c;
        c.customer = customer;
        c.kind = delivery ? QStringLiteral("B") : QStringLiteral("P");
        return c;
    }
    QString twoWheelerKind() const override { return kind; }
    SalesDocuments::Loaded loaded() const override { return shownAs; }
    void documentFinishedElsewhere() override { ++toldFinishedElsewhere; }

    // The document as the owner's screen shows it; taken as found unless a test says.
    SalesDocuments::Loaded shownAs;
    int toldFinishedElsewhere = 0;

    // The owner's grid now stands on this line, to change or delete it.
    void standOn(int sequence)
    {
        changing = true;
        current = sequence;
    }

private:
    Database &m_db;
};
