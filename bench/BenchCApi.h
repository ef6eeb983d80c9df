#pragma once

// A statement through the engine's own C API (sqlite3 or libpq) on the layer's connection, for the
// benchmarks' floor: no QtSql, no layer. '?' marks the parameters, as in the layer's statements
// (numbered for libpq by Database::numberedParameters, the one step taken from the layer);
// every parameter goes as text (the engine converts it as for a typed-in literal) and every value
// read comes back as a QString, as the layer's readers take them.
#include "platform/db/Database.h"

#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

class CApiStatement
{
public:
    CApiStatement(Database &db, const QString &sql) : m_postgres(db.isPostgres())
    {
        const QVariant handle = db.connection().driver()->handle();
        if (m_postgres) {
            m_pg = *static_cast<PGconn *const *>(handle.constData());
            static int statements = 0;
            m_name = "bench_capi_" + std::to_string(++statements);
            const QString numbered = Database::numberedParameters(sql);
            PGresult *r = PQprepare(m_pg, m_name.c_str(), numbered.toUtf8().constData(), 0, nullptr);
            check(r, PGRES_COMMAND_OK);
        } else {
            m_lite = *static_cast<sqlite3 *const *>(handle.constData());
            const QByteArray text = sql.toUtf8();
            if (sqlite3_prepare_v2(m_lite, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(m_lite));
        }
    }
    ~CApiStatement()
    {
        if (m_postgres)
            PQclear(PQexec(m_pg, ("DEALLOCATE " + m_name).c_str()));
        else
            sqlite3_finalize(m_stmt);
    }
    CApiStatement(const CApiStatement &) = delete;
    CApiStatement &operator=(const CApiStatement &) = delete;

    // Runs the statement with these parameters (a null QVariant is NULL) and reads every value of
    // every row it gives, or only that column's; returns the rows.
    int run(const QVariantList &params = {}, int onlyColumn = -1)
    {
        std::vector<QByteArray> texts;
        texts.reserve(size_t(params.size()));
        for (const QVariant &p : params)
            texts.push_back(p.isNull() ? QByteArray() : p.toString().toUtf8());
        int rows = 0;
        if (m_postgres) {
            std::vector<const char *> values;
            for (size_t i = 0; i < texts.size(); ++i)
                values.push_back(params[int(i)].isNull() ? nullptr : texts[i].constData());
            PGresult *r = PQexecPrepared(m_pg, m_name.c_str(), int(values.size()), values.data(), nullptr,
                                         nullptr, 0);
            const ExecStatusType status = PQresultStatus(r);
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
                check(r, PGRES_TUPLES_OK);
            rows = PQntuples(r);
            const int columns = PQnfields(r);
            for (int row = 0; row < rows; ++row)
                for (int c = 0; c < columns; ++c)
                    if (onlyColumn < 0 || c == onlyColumn)
                        benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c)));
            PQclear(r);
            return rows;
        }
        sqlite3_reset(m_stmt);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (params[int(i)].isNull())
                sqlite3_bind_null(m_stmt, int(i) + 1);
            else
                sqlite3_bind_text(m_stmt, int(i) + 1, texts[i].constData(), int(texts[i].size()), SQLITE_TRANSIENT);
        }
        const int columns = sqlite3_column_count(m_stmt);
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                if (onlyColumn >= 0 && c != onlyColumn)
                    continue;
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
                benchmark::DoNotOptimize(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, c)));
            }
        }
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_lite));
        sqlite3_reset(m_stmt);
        return rows;
    }

private:
    void check(PGresult *r, ExecStatusType wanted)
    {
        if (PQresultStatus(r) != wanted) {
            const std::string message = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(message);
        }
        PQclear(r);
    }

    bool m_postgres;
    PGconn *m_pg = nullptr;
    std::string m_name;
    sqlite3 *m_lite = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};
