#pragma once

// Pages a second of a report as the user gets them: its rows selected, laid out and every page
// drawn to a PDF file, on wall time (a report that waits on its engine or its disk counts that
// wait too). Counters: pages a second, pages per iteration, and the share of the time the drawing
// takes.
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <stdexcept>
#include <vector>

// make() gives the report, made over its selection, each iteration. pages_per_s is the median of
// the iterations' rates, pages_per_s_min and _max their range.
template <class Make> void layOutAndDraw(benchmark::State &state, Make make)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    double pages = 0, laidOut = 0, drawn = 0;
    std::vector<double> rates;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto report = make();
        const std::shared_ptr<ReportDocument> document = report->prepare();
        const qint64 layout = timer.nsecsElapsed();
        const Result written = writeReportPdf(*document, pdf);
        if (!written)
            throw std::runtime_error(written.message.toStdString());
        const qint64 whole = timer.nsecsElapsed();
        drawn += double(whole - layout) / 1e9;
        laidOut += double(layout) / 1e9;
        pages += double(document->pages.size());
        rates.push_back(double(document->pages.size()) / (double(whole) / 1e9));
    }
    std::sort(rates.begin(), rates.end());
    const size_t n = rates.size();
    if (n == 0)
        return;
    state.counters["pages_per_s"] = n % 2 ? rates[n / 2] : (rates[n / 2 - 1] + rates[n / 2]) / 2;
    state.counters["pages_per_s_min"] = rates.front();
    state.counters["pages_per_s_max"] = rates.back();
    state.counters["pages"] = pages / double(n);
    state.counters["drawing_share"] = drawn / (laidOut + drawn);
}
