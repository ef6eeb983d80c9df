/*
 * Checks the history of a customer's documents as opened from the customer form: which documents
 * it lists, how the three line grids follow the document cursor, and which copy the button opens.
 * Most tests go through openHistory, which types a customer number, clicks the history button and
 * runs the test's expectations while the modal history is open. The copy openers, OpenVanuitOrder
 * and InvoerModus are global, so TearDown resets them after each test. One test reaches the
 * history through a sales order form instead, where the copy button must be absent.
 */
#include "masterdata/DocumentCopies.h"
#include "masterdata/Historie.h"
#include "masterdata/klant.h"

#include "CustomerDocuments.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "sales/SalesModule.h"
#include "sales/VerkPart.h"
#include "shell/ZomDatM.h"
#include "stock/StockModule.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include <QPushButton>

using namespace FormDriver;
using namespace CustomerDocuments;
using Kind = DocumentCopies::Kind;

namespace
{

// Jansen (1) has two invoices, an open order and a repair note; Bakker (2) one invoice.
class CustomerHistoryTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The definitions of every module used here come before the base SetUp, and the rows
        // follow after it.
        declare();
        // The sales order form opens the customer form too.
        StockModule::declare();
        SalesModule::declare();
        ShellFixture::SetUp();
        db().exec(QStringLiteral("INSERT INTO \"SYSTEEM\" (\"FactuurNr\", \"OrderNr\", \"KlantNr\") VALUES (9000, 100, 3)"));
        db().exec(QStringLiteral("INSERT INTO \"PERSONL\" (\"Nummer\", \"Naam\") VALUES (7, 'Piet')"));
        db().exec(QStringLiteral("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (3, 'Gazelle')"));
        addCustomer(db(), 1, QStringLiteral("Jansen"));
        addCustomer(db(), 2, QStringLiteral("Bakker"));
        addHeader(db(), 2026001, 1, 1, QStringLiteral("P"), {{QStringLiteral("Bedrag"), 899.0}});
        addLine(db(), SalesTables::TwoWheelerLines, 2026001, 1, 1, 849,
                {{QStringLiteral("Merk"), 3}, {QStringLiteral("Type"), QStringLiteral("Esprit")},
                 {QStringLiteral("ArtikelSoort"), QStringLiteral("Nieuw")}, {QStringLiteral("FrameNr"), QStringLiteral("GZ123")}});
        addLine(db(), SalesTables::PartLines, 2026001, 2, 1, 50, {{QStringLiteral("Omschrijving"), QStringLiteral("1xSlot")}});
        addHeader(db(), 2026002, 1, 1, QStringLiteral("B"));
        addLine(db(), SalesTables::LabourLines, 2026002, 1, 1, 25, {{QStringLiteral("Omschrijving"), QStringLiteral("Band plakken")}});
        // Status 0 sets this document apart from the others, which have status 1. The history has
        // to list it all the same.
        addHeader(db(), 5001, 1, 0);
        addLine(db(), SalesTables::PartLines, 5001, 1, 1, 12.5, {{QStringLiteral("Omschrijving"), QStringLiteral("2xLamp")}});
        addHeader(db(), 2026003, 1, 1, QStringLiteral("Particulier"),
                  {{QStringLiteral("Werknemer"), 7}, {QStringLiteral("Bedrag"), 40.0}, {QStringLiteral("ReparatieNr"), QStringLiteral("R12")},
                   {QStringLiteral("FrameNr"), QStringLiteral("GZ123")}});
        addLine(db(), SalesTables::LabourLines, 2026003, 1, 1, 40, {{QStringLiteral("Omschrijving"), QStringLiteral("Kleine beurt")}});
        // Belongs to another customer, so it must stay out of Jansen's list.
        addHeader(db(), 2026004, 2, 1);
        addLine(db(), SalesTables::PartLines, 2026004, 1, 2, 9, {{QStringLiteral("Omschrijving"), QStringLiteral("1xBel")}});
    }
    void TearDown() override
    {
        // The openers set by tests capture local variables by reference, so they must not stay
        // registered once the test has ended.
        DocumentCopies::setOpener(Kind::Invoice, nullptr);
        DocumentCopies::setOpener(Kind::RepairNote, nullptr);
        OpenVanuitOrder = false;
        InvoerModus.clear();
        ShellFixture::TearDown();
    }

    // The history of the customer typed into the customer form, as its button opens it; the
    // handler looks at it while it is shown.
    void openHistory(const QString &klant, std::function<void(THistorischForm &)> look)
    {
        ModalFormScript forms;
        // Registered before the click on the history button, which returns only after the history
        // has closed.
        forms.on<THistorischForm>([&](THistorischForm &history) {
            look(history);
            return QDialog::Accepted;
        });
        auto form = ModalForms::create<TOnderhoudKlantGegevensForm>();
        activate(*form);
        type(*form, "ZoekEdit", klant);
        click(*form, "HistorieBitBtn");
        // Catches a history that did not open, in which case the expectations in look would not
        // have run.
        EXPECT_EQ(forms.timesShown<THistorischForm>(), 1);
    }

    // Every row of a grid, its columns joined by "|".
    static QStringList shown(DataGrid *grid)
    {
        // Uses the display text, so amounts and dates appear as the grid formats them, such as
        // 12,50 for 12.5. An empty field leaves nothing between two bars.
        QStringList rows;
        QAbstractItemModel *model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join('|');
        }
        return rows;
    }
    // The first n columns of each row.
    static QStringList shown(DataGrid *grid, int n)
    {
        // section() counts from 0 and includes its end, hence n - 1: with n = 1 the row
        // "5001|01-03-2026|..." becomes "5001".
        QStringList rows = shown(grid);
        for (QString &row : rows)
            row = row.section('|', 0, n - 1);
        return rows;
    }
};

} // namespace

