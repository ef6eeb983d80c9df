#include "Database.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/FilePermissions.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
#include <sqlite3.h>

namespace
{

std::atomic<int> connectionCounter{0};
constexpr int StatementCacheLimit = 256;

// Case-insensitive comparison that also ignores diacritics (é, ë and e compare equal), for
// SQLite. Each UTF-16 code unit maps to its folded base letter; combining marks map to 0
// and are skipped. Built once; ASCII never needs the table.
const char16_t *foldTable()
{
    static const std::unique_ptr<char16_t[]> table = [] {
        std::unique_ptr<char16_t[]> t(new char16_t[0x10000]);
        for (int c = 0; c < 0x10000; ++c) {
            QChar ch(static_cast<char16_t>(c));
            if (ch.isSurrogate()) {
                t[c] = char16_t(c);
                continue;
            }
            if (ch.category() == QChar::Mark_NonSpacing) {
                t[c] = 0;
                continue;
            }
            QChar base = ch;
            while (base.decompositionTag() == QChar::Canonical || base.decompositionTag() == QChar::Compat) {
                const QString d = base.decomposition();
                if (d.isEmpty() || d.at(0) == base)
                    break;
                base = d.at(0);
            }
            t[c] = base.toCaseFolded().unicode();
        }
        return t;
    }();
    return table.get();
}

// Reads the next code point of a UTF-8 text, folded; returns false at the end.
bool nextFolded(const unsigned char *&p, const unsigned char *end, char32_t &out)
{
    const char16_t *fold = foldTable();
    while (p < end) {
        char32_t cp = *p++;
        if (cp < 0x80) {
            out = (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
            return true;
        }
        int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : 1;
        cp &= (0x3F >> extra);
        for (int i = 0; i < extra && p < end; ++i)
            cp = (cp << 6) | (*p++ & 0x3F);
        if (cp < 0x10000) {
            cp = fold[cp];
            if (cp == 0)
                continue;
        }
        out = cp;
        return true;
    }
    return false;
}

int compareFolded(void *, int lenA, const void *a, int lenB, const void *b)
{
    auto pa = static_cast<const unsigned char *>(a), pb = static_cast<const unsigned char *>(b);
    const unsigned char *ea = pa + lenA, *eb = pb + lenB;
    for (;;) {
        char32_t ca = 0, cb = 0;
        const bool ha = nextFolded(pa, ea, ca);
        const bool hb = nextFolded(pb, eb, cb);
        if (!ha || !hb)
            return ha ? 1 : hb ? -1 : 0;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

QString cleanMessage(QString text)
{
    // libpq adds the severity, the statement position and, for a failed connection, the server;
    // keep the engine's statement of the fault.
    text = text.trimmed();
    text.remove(QRegularExpression(QStringLiteral("connection to server (at|on) [^:]*failed:\\s*")));
    text.remove(QRegularExpression(QStringLiteral("^(ERROR|FATAL):\\s+")));
    text = text.section(QRegularExpression(QStringLiteral("\\nLINE \\d+:")), 0, 0);
    text.remove(QRegularExpression(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$")));
    return text.simplified();
}

// A failed log-in names no server, database or user.
QString connectionMessage(const QSqlError &e)
{
    QString text = cleanMessage(e.databaseText().isEmpty() ? e.driverText() : e.databaseText());
    text.replace(QRegularExpression(QStringLiteral("\\s*\"[^\"]*\"")), QString());
    return text;
}

} // namespace

ConnectionSettings ConnectionSettings::sqlite(const QString &dataFolder)
{
    ConnectionSettings s;
    s.driver = Driver::SQLite;
    s.dataFolder = dataFolder;
    return s;
}

ConnectionSettings ConnectionSettings::postgres(const QString &connectString)
{
    ConnectionSettings s;
    s.driver = Driver::PostgreSQL;
    for (const QString &part : connectString.split(u';', Qt::SkipEmptyParts)) {
        const QString key = part.section(u'=', 0, 0).trimmed().toLower();
        const QString value = part.section(u'=', 1).trimmed();
        if (key == u"host")
            s.host = value;
        else if (key == u"port")
            s.port = value.toInt();
        else if (key == u"database" || key == u"dbname")
            s.database = value;
        else if (key == u"user")
            s.user = value;
    }
    return s;
}

Database::Database(const ConnectionSettings &settings) : m_settings(settings)
{
    m_connectionName = QStringLiteral("rovena-db-%1").arg(++connectionCounter);
    if (!isPostgres()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        FilePermissions::makePrivateFolder(settings.dataFolder);
        const QString file = QDir(settings.dataFolder).filePath(QStringLiteral("rovena.sqlite"));
        FilePermissions::createPrivateFile(file); // SQLite's own would be 0644; its journals take its mode
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings.busyTimeoutMs));
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DatabaseError(connectionMessage(e));
        }
        registerSqliteFunctions();
        // Shared files (several workstations) need the rollback journal: WAL needs shared memory
        // on one machine. FULL makes a commit survive a power cut.
        select(settings.localShare ? QStringLiteral("PRAGMA journal_mode=DELETE")
                                   : QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        exec(QStringLiteral("PRAGMA locking_mode=NORMAL"));
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user); // the password comes from libpq's own password file
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throw DatabaseError(connectionMessage(e));
        }
        exec(QStringLiteral("SET client_min_messages TO warning"));
        if (!settings.schema.isEmpty()) {
            exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(quoteIdentifier(settings.schema)));
            exec(QStringLiteral("SET search_path TO %1").arg(quoteIdentifier(settings.schema)));
        }
        // Accent- and case-blind comparison for the case-insensitive indexes.
        const QString exists = QStringLiteral(
            "SELECT count(*) FROM pg_collation WHERE collname = 'rovena_ci' AND collnamespace = "
            "(SELECT oid FROM pg_namespace WHERE nspname = current_schema())");
        if (selectValue(exists).toInt() == 0) {
            try {
                exec(QStringLiteral("CREATE COLLATION IF NOT EXISTS \"rovena_ci\" (provider = icu, locale = "
                                    "'und-u-ks-level1', deterministic = false)"));
            } catch (const DatabaseError &) {
                if (selectValue(exists).toInt() == 0) // another workstation may have won the race
                    throw;
            }
        }
    }
}

