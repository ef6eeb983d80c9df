/*
 * Replaces one insurer's premium, coverage and two risk-area tables with the contents of
 * fixed-width text files in the insurance folder. The constructor ties four import components to
 * their tables and lists the ini files found as sets that can be ticked. The import button first
 * checks the files of the ticked sets, then runs the four parts of each set in turn inside one
 * transaction. A part hands back its failure as text and an empty text means success; the commit
 * happens only when no part failed, so the old rows stay unless everything went through.
 */
#include "insurance/InlPrem.h"

#include "insurance/InsuranceModule.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/DBcvt.h"
#include "shell/ZomDatM.h"
#include "stock/BikeCatalogueFiles.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

// One of the four tables: its files, its component and how its lines are counted.
struct TInlezenPremiesForm::Part {
    // Names both the table and its insurer column; deleting the old rows, finding the column's
    // index and stamping each row rest on these two.
    InsurerTables::Detail detail;
    const char *suffix;    // after T; empty: the premium files, named after S itself
    const char *errorFile; // in the insurance folder
    const char *caption;   // of the progress window
    const char *shown;     // in the closing message
    Table *table = nullptr;
    TAscii2DB *component = nullptr;
    // Resolved once in the constructor, because OnParse compares it with the field index of each
    // parsed column.
    int insurerField = -1; // in the table's fields
    // Set again by import() before each run, since each set brings its own field list. OnParse
    // needs it to tell a complete line from one with a wrong number of columns.
    int listColumns = 0;   // the columns of the field list read
};

namespace
{
// Used for messages only; files are opened by the path as it was built.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The field list's lines as the component reads them: trimmed, upper case, no empty ones.
QStringList entriesOf(const QStringList &lines)
{
    // With the lines " skip,3 " and "" the result is the single entry "SKIP,3". problemWith()
    // checks these entries and import() counts them, but the component itself is given the
    // unchanged lines.
    QStringList entries;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            entries << line.trimmed().toUpper();
    return entries;
}

// The lines the run rejected.
int rejectedLines(const TAscii2DB::Counts &n)
{
    // Rejected lines do not fail the import by themselves: 2 with a wrong field count and 1
    // conversion error give 3, which import() only mentions in the report.
    return n.wrongFieldCount + n.conversionErrors + n.keyViolations + n.memoTooLong;
}
} // namespace

// Takes the database of RovenaDataModule, which must therefore exist before the form is made.
TInlezenPremiesForm::TInlezenPremiesForm(int insurer)
    : TInlezenPremiesForm(*RovenaDataModule->RovenaDataBase, insurer)
{
}

