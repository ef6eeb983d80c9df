/*
 * Holds table definitions in one process-wide registry and answers lookups by name in any case.
 * Definitions go in through add and come back as pointers into the registry or as copies. Field
 * lookups share one linear search in declared order, which foldedFields also relies on.
 */
#include "platform/db/TableDef.h"

#include <map>

int TableDef::fieldIndex(const QString &fieldName) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef *TableDef::field(const QString &fieldName) const
{
    const int i = fieldIndex(fieldName);
    return i < 0 ? nullptr : &fields[i];
}

const IndexDef *TableDef::index(const QString &indexName) const
{
    for (const IndexDef &ix : indexes)
        if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

namespace
{
std::map<QString, TableDef> &registry()
{
    static std::map<QString, TableDef> defs;
    return defs;
}
} // namespace

void TableDefs::add(const TableDef &def)
{
    registry()[def.name.toUpper()] = def;
}

const TableDef *TableDefs::find(const QString &name)
{
    auto it = registry().find(name.toUpper());
    // The pointer leads into the map, whose nodes stay put when other tables are added; adding the
    // same name again overwrites the definition behind it.
    return it == registry().end() ? nullptr : &it->second;
}

QList<TableDef> TableDefs::all()
{
    QList<TableDef> out;
    for (const auto &[key, def] : registry())
        out.append(def);
    return out;
}

QString foldedColumnName(const QString &fieldName)
{
    return QStringLiteral("__fold_") + fieldName;
}

QStringList foldedFields(const TableDef &def)
{
    QStringList out;
    for (const IndexDef &ix : def.indexes) {
        if (!ix.caseInsensitive)
            continue;
        for (const QString &name : ix.fields) {
            const FieldDef *f = def.field(name);
            // A field shared by two such indexes is listed once; non-text and unknown fields are
            // skipped.
            if (f && f->isText() && !out.contains(f->name, Qt::CaseInsensitive))
                out << f->name;
        }
    }
    return out;
}
