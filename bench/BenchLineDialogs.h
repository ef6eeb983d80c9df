#pragma once

// The line dialogs opened on a line of the shop's latest open order (the heavier way in, as the
// line, its booking row and the lists are read), or on that order for a new line; on the data module
// the caller set up.
#include "platform/db/Database.h"
#include "platform/ui/ModalForms.h"
#include "sales/LineDialogOwner.h"
#include "shell/ZomDatM.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace BenchLineDialogs
{

// The demo's open order for a new line; for a change, the last line of the kind asked.
class OpenOrder : public LineDialogOwner
{
public:
    explicit OpenOrder(SalesDocuments::LineKind kind, bool changing = true) : m_kind(kind)
    {
        Database &db = *RovenaDataModule->RovenaDataBase;
        const QString lines = Database::quoteIdentifier(SalesDocuments::lineTable(kind));
        m_number = db.selectValue(QStringLiteral("SELECT MAX(\"Nummer\") FROM \"FACTUUR\" WHERE \"Status\" = 0")).toInt();
        if (!changing)
            return;
        // The open order sells no bike: a line of the latest document that has one.
        const QVariant withLine = db.selectValue(
            QStringLiteral("SELECT MAX(\"FactuurNr\") FROM %1 WHERE \"FactuurNr\" = ?").arg(lines), {m_number});
        if (withLine.isNull())
            m_number = db.selectValue(QStringLiteral("SELECT MAX(\"FactuurNr\") FROM %1").arg(lines)).toInt();
        m_line = db.selectValue(QStringLiteral("SELECT MAX(\"VolgNr\") FROM %1 WHERE \"FactuurNr\" = ?").arg(lines),
                                {m_number})
                     .toInt();
    }
    int orderNumber() const override { return m_number; }
    int numberForSave(Database &) override { return m_number; }
    int takeLineNumber() override { return 0; }
    void giveBackLineNumber(int) override {}
    bool changesLine() const override { return m_line != 0; }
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

// Changing: the dialog on the order's line; otherwise for a new line (only the lists it offers read).
template <class Dialog, SalesDocuments::LineKind Kind, bool Changing = true>
void BM_OpenLineDialog(benchmark::State &state)
{
    OpenOrder order(Kind, Changing);
    if (Changing && !order.changesALine())
        state.SkipWithError("the open order has no such line");
    for (auto _ : state) {
        auto dialog = ModalForms::create<Dialog>(order);
        dialog->show();
        QApplication::processEvents();
        dialog->close();
    }
}

} // namespace BenchLineDialogs
