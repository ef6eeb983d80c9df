#pragma once

// The baseline of a selection benchmark: the statement prepared and stepped through the driver
// bare, every column of every row read (the first `columns`, or all when it is negative), with dates
// bound as the engine stores them.
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

inline qint64 stepBare(Database &db, const QString &sql, const QVariantList &params, int columns = -1)
{
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params[i];
        query.bindValue(i, value.typeId() == QMetaType::QDate ? QVariant(value.toDate().toString(Qt::ISODate))
                                                              : value);
    }
    query.exec();
    if (columns < 0)
        columns = query.record().count();
    qint64 values = 0;
    while (query.next())
        for (int c = 0; c < columns; ++c)
            values += query.value(c).isNull() ? 0 : 1;
    return values;
}

// The layer's side: every value of the query's rows, as a report reads them.
inline qint64 stepThrough(Query &rows)
{
    qint64 values = 0;
    const int columns = rows.fieldNames().size();
    for (rows.first(); !rows.eof(); rows.next())
        for (int c = 0; c < columns; ++c)
            values += rows.fieldValue(c).isNull() ? 0 : 1;
    return values;
}