TEST_F(CustomerHistoryTest, ShowsEveryDocumentOfTheCustomerWithItsLines)
{
    openHistory("1", [](THistorischForm &h) {
        EXPECT_EQ(h.windowTitle(), "Historie per factuur     Klant: 1 - Jansen");
        EXPECT_TRUE(h.KopieFactuurBitBtn->isVisible());
        EXPECT_EQ(h.FactuurDBGrid->model()->headerData(8, Qt::Horizontal).toString(), "Monteur");
        // In document-number order: the open order, the invoices and the repair note.
        EXPECT_EQ(shown(h.FactuurDBGrid, 1), (QStringList{"5001", "2026001", "2026002", "2026003"}));
        // The date is the fixed one from addHeader. Staff number 7 is shown as Piet, and the empty
        // places are fields the note does not fill.
        EXPECT_EQ(shown(h.FactuurDBGrid).last(), "2026003|01-03-2026|40,00|R12|||GZ123||Piet");

        struct Lines {
            QStringList bikes, parts, labour;
        };
        // One entry per document in the order of the document grid. Empty lists matter as much as
        // filled ones: they show that lines of the previous document are cleared when the cursor
        // moves.
        const QList<Lines> expected = {
            {{}, {"2xLamp|12,50"}, {}},
            {{"Nieuw|849,00|Gazelle|Esprit"}, {"1xSlot|50,00"}, {}},
            {{}, {}, {"Band plakken|25,00"}},
            {{}, {}, {"Kleine beurt|40,00"}},
        };
        for (int row = 0; row < expected.size(); ++row) {
            SCOPED_TRACE(row);
            // The first document is already current when the history opens, so the cursor moves
            // only from the second entry on.
            if (row > 0)
                click(h, "NextButton");
            EXPECT_EQ(shown(h.Order2WielerDBGrid, 4), expected[row].bikes);
            EXPECT_EQ(shown(h.RglOnderDBGrid), expected[row].parts);
            EXPECT_EQ(shown(h.RglWerkpDBGrid), expected[row].labour);
        }
        // Clicking the navigator buttons must leave the focus in the document grid.
        EXPECT_EQ(focusedName(), "FactuurDBGrid");
    });
}