Database::~Database()
{
    close();
}

std::unique_ptr<Database> Database::openAlias(const QString &alias)
{
    std::optional<EngineSettings::Alias> found = EngineSettings::alias(alias);
    if (!found && alias.compare(QLatin1String("Rovena"), Qt::CaseInsensitive) == 0)
        found = EngineSettings::ensureDefaultAlias();
    if (!found)
        throw DatabaseError(QStringLiteral("Unknown database: %1").arg(alias));
    ConnectionSettings s;
    s.driver = found->driver.trimmed().compare(QLatin1String("POSTGRES"), Qt::CaseInsensitive) == 0
                   ? ConnectionSettings::Driver::PostgreSQL
                   : ConnectionSettings::Driver::SQLite;
    s.dataFolder = found->path;
    s.host = found->host;
    s.port = found->port;
    s.database = found->database;
    s.user = found->user;
    // Only a machine that says it shares nothing gets WAL: a data folder on a network share, used by
    // several workstations, needs the rollback journal, also when the setting is missing.
    s.localShare =
        EngineSettings::localShare().trimmed().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0;
    return std::make_unique<Database>(s);
}

void Database::close()
{
    if (m_connectionName.isEmpty())
        return;
    while (m_txDepth > 0)
        rollback();
    m_statements.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

bool Database::isOpen() const
{
    return !m_connectionName.isEmpty() && connection().isOpen();
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QString Database::quoteIdentifier(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

void Database::raise(const QSqlError &error) const
{
    const QString code = error.nativeErrorCode();
    if (code == u"1555" || code == u"2067" || code == u"23505")
        throw KeyViolation(code);
    QString text = error.databaseText();
    if (text.trimmed().isEmpty())
        text = error.driverText();
    throw DatabaseError(cleanMessage(text), code);
}

QSqlQuery &Database::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
    if (!isOpen())
        throw DatabaseError(QStringLiteral("Database is not open"));
    if (m_statements.size() >= StatementCacheLimit)
        m_statements.clear();
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        raise(q.lastError());
    return *m_statements.insert(sql, q);
}

QSqlQuery &Database::run(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = prepared(sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        q.finish();
        raise(e);
    }
    return q;
}

int Database::exec(const QString &sql, const QVariantList &params)
{
    if (params.isEmpty() && !sql.contains(u'?')) {
        QSqlQuery q(connection());
        if (!q.exec(sql))
            raise(q.lastError());
        return q.numRowsAffected();
    }
    QSqlQuery &q = run(sql, params);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

QList<SqlRow> Database::select(const QString &sql, const QVariantList &params)
{
    QSqlQuery &q = run(sql, params);
    QList<SqlRow> rows;
    const int columns = q.record().count();
    while (q.next()) {
        SqlRow row(columns);
        for (int c = 0; c < columns; ++c)
            row[c] = q.value(c);
        rows.append(row);
    }
    // Finishing releases the engine's read lock at once, so other workstations can write.
    q.finish();
    return rows;
}

QVariant Database::selectValue(const QString &sql, const QVariantList &params)
{
    const QList<SqlRow> rows = select(sql, params);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void Database::registerSqliteFunctions()
{
    const QVariant handle = connection().driver()->handle();
    sqlite3 *h = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    if (!h)
        throw DatabaseError(QStringLiteral("No SQLite handle"));
    foldTable();
    sqlite3_create_collation_v2(h, "ROVENA_CI", SQLITE_UTF8, nullptr, compareFolded, nullptr);
}

// ---- table definitions -------------------------------------------------------------------

const TableDef *Database::tableDef(const QString &name) const
{
    auto it = m_scratch.constFind(name.toUpper());
    if (it != m_scratch.constEnd())
        return &*it;
    return TableDefs::find(name);
}

bool Database::tableExists(const QString &name)
{
    if (isPostgres())
        return selectValue(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {quoteIdentifier(name)})
            .toBool();
    return selectValue(
               QStringLiteral("SELECT count(*) FROM (SELECT name FROM sqlite_master WHERE type = 'table' "
                              "UNION ALL SELECT name FROM sqlite_temp_master WHERE type = 'table') "
                              "WHERE name = ? COLLATE NOCASE"),
               {name})
               .toInt() > 0;
}

QString Database::columnType(const FieldDef &def, bool primaryKeyAlone) const
{
    const bool pg = isPostgres();
    switch (def.type) {
    case FieldType::String:
        return pg ? QStringLiteral("VARCHAR(%1) COLLATE \"C\"").arg(qMax(def.size, 1))
                  : QStringLiteral("TEXT");
    case FieldType::Memo:
        return pg ? QStringLiteral("TEXT COLLATE \"C\"") : QStringLiteral("TEXT");
    case FieldType::Number:
        return pg ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("REAL");
    case FieldType::Short:
        return pg ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::AutoInc:
        if (pg)
            return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
        return primaryKeyAlone ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                               : QStringLiteral("INTEGER");
    case FieldType::Date:
        return pg ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    case FieldType::Time:
        return pg ? QStringLiteral("TIME") : QStringLiteral("TEXT");
    case FieldType::Timestamp:
        return pg ? QStringLiteral("TIMESTAMP") : QStringLiteral("TEXT");
    case FieldType::Logical:
        return pg ? QStringLiteral("BOOLEAN") : QStringLiteral("INTEGER");
    }
    return QStringLiteral("TEXT");
}

QString Database::caseInsensitiveCollation() const
{
    return isPostgres() ? QStringLiteral(" COLLATE \"rovena_ci\"") : QStringLiteral(" COLLATE ROVENA_CI");
}

QString Database::prefixUpperBound(const QString &prefix, bool caseInsensitive) const
{
    // The ICU collation gives U+FFFF the highest weight; binary and our SQLite folding
    // compare code points, where U+10FFFF is the highest.
    if (isPostgres() && caseInsensitive)
        return prefix + QChar(0xFFFF);
    return prefix + QString::fromUcs4(U"\U0010FFFF", 1);
}

namespace
{
QDate parseDate(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd-MM-yyyy"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("d-M-yyyy"));
    return d;
}
QTime parseTime(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QTime)
        return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().time();
    QTime t = QTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
    if (!t.isValid())
        t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
    return t;
}
QDateTime parseDateTime(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    return dt;
}
double parseNumber(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.remove(u' ');
        if (s.contains(u','))
            s = s.remove(u'.').replace(u',', u'.');
        return s.toDouble();
    }
    return v.toDouble();
}
} // namespace

QVariant Database::fromDb(const FieldDef &def, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (def.type) {
    case FieldType::String:
    case FieldType::Memo:
        return value.toString();
    case FieldType::Number:
        return parseNumber(value);
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return static_cast<qint64>(std::llround(parseNumber(value)));
    case FieldType::Date: {
        const QDate d = parseDate(value);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        const QTime t = parseTime(value);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::Timestamp: {
        const QDateTime dt = parseDateTime(value);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Logical: {
        if (value.metaType().id() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            return s == u"1" || s == u"true" || s == u"t" || s == u"j" || s == u"ja" || s == u"y";
        }
        return value.toBool();
    }
    }
    return value;
}

QVariant Database::toDb(const FieldDef &def, const QVariant &value) const
{
    const QVariant v = fromDb(def, value);
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    // A moment is stored as the local wall-clock time, on both engines. Qt's PostgreSQL driver
    // would send it in UTC but read it back as local time, shifting it by the offset between the
    // workstation's and the server's time zones; as text the server stores it as it stands.
    if (def.type == FieldType::Timestamp)
        return v.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (isPostgres())
        return v;
    switch (def.type) {
    case FieldType::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case FieldType::Logical:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

void Database::createTable(const QString &registeredName)
{
    const TableDef *def = TableDefs::find(registeredName);
    if (!def)
        throw DatabaseError(QStringLiteral("Unknown table: %1").arg(registeredName));
    createTable(*def);
}

namespace
{
QString createStatement(const Database &db, const TableDef &def, bool temporary)
{
    QStringList columns;
    const bool soleAutoKey = def.primaryKey.size() == 1 && def.field(def.primaryKey.first()) &&
                             def.field(def.primaryKey.first())->type == FieldType::AutoInc;
    if (def.primaryKey.isEmpty())
        columns << Database::quoteIdentifier(hiddenKeyName()) +
                       (db.isPostgres()
                            ? QStringLiteral(" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                            : QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
    for (const FieldDef &f : def.fields) {
        const bool isKey = def.primaryKey.contains(f.name, Qt::CaseInsensitive);
        QString col = Database::quoteIdentifier(f.name) + u' ' + db.columnType(f, soleAutoKey && isKey);
        if (soleAutoKey && isKey && db.isPostgres())
            col += QStringLiteral(" PRIMARY KEY");
        else if (isKey && f.type != FieldType::AutoInc)
            col += QStringLiteral(" NOT NULL");
        columns << col;
    }
    if (!def.primaryKey.isEmpty() && !soleAutoKey) {
        QStringList keys;
        for (const QString &k : def.primaryKey)
            keys << Database::quoteIdentifier(def.field(k) ? def.field(k)->name : k);
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(u", "));
    }
    return QStringLiteral("CREATE %1TABLE %2 (%3)")
        .arg(temporary ? QStringLiteral("TEMP ") : QString(), Database::quoteIdentifier(def.name),
             columns.join(u", "));
}

QStringList indexStatements(const Database &db, const TableDef &def, bool temporary)
{
    QStringList out;
    QStringList keyCols;
    for (const QString &k : def.primaryKey)
        keyCols << (def.field(k) ? def.field(k)->name : k);
    if (keyCols.isEmpty())
        keyCols << hiddenKeyName();
    for (const IndexDef &ix : def.indexes) {
        QStringList parts;
        QStringList used;
        for (const QString &name : ix.fields) {
            const FieldDef *f = def.field(name);
            if (!f)
                throw DatabaseError(QStringLiteral("Unknown field %1 in index %2").arg(name, ix.name));
            QString part = Database::quoteIdentifier(f->name);
            if (ix.caseInsensitive && f->isText())
                part += db.caseInsensitiveCollation();
            if (db.isPostgres())
                part += QStringLiteral(" NULLS FIRST");
            parts << part;
            used << f->name;
        }
        // The key completes the order, so a window can continue after the last row read
        // straight from the index.
        if (!ix.unique)
            for (const QString &k : keyCols)
                if (!used.contains(k, Qt::CaseInsensitive))
                    parts << Database::quoteIdentifier(k);
        QString indexName = def.name + u'_' + ix.name;
        QString target = Database::quoteIdentifier(def.name);
        if (temporary && !db.isPostgres())
            indexName = QStringLiteral("temp.") + Database::quoteIdentifier(indexName);
        else
            indexName = Database::quoteIdentifier(indexName);
        out << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), indexName, target,
                        parts.join(u", "));
    }
    return out;
}
} // namespace

void Database::createTable(const TableDef &def)
{
    if (tableExists(def.name))
        return;
    Transaction tx(*this);
    exec(createStatement(*this, def, false));
    for (const QString &sql : indexStatements(*this, def, false))
        exec(sql);
    tx.commit();
}

void Database::dropTable(const QString &name)
{
    m_statements.clear();
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(name)));
}

void Database::createScratchTable(const TableDef &def)
{
    if (m_scratch.contains(def.name.toUpper()))
        dropScratchTable(def.name);
    exec(createStatement(*this, def, true));
    for (const QString &sql : indexStatements(*this, def, true))
        exec(sql);
    m_scratch.insert(def.name.toUpper(), def);
}

void Database::dropScratchTable(const QString &name)
{
    m_statements.clear();
    exec(isPostgres() ? QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(quoteIdentifier(name))
                      : QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoteIdentifier(name)));
    m_scratch.remove(name.toUpper());
}

// ---- counters ----------------------------------------------------------------------------

qint64 Database::nextNumber(const QString &table, const QString &field, const FieldValues &where)
{
    const TableDef *def = tableDef(table);
    if (!def)
        throw DatabaseError(QStringLiteral("Unknown table: %1").arg(table));
    const FieldDef *counter = def->field(field);
    if (!counter)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    const QString t = quoteIdentifier(def->name);
    const QString c = quoteIdentifier(counter->name);

    QStringList conditions;
    QVariantList params;
    for (const auto &[name, value] : where) {
        const FieldDef *f = def->field(name);
        if (!f)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        conditions << quoteIdentifier(f->name) + QStringLiteral(" = ?");
        params << toDb(*f, value);
    }
    QString condition;
    if (conditions.isEmpty()) {
        QStringList keys;
        for (const QString &k : def->primaryKey)
            keys << quoteIdentifier(def->field(k) ? def->field(k)->name : k);
        if (keys.isEmpty())
            keys << quoteIdentifier(hiddenKeyName());
        const QString keyList = keys.join(u", ");
        condition = QStringLiteral("(%1) = (SELECT %1 FROM %2 ORDER BY %1 LIMIT 1)").arg(keyList, t);
    } else {
        condition = conditions.join(QStringLiteral(" AND "));
    }
    const QString update =
        QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1 WHERE %3 RETURNING %2").arg(t, c, condition);
    QList<SqlRow> rows = select(update, params);
    if (!rows.isEmpty())
        return static_cast<qint64>(std::llround(rows.first().first().toDouble()));

    // No row yet: create it, serialised against other workstations doing the same.
    Transaction tx(*this);
    if (isPostgres())
        exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(t));
    rows = select(update, params);
    qint64 value = 1;
    if (!rows.isEmpty()) {
        value = static_cast<qint64>(std::llround(rows.first().first().toDouble()));
    } else {
        QStringList cols{c};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{toDb(*counter, 1)};
        for (const auto &[name, v] : where) {
            const FieldDef *f = def->field(name);
            cols << quoteIdentifier(f->name);
            marks << QStringLiteral("?");
            values << toDb(*f, v);
        }
        // Key fields not in the condition start empty, as a blank new record would.
        for (const QString &k : def->primaryKey) {
            const FieldDef *f = def->field(k);
            if (!f || f->type == FieldType::AutoInc || cols.contains(quoteIdentifier(f->name)))
                continue;
            cols << quoteIdentifier(f->name);
            marks << QStringLiteral("?");
            values << toDb(*f, f->isText() ? QVariant(QString()) : QVariant(0));
        }
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, cols.join(u", "), marks.join(u", ")),
             values);
    }
    tx.commit();
    return value;
}

