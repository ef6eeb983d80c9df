#pragma once

// A statement through the engine's own C API (sqlite3 or libpq) on the layer's connection, for the
// benchmarks' floor: no QtSql, no layer. '?' marks the parameters, as in the layer's statements, and
// a parameter is bound as the layer binds it (on SQLite by its type, on PostgreSQL as text the
// server reads as the type the statement gives it); every value is read, a text as a QString and on
// SQLite a number as the number it holds; numbered for libpq by Database::numberedParameters, the
// one step taken from the layer. A statement the engine refuses throws, never reads nothing.
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"

#include <QDate>
#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QTime>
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
    // every row it gives, only that column's, or those of the first `columns`; returns the rows.
    int run(const QVariantList &params = {}, int onlyColumn = -1, int columns = -1)
    {
        QVariantList bound;
        bound.reserve(params.size());
        for (const QVariant &p : params)
            bound.append(DbValue::bindable(p, m_postgres));
        const auto wanted = [&](int c) { return onlyColumn < 0 ? columns < 0 || c < columns : c == onlyColumn; };
        int rows = 0;
        if (m_postgres) {
            std::vector<QByteArray> texts;
            texts.reserve(size_t(bound.size()));
            for (const QVariant &p : bound)
                texts.push_back(p.isNull() ? QByteArray() : parameterText(p));
            std::vector<const char *> values;
            for (size_t i = 0; i < texts.size(); ++i)
                values.push_back(bound[int(i)].isNull() ? nullptr : texts[i].constData());
            PGresult *r = PQexecPrepared(m_pg, m_name.c_str(), int(values.size()), values.data(), nullptr,
                                         nullptr, 0);
            const ExecStatusType status = PQresultStatus(r);
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
                check(r, PGRES_TUPLES_OK);
            rows = PQntuples(r);
            const int fields = PQnfields(r);
            for (int row = 0; row < rows; ++row)
                for (int c = 0; c < fields; ++c)
                    if (wanted(c))
                        benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c)));
            PQclear(r);
            return rows;
        }
        sqlite3_reset(m_stmt);
        if (sqlite3_bind_parameter_count(m_stmt) != bound.size())
            throw std::runtime_error("the statement takes " + std::to_string(sqlite3_bind_parameter_count(m_stmt)) +
                                     " parameters, given " + std::to_string(bound.size()));
        for (int i = 0; i < bound.size(); ++i)
            if (bindSqlite(i + 1, bound[i]) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(m_lite));
        const int fields = sqlite3_column_count(m_stmt);
        int rc;
        while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < fields; ++c) {
                if (!wanted(c))
                    continue;
                // As the engine holds it: a number as a number (making it text would cost more than
                // the layer's reader pays), a text as a QString.
                switch (sqlite3_column_type(m_stmt, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(m_stmt, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(m_stmt, c));
                    break;
                case SQLITE_NULL:
                    break;
                default: {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
                    benchmark::DoNotOptimize(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, c)));
                }
                }
            }
        }
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_lite));
        sqlite3_reset(m_stmt);
        return rows;
    }

private:
    // The text the layer sends PostgreSQL for a value (after DbValue::bindable).
    static QByteArray parameterText(const QVariant &value)
    {
        switch (value.metaType().id()) {
        case QMetaType::Bool:
            return value.toBool() ? "true" : "false";
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate).toLatin1();
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
        default:
            return value.toString().toUtf8();
        }
    }

    int bindSqlite(int i, const QVariant &value)
    {
        if (value.isNull())
            return sqlite3_bind_null(m_stmt, i);
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Bool:
            return sqlite3_bind_int(m_stmt, i, value.toInt());
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return sqlite3_bind_int64(m_stmt, i, value.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(m_stmt, i, value.toDouble());
        default: {
            const QByteArray text = value.toString().toUtf8();
            return sqlite3_bind_text(m_stmt, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }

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
