#pragma once

// Pages a second of a report as the user gets them: its rows selected, laid out and every page
// drawn to a PDF file, on wall time (a report that waits on its engine or its disk counts that
// wait too). Counters: pages_per_s, pages per iteration, and the share of the time the drawing takes.
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

// make() gives the report, made over its selection, each iteration.
template <class Make> void layOutAndDraw(benchmark::State &state, Make make)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    double pages = 0, laidOut = 0, drawn = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto report = make();
        const std::shared_ptr<ReportDocument> document = report->prepare();
        const qint64 layout = timer.nsecsElapsed();
        const Result written = writeReportPdf(*document, pdf);
        if (!written)
            throw std::runtime_error(written.message.toStdString());
        drawn += double(timer.nsecsElapsed() - layout) / 1e9;
        laidOut += double(layout) / 1e9;
        pages += double(document->pages.size());
    }
    state.counters["pages_per_s"] = pages / (laidOut + drawn);
    state.counters["pages"] = pages / double(state.iterations());
    state.counters["drawing_share"] = drawn / (laidOut + drawn);
}