// The database is kept as a pointer and must outlive the form. The insurer number is fixed here
// for the form's whole life, as the parse handlers hold their own copy of it as text.
TInlezenPremiesForm::TInlezenPremiesForm(Database &database, int insurer)
    : m_database(&database), m_insurer(insurer)
{
    setObjectName(QStringLiteral("InlezenPremiesForm"));
    setWindowTitle(QStringLiteral("Inlezen verzekeringspremie's"));

    auto *layout = new QVBoxLayout(this);
    PremieCheckListBox = named(new QListWidget(this), "PremieCheckListBox");
    layout->addWidget(PremieCheckListBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    InlezenBitBtn = button("InlezenBitBtn", QStringLiteral("&Inlezen"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    buttons->addWidget(InlezenBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);
    connect(InlezenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TInlezenPremiesForm::InlezenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    using Handler = void (TInlezenPremiesForm::*)(TAscii2DB &, ImportRow &, bool &);
    // The order of this table is the order of import. The inner braces fill only the first five
    // members of Part; the table, component and counts keep their defaults until the loop below
    // and import() set them.
    const struct {
        Part part;
        const char *name;
        Table **table;
        TAscii2DB **component;
        Handler handler;
    } parts[] = {
        {{InsurerTables::Premie, "", "FoutPr.txt", "Inlezen premies", "Premies"},
         "InlezenPremiesTw",
         &PremieTable,
         &InlezenPremiesTw,
         &TInlezenPremiesForm::InlezenPremiesTwPrePost},
        {{InsurerTables::Dekking, "DK", "FoutDk.txt", "Inlezen dekkingen", "Dekkingen"},
         "InlezenDekkingTw",
         &DekkingTable,
         &InlezenDekkingTw,
         &TInlezenPremiesForm::InlezenDekkingTwPrePost},
        {{InsurerTables::Risico1, "R1", "FoutR1.txt", "Inlezen Risicogebied 1", "Risicogebied 1"},
         "InlezenRisicoTw",
         &RisicoTable,
         &InlezenRisicoTw,
         &TInlezenPremiesForm::InlezenRisicoTwPrePost},
        {{InsurerTables::Risico2, "R2", "FoutR2.txt", "Inlezen Risicogebied 2", "Risicogebied 2"},
         "InlezenRisico2Tw",
         &Risico2Table,
         &InlezenRisico2Tw,
         &TInlezenPremiesForm::InlezenRisico2TwPrePost},
    };
    for (int i = 0; i < 4; ++i) {
        // On the heap because OnParse keeps the bare pointer: moving the unique_ptr into m_parts
        // leaves the object itself where it is.
        auto part = std::make_unique<Part>(parts[i].part);
        // Looked up by name and dereferenced at once, so the four table names must be known to
        // TableDefs.
        part->insurerField = TableDefs::find(QString::fromLatin1(part->detail.table))
                                 ->fieldIndex(QString::fromLatin1(part->detail.insurerField));
        part->table = *parts[i].table = new Table(database, QString::fromLatin1(part->detail.table), this);
        auto *c = part->component = *parts[i].component = new TAscii2DB(this);
        c->setParent(this);
        c->setObjectName(QString::fromLatin1(parts[i].name));
        c->setDestination(part->table);
        c->setFixedWidth(true);
        // A line whose key is already in the table changes that row, which is why import() adds
        // the updated rows to the appended ones.
        c->setMode(TDBcvtMode::mAppendUpdate);
        // Going past this limit stops the run, and import() then fails the whole import; with
        // fewer wrong lines the rest of the file still goes in.
        c->setMaxRecordErrors(100);
        c->setDecimalSeparat(u',');
        c->setDateSeparat(u'-');
        c->setSeparator(u' ');
        c->setShowDlg(true);
        c->setShowCaption(QString::fromLatin1(part->caption));
        c->setAbortCaption(QStringLiteral("&Cancel"));
        // A premium or key with letters (or an exponent) in it is a wrong line, not an empty amount.
        c->setStrictNumbers(true);
        // The handler is captured by value, as the parts table is gone once the constructor
        // returns.
        c->OnPrePost = [this, handler = parts[i].handler](TAscii2DB &sender, ImportRow &row, bool &okToPost) {
            (this->*handler)(sender, row, okToPost);
        };
        // A record is looked up by its key before it is posted: the key must hold the current
        // insurer, or a line could find and change another insurer's row. The file's own insurer
        // column is overwritten; a list without one gets it as an extra column.
        c->OnParse = [part = part.get(), insurer = QString::number(insurer)](
                         TAscii2DB &, QList<TFieldStream> &streams, const QString &, int &numberOfFields) {
            // With a list of 5 columns that lacks the insurer, a line giving 5 streams gets a
            // sixth, and its field count goes from 5 to 6 to match. A line whose count was not 5
            // keeps its own number, so the extra column cannot hide that it was wrong. Where the
            // list has the insurer column nothing is appended and the count stays.
            const int field = part->insurerField;
            bool listed = false;
            for (TFieldStream &stream : streams)
                if (stream.FieldIndex == field) {
                    stream.Text = insurer;
                    listed = true;
                }
            if (!listed)
                streams.append(TFieldStream{0, insurer, field, {}});
            if (streams.size() > part->listColumns && numberOfFields == part->listColumns)
                numberOfFields = int(streams.size());
        };
        m_parts[i] = std::move(part);
    }

    m_folder = Paths::resolveCase(Paths::rootFolder() + QStringLiteral("/Verzekeringen"));
    // If the folder does not exist the list simply stays empty; the user is told on pressing the
    // import button.
    const QDir dir(m_folder);
    for (const QString &name :
         dir.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const IniFile ini(dir.filePath(name));
        auto *item = new QListWidgetItem(
            ini.readString(QStringLiteral("INITIALISATIE"), QStringLiteral("Omschryving")),
            PremieCheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Kept in step with the list rows, as the import takes m_sets[i] for row i; sorting or
        // removing rows in one of the two would import the wrong set. The last four characters are
        // the ".ini" that the filter guarantees.
        m_sets << name.left(name.size() - 4);
    }
}

// Defined here, where Part is a complete type, because the unique_ptrs in m_parts must be able to
// delete it.
TInlezenPremiesForm::~TInlezenPremiesForm() = default;

// Overwrites whatever the row holds in the named column with the form's insurer, just before
// posting. OnParse has already put the same number into the parsed columns for the key lookup.
void TInlezenPremiesForm::stampInsurer(ImportRow &row, const char *field) const
{
    row.setFieldValue(row.findField(QString::fromLatin1(field)), m_insurer);
}

// Like the three handlers after it, this one refuses no row; it only stamps the insurer under its
// own table's column name.
void TInlezenPremiesForm::InlezenPremiesTwPrePost(TAscii2DB &, ImportRow &row, bool &okToPost)
{
    stampInsurer(row, InsurerTables::Premie.insurerField);
    okToPost = true;
}

void TInlezenPremiesForm::InlezenDekkingTwPrePost(TAscii2DB &, ImportRow &row, bool &okToPost)
{
    stampInsurer(row, InsurerTables::Dekking.insurerField);
    okToPost = true;
}

void TInlezenPremiesForm::InlezenRisicoTwPrePost(TAscii2DB &, ImportRow &row, bool &okToPost)
{
    stampInsurer(row, InsurerTables::Risico1.insurerField);
    okToPost = true;
}

void TInlezenPremiesForm::InlezenRisico2TwPrePost(TAscii2DB &, ImportRow &row, bool &okToPost)
{
    stampInsurer(row, InsurerTables::Risico2.insurerField);
    okToPost = true;
}

TInlezenPremiesForm::Files TInlezenPremiesForm::filesOf(const Part &part, const QString &set) const
{
    const QDir dir(m_folder);
    // The suffix replaces the last two characters of the set: "ABPR" with "DK" gives ABDK.vld and
    // ABDK.txt, while the empty suffix of the premiums keeps "ABPR".
    const QString base = *part.suffix ? set.left(set.size() - 2) + QString::fromLatin1(part.suffix) : set;
    return {Paths::resolveCase(dir.filePath(base + QStringLiteral(".vld"))),
            Paths::resolveCase(dir.filePath(base + QStringLiteral(".txt"))),
            dir.filePath(QString::fromLatin1(part.errorFile))};
}

// Returns the first problem found, or an empty text when all ticked sets can be read. It runs
// before anything is deleted, so a missing file or an unknown field in the last set stops the
// import before the first one starts.
QString TInlezenPremiesForm::problemWith(const QStringList &ticked) const
{
    for (const QString &set : ticked) {
        for (const auto &part : m_parts) {
            const Files files = filesOf(*part, set);
            QStringList entries;
            try {
                entries = entriesOf(BikeCatalogueFiles::readLines(files.fieldList));
            } catch (const BikeCatalogueFiles::FileError &e) {
                return e.message();
            }
            if (entries.isEmpty())
                return QStringLiteral("De veldenlijst %1 is leeg.").arg(native(files.fieldList));
            const TableDef *def = TableDefs::find(QString::fromLatin1(part->detail.table));
            for (const QString &entry : entries) {
                if (!entry.contains(u','))
                    return QStringLiteral("De regel \"%1\" van de veldenlijst %2 heeft geen breedte.")
                        .arg(entry, native(files.fieldList));
                // The part before the first comma is the field name. "SKIP" is let through
                // although it is no field of the table; since the entries are in upper case,
                // "skip,3" in the file counts as well.
                const QString name = entry.section(u',', 0, 0).trimmed();
                if (name != u"SKIP" && def->fieldIndex(name) < 0)
                    return QStringLiteral("De veldenlijst %1 noemt het veld %2, dat de tabel %3 niet kent.")
                        .arg(native(files.fieldList), name, def->name);
            }
            QFile data(files.data);
            if (!data.exists())
                return QStringLiteral("Bestand %1 niet gevonden.").arg(native(files.data));
            if (!data.open(QIODevice::ReadOnly))
                return QStringLiteral("Bestand %1 kan niet gelezen worden.").arg(native(files.data));
        }
    }
    return QString();
}

// Imports one table of one set inside the caller's transaction. Returns an empty text and adds a
// line to the report on success, else the reason, which makes the caller give up the whole import.
// An unreadable field list throws instead and is caught by the caller.
QString TInlezenPremiesForm::import(Part &part, const QString &set, QStringList &report)
{
    const Files files = filesOf(part, set);
    const QStringList lines = BikeCatalogueFiles::readLines(files.fieldList);
    // Must be set before DoTransfer(), during which OnParse compares against it.
    part.listColumns = int(entriesOf(lines).size());
    // The insurer's old rows go first, so that rows no longer in the new file do not linger.
    // Should the run fail, they come back because the transaction is not committed.
    InsurerTables::deleteRows(*m_database, part.detail, m_insurer);
    TAscii2DB &c = *part.component;
    c.setAsciiFile(files.data);
    c.setErrorFile(files.errors);
    c.setFieldList(lines);
    c.DoTransfer();
    const TAscii2DB::Counts &n = c.counts();
    // Code 14, the error limit and other stops end in a failure text; 0, 20 and 25 go on to the
    // report, where rejected lines are merely counted.
    const int code = c.ErrorCode();
    if (code == 14)
        return QStringLiteral("afgebroken bij het %1.").arg(QString::fromLatin1(part.caption).toLower());
    if (c.stoppedByErrorLimit())
        return QStringLiteral("meer dan %1 foute regels in %2, zie %3.")
            .arg(c.MaxRecordErrors())
            .arg(native(files.data), native(files.errors));
    // Such a stop is at one line (an empty key column, say): the user mends that line.
    if (code != 0 && code != 20 && code != 25)
        return QStringLiteral("%1 in %2, regel %3.")
            .arg(c.Melding(code), native(files.data))
            .arg(c.ErrorLine());
    // With 240 rows appended, 3 updated and 2 lines rejected, the premiums give "Premies: 243
    // ingelezen, 2 afgekeurd (zie FoutPr.txt)".
    QString line =
        QStringLiteral("%1: %2 ingelezen").arg(QString::fromLatin1(part.shown)).arg(n.appended + n.updated);
    if (rejectedLines(n) > 0)
        line += QStringLiteral(", %1 afgekeurd (zie %2)")
                    .arg(rejectedLines(n))
                    .arg(QString::fromLatin1(part.errorFile));
    report << line;
    return QString();
}

void TInlezenPremiesForm::InlezenBitBtnClick()
{
    if (!QDir(m_folder).exists()) {
        Prompts::information(QStringLiteral("Kan directory ") + native(m_folder) +
                             QStringLiteral(" niet vinden."));
        return;
    }
    QStringList ticked;
    for (int i = 0; i < PremieCheckListBox->count(); ++i)
        if (PremieCheckListBox->item(i)->checkState() == Qt::Checked)
            ticked << m_sets[i];
    if (ticked.isEmpty())
        return;
    // Comes before the old error files are removed, so a refused import leaves those in place too.
    if (const QString problem = problemWith(ticked); !problem.isEmpty()) {
        Prompts::error(QStringLiteral("Er is niets ingelezen: ") + problem);
        return;
    }
    // An error file left by an earlier import must not stand for this one.
    for (const auto &part : m_parts)
        QFile::remove(QDir(m_folder).filePath(QString::fromLatin1(part->errorFile)));

    Running running(*this, {InlezenBitBtn, AfsluitenBitBtn});
    QStringList report;
    QString failure;
    try {
        // One transaction spans all ticked sets and their four tables. It lives inside the try
        // block, so leaving that block without a commit, by a failure text or an exception, undoes
        // the deletions as well as the new rows.
        Transaction transaction(*m_database);
        for (const QString &set : ticked) {
            report << QStringLiteral("%1:").arg(set);
            for (const auto &part : m_parts)
                if (failure = import(*part, set, report); !failure.isEmpty())
                    break;
            // The break above leaves only the loop over the four tables; this one keeps the next
            // set from starting after a failure.
            if (!failure.isEmpty())
                break;
        }
        if (failure.isEmpty())
            transaction.commit();
    } catch (const DatabaseError &error) {
        // Exceptions end up in the same text as the failures import() returns, so a single message
        // below serves both. A commit that throws is covered too, as it stands inside the try.
        failure = error.message();
    } catch (const BikeCatalogueFiles::FileError &error) {
        failure = error.message();
    }
    // Shown once the transaction is gone: nobody waits on it while the user reads.
    if (!failure.isEmpty())
        Prompts::error(QStringLiteral("Er is niets ingelezen: ") + failure);
    else
        Prompts::information(QStringLiteral("Einde inlezen\r") + report.join(u'\r'));
}
