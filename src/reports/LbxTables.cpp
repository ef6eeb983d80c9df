#include "reports/LbxTables.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/DbValue.h"
#include "reports/PostingRuns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <charconv>

namespace
{

using Type = ParadoxField::Type;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool typeFits(Type expected, Type found)
{
    // Whole numbers may be short or long integers in a table the bookkeeping made.
    const auto whole = [](Type t) { return t == Type::Short || t == Type::Long; };
    return expected == found || (whole(expected) && whole(found));
}

int indexOf(const QList<ParadoxField> &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The table's index of each expected field (the table has them all by now).
QList<int> fieldOrder(const QList<ParadoxField> &fields, const QList<ParadoxField> &expected)
{
    QList<int> order;
    for (const ParadoxField &f : expected)
        order << indexOf(fields, f.name);
    return order;
}

QVariantList inTableOrder(const QList<int> &order, qsizetype fieldCount, QVariantList row)
{
    // A table the run made has the fields in their own order.
    bool same = fieldCount == row.size();
    for (qsizetype i = 0; same && i < row.size(); ++i)
        same = order[i] == i;
    if (same)
        return row;
    QVariantList values(fieldCount);
    for (qsizetype i = 0; i < row.size(); ++i)
        values[order[i]] = std::move(row[i]);
    return values;
}

QString keyOf(const QVariantList &values, const QList<int> &key)
{
    QString text;
    text.reserve(64);
    for (int i : key) {
        const QVariant &v = values[i];
        switch (v.typeId()) {
        case QMetaType::QString:
            text += *static_cast<const QString *>(v.constData());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong: {
            // The digits QString::number gives, without a string of their own.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, DbValue::wholeOf(v)).ptr;
            text += QLatin1StringView(digits, end - digits);
            break;
        }
        case QMetaType::Double:
            text += QString::number(v.toDouble(), 'f', 4);
            break;
        default:
            text += v.toString();
        }
        text += QChar(0x1f);
    }
    return text;
}

double amount(Money m)
{
    return m.toDouble();
}

// Also a file without any write permission counts as read-only, which a privileged user could
// still replace.
bool writable(const QString &file)
{
    const QFileInfo info(file);
    return info.isWritable() && (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                       QFileDevice::WriteOther));
}

// DoorbGbr's save error: a posting whose key is taken (the key violation) is tried again with its
// Volgnr raised by 1, until a free one; that one is taken and returned.
qint64 DoorbGbrTablePostError(QSet<QString> &keys, const QString &rest, qint64 volgnr)
{
    QString taken = rest + QString::number(volgnr);
    while (keys.contains(taken))
        taken = rest + QString::number(++volgnr);
    keys.insert(std::move(taken));
    return volgnr;
}

} // namespace

const QString LbxTables::GbrName = QStringLiteral("DoorbGbr.db");
const QString LbxTables::DebName = QStringLiteral("DoorbDeb.db");

const QList<ParadoxField> &LbxTables::gbrFields()
{
    static const QList<ParadoxField> fields{
        ParadoxField::alpha("RekeningNummer", 20), ParadoxField::alpha("FaktDatum", 10),
        ParadoxField::of("Periode", Type::Long),   ParadoxField::of("Boekjaar", Type::Long),
        ParadoxField::of("Volgnr", Type::Long),    ParadoxField::alpha("Omschrijving", 40),
        ParadoxField::of("Dagboekkode", Type::Long), ParadoxField::alpha("Dagboeksoort", 3),
        ParadoxField::of("Bedrag", Type::Currency), ParadoxField::of("Valutakode", Type::Long),
        ParadoxField::of("Valutakoers", Type::Number), ParadoxField::of("ValutaPer", Type::Number),
        ParadoxField::of("BedragV", Type::Currency), ParadoxField::alpha("Type", 1),
        ParadoxField::of("Aantal", Type::Number)};
    return fields;
}

