/*
 * Imports a text file, delimited or fixed width, into a database table within one transaction.
 * DoTransfer() makes a Run, which holds the state of one import: execute() checks the settings,
 * opens the files, matches the field list to the table, prepares the statements and loops over the
 * records, and finish() settles the result code and commits or rolls back. A record's columns go
 * through the field streams and convert() into one reused ImportRow, which writeRecord() updates
 * or inserts. A nonzero code in Run ends the loop, whereas recordError() notes a rejected record
 * and may let the run go on.
 */
#include "shell/DBcvt.h"

#include "platform/db/DbValue.h"
#include "platform/db/Table.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <iterator>
#include <limits>
#include <optional>

namespace
{

// Limit on a memo column's bytes as they stand in the file, before decoding: 32758 bytes still
// pass, 32759 make the record fail with error 24.
constexpr int MaxMemoBytes = 32758;

// The window that shows how far a run is, with its cancel button.
class ProgressBar : public QWidget
{
public:
    using QWidget::QWidget;
    void setProgress(qint64 position, qint64 size)
    {
        // A size of 0, from an empty file, becomes 1, because the percentage and the bar's width
        // both divide by it.
        m_position = position;
        m_size = qMax<qint64>(size, 1);
    }
    // The position is an offset counted from 0, so one is added: the starting value -1 gives 0%,
    // position 49 of 200 gives 25% and position 199 gives 100%. The cap keeps a position past the
    // size at 100.
    int percentage() const { return int(qMin<qint64>((m_position + 1) * 100 / m_size, 100)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Same sum as percentage(), but in pixels: in a window 200 wide, position 49 of 200 fills
        // 50 pixels. Multiplying before dividing keeps the fraction that whole-number division
        // would lose.
        const int bar = int(qMin<qint64>(width() * (m_position + 1) / m_size, width()));
        p.fillRect(0, 0, bar, height(), Qt::red);
        p.fillRect(bar, 0, width() - bar, height(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(QRect(90, 2, width() - 90, height() - 2), Qt::AlignLeft | Qt::AlignTop,
                   QString::number(percentage()) + u'%');
    }

private:
    qint64 m_position = -1;
    qint64 m_size = 1;
};

// A top-level window without a Qt parent, so the unique_ptr in Run decides how long it lives. The
// owner serves just to place the window.
class ProgressWindow : public QWidget
{
public:
    ProgressWindow(QWidget *owner, const QString &caption, const QString &abortCaption, bool withButton,
                   std::function<void()> onAbort)
        : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    {
        setObjectName(QStringLiteral("TransferProgress"));
        setWindowTitle(caption);
        // While the run handles window messages, user input reaches only this window.
        setWindowModality(Qt::ApplicationModal);
        // With a button the 40 pixels are shared, 20 for the bar and 20 for the button below it;
        // without one the bar fills all 20.
        const int height = withButton ? 40 : 20;
        setFixedSize(200, height);
        m_bar = new ProgressBar(this);
        m_bar->setObjectName(QStringLiteral("ProgressBar"));
        m_bar->setGeometry(0, 0, 200, withButton ? height / 2 : height);
        if (withButton) {
            auto *button = new QPushButton(abortCaption, this);
            button->setObjectName(QStringLiteral("AbortButton"));
            button->setGeometry(0, height / 2, 200, height / 2);
            QObject::connect(button, &QPushButton::clicked, button, [onAbort = std::move(onAbort)] { onAbort(); });
        }
        m_owner = owner;
    }
    // Once shown, when the frame's size is known.
    void centre()
    {
        const QRect over = m_owner ? m_owner->frameGeometry()
                                   : (screen() ? screen()->availableGeometry() : frameGeometry());
        QRect frame = frameGeometry();
        frame.moveCenter(over.center());
        move(frame.topLeft());
    }
    ProgressBar *bar() const { return m_bar; }
    // repaint() paints at once. A call to update() would wait for the event loop, which the run
    // enters only now and then.
    void draw(qint64 position, qint64 size)
    {
        m_bar->setProgress(position, size);
        m_bar->repaint();
    }

private:
    ProgressBar *m_bar;
    // A QPointer turns null if the owner is destroyed while events are handled; centre() then
    // falls back to the screen.
    QPointer<QWidget> m_owner;
};

} // namespace

ImportRow::ImportRow(const TableDef &def) : m_def(def), m_values(int(def.fields.size())) {}

// Stores a value in the form its field keeps: null clears the field, text is cut to the field's
// size (ABCDEF becomes ABCD in a field of 4, and size 0 sets no limit), and other types go through
// DbValue::fromDb(). The index must be a valid field number. The signal is sent even when the
// value stays the same.
void ImportRow::setFieldValue(int index, const QVariant &value)
{
    const FieldDef &def = m_def.fields.at(index);
    if (value.isNull()) {
        m_values[index] = QVariant();
    } else if (def.type == FieldType::String) {
        QString s = value.toString();
        if (def.size > 0 && s.size() > def.size)
            s.truncate(def.size); // as a table cuts text to the field's size
        m_values[index] = s;
    } else {
        m_values[index] = DbValue::fromDb(def, value);
    }
    emit fieldChanged(index);
}

// Lives for one DoTransfer() call. Counts and error positions are written straight into c, so a
// handler that receives c sees them while the run is still going. The methods that return bool
// report a stop by returning false with code set.
class TAscii2DB::Run
{
public:
    explicit Run(TAscii2DB &c) : c(c) {}

    void execute();
    void finish();
    int resultCode() const { return code; }

private:
    bool prepareFieldList();
    bool openDestination();
    void buildStatements();
    void loop();
    // Returns false when the run stops.
    bool recordError(int code, int field);
    bool writeRecord();
    std::optional<QVariant> convert(const TFieldStream &stream, const FieldDef &def) const;
    void loadFields(const ParsedRecord &record);

    TAscii2DB &c;
    // Zero lets the run continue; any other value stops it and indexes the texts in ErrorText().
    int code = 0;
    // Set once the files are open. Before that point finish() leaves code and the error position
    // alone, as there is no transaction to settle and no error file to close.
    bool closingSteps = false;
    bool cancelled = false;
    int record = 0;          // the current record's number, counting every record read
    int errorsOnRecord = 0;  // record errors of the current record
    Database *db = nullptr;
    TableDef def;
    QFile file;
    QFile errorFile;
    bool errorFileOpen = false;
    std::unique_ptr<ByteSource> source;
    RecordFormat format;
    DbValue::TextFormat textFormat;
    QStringList entries;
    QList<TFieldStream> streams;
    QVector<int> widths;
    ParsedRecord current;
    std::optional<Transaction> tx;
    std::unique_ptr<ProgressWindow> progress;
    std::unique_ptr<ImportRow> row;
    QVector<int> keyFields;      // the fields of the active index
    QStringList identity;        // the columns that find a row again
    QString selectSql, updateSql;
    QVector<int> updateFields;
    // An empty optional marks a column that could not be converted, while a null QVariant inside
    // it is a valid NULL.
    QVector<std::optional<QVariant>> converted; // per field stream
    QHash<quint64, QString> inserts;
    bool quickUpdate = false; // no handler and the key is the primary key: update in one statement
    QString quickUpdateSql;
    QVector<int> quickFields; // the listed fields that are not part of the key
    // The keys the table may hold, read once per run: a key not among them is certainly absent and
    // needs no look-up of its own. Kept only when every key field compares exactly in memory.
    std::optional<QSet<QString>> presentKeys;
    const QString &insertSql(quint64 present);
    void readPresentKeys();
    std::optional<QString> keyText(const QVariantList &key) const;
    void notePresent(const ImportRow &r);
};

// Returns at the first check that fails, with code set. With writing off no destination is needed:
// db stays null, def stays empty, and the records are parsed, offered to OnParse and checked for
// their number of fields, but not converted.
void TAscii2DB::Run::execute()
{
    // With writing on, a destination that is set, has a name and a connection.
    if (c.m_writeEnable) {
        Table *dest = c.m_destination;
        if (!dest || dest->tableName().trimmed().isEmpty()) {
            code = 15;
            return;
        }
        db = &dest->database();
        if (!db->isOpen()) {
            code = 16;
            return;
        }
        const TableDef *found = db->tableDef(dest->tableName());
        if (!found) {
            code = 15;
            return;
        }
        def = *found;
    }
    if (c.m_asciiFile.isEmpty()) {
        code = 17;
        return;
    }
    file.setFileName(c.m_asciiFile);
    if (!file.exists()) {
        code = 2;
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        code = 7;
        return;
    }
    // Works on a copy, so the encoding found in this file replaces the configured one for this run
    // and leaves the component's setting as it was.
    format = c.m_format;
    format.encoding = detectEncoding(file);
    source = std::make_unique<ByteSource>(file);
    if (!c.m_errorFile.isEmpty()) {
        errorFile.setFileName(c.m_errorFile);
        // An error file left by an earlier run is emptied here. finish() deletes the file again
        // when no record was rejected.
        if (!errorFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.close();
            code = 18;
            return;
        }
        errorFileOpen = true;
    }
    closingSteps = true;

    // The run converts with its own separators and date order; nothing program-wide changes.
    textFormat.decimalSeparator = c.m_decimalSeparat;
    textFormat.dateSeparator = c.m_dateSeparat;
    using Order = DbValue::TextFormat::DateOrder;
    // dfBCD falls under day-month-year here too, but that does not matter for Date fields:
    // convert() reads their eight digits itself and does not use this order.
    textFormat.dateOrder = c.m_dateFormat == TDBcvtDateFormat::dfMDY   ? Order::MonthDayYear
                           : c.m_dateFormat == TDBcvtDateFormat::dfYMD ? Order::YearMonthDay
                                                                      : Order::DayMonthYear;
    if (!prepareFieldList())
        return;
    if (c.m_writeEnable && !openDestination())
        return;
    if (c.m_showDlg) {
        // The button appears only with a notify count, because loop() handles window messages just
        // at those counts and a click could not arrive otherwise. The click sets a flag that
        // loop() tests between records, so a record is never broken off halfway.
        progress = std::make_unique<ProgressWindow>(c.m_owner, c.m_showCaption, c.m_abortCaption,
                                                    c.m_notifyCount > 0, [this] { cancelled = true; });
        progress->show();
        progress->centre();
        progress->draw(-1, source->size());
        // Lets the window appear before the first record is read; user input stays queued.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The table is emptied inside the transaction and after the files, the field list and the lock
    // have succeeded. A wrong setting therefore costs no rows, and a rollback in finish() brings
    // the old ones back.
    if (c.m_writeEnable && c.m_mode == TDBcvtMode::mCopy) {
        try {
            db->exec(QStringLiteral("DELETE FROM %1").arg(Database::quoteIdentifier(def.name)));
        } catch (const DatabaseError &) {
            code = 12;
            return;
        }
    }
    if (c.m_writeEnable && (c.m_mode == TDBcvtMode::mUpdate || c.m_mode == TDBcvtMode::mAppendUpdate)) {
        try {
            readPresentKeys();
        } catch (const DatabaseError &) {
            code = 12;
            return;
        }
    }
    loop();
}

// Reads the keys of the whole table into memory. It must follow openDestination(), which fills
// keyFields. The early return for another key type leaves presentKeys unset, and writeRecord()
// then asks the database for each complete key.
void TAscii2DB::Run::readPresentKeys()
{
    // Text and whole numbers compare in memory as the engines compare them; other types keep the
    // look-up per record.
    QStringList columns;
    for (int k : keyFields) {
        const FieldType t = def.fields[k].type;
        if (t != FieldType::String && t != FieldType::Short && t != FieldType::Integer && t != FieldType::AutoInc)
            return;
        columns << Database::quoteIdentifier(def.fields[k].name);
    }
    QSet<QString> keys;
    for (const SqlRow &stored :
         db->select(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u", "), Database::quoteIdentifier(def.name)))) {
        if (const std::optional<QString> text = keyText(QVariantList(stored.begin(), stored.end())))
            keys.insert(*text);
    }
    // An empty set is stored as well: it says that no key is present, whereas an unset one says
    // that nothing is known.
    presentKeys = std::move(keys);
}

// A key's values (as bound or as stored) as one text; nullopt when a part is NULL, which no
// comparison matches.
std::optional<QString> TAscii2DB::Run::keyText(const QVariantList &key) const
{
    QString text;
    for (int i = 0; i < keyFields.size(); ++i) {
        const FieldDef &f = def.fields[keyFields[i]];
        // Stored and bound values both pass through fromDb(), so that equal keys give the same
        // text whichever side they come from.
        const QVariant v = DbValue::fromDb(f, key.value(i));
        if (v.isNull())
            return std::nullopt;
        text += f.type == FieldType::String ? v.toString() : QString::number(v.toLongLong());
        // Closes each part of the key, so that (1, 23) and (12, 3) stay different; joined bare,
        // both would read 123.
        text += QChar(0); // a NUL never reaches a stored text
    }
    return text;
}

// A row written by the run: a later record with its key must find it.
void TAscii2DB::Run::notePresent(const ImportRow &r)
{
    if (!presentKeys)
        return;
    // The key is taken from the row as it was written, not from the file's columns, and goes
    // through toDb() like the key that writeRecord() looks up.
    QVariantList key;
    for (int k : keyFields)
        key << db->toDb(def.fields[k], r.m_values[k]);
    if (const std::optional<QString> text = keyText(key))
        presentKeys->insert(*text);
}

// Fills entries, streams and widths side by side: the same index in all three is the same column
// of the file. A line of names in a delimited file replaces the configured list, after any empty
// records before it have been passed over.
bool TAscii2DB::Run::prepareFieldList()
{
    for (const QString &line : c.m_fieldList)
        if (!line.trimmed().isEmpty())
            entries << line.trimmed().toUpper();
    if (c.m_namesFirst && !c.m_fixedWidth) {
        for (;;) {
            if (source->peek() < 0) {
                code = 20;
                return false;
            }
            // The number of names is not known yet, so the largest int stands where loop() passes
            // the length of the list.
            const ParsedRecord names = ParseDelimited(*source, format, std::numeric_limits<int>::max());
            // The names line counts as a record, so record numbers keep matching the file: with
            // the names on top, the first data record is number 2.
            ++c.m_counts.recordsRead;
            record = c.m_counts.recordsRead;
            if (names.count < 0) {
                code = 6;
                return false;
            }
            if (names.count == 0) {
                ++c.m_counts.emptyOrComment;
                continue;
            }
            entries.clear();
            for (const QString &name : names.texts())
                if (!name.trimmed().isEmpty())
                    entries << name.trimmed().toUpper();
            break;
        }
    }
    if (entries.isEmpty()) {
        code = 3;
        return false;
    }
    for (QString &entry : entries) {
        TFieldStream stream;
        if (c.m_fixedWidth) {
            // In a fixed-width list the entry NAME,12 gives the name NAME and width 12, and a bare
            // NAME is error 11. A width that is negative or not a number becomes 0.
            const qsizetype comma = entry.indexOf(u',');
            if (comma < 0) {
                code = 11;
                return false;
            }
            stream.Width = qMax(0, entry.mid(comma + 1).trimmed().toInt());
        }
        widths << stream.Width;
        entry = entry.section(u',', 0, 0).trimmed();
        streams << stream;
    }
    return true;
}

// Starts the transaction, ties the file's columns to table fields and picks the key. If starting
// or locking fails, tx is dropped here; after a later failure it stays open for finish() to roll
// back.
bool TAscii2DB::Run::openDestination()
{
    Table *dest = c.m_destination;
    dest->close();
    try {
        tx.emplace(*db);
        if (c.m_mode == TDBcvtMode::mCopy && db->isPostgres()) {
            // Held for the run; another workstation's use makes the run give up soon, not hang.
            db->exec(QStringLiteral("SET lock_timeout = 2000"));
            db->exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(Database::quoteIdentifier(def.name)));
            // Puts the connection's usual waiting time back; otherwise every later statement would
            // give up after two seconds too.
            db->exec(QStringLiteral("SET lock_timeout = %1").arg(db->settings().busyTimeoutMs));
        }
    } catch (const DatabaseError &) {
        tx.reset();
        code = 1;
        return false;
    }
    int written = 0;
    for (const QString &name : entries)
        if (name != u"SKIP")
            ++written;
    // SKIP columns do not count: for a table of three fields the list A, SKIP, B, C passes with
    // three written columns.
    if (written > def.fields.size()) {
        code = 8;
        return false;
    }
    // A SKIP column gets no field here. It still takes its place in the record and counts towards
    // the number of fields expected.
    for (int i = 0; i < streams.size(); ++i) {
        if (entries[i] == u"SKIP")
            continue;
        // Matched against the declared fields only; the name itself never reaches a statement.
        streams[i].FieldIndex = def.fieldIndex(entries[i]);
        if (streams[i].FieldIndex < 0) {
            code = 5;
            return false;
        }
    }
    // The index set on the destination decides which fields find an existing row. If none is set,
    // or the table does not have it, the primary key does.
    const QStringList index = dest->indexName().isEmpty() || !def.index(dest->indexName())
                                  ? def.primaryKey
                                  : def.index(dest->indexName())->fields;
    for (const QString &name : index)
        if (def.fieldIndex(name) >= 0)
            keyFields << def.fieldIndex(name);
    // Copying and plain appending never look a row up, so those modes can do without a key.
    if ((c.m_mode == TDBcvtMode::mUpdate || c.m_mode == TDBcvtMode::mAppendUpdate) && keyFields.isEmpty()) {
        code = 9;
        return false;
    }
    buildStatements();
    return true;
}

// Values must be bound in the order of the question marks made here: selectSql takes the key
// fields, updateSql takes updateFields and then the identity, and quickUpdateSql takes quickFields
// and then the key fields. A change to one of these lists must be followed in writeRecord().
void TAscii2DB::Run::buildStatements()
{
    row = std::make_unique<ImportRow>(def);
    // The identity points at one row and may differ from keyFields, which follow the chosen index.
    // A table without a primary key is identified by its hidden key column.
    identity = def.primaryKey;
    if (identity.isEmpty())
        identity << hiddenKeyName();
    auto q = [](const QString &name) { return Database::quoteIdentifier(name); };
    QStringList columns;
    for (const FieldDef &f : def.fields)
        columns << q(f.name);
    QStringList ids;
    for (const QString &name : identity) {
        const FieldDef *f = def.field(name);
        ids << q(f ? f->name : name) + QStringLiteral(" = ?");
    }
    // Comes after all declared fields, so writeRecord() finds the hidden key at position
    // def.fields.size() of the selected row.
    if (def.primaryKey.isEmpty())
        columns << q(hiddenKeyName());
    QStringList keys;
    for (int k : keyFields)
        keys << q(def.fields[k].name) + QStringLiteral(" = ?");
    // The chosen index may match several rows. Ordering by the identity makes LIMIT 1 pick the
    // lowest of them instead of an arbitrary one.
    QStringList order;
    for (const QString &name : identity)
        order << q(def.field(name) ? def.field(name)->name : name);
    // The row is written back whole, so it is read under its lock: a count or amount another
    // workstation changes meanwhile would otherwise go back to what this read.
    selectSql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                    .arg(columns.join(u", "), q(def.name), keys.join(QStringLiteral(" AND ")), order.join(u", ")) +
                db->forUpdate();
    QStringList sets;
    // Automatic numbers are not written back. updateFields remembers which field belongs to each
    // mark in the SET list.
    for (int i = 0; i < def.fields.size(); ++i)
        if (def.fields[i].type != FieldType::AutoInc) {
            sets << q(def.fields[i].name) + QStringLiteral(" = ?");
            updateFields << i;
        }
    updateSql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(q(def.name), sets.join(u", "), ids.join(QStringLiteral(" AND ")));
    converted.resize(streams.size());

    QVector<int> primary;
    for (const QString &name : def.primaryKey)
        primary << def.fieldIndex(name);
    // The one-statement update is built once from the field list: a parse handler may change the list.
    quickUpdate = !c.OnPrePost && !c.OnParse && !primary.isEmpty() && primary == keyFields;
    QStringList quickSets;
    for (const TFieldStream &stream : streams) {
        const int f = stream.FieldIndex;
        // Key fields are already fixed by the WHERE clause. A field listed twice enters the SET
        // list once, since PostgreSQL refuses two assignments to one column; valueOf() supplies
        // the value of its last column.
        if (f < 0 || keyFields.contains(f) || quickFields.contains(f) || def.fields[f].type == FieldType::AutoInc)
            continue;
        quickFields << f;
        quickSets << q(def.fields[f].name) + QStringLiteral(" = ?");
    }
    // When nothing but key columns is listed, the SET list would be empty and the statement
    // invalid, so such a run takes the full path of select and update.
    if (quickSets.isEmpty())
        quickUpdate = false;
    quickUpdateSql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(q(def.name), quickSets.join(u", "), keys.join(QStringLiteral(" AND ")));
}

// Overwrites the bytes and text of every stream; a column the record lacks becomes empty, so
// nothing of the previous record remains. FieldIndex is not touched, which means that a change
// OnParse makes to it also holds for later records.
void TAscii2DB::Run::loadFields(const ParsedRecord &record)
{
    for (int i = 0; i < streams.size(); ++i) {
        TFieldStream &s = streams[i];
        s.Bytes = record.fields.value(i);
        s.Text = TextEncoding::decode(s.Bytes, record.encoding);
    }
}

// Reads records until the file ends, the record limit is reached or code becomes nonzero. Empty
// records and those OnParse sets to 0 fields are counted and passed over before any check on their
// contents; a negative number from OnParse aborts the run.
void TAscii2DB::Run::loop()
{
    Counts &n = c.m_counts;
    const qint64 size = source->size();
    // Bytes between two redraws of the progress bar: a file of 5000 bytes gives steps of 50, one
    // of 50 bytes gives 5, and one of 5 bytes gives 1. A step of 0 would leave the mark standing
    // still.
    qint64 step = size / 100;
    if (step == 0)
        step = size / 10;
    if (step == 0)
        step = 1;
    qint64 mark = step;
    while (code == 0) {
        if (cancelled) {
            code = 14;
            break;
        }
        if (source->peek() < 0)
            break;
        // A negative count in the result means that a field was too long, which ends the whole run
        // with error 6 instead of rejecting the one record.
        current = c.m_fixedWidth ? ParseFixedWidth(*source, format, widths)
                                 : ParseDelimited(*source, format, int(streams.size()));
        record = ++n.recordsRead;
        errorsOnRecord = 0;
        if (current.count < 0) {
            code = 6;
            break;
        }
        if (current.count == 0) {
            ++n.emptyOrComment;
            continue;
        }
        loadFields(current);
        int fields = current.count;
        if (c.OnParse) {
            c.OnParse(c, streams, current.rawText(), fields);
            if (fields < 0) {
                code = 14;
                break;
            }
            if (fields == 0) {
                ++n.skipped;
                continue;
            }
        }
        // Counted before the record is checked, so rejected records also count towards the notify
        // interval and the record limit.
        ++n.recordsWithFields;
        // Compares the number OnParse may have changed with the list it may have changed, so a
        // handler that alters one has to keep the other in step.
        if (fields != streams.size()) {
            if (!recordError(21, fields))
                break;
        } else if (c.m_writeEnable && !writeRecord()) {
            break;
        }
        // With a notify count of 100 this happens at records 100, 200 and so on, counting just the
        // records that have fields. A cancel click is handled here, hence the second test of the
        // flag right after it.
        if (c.m_notifyCount > 0 && n.recordsWithFields % c.m_notifyCount == 0) {
            // Without the progress window no user input is handled: nothing else may write meanwhile.
            QCoreApplication::processEvents(progress ? QEventLoop::AllEvents
                                                     : QEventLoop::ExcludeUserInputEvents);
            if (c.OnNotifyCount)
                c.OnNotifyCount(c);
            if (cancelled) {
                code = 14;
                break;
            }
        }
        // The mark moves one step per redraw, so after a very long record it catches up over the
        // records that follow.
        if (progress && source->pos() > mark) {
            progress->draw(source->pos(), size);
            mark += step;
        }
        if (c.m_recordLimit > 0 && n.recordsWithFields >= c.m_recordLimit)
            break;
    }
    // Shows 100% for a file that is not empty, also when the record limit ended the run before the
    // end of the file.
    if (code == 0 && progress)
        progress->draw(size - 1, size);
}

// Notes one error of the current record and returns whether the run may go on. A record with two
// bad columns calls this twice: recordErrors rises by 2, but its kind is counted once and the
// record is written to the error file once.
bool TAscii2DB::Run::recordError(int errorCode, int field)
{
    Counts &n = c.m_counts;
    // These four counters are all zero only before the first rejection, so the error position
    // stays at the first rejected record.
    if (n.wrongFieldCount + n.conversionErrors + n.keyViolations + n.memoTooLong == 0) {
        c.m_errorLine = record;
        c.m_errorField = field + 1;
    }
    if (errorsOnRecord++ == 0) {
        switch (errorCode) {
        case 21: ++n.wrongFieldCount; break;
        case 22: ++n.conversionErrors; break;
        case 23: ++n.keyViolations; break;
        default: ++n.memoTooLong; break;
        }
        if (errorFileOpen) {
            QByteArray out;
            if (c.m_annotate)
                out = QStringLiteral(";line:%1 field:%2 message: %3\r\n")
                          .arg(record)
                          .arg(field)
                          .arg(ErrorText(errorCode))
                          .toLatin1();
            // The record's own bytes and end, so the file can be mended and read again.
            out += current.raw;
            out += TextEncoding::encode(QString(c.m_format.endOfRecord), format.encoding);
            // Flushed at once: a buffered write that fails only at closing would go unnoticed.
            if (errorFile.write(out) != out.size() || !errorFile.flush()) {
                code = 19;
                return false;
            }
        }
    }
    // Tested before counting, so the maximum is the number of errors that is tolerated: with 3,
    // the fourth error stops the run. The record that stops it is already in the error file by
    // then. Zero means no limit.
    if (c.m_maxRecordErrors > 0 && n.recordErrors >= c.m_maxRecordErrors) {
        // This code ends the loop; finish() turns it into 25 because m_stoppedByLimit is set.
        code = errorCode;
        c.m_stoppedByLimit = true;
        return false;
    }
    ++n.recordErrors;
    return true;
}

// Turns a column's text into a value for its field. An empty optional means that the text does not
// fit the field, which rejects the record; a null QVariant means NULL. The text is first reduced
// to what its type can use, after which DbValue::fromText() does the conversion, except for BCD
// dates.
std::optional<QVariant> TAscii2DB::Run::convert(const TFieldStream &stream, const FieldDef &def) const
{
    // Keeps the characters a number may hold; a "(" anywhere makes it negative.
    auto numeric = [](const QString &text, auto keep) {
        // The usual case, nothing to drop but blanks around it (the conversion trims), keeps the text.
        qsizetype from = 0, to = text.size();
        while (from < to && text[from] == u' ')
            ++from;
        while (to > from && text[to - 1] == u' ')
            --to;
        bool clean = true;
        for (qsizetype i = from; i < to && clean; ++i)
            clean = keep(text[i]);
        if (clean)
            return text;
        // With a decimal comma, the amount (1.234,50) loses its brackets and point and becomes
        // 1234,50; the bracket then puts a minus in front, giving -1234,50. Text that already
        // starts with a minus gets no second one.
        QString out;
        for (QChar ch : text)
            if (keep(ch))
                out += ch;
        if (text.contains(u'(') && !text.startsWith(u'-'))
            out.prepend(u'-');
        return out;
    };
    QString text = stream.Text;
    if (text.contains(QChar(0)))
        return std::nullopt; // no engine keeps a NUL in text
    // A column that had something in it but keeps nothing a number is made of.
    const auto nothingLeft = [&] { return text.trimmed().isEmpty() && !stream.Text.trimmed().isEmpty(); };
    switch (def.type) {
    case FieldType::Short:
    case FieldType::Integer:
    case FieldType::AutoInc:
        // Whole numbers also keep the dollar sign and the letters A to F, so $1F reaches the
        // conversion unchanged.
        text = numeric(text, [](QChar ch) {
            return ch == u'$' || ch == u'-' || ch.isDigit() || (ch >= u'A' && ch <= u'F') || (ch >= u'a' && ch <= u'f');
        });
        if (c.m_strictNumbers && nothingLeft())
            return std::nullopt;
        break;
    case FieldType::Number: {
        const QChar sep = c.m_decimalSeparat;
        text = numeric(text, [sep](QChar ch) {
            return ch == u'-' || (ch >= u'0' && ch <= u'9') || ch == u'E' || ch == u'e' || ch == sep;
        });
        // Strict mode refuses n/a, of which nothing is left, and also 1E5, because an exponent is
        // not accepted there. Without strict mode both go on to the conversion, the first as empty
        // text.
        if (c.m_strictNumbers && (nothingLeft() || text.contains(u'E') || text.contains(u'e')))
            return std::nullopt;
        break;
    }
    case FieldType::Date:
        // Eight digits in the order year, month, day: 20240229 is accepted, while 20230229 fails
        // because that day does not exist. A blank column gives NULL.
        if (c.m_dateFormat == TDBcvtDateFormat::dfBCD) {
            const QString t = text.trimmed();
            if (t.isEmpty())
                return QVariant();
            bool ok = t.size() == 8;
            for (QChar ch : t)
                ok = ok && ch >= u'0' && ch <= u'9';
            const int y = t.left(4).toInt(), m = t.mid(4, 2).toInt(), d = t.mid(6, 2).toInt();
            if (!ok || y == 0 || m == 0 || d == 0)
                return std::nullopt; // "Invalid BCDdate format."
            const QDate date(y, m, d);
            if (!date.isValid())
                return std::nullopt;
            return date;
        }
        break;
    default:
        break;
    }
    return DbValue::fromText(def, text, textFormat);
}

// Stores the current record and returns false only when the run must stop. True therefore does not
// mean that a row was written: an absent key in update mode, a rejected record within the limit
// and a refusal by OnPrePost also return true.
bool TAscii2DB::Run::writeRecord()
{
    ImportRow &r = *row;
    const bool updating = c.m_mode == TDBcvtMode::mUpdate || c.m_mode == TDBcvtMode::mAppendUpdate;
    // OnParse may change the list it is given.
    converted.resize(streams.size());
    // A field number past the end of the table would make the look-ups in def.fields below run out
    // of range; such a column is treated as one that is not written.
    for (TFieldStream &stream : streams)
        if (stream.FieldIndex >= def.fields.size())
            stream.FieldIndex = -1;
    // Every field's value first; errors are told once the record is known to write a row.
    for (int i = 0; i < streams.size(); ++i) {
        const int f = streams[i].FieldIndex;
        if (f < 0)
            continue;
        const FieldDef &fd = def.fields[f];
        if (fd.type == FieldType::Memo && streams[i].Bytes.size() > MaxMemoBytes)
            converted[i].reset();
        else
            converted[i] = convert(streams[i], fd);
    }
    // The same ImportRow serves all records, so the values and state of the previous one are
    // cleared first.
    r.m_values.fill(QVariant());
    r.m_stored.clear();
    r.m_new = true;
    // Searches from the back, so when a field is listed twice the last column wins, just as it
    // does in the loop that fills the row below. A field that is not listed gives NULL.
    auto valueOf = [&](int field) -> std::optional<QVariant> {
        for (int i = int(streams.size()) - 1; i >= 0; --i)
            if (streams[i].FieldIndex == field)
                return converted[i];
        return QVariant();
    };
    bool found = false;
    if (updating) {
        QVariantList key;
        // A key column that did not convert leaves the key shorter than keyFields. The look-up is
        // then passed over, and the bad column is reported further down.
        for (int k : keyFields) {
            const std::optional<QVariant> v = valueOf(k);
            if (!v)
                break;
            key << db->toDb(def.fields[k], *v);
        }
        // A key the table certainly lacks is new without a look-up.
        const bool mayBePresent = key.size() == keyFields.size() &&
                                  (!presentKeys || [&] {
                                      const std::optional<QString> text = keyText(key);
                                      return text && presentKeys->contains(*text);
                                  }());
        // Once the keys have been read, a key with a NULL part has no text and counts as absent:
        // update mode passes the record by, and append-update goes on to insert it.
        if (key.size() == keyFields.size() && !mayBePresent) {
            if (c.m_mode == TDBcvtMode::mUpdate)
                return true; // an absent key writes nothing
        } else if (key.size() == keyFields.size()) {
            try {
                if (quickUpdate) {
                    // Without a handler to show the row to, the key finds and changes it in one step.
                    bool complete = true;
                    // One unconverted column rules out the quick update, as the record has to be
                    // rejected as a whole.
                    for (int i = 0; i < streams.size(); ++i)
                        complete = complete && (streams[i].FieldIndex < 0 || converted[i]);
                    if (complete) {
                        QVariantList values;
                        for (int f : quickFields) {
                            r.setFieldValue(f, *valueOf(f));
                            values << db->toDb(def.fields[f], r.m_values[f]);
                        }
                        values << key;
                        // No row changed means that the key is absent: update mode is done with
                        // the record, and append-update goes on to insert it.
                        if (db->exec(quickUpdateSql, values) > 0) {
                            ++c.m_counts.updated;
                            return true;
                        }
                        if (c.m_mode == TDBcvtMode::mUpdate)
                            return true;
                        // The values put in for the quick update are cleared again, so the row for
                        // the insert is filled from the start.
                        r.m_values.fill(QVariant());
                    } else {
                        // Looks just for the row's existence. In update mode a bad record whose
                        // key is absent is then passed over without an error.
                        found = !db->select(selectSql, key).isEmpty();
                    }
                } else {
                    const QList<SqlRow> rows = db->select(selectSql, key);
                    if (!rows.isEmpty()) {
                        const SqlRow &existing = rows.first();
                        // Starts from the stored row, so fields that the file does not list keep
                        // their values when the whole row is written back.
                        for (int i = 0; i < def.fields.size(); ++i)
                            r.m_values[i] = DbValue::fromDb(def.fields[i], existing.value(i));
                        // Keeps the identity as the database returned it. The update then still
                        // finds this row when the file or OnPrePost changes a key field.
                        r.m_original.clear();
                        for (const QString &name : identity) {
                            const int i = def.fieldIndex(name);
                            r.m_original << (i >= 0 ? existing.value(i) : existing.value(def.fields.size()));
                        }
                        r.m_stored = r.m_values;
                        r.m_new = false;
                        found = true;
                    }
                }
            } catch (const DatabaseError &) {
                code = 12;
                return false;
            }
            if (!found && c.m_mode == TDBcvtMode::mUpdate)
                return true; // an absent key writes nothing
        }
    }
    bool failed = false;
    // Goes on after a bad column so that each one is counted, unless the error limit stops the
    // run. The good columns still enter the row, but it is not written.
    for (int i = 0; i < streams.size(); ++i) {
        const int f = streams[i].FieldIndex;
        if (f < 0)
            continue;
        if (!converted[i]) {
            failed = true;
            const bool memo = def.fields[f].type == FieldType::Memo && streams[i].Bytes.size() > MaxMemoBytes;
            if (!recordError(memo ? 24 : 22, i))
                return false;
            continue;
        }
        r.setFieldValue(f, *converted[i]);
    }
    if (failed)
        return true;
    bool okToPost = true;
    // The handler sees the complete row and may refuse it; a refused record is counted neither as
    // written nor as an error.
    if (c.OnPrePost)
        c.OnPrePost(c, r, okToPost);
    if (!okToPost)
        return true;
    try {
        if (r.m_new) {
            QVariantList values;
            // One bit per bound field. With an automatic ID, NAME and QTY, a record without an ID
            // gives 6 (binary 110) and one with its own ID gives 7. insertSql() walks the fields
            // in the same order, so columns and values line up.
            quint64 present = 0;
            for (int i = 0; i < def.fields.size(); ++i) {
                if (def.fields[i].type == FieldType::AutoInc && r.m_values[i].isNull())
                    continue;
                present |= quint64(1) << (i % 64);
                values << db->toDb(def.fields[i], r.m_values[i]);
            }
            // The statement passes over a taken key without an exception, so zero inserted rows is
            // what reveals the key violation.
            if (db->exec(insertSql(present), values) == 0)
                return recordError(23, 0);
            ++c.m_counts.appended;
            notePresent(r);
        } else {
            QVariantList values;
            for (int i : updateFields)
                values << db->toDb(def.fields[i], r.m_values[i]);
            // The identity values follow the field values, because the WHERE marks come last in
            // updateSql.
            values << QVariantList(r.m_original.begin(), r.m_original.end());
            db->exec(updateSql, values);
            ++c.m_counts.updated;
            notePresent(r);
        }
    } catch (const KeyViolation &) {
        // A key violation rejects this one record, while any other database error below ends the
        // run with 13.
        return recordError(23, 0);
    } catch (const DatabaseError &) {
        code = 13;
        return false;
    }
    return true;
}

// The INSERT for a row, by the automatic-number fields it brings itself; made once per set.
const QString &TAscii2DB::Run::insertSql(quint64 present)
{
    // All fields except automatic numbers are bound every time, so masks differ only in those: a
    // table with one automatic number needs at most two statements.
    auto it = inserts.find(present);
    if (it != inserts.end())
        return *it;
    QStringList columns, marks;
    for (int i = 0; i < def.fields.size(); ++i) {
        if (def.fields[i].type == FieldType::AutoInc && !(present & (quint64(1) << (i % 64))))
            continue;
        columns << Database::quoteIdentifier(def.fields[i].name);
        marks << QStringLiteral("?");
    }
    // A taken key inserts nothing instead of failing: on PostgreSQL a failed statement would end
    // the run's transaction.
    return *inserts.insert(present, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                                        .arg(Database::quoteIdentifier(def.name), columns.join(u", "),
                                             marks.join(u", ")));
}

// Settles the result once execute() has ended. The order matters: whether to keep the rows is
// decided from the code the run stopped with, before that code may be replaced by 25 or 20.
void TAscii2DB::Run::finish()
{
    if (closingSteps) {
        const Counts &n = c.m_counts;
        // A run that reaches the end with some rejected records still has code 0 here, so its good
        // rows are committed although the result becomes 25. After a stop at the error limit the
        // code is nonzero and the rows are rolled back.
        const bool keep = code == 0 && n.recordsWithFields > 0;
        // Rejected records make the result 25 only for a run that ended at the file's end or at the
        // error limit; any other stop keeps its own code, since that run keeps no rows.
        if (n.wrongFieldCount + n.conversionErrors + n.keyViolations + n.memoTooLong > 0 &&
            (code == 0 || c.m_stoppedByLimit))
            code = 25;
        else if (code == 0 && n.recordsWithFields == 0)
            code = 20;
        // For a run that failed as a whole, the position becomes the last record read, replacing
        // that of any earlier rejected record.
        if (code != 0 && code != 25) {
            c.m_errorLine = record;
            c.m_errorField = 0;
        }
        if (tx) {
            if (keep) {
                try {
                    tx->commit();
                } catch (const DatabaseError &) {
                    // Rows that could not be committed are reported as 13, even when the result
                    // was already 25.
                    code = 13;
                }
            } else {
                tx->rollback();
            }
        }
        if (errorFileOpen) {
            errorFile.close();
            if (n.wrongFieldCount + n.conversionErrors + n.keyViolations + n.memoTooLong == 0)
                errorFile.remove();
        }
    }
    tx.reset();
    file.close();
    progress.reset();
}

TAscii2DB::TAscii2DB(QWidget *owner) : QObject(owner), m_owner(owner) {}

TAscii2DB::~TAscii2DB() = default;

// The running flag makes a nested call return at once. Such a call can come from an event handler
// or from the window messages handled during the run, and would otherwise reset the counts of the
// import in progress.
void TAscii2DB::DoTransfer()
{
    if (m_running)
        return;
    m_running = true;
    m_errorCode = 0;
    m_errorLine = 0;
    m_errorField = 0;
    m_counts = {};
    m_stoppedByLimit = false;
    Run run(*this);
    try {
        run.execute();
    } catch (...) {
        run.finish(); // the transaction is rolled back: an event handler's error keeps nothing
        m_running = false;
        throw;
    }
    run.finish();
    m_errorCode = run.resultCode();
    m_running = false;
}

// The code is the position in this table, so an entry inserted or removed in the middle would
// shift the text of every later code. Codes outside the table give a general text.
QString TAscii2DB::ErrorText(int code)
{
    static const char *const texts[] = {"No errors detected.",
                                        "Can not get exclusive access to table.",
                                        "Ascii file does not exist.",
                                        "No fields in list",
                                        "Data type mismatch during conversion.",
                                        "Listed field not found in table.",
                                        "Field contains too many characters.",
                                        "Could not open ascii file.",
                                        "More fields in list than table.",
                                        "Table is not indexed.",
                                        "Table index field is not in list.",
                                        "Zero, invalid or missing field width.",
                                        "Error during database edit or append process.",
                                        "Error during database post process",
                                        "Aborted by user.",
                                        "Table not specified or missing table name",
                                        "Missing database name in table.",
                                        "Ascii file not specified",
                                        "Error opening error file.",
                                        "Error writting to error file.",
                                        "No records found in ascii file",
                                        "Wrong number of fields found.",
                                        "Error converting data.",
                                        "Table index key violation error.",
                                        "Record to long for a memofield.",
                                        "General record error.",
                                        "Other database error.",
                                        "Can open table.",
                                        "Error writting to export file."};
    if (code < 0 || code >= int(std::size(texts)))
        return QStringLiteral("Unknown error.");
    return QString::fromLatin1(texts[code]);
}

// Builds the Dutch message with the English text behind it: code 2 gives "het bestand bestaat niet
// (Ascii file does not exist.)". Some codes share a Dutch sentence, and the part in brackets keeps
// them apart.
QString TAscii2DB::Melding(int code) const
{
    QString what;
    switch (code) {
    case 0:
        what = QStringLiteral("geen fouten");
        break;
    case 1:
    case 27:
        what = QStringLiteral("de tabel kan niet worden geopend");
        break;
    case 2:
        what = QStringLiteral("het bestand bestaat niet");
        break;
    case 3:
        what = QStringLiteral("de veldenlijst is leeg");
        break;
    case 4:
    case 22:
        what = QStringLiteral("een waarde kan niet worden omgezet naar het soort van zijn veld");
        break;
    case 5:
        what = QStringLiteral("de veldenlijst noemt een veld dat de tabel niet kent");
        break;
    case 6:
        what = QStringLiteral("een veld in het bestand is langer dan %1 tekens").arg(MaxFieldSize());
        break;
    case 7:
        what = QStringLiteral("het bestand kan niet worden geopend");
        break;
    case 8:
        what = QStringLiteral("de veldenlijst heeft meer velden dan de tabel");
        break;
    case 9:
    case 10:
        what = QStringLiteral("de tabel heeft niet de sleutel die het bijwerken nodig heeft");
        break;
    case 11:
        what = QStringLiteral("een regel van de veldenlijst heeft geen of een ongeldige breedte");
        break;
    case 12:
    case 13:
    case 26:
        what = QStringLiteral("een record kan niet in de tabel worden opgeslagen");
        break;
    case 14:
        what = QStringLiteral("afgebroken door de gebruiker");
        break;
    case 15:
    case 16:
        what = QStringLiteral("er is geen tabel opgegeven");
        break;
    case 17:
        what = QStringLiteral("er is geen bestand opgegeven");
        break;
    case 18:
        what = QStringLiteral("het foutenbestand kan niet worden aangemaakt");
        break;
    case 19:
    case 28:
        what = QStringLiteral("er kan niet naar het bestand worden geschreven");
        break;
    case 20:
        what = QStringLiteral("het bestand bevat geen regels");
        break;
    case 21:
        what = QStringLiteral("een regel heeft niet het aantal velden van de veldenlijst");
        break;
    case 23:
        what = QStringLiteral("een record met deze sleutel bestaat al");
        break;
    case 24:
        what = QStringLiteral("een tekst is te lang voor zijn memoveld");
        break;
    case 25:
        what = QStringLiteral("records zijn afgekeurd");
        break;
    default:
        // A code without a sentence of its own shows its number: 99 gives "onbekende fout 99
        // (Unknown error.)".
        what = QStringLiteral("onbekende fout %1").arg(code);
        break;
    }
    return what + QStringLiteral(" (") + ErrorText(code) + u')';
}
