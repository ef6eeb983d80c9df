#pragma once

// The floor of a writing step: the statements the layer sent for it, recorded with their bound
// values and whether a transaction was open, sent again through the engine's C API (BenchCApi.h) to
// a second copy of the same data, in the same transactions. The two copies start alike and take the
// same statements, so every key the layer picked is free on the second copy too.
#include "BenchCApi.h"
#include "BenchLimits.h"
#include "Spread.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CApiReplay
{

struct Statement {
    QString sql;
    QVariantList params;
    bool inTransaction = false;
};
using Statements = std::vector<Statement>;

// Runs step on db and returns what it sent; seconds gets the step's wall time (the recording, a
// push onto a vector per statement, included).
inline Statements record(Database &db, const std::function<void()> &step, double *seconds = nullptr)
{
    Statements out;
    out.reserve(64);
    db.setStatementObserver([&](const QString &sql, const QVariantList &params) {
        out.push_back({sql, params, db.transactionDepth() > 0});
    });
    QElapsedTimer timer;
    timer.start();
    try {
        step();
    } catch (...) {
        db.setStatementObserver({});
        throw;
    }
    if (seconds)
        *seconds = timer.nsecsElapsed() / 1e9;
    db.setStatementObserver({});
    return out;
}

// Sends statements again on its own connection, each prepared once for the run as the layer's are.
class Player
{
public:
    explicit Player(Database &db) : m_db(db) {}

    // Returns the wall time of the statements, their transactions' BEGIN and COMMIT included.
    double play(const Statements &statements)
    {
        std::vector<CApiStatement *> prepared;
        std::vector<QVariantList> params;
        prepared.reserve(statements.size());
        for (const Statement &s : statements) {
            auto &p = m_prepared[s.sql];
            if (!p)
                p = std::make_unique<CApiStatement>(m_db, s.sql);
            prepared.push_back(p.get());
            QVariantList bound;
            for (const QVariant &v : s.params)
                bound << DbValue::bindable(v, m_db.isPostgres());
            params.push_back(bound);
        }
        CApiStatement &begin = control(QStringLiteral("BEGIN")), &commit = control(QStringLiteral("COMMIT"));
        QElapsedTimer timer;
        timer.start();
        bool open = false;
        for (size_t i = 0; i < statements.size(); ++i) {
            if (statements[i].inTransaction != open) {
                (open ? commit : begin).run();
                open = !open;
            }
            prepared[i]->run(params[i]);
        }
        if (open)
            commit.run();
        return timer.nsecsElapsed() / 1e9;
    }

private:
    CApiStatement &control(const QString &sql)
    {
        auto &p = m_prepared[sql];
        if (!p)
            p = std::make_unique<CApiStatement>(m_db, sql);
        return *p;
    }

    Database &m_db;
    std::map<QString, std::unique_ptr<CApiStatement>> m_prepared;
};

using ::Spread;
using ::spread;

// One line of a summary: the layer's and the floor's min / median / max in milliseconds, the ratio
// of the medians and whether it keeps within the limit (a miss is kept for BenchLimits::verdict).
inline bool printPair(const std::string &name, const std::vector<double> &layer, const std::vector<double> &bare,
                      double limit)
{
    const Spread l = spread(layer), b = spread(bare);
    const double ratio = b.median > 0 ? l.median / b.median : 0;
    const bool ok = ratio <= limit;
    std::printf("%-40s %8.3f %8.3f %8.3f   %8.3f %8.3f %8.3f   %6.2f  (<= %.2f %s)\n", name.c_str(), l.low * 1e3,
                l.median * 1e3, l.high * 1e3, b.low * 1e3, b.median * 1e3, b.high * 1e3, ratio, limit,
                ok ? "ok" : "MISSED");
    std::fflush(stdout);
    BenchLimits::checked(name, ok);
    return ok;
}

inline void printHeading(const char *what)
{
    std::printf("\n%s (ms, %s)\n%-40s %8s %8s %8s   %8s %8s %8s   %6s\n", what, "wall time", "step", "min",
                "median", "max", "C min", "C median", "C max", "ratio");
}

} // namespace CApiReplay