TEST_F(CustomerHistoryTest, KopieFactuurOpensTheCopyOfTheDocumentUnderTheCursorByItsKind)
{
    QStringList opened;
    // The openers just note their kind and the number they get, so the test sees which one was
    // picked without opening a copy.
    DocumentCopies::setOpener(Kind::Invoice, [&](const QString &n) { opened << "factuur " + n; });
    DocumentCopies::setOpener(Kind::RepairNote, [&](const QString &n) { opened << "reparatienota " + n; });
    openHistory("1", [](THistorischForm &h) {
        // From 5001 to 2026001, of kind P, which goes to the invoice opener. The last document is
        // 2026003, of kind Particulier, which goes to the opener for repair notes.
        click(h, "NextButton");
        click(h, "KopieFactuurBitBtn");
        click(h, "LastButton");
        click(h, "KopieFactuurBitBtn");
        EXPECT_EQ(focusedName(), "FactuurDBGrid");
    });
    EXPECT_EQ(opened, (QStringList{"factuur 2026001", "reparatienota 2026003"}));
}

TEST_F(CustomerHistoryTest, WithoutARegisteredCopyTheButtonIsNotReleased)
{
    DocumentCopies::setOpener(Kind::Invoice, nullptr); // the sales module registers its picker
    // Customer 2 has a single invoice, so the button meets the kind whose opener was just removed
    // and must answer with a message.
    openHistory("2", [](THistorischForm &h) {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Information, "Nog niet gereleased");
        click(h, "KopieFactuurBitBtn");
    });
}

TEST_F(CustomerHistoryTest, AnEmptyNumberFieldShowsNoDocuments)
{
    // With the customer file empty the customer form shows no number; the documents remain.
    db().exec(QStringLiteral("DELETE FROM \"KLANT\""));
    bool opened = false;
    // Registered so that a call would be noticed; the flag has to stay false because there is no
    // document to copy.
    DocumentCopies::setOpener(Kind::Invoice, [&](const QString &) { opened = true; });
    openHistory("", [](THistorischForm &h) {
        EXPECT_EQ(h.windowTitle(), "Historie per factuur     Klant:  - ");
        EXPECT_TRUE(shown(h.FactuurDBGrid).isEmpty());
        EXPECT_TRUE(shown(h.RglOnderDBGrid).isEmpty());
        click(h, "KopieFactuurBitBtn"); // only refreshes
    });
    EXPECT_FALSE(opened);
}

TEST_F(CustomerHistoryTest, FromACustomerFormOpenedByAnOrderThereIsNoCopyButton)
{
    // Three forms are nested here: the order form opens the customer form, whose handler opens the
    // history. Both handlers are in place before the first click.
    ModalFormScript forms;
    // Starts as true, so the test fails if the history handler does not run to set it.
    bool copyOffered = true;
    int headers = 0;
    forms.on<TOnderhoudKlantGegevensForm>([](TOnderhoudKlantGegevensForm &customers) {
        click(customers, "HistorieBitBtn");
        return QDialog::Accepted;
    });
    forms.on<THistorischForm>([&](THistorischForm &history) {
        copyOffered = history.KopieFactuurBitBtn->isVisible();
        headers = history.FactuurDBGrid->model()->rowCount();
        return QDialog::Accepted;
    });
    // Set before the order form is made, and cleared again in TearDown.
    InvoerModus = QStringLiteral("Normaal");
    auto order = ModalForms::create<TInvoerenVerkoopPartForm>();
    activate(*order);
    type(*order, "ZoekEdit", "1");
    click(*order, "OnderhoudBitButton");
    EXPECT_EQ(forms.timesShown<THistorischForm>(), 1);
    EXPECT_FALSE(copyOffered);
    // Only the copy button is withheld; Jansen's four documents are listed as usual.
    EXPECT_EQ(headers, 4);
    // The order form has to be closed before the history is opened again, since the copy button
    // depends on whether an order opened the customer form.
    click(*order, "AfsluitenBitBtn");

    // Once the order form has gone, the customer form offers the copy again.
    openHistory("1", [](THistorischForm &h) { EXPECT_TRUE(h.KopieFactuurBitBtn->isVisible()); });
}
