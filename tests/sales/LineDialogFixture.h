#pragma once

#include "masterdata/MasterDataFixture.h"
#include "platform/db/Database.h"
#include "sales/LineDialogOwner.h"
#include "sales/LineDialogs.h"
#include "sales/SalesModule.h"
#include "shell/Menu.h"
#include "stock/StockModule.h"

// The owner a line dialog writes to, over one document of the test database, as the sales order
// form stands to it: its line counter starts at the document's highest line number.
class TestLineOwner : public LineDialogOwner
{
public:
    TestLineOwner(Database &db, int number, int customer = 1001)
        : db_(db), number_(number), customer_(customer),
          volgNummer(SalesDocuments::totals(db, number).lastSequence)
    {
    }

    int orderNumber() const override { return number_; }
    int numberForSave(Database &) override { return number_; }
    int takeLineNumber() override { return ++volgNummer; }
    void giveBackLineNumber(int sequence) override
    {
        if (sequence == volgNummer)
            --volgNummer;
    }
    bool changesLine() const override { return changing; }
    std::optional<int> currentLine(SalesDocuments::LineKind) const override { return current; }
    int customerNumber() const override { return customer_; }
    bool throughDelivery() const override { return false; }
    QString mode() const override { return QStringLiteral("Normaal"); }
    bool isPosted() const override { return SalesDocuments::isPosted(db_, number_); }
    SalesDocuments::HeaderContext headerContext() const override
    {
        SalesDocuments::HeaderContext context;
        context.customer = customer_;
        return context;
    }

    // The owner's repeated entry of one kind: the dialog opens again after every close until its
    // stop flag is set; without repeat entry the owner sets it itself after one dialog.
    int repeat(SalesDocuments::LineKind kind, bool &stop, bool repeatOn)
    {
        int shown = 0;
        stop = false;
        while (!stop) {
            LineDialogs::open(kind, nullptr, *this);
            ++shown;
            if (!repeatOn)
                stop = true;
        }
        return shown;
    }

    // Double click on the grid's line: change it.
    void change(int sequence)
    {
        changing = true;
        current = sequence;
    }

    bool changing = false;
    std::optional<int> current;

private:
    Database &db_;
    int number_;
    int customer_;

public:
    int volgNummer;
};

// A shop with the sales tables, parts and workshop groups with their subgroups, the VAT rates and
// an hourly rate, for the line dialogs. The main window carries the repeat flags.
class LineDialogFixture : public MasterDataFixture
{
protected:
    static constexpr int Order = 500;

    void SetUp() override
    {
        StockModule::declare();
        SalesModule::declare();
        MasterDataFixture::SetUp();
        for (const auto &[nummer, naam, hoofdgroep] :
             {std::tuple{20, "Accessoires", 2}, std::tuple{21, "Verlichting", 2}, std::tuple{6, "Reparaties", 3},
              std::tuple{7, "Onderhoud", 3}, std::tuple{1, "Fietsen", 1}})
            db().exec(QStringLiteral("INSERT INTO \"GROEP\" (\"Nummer\", \"Naam\", \"Hoofdgroep\") VALUES (?, ?, ?)"),
                      {nummer, naam, hoofdgroep});
        for (const auto &[nummer, groep, hoofdgroep, naam] :
             {std::tuple{201, 20, 2, "Bellen"}, std::tuple{202, 20, 2, "Tassen"}, std::tuple{211, 21, 2, "Koplampen"},
              std::tuple{16, 6, 3, "Reparatie algemeen"}, std::tuple{17, 6, 3, "Bandenservice"},
              std::tuple{18, 7, 3, "Onderhoudsbeurt"}})
            db().exec(QStringLiteral("INSERT INTO \"SUBGROEP\" (\"Subgroepnr\", \"Groepnr\", \"Hoofdgroepnr\", "
                                     "\"Naam\") VALUES (?, ?, ?, ?)"),
                      {nummer, groep, hoofdgroep, naam});
        writeIni("FINANCIEEL", "BTW0", "0");
        writeIni("FINANCIEEL", "BTW1", "9");
        writeIni("FINANCIEEL", "BTW2", "21");
        setHourlyRate(50);
        makeMainWindow();
    }

    void setHourlyRate(double rate)
    {
        db().exec(QStringLiteral("DELETE FROM \"SYSTEEM\""));
        db().exec(QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\", \"Uurtarief\") "
                                 "VALUES (0, 0, 0, ?)"),
                  {rate});
    }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().selectValue(sql, params); }
    // One field of the order's line or booking row of that number.
    QVariant lineField(const QString &table, int sequence, const QString &field)
    {
        const QString numberField = table == QStringLiteral("FACTRGL") ? QStringLiteral("VerkoopNr")
                                                                       : QStringLiteral("FactuurNr");
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND \"VolgNr\" = ?")
                         .arg(Database::quoteIdentifier(field), Database::quoteIdentifier(table),
                              Database::quoteIdentifier(numberField)),
                     {Order, sequence});
    }
    QVariant headerAmount()
    {
        return value(QStringLiteral("SELECT \"Bedrag\" FROM \"FACTUUR\" WHERE \"Nummer\" = ?"), {Order});
    }
    // Makes every write of a header fail, as an engine error after the line's rows.
    void breakHeaderWrites()
    {
        db().exec(QStringLiteral("CREATE TRIGGER kapot BEFORE INSERT ON \"FACTUUR\" BEGIN "
                                 "SELECT RAISE(ABORT, 'schijf vol'); END"));
    }
};