const QList<ParadoxField> &LbxTables::debFields()
{
    static const QList<ParadoxField> fields{
        ParadoxField::of("FaktNr", Type::Long),        ParadoxField::of("DebNr", Type::Long),
        ParadoxField::alpha("FaktDatum", 10),          ParadoxField::of("Periode", Type::Long),
        ParadoxField::of("Jaar", Type::Long),          ParadoxField::alpha("Naam", 50),
        ParadoxField::alpha("Adres", 50),              ParadoxField::alpha("PostKode", 10),
        ParadoxField::alpha("Woonplaats", 30),         ParadoxField::of("BedrExclBtw", Type::Currency),
        ParadoxField::of("BtwL", Type::Currency),      ParadoxField::of("BtwH", Type::Currency),
        ParadoxField::of("BedrInclBtw", Type::Currency), ParadoxField::of("BedrVreemdeVal", Type::Currency),
        ParadoxField::of("Valutakode", Type::Long),    ParadoxField::of("Koers", Type::Number),
        ParadoxField::of("KoersPer", Type::Number),    ParadoxField::alpha("Tegenrekening", 20),
        ParadoxField::alpha("KodeInk", 10),            ParadoxField::alpha("BankInk", 10),
        ParadoxField::alpha("Omschrijving", 40)};
    return fields;
}

LbxTables::LbxTables(Settings settings) : m_settings(std::move(settings))
{
    m_gbr.path = QDir(m_settings.folder).filePath(GbrName);
    m_deb.path = QDir(m_settings.folder).filePath(DebName);
}

LbxTables::~LbxTables() = default;

QString LbxTables::lockedFile() const
{
    return m_gbr.path;
}

QString LbxTables::kind() const
{
    return PostingRuns::Lbx;
}

QString LbxTables::description() const
{
    return QStringLiteral("de LBX-tabellen in %1").arg(native(m_settings.folder));
}

QStringList LbxTables::fileNames() const
{
    QStringList names;
    for (const TableFile *table : {&m_gbr, &m_deb})
        names << QFileInfo(table->path).fileName() << QFileInfo(table->indexPath()).fileName();
    return names;
}

void LbxTables::open(TableFile &table, const QList<ParadoxField> &expected, int keyFields)
{
    table.existed = QFileInfo::exists(table.path);
    table.indexExisted = QFileInfo::exists(table.indexPath());
    // Written beside the table under another name, it carries its own in its header.
    const QString tableName = QFileInfo(table.path).fileName();
    if (!table.existed) {
        // Keyed, so that the bookkeeping's engine refuses a second row of a key.
        table.contents = {expected, keyFields, {}, tableName};
        table.order = fieldOrder(table.contents.fields, expected);
        return;
    }
    // A table the bookkeeping set read-only is not replaced, whoever runs the posting.
    for (const QString &file : {table.path, table.indexPath()})
        if (QFileInfo::exists(file) && !writable(file))
            throw PostingFailure(
                QStringLiteral("De tabel %1 is alleen-lezen en kan niet worden bijgeschreven. Er is "
                               "niets doorgeboekt.")
                    .arg(native(file)));
    try {
        table.contents = ParadoxTable::read(table.path);
    } catch (const ParadoxError &e) {
        throw PostingFailure(e.message() + QStringLiteral(". Er is niets doorgeboekt."));
    }
    table.contents.tableName = tableName;
    QStringList wrong;
    for (const ParadoxField &f : expected) {
        const int i = indexOf(table.contents.fields, f.name);
        if (i < 0)
            wrong << QStringLiteral("%1 ontbreekt").arg(f.name);
        else if (!typeFits(f.type, table.contents.fields[i].type))
            wrong << QStringLiteral("%1 is van soort %2 in plaats van %3")
                         .arg(f.name, ParadoxTable::typeName(table.contents.fields[i].type),
                              ParadoxTable::typeName(f.type));
    }
    for (const ParadoxField &f : table.contents.fields)
        if (indexOf(expected, f.name) < 0)
            wrong << QStringLiteral("%1 hoort er niet in").arg(f.name);
    if (!wrong.isEmpty())
        throw PostingFailure(QStringLiteral("De tabel %1 heeft niet de velden van de boekhouding (%2). Er is niets "
                                            "doorgeboekt.")
                                 .arg(native(table.path), wrong.join(QStringLiteral(", "))));
    table.order = fieldOrder(table.contents.fields, expected);
}

void LbxTables::openBoth()
{
    if (!QFileInfo(m_settings.folder).isDir())
        throw PostingFailure(QStringLiteral("De map %1 van de boekhouding bestaat niet. Er is niets doorgeboekt.")
                                 .arg(native(m_settings.folder)));
    // A new DoorbGbr is keyed on account, date, period, year and Volgnr, its leading fields; a
    // new DoorbDeb on the invoice number.
    open(m_gbr, gbrFields(), 5);
    open(m_deb, debFields(), 1);
}