// ---- transactions ------------------------------------------------------------------------

void Database::begin()
{
    if (m_txDepth == 0)
        exec(isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
        exec(QStringLiteral("SAVEPOINT rovena_sp%1").arg(m_txDepth));
    ++m_txDepth;
}

void Database::commit()
{
    if (m_txDepth <= 0)
        return;
    if (m_txDepth == 1) {
        try {
            exec(QStringLiteral("COMMIT"));
        } catch (const DatabaseError &) {
            rollback(); // a commit that failed (disk full, busy) must not leave the transaction open
            throw;
        }
        m_txDepth = 0;
    } else {
        exec(QStringLiteral("RELEASE SAVEPOINT rovena_sp%1").arg(m_txDepth - 1));
        --m_txDepth;
    }
}

void Database::rollback()
{
    if (m_txDepth <= 0)
        return;
    --m_txDepth;
    // Statements still holding results would block the rollback on SQLite.
    for (QSqlQuery &q : m_statements)
        q.finish();
    if (m_txDepth == 0) {
        QSqlQuery q(connection());
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        QSqlQuery q(connection());
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT rovena_sp%1").arg(m_txDepth));
        q.exec(QStringLiteral("RELEASE SAVEPOINT rovena_sp%1").arg(m_txDepth));
    }
}

Transaction Database::transaction()
{
    return Transaction(*this);
}

Transaction::Transaction(Database &db) : m_db(&db)
{
    db.begin();
}

Transaction::Transaction(Transaction &&other) noexcept : m_db(other.m_db), m_done(other.m_done)
{
    other.m_done = true;
}

Transaction::~Transaction()
{
    if (!m_done)
        m_db->rollback();
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_db->commit();
    m_done = true;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    m_db->rollback();
}
