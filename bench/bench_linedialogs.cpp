// Opens the part-line dialog and the labour-line editor on a line of the demo shop's open order
// (the heavier way in: the line, its booking row and the lists are read), and the work-code
// maintenance form and look-up, offscreen, and closes them again (each should stay under 100 ms).
#include "BenchDemoShop.h"
#include "platform/db/Database.h"
#include "platform/ui/ModalForms.h"
#include "sales/LineDialogOwner.h"
#include "sales/ZknAcces.h"
#include "shell/ZomDatM.h"
#include "workshop/OndCod.h"
#include "workshop/ZknCod.h"
#include "workshop/ZknWerk.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

// The demo's open order, changing its last line of the kind asked.
class OpenOrder : public LineDialogOwner
{
public:
    // Picks the highest-numbered order with Status 0, then the highest VolgNr in the line table of
    // the given kind. MAX over no rows gives NULL, which toInt() turns into 0, so m_line == 0
    // means there is no line to open.
    explicit OpenOrder(SalesDocuments::LineKind kind) : m_kind(kind)
    {
        Database &db = *RovenaDataModule->RovenaDataBase;
        m_number = db.selectValue(QStringLiteral("SELECT MAX(\"Nummer\") FROM \"FACTUUR\" WHERE \"Status\" = 0")).toInt();
        m_line = db.selectValue(QStringLiteral("SELECT MAX(\"VolgNr\") FROM %1 WHERE \"FactuurNr\" = ?")
                                    .arg(Database::quoteIdentifier(SalesDocuments::lineTable(kind))),
                                {m_number})
                     .toInt();
    }
    int orderNumber() const override { return m_number; }
    int numberForSave(Database &) override { return m_number; }
    // The dialogs are only shown and closed here, so no line number is ever reserved and giving
    // one back does nothing.
    int takeLineNumber() override { return 0; }
    void giveBackLineNumber(int) override {}
    bool changesLine() const override { return m_line != 0; }
    // Reports the line only for the kind this order was built for; any other kind gets an empty
    // optional, as does an order without such a line.
    std::optional<int> currentLine(SalesDocuments::LineKind kind) const override
    {
        return kind == m_kind && m_line != 0 ? std::optional<int>(m_line) : std::nullopt;
    }
    int customerNumber() const override { return 0; }
    bool throughDelivery() const override { return false; }
    QString mode() const override { return QStringLiteral("Normaal"); }
    bool isPosted() const override { return false; }
    SalesDocuments::HeaderContext headerContext() const override { return {}; }
    bool changesALine() const { return m_line != 0; }

private:
    SalesDocuments::LineKind m_kind;
    int m_number = 0;
    int m_line = 0;
};

// Uses show() instead of a modal exec(), which would wait for a user. Processing the pending
// events lets the work queued by showing the form run before it is closed, so that work counts in
// the measured time.
template <class Form> void show(Form &form)
{
    form.show();
    QApplication::processEvents();
    form.close();
}

template <class Dialog> void BM_OpenLineDialog(benchmark::State &state, SalesDocuments::LineKind kind)
{
    // Has to come before OpenOrder, whose constructor reads the database through RovenaDataModule.
    // Both stand outside the loop, so neither the shop's set-up nor the two look-up queries are
    // timed.
    BenchDemoShop::instance();
    OpenOrder order(kind);
    // No return is needed: after SkipWithError() the range-for loop below ends without a single
    // pass.
    if (!order.changesALine())
        state.SkipWithError("the demo's open order has no such line");
    for (auto _ : state) {
        // The dialog is created and destroyed in every pass, so the time covers construction,
        // showing, closing and destruction.
        auto dialog = ModalForms::create<Dialog>(order);
        show(*dialog);
    }
}

template <class Form> void BM_OpenForm(benchmark::State &state)
{
    BenchDemoShop::instance();
    for (auto _ : state) {
        auto form = ModalForms::create<Form>();
        show(*form);
    }
}

// BENCHMARK() registers a function that takes only the state, so this wrapper and the next fix the
// dialog type and the line kind that belong together.
void BM_OpenPartLine(benchmark::State &state)
{
    BM_OpenLineDialog<TZoekenAccessoiresForm>(state, SalesDocuments::LineKind::Part);
}

void BM_OpenLabourLine(benchmark::State &state)
{
    BM_OpenLineDialog<TZoekenWerkzaamhedenForm>(state, SalesDocuments::LineKind::Labour);
}

} // namespace

BENCHMARK(BM_OpenPartLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLabourLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TOnderhoudCoderingForm>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenForm<TZoekenCoderingForm>)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, as that is when Qt picks its platform
    // plugin. A value already in the environment wins, so the forms can still be watched on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