void LbxTables::prepare(const QVector<InvoicePosting::Line> &lines)
{
    m_gbrRows.clear();
    m_debRows.clear();
    m_invoiceNumbers.clear();
    const Settings &s = m_settings;
    for (const InvoicePosting::Invoice &invoice : InvoicePosting::invoices(lines)) {
        const InvoicePosting::Line &first = lines[invoice.first];
        m_invoiceNumbers << first.verkoopNr;
        const QString omschrijving = QStringLiteral("Rovena Factuurnr.: %1").arg(first.verkoopNr);
        const QString faktDatum = DutchFormat::date(first.datum);
        const auto posting = [&](const QString &account, Money bedrag, const char *type) {
            if (bedrag.isZero())
                return;
            // RekeningNummer, FaktDatum, Periode, Boekjaar, Volgnr, Omschrijving, Dagboekkode,
            // Dagboeksoort, Bedrag, Valutakode, Valutakoers, ValutaPer, BedragV, Type, Aantal
            m_gbrRows.append({account, faktDatum, s.periode, s.boekjaar, 1, omschrijving, s.dagboek,
                              QStringLiteral("ZOM"), amount(bedrag), 0, 0.0, 0.0, amount(bedrag),
                              QString::fromLatin1(type), 0.0});
        };
        Money btwL, btwH;
        for (int i = invoice.first; i < invoice.first + invoice.count; ++i) {
            const InvoicePosting::Line &l = lines[i];
            const Money bedrag = l.prijs - l.korting;
            const double rate = l.btw == 1 ? s.btw1 : l.btw == 2 ? s.btw2 : 0;
            const Money vat = rate == 0 ? Money() : bedrag.vatIncluded(rate);
            posting(l.account, bedrag - vat, "C");
            posting(l.btw == 1 ? s.rekBtwHoog : l.btw == 2 ? s.rekBtwLaag : QString(), vat, "C");
            (l.btw == 1 ? btwH : btwL) += l.btw == 1 || l.btw == 2 ? vat : Money();
        }
        // The debtor of the invoice's last taken line.
        const InvoicePosting::Line &last = lines[invoice.first + invoice.count - 1];
        const bool collective = s.klantNr.has_value();
        const QString voorNaam = collective ? QString() : last.voorNaam;
        const QString naam = collective ? s.klantNaam : last.naam;
        const Money incl = invoice.teBetalen();
        if (!incl.isZero())
            // FaktNr, DebNr, FaktDatum, Periode, Jaar, Naam, Adres, PostKode, Woonplaats, BedrExclBtw,
            // BtwL, BtwH, BedrInclBtw, BedrVreemdeVal, Valutakode, Koers, KoersPer, Tegenrekening,
            // KodeInk, BankInk, Omschrijving
            m_debRows.append({first.verkoopNr,
                              collective ? *s.klantNr : qint64(last.klant.value_or(0)),
                              faktDatum,
                              s.periode,
                              s.boekjaar,
                              voorNaam.isEmpty() ? naam : voorNaam + QLatin1Char(' ') + naam,
                              (collective ? QString() : last.straat) + QLatin1Char(' ') +
                                  (collective ? QString() : last.hsNr),
                              collective ? QString() : last.pc,
                              collective ? QString() : last.plaats,
                              amount(incl - btwL - btwH),
                              amount(btwL),
                              amount(btwH),
                              amount(incl),
                              amount(incl),
                              0,
                              0.0,
                              0.0,
                              QString(),
                              QString(),
                              QString(),
                              last.naam});
        posting(s.rekDebiteuren, incl, "D");
    }
    // What stops the run as the tables are now is said before the overview; the run checks again
    // when it writes.
    openBoth();
    addRows(false);
    for (TableFile *table : {&m_gbr, &m_deb})
        table->contents.rows.clear();
}

