// Opens the two-wheeler line dialog on the demo shop's data, offscreen, and closes it again: for a
// new line (the groups, brands and locks it lists) and for changing a demo order's line (the line,
// its booking row, group and brand read as well). Each should stay under 100 ms.
#include "BenchDemoShop.h"
#include "platform/ui/ModalForms.h"
#include "sales/LineDialogOwner.h"
#include "sales/ZknNwTwe.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

// The demo order's side of the dialog: its number and the line the grid stands on.
class DemoOrder : public LineDialogOwner
{
public:
    DemoOrder(int number, std::optional<int> line) : m_number(number), m_line(line) {}
    int orderNumber() const override { return m_number; }
    int numberForSave(Database &) override { return m_number; }
    int takeLineNumber() override { return 0; }
    void giveBackLineNumber(int) override {}
    bool changesLine() const override { return m_line.has_value(); }
    std::optional<int> currentLine(SalesDocuments::LineKind) const override { return m_line; }
    int customerNumber() const override { return 0; }
    bool throughDelivery() const override { return false; }
    QString mode() const override { return QStringLiteral("Normaal"); }
    bool isPosted() const override { return false; }
    SalesDocuments::HeaderContext headerContext() const override { return {}; }

private:
    int m_number;
    std::optional<int> m_line;
};

void openDialog(benchmark::State &state, bool changing)
{
    BenchDemoShop::instance();
    const QList<SqlRow> line = RovenaDataModule->RovenaDataBase->select(
        QStringLiteral("SELECT \"FactuurNr\", \"VolgNr\" FROM \"RGL2WIEL\" ORDER BY \"FactuurNr\", \"VolgNr\" LIMIT 1"));
    if (changing && line.isEmpty()) {
        state.SkipWithError("the demo shop has no two-wheeler line");
        return;
    }
    DemoOrder order(changing ? line[0][0].toInt() : 1, changing ? std::optional<int>(line[0][1].toInt()) : std::nullopt);
    for (auto _ : state) {
        auto form = ModalForms::create<TZoekenNieuweTweewielerForm>(order);
        form->show();
        QApplication::processEvents();
        form->close();
    }
}

void BM_NewTwoWheelerLine(benchmark::State &state)
{
    openDialog(state, false);
}

void BM_ChangeTwoWheelerLine(benchmark::State &state)
{
    openDialog(state, true);
}

} // namespace

BENCHMARK(BM_NewTwoWheelerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeTwoWheelerLine)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
