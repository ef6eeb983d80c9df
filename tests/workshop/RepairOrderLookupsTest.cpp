/*
 * Opens the three look-ups that find an open repair order by planning, by repair number and by
 * barcode. SetUp fills the tables, a test opens a look-up with a ChosenOrders as its target, and
 * keys, clicks and typed codes then drive it; whatever is chosen arrives in that target, which is
 * declared before the form. The lists are checked on row order, texts, opening row and column
 * widths, the barcode form on the order or the message it answers with. The tests run on the
 * listed engines.
 */
#include "sales/SalesFixture.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/DataGrid.h"
#include "sales/DocumentMoves.h"
#include "sales/SalesTables.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "workshop/OndWerk.h"
#include "workshop/ZknOpBc.h"
#include "workshop/ZknOpRep.h"

#include "platform/ui/ModalForms.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <variant>

using namespace FormDriver;

namespace
{

// Stands in for the repair form: keeps what the look-ups hand over.
struct ChosenOrders : RepairOrderTarget {
    QList<std::pair<RepairOrderLookup, ChosenRepairOrder>> chosen;
    void repairOrderChosen(RepairOrderLookup lookup, const ChosenRepairOrder &order) override
    {
        chosen.append({lookup, order});
    }
};

// 76 characters: 36 of text and 40 times x. The list shows the first 50, so a shortened memo can
// be told from the full one.
const QString LongMemo = QStringLiteral("Klant belt terug over de achterrem; ") + QString(40, QLatin1Char('x'));

// Open repair orders planned yesterday, today (twice) and tomorrow, one of a customer who was
// deleted since, beside an open sales order and a repair note that the look-ups never list.
template <class Engine> class RepairOrderLookupsTest : public SalesTest<Engine>
{
protected:
    void SetUp() override
    {
        SalesTest<Engine>::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // inserts would still run.
        if (this->IsSkipped())
            return;
        Database &db = this->database();
        RowWriter::insert(db, QStringLiteral("KLANT"),
                          {{"Nummer", 1234}, {"Naam", "Jansen"}, {"VoorNaam", "Piet"}});
        RowWriter::insert(db, QStringLiteral("PERSONL"), {{"Nummer", 1}, {"Naam", "Henk"}});
        RowWriter::insert(db, QStringLiteral("PERSONL"), {{"Nummer", 2}, {"Naam", "Karin"}});
        const QDate today = QDate::currentDate();
        // Planning order and repair number order differ: 101, 104, 102, 103 by date and time, but
        // 102, 103, 101, 104 for R1 to R4. A list sorted by the wrong key is therefore noticed.
        order(101, 1234, 1, today.addDays(-1), QTime(16, 0), "R3", "Ketting slipt");
        order(102, 999, 2, today, QTime(10, 0), "R1", LongMemo);
        order(103, 1234, 0, today.addDays(1), QTime(9, 0), "R2", "");
        order(104, 1234, 1, today, QTime(8, 30), "R4", "");
        order(150, 1234, 1, today, QTime(8, 0), "", "", "Verkoop"); // an open sales order
        order(9001, 1234, 1, today, QTime(8, 0), "R0", "", "Particulier", 1); // a repair note
    }
    // The defaults, Particulier and status 0, make an open repair order; passing another soort or
    // status gives the rows that must stay out of the lists.
    void order(int nummer, int klant, int werknemer, const QDate &gereed, const QTime &tijd, const QString &repNr,
               const QString &memo, const QString &soort = QStringLiteral("Particulier"), int status = 0)
    {
        RowWriter::insert(this->database(), SalesTables::Header,
                          {{"Nummer", nummer},
                           {"Klant", klant},
                           {"Datum", QDate::currentDate()},
                           {"Status", status},
                           {"Soort", soort},
                           {"Bedrag", 57.5},
                           {"Werknemer", werknemer},
                           {"DatumGereed", gereed},
                           {"TijdGereed", tijd},
                           {"ReparatieNr", repNr},
                           {"Gereed", "N"},
                           {"Memo", memo}});
    }
    static QStringList row(RepairOrderList &list, int r)
    {
        QStringList cells;
        const QAbstractItemModel *model = list.FactuurDBGrid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        return cells;
    }
    static QStringList headings(RepairOrderList &list)
    {
        QStringList out;
        const QAbstractItemModel *model = list.FactuurDBGrid->model();
        for (int c = 0; c < model->columnCount(); ++c)
            out << model->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // The barcode look-up's answer to a code: the order chosen, or the message shown.
    std::variant<int, QString> scan(const QString &code)
    {
        // Target, prompts and form are new for each code, so one answer cannot leak into the next.
        ChosenOrders target;
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        auto form = ModalForms::create<TZoekenOpBarcodeForm>(this->database(), target);
        activate(*form);
        type(*form, "BarcodeEdit", code);
        pressKey(*form, "BarcodeEdit", Qt::Key_Return);
        // A filled target decides that the scan succeeded; the order number is then the answer and
        // the messages are not looked at.
        if (!target.chosen.isEmpty()) {
            EXPECT_EQ(form->result(), QDialog::Accepted);
            EXPECT_EQ(target.chosen.front().first, RepairOrderLookup::Barcode);
            return target.chosen.front().second.orderNummer;
        }
        // After a refusal the form stays open with the whole code selected, so the next scan
        // replaces it instead of being added behind it.
        EXPECT_TRUE(form->isVisible()) << code.toStdString();
        EXPECT_EQ(focusedName(), "BarcodeEdit");
        EXPECT_EQ(form->BarcodeEdit->selectedText(), form->BarcodeEdit->text());
        EXPECT_EQ(prompts.shown().size(), 1u);
        // The count above is an EXPECT and does not stop the function, hence the guard against
        // calling back() on an empty list.
        return prompts.shown().empty() ? QString() : prompts.shown().back().text;
    }
};

TYPED_TEST_SUITE(RepairOrderLookupsTest, Engines, EngineNames);

} // namespace

TYPED_TEST(RepairOrderLookupsTest, WorkInProgressListsOpenRepairsByPlanningAndOpensOnToday)
{
    ChosenOrders target;
    auto list = ModalForms::create<TOnderhandenWerkForm>(this->database(), target);
    EXPECT_EQ(list->windowTitle(), "Onderhanden werk");
    // By date, then time: 101 yesterday, 104 today at 8:30, 102 today at 10:00, 103 tomorrow. 150
    // is a sales order and 9001 has status 1, so both are missing.
    EXPECT_EQ(list->listedNumbers(), (QList<int>{101, 104, 102, 103}));
    EXPECT_EQ(list->FactuurDBGrid->currentRow(), 1); // the first due today; yesterday's above it
    EXPECT_EQ(this->headings(*list),
              QStringList({"nummer", "gereed", "tijd", "monteur", "klantnaam", "rep.nr.", "bedrag", "memo"}));
    // Row 2 is order 102: its customer 999 has no KLANT row and gets a fixed text, and its memo is
    // cut from 76 to 50 characters.
    EXPECT_EQ(this->row(*list, 2), QStringList({"102", DutchFormat::date(QDate::currentDate()), "10:00", "Karin",
                                                "ONBEKENDE KLANT", "R1", "57,50", LongMemo.left(50)}));
    EXPECT_EQ(this->row(*list, 3).mid(3, 2), QStringList({"", "Jansen"})); // no mechanic
    EXPECT_EQ(qvariant_cast<QBrush>(list->FactuurDBGrid->model()->index(2, 7).data(Qt::ForegroundRole)).color(),
              QColor(Qt::red));

    // Enter on a row hands the whole order over and closes the list.
    activate(*list);
    list->FactuurDBGrid->setCurrentIndex(list->FactuurDBGrid->model()->index(2, 0));
    pressKey(*list, "FactuurDBGrid", Qt::Key_Return);
    EXPECT_EQ(list->result(), QDialog::Accepted);
    ASSERT_EQ(target.chosen.size(), 1);
    EXPECT_EQ(target.chosen[0].first, RepairOrderLookup::OnderhandenWerk);
    EXPECT_EQ(target.chosen[0].second.orderNummer, 102);
    EXPECT_EQ(target.chosen[0].second.klant, 999);
    // The target receives all 76 characters, not the 50 on show.
    EXPECT_EQ(target.chosen[0].second.memo, LongMemo);

    // All overdue: it opens on the last; Afsluiten chooses nothing.
    this->database().exec(QStringLiteral("UPDATE \"FACTUUR\" SET \"DatumGereed\" = ? WHERE \"Nummer\" IN (102, 103, 104)"),
                          {this->database().toDb(*this->database().tableDef(SalesTables::Header)->field("DatumGereed"),
                                                 QDate::currentDate().addDays(-2))});
    ChosenOrders none;
    auto overdue = ModalForms::create<TOnderhandenWerkForm>(this->database(), none);
    // 104, 103 and 102 now lie two days back and come first, at 8:30, 9:00 and 10:00; 101 of
    // yesterday closes the list.
    EXPECT_EQ(overdue->listedNumbers(), (QList<int>{104, 103, 102, 101})); // by time within the day
    // With nothing due today or later the list falls back to its last row, index 3, which is the
    // nearest to today.
    EXPECT_EQ(overdue->FactuurDBGrid->currentRow(), 3);
    activate(*overdue);
    click(*overdue, "AfsluitenBitBtn");
    EXPECT_EQ(overdue->result(), QDialog::Rejected);
    EXPECT_TRUE(none.chosen.isEmpty());
}

TYPED_TEST(RepairOrderLookupsTest, TheRepairNumberListOpensOnTheFirstAndADoubleClickChooses)
{
    ChosenOrders target;
    auto list = ModalForms::create<TZoekenOpRepNrForm>(this->database(), target);
    EXPECT_EQ(list->windowTitle(), "Zoeken op reparatienummer");
    EXPECT_EQ(list->listedNumbers(), (QList<int>{102, 103, 101, 104}));
    EXPECT_EQ(list->FactuurDBGrid->currentRow(), 0);
    EXPECT_EQ(this->headings(*list),
              QStringList({"rep.nr.", "nummer", "gereed", "tijd", "monteur", "klantnaam", "bedrag", "Memo"}));
    EXPECT_EQ(this->row(*list, 2).mid(0, 6),
              QStringList({"R3", "101", DutchFormat::date(QDate::currentDate().addDays(-1)), "16:00", "Henk", "Jansen"}));

    activate(*list);
    // The signal is emitted on column 3, the time; row 2 is what leads to order 101, so the click
    // need not hit the number.
    emit list->FactuurDBGrid->doubleClicked(list->FactuurDBGrid->model()->index(2, 3));
    ASSERT_EQ(target.chosen.size(), 1);
    EXPECT_EQ(target.chosen[0].first, RepairOrderLookup::ReparatieNummer);
    EXPECT_EQ(target.chosen[0].second.orderNummer, 101);
    EXPECT_EQ(target.chosen[0].second.memo, "Ketting slipt");
    EXPECT_EQ(list->result(), QDialog::Accepted);

    // Without open repair orders nothing can be chosen.
    this->database().exec(QStringLiteral("DELETE FROM \"FACTUUR\" WHERE \"Soort\" = 'Particulier'"));
    // The DELETE took repair note 9001 too; sales order 150 is still there, so the list is empty
    // although the table is not.
    ChosenOrders none;
    auto empty = ModalForms::create<TZoekenOpRepNrForm>(this->database(), none);
    activate(*empty);
    // With no row to choose, Return neither calls the target nor closes the form.
    pressKey(*empty, "FactuurDBGrid", Qt::Key_Return);
    EXPECT_TRUE(none.chosen.isEmpty());
    EXPECT_TRUE(empty->isVisible());
}

// At the lists' own size the red memo, the point of the list, stands in view without scrolling.
TYPED_TEST(RepairOrderLookupsTest, TheMemoColumnIsInViewAtTheListsOwnSize)
{
    ChosenOrders none;
    std::unique_ptr<RepairOrderList> lists[] = {ModalForms::create<TOnderhandenWerkForm>(this->database(), none),
                                                ModalForms::create<TZoekenOpRepNrForm>(this->database(), none)};
    for (const auto &list : lists) {
        SCOPED_TRACE(list->windowTitle().toStdString());
        activate(*list);
        // Lets pending layout work run first, so that the widths are measured after it.
        QCoreApplication::processEvents();
        DataGrid &grid = *list->FactuurDBGrid;
        const QHeaderView *header = grid.horizontalHeader();
        const int memo = header->count() - 1;
        EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(header->sectionViewportPosition(memo) + header->sectionSize(memo), grid.viewport()->width());
        // Room for at least the first 25 characters, "Klant belt terug over de ", so the memo can
        // be read and is not a mere sliver.
        EXPECT_GE(header->sectionSize(memo), grid.fontMetrics().horizontalAdvance(LongMemo.left(25)));
        // The rest keep their titles and texts whole.
        for (int c = 0; c < memo; ++c) {
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
            // A text needs its own width plus 6 pixels: a column of 80 takes text of up to 74.
            for (int r = 0; r < grid.model()->rowCount(); ++r)
                EXPECT_LE(grid.fontMetrics().horizontalAdvance(grid.model()->index(r, c).data().toString()),
                          header->sectionSize(c) - 6)
                    << r << "," << c;
        }
    }
}

TYPED_TEST(RepairOrderLookupsTest, TheBarcodeFindsOnlyAnOpenRepairOrderByItsOrderCode)
{
    using Answer = std::variant<int, QString>;
    // A good order code is a capital O and ten digits, with blanks around it ignored: O0000000102
    // gives 102. A wrong shape, such as nine or eleven digits or a minus sign, gives "Ordernummer
    // niet goed!", while a well-formed code without an open repair order behind it gives "Order
    // niet gevonden!". The F code of an invoice ticket gets that second message too, unlike one
    // starting with X.
    const struct {
        const char *code;
        Answer answer;
    } cases[] = {
        {"O0000000102", 102},
        {" O0000000104 ", 104},                                 // blanks around a scanned code
        {"", QStringLiteral("Er is geen barcode ingegeven")},
        {"F0000009001", QStringLiteral("Order niet gevonden!")}, // an invoice ticket
        {"O0000000150", QStringLiteral("Order niet gevonden!")}, // an open sales order
        {"O0000009001", QStringLiteral("Order niet gevonden!")}, // a repair note is no open order
        {"O0000000999", QStringLiteral("Order niet gevonden!")},
        {"X0000000102", QStringLiteral("Ordernummer niet goed!")}, // the letter counts
        {"o0000000102", QStringLiteral("Ordernummer niet goed!")},
        {"O000000102", QStringLiteral("Ordernummer niet goed!")},
        {"O00000001020", QStringLiteral("Ordernummer niet goed!")},
        {"O00000001A2", QStringLiteral("Ordernummer niet goed!")},
        {"O-000000102", QStringLiteral("Ordernummer niet goed!")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(this->scan(QString::fromLatin1(c.code)), c.answer) << c.code;

    // An order invoiced since its ticket was printed is found under neither code.
    ASSERT_TRUE(DocumentMoves::rekeyToInvoice(this->database(), 104, 4711));
    // Two causes give the same message: order 104 was renumbered to 4711, and an F code leads to
    // no open order.
    EXPECT_EQ(this->scan(QStringLiteral("O0000000104")), Answer(QStringLiteral("Order niet gevonden!")));
    EXPECT_EQ(this->scan(QStringLiteral("F0000004711")), Answer(QStringLiteral("Order niet gevonden!")));
}