void LbxTables::addRows(bool keep)
{
    const QList<int> &debOrder = m_deb.order;
    const qsizetype debFieldCount = m_deb.contents.fields.size();
    const int faktNr = indexOf(m_deb.contents.fields, QStringLiteral("FaktNr"));
    QSet<qint64> debInvoices;
    for (const QVariantList &row : m_deb.contents.rows)
        debInvoices.insert(row.value(faktNr).toLongLong());
    for (const qint64 nummer : m_invoiceNumbers)
        if (debInvoices.contains(nummer))
            throw PostingFailure(QStringLiteral("Factuur %1 staat al in %2. Er is niets doorgeboekt.")
                                     .arg(nummer)
                                     .arg(native(m_deb.path)));
    if (keep)
        for (const QVariantList &row : m_debRows)
            m_deb.contents.rows.append(inTableOrder(debOrder, debFieldCount, row));

    // The table's own key when it has one; otherwise account, date, period and year with Volgnr.
    const QList<ParadoxField> &fields = m_gbr.contents.fields;
    const int volgnrField = indexOf(fields, QStringLiteral("Volgnr"));
    QList<int> key;
    if (m_gbr.contents.primaryKeyFields > 0) {
        for (int i = 0; i < m_gbr.contents.primaryKeyFields; ++i)
            key << i;
    } else {
        for (const char *name : {"RekeningNummer", "FaktDatum", "Periode", "Boekjaar", "Volgnr"})
            key << indexOf(fields, QString::fromLatin1(name));
    }
    const bool keyHasVolgnr = key.removeAll(volgnrField) > 0;
    // With Volgnr in the key every row finds a free one.
    if (!keep && keyHasVolgnr)
        return;
    QSet<QString> keys; // every key in the table and added
    for (const QVariantList &row : m_gbr.contents.rows)
        keys.insert(keyOf(row, key) + (keyHasVolgnr ? row[volgnrField].toString() : QString()));
    // Per key without Volgnr: the lowest Volgnr that may be free. A taken key gets the next
    // Volgnr, as the bookkeeping's own key violation asks; Volgnrs are only ever taken, so the
    // search for a key goes on where its last one ended.
    QHash<QString, qint64> nextVolgnr;
    for (const QVariantList &row : m_gbrRows) {
        QVariantList values = inTableOrder(m_gbr.order, fields.size(), row);
        const QString rest = keyOf(values, key);
        if (!keyHasVolgnr) {
            if (keys.contains(rest))
                throw PostingFailure(
                    QStringLiteral("De sleutel van een boeking bestaat al in %1. Er is niets doorgeboekt.")
                        .arg(native(m_gbr.path)));
            keys.insert(rest);
        } else {
            auto found = nextVolgnr.find(rest);
            if (found == nextVolgnr.end())
                found = nextVolgnr.insert(rest, 1);
            qint64 &next = found.value();
            const qint64 volgnr =
                DoorbGbrTablePostError(keys, rest, std::max(values[volgnrField].toLongLong(), next));
            next = volgnr + 1;
            values[volgnrField] = volgnr;
        }
        if (keep)
            m_gbr.contents.rows.append(std::move(values));
    }
}

QList<PostingJournal::File> LbxTables::writeBeside()
{
    // The tables as they are now: what the bookkeeping imported and cleared, and what another
    // workstation's posting added, since the overview was made.
    QList<PostingJournal::File> files;
    QList<std::optional<QByteArray>> before;
    for (TableFile *table : {&m_gbr, &m_deb})
        for (const QString &file : {table->path, table->indexPath()})
            before << PostingJournal::digest(file);
    openBoth();
    addRows(true);
    int i = 0;
    for (TableFile *table : {&m_gbr, &m_deb}) {
        const bool keyed = table->contents.primaryKeyFields > 0;
        const QString copy = PostingJournal::copyOf(table->path);
        const QString indexCopy = PostingJournal::copyOf(table->indexPath());
        try {
            ParadoxTable::write(copy, table->contents, keyed ? indexCopy : QString());
        } catch (const ParadoxError &e) {
            throw PostingFailure(e.message() + QStringLiteral(". Er is niets doorgeboekt."));
        }
        PostingJournal::reachedStep(QStringLiteral("kopie ") + QFileInfo(table->path).fileName());
        // The index goes in before its table, and a stale index of a table without key goes.
        if (keyed || before[i + 1])
            files << PostingJournal::File{QFileInfo(table->indexPath()).fileName(), before[i + 1],
                                          keyed ? PostingJournal::digest(indexCopy).value_or(QByteArray())
                                                : QByteArray()};
        files << PostingJournal::File{QFileInfo(table->path).fileName(), before[i],
                                      PostingJournal::digest(copy).value_or(QByteArray())};
        i += 2;
    }
    return files;
}
