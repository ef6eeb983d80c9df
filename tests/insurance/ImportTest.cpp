/*
 * Tests the reading of premium files: each test writes sets of fixed-width files, has the import
 * form read them, and checks the tables, the prompts and the error files. A FileSet describes a
 * set, writeSet() turns it into files beside the data folder, import() ticks and reads sets for
 * one insurer, and of() picks that insurer's rows from a table. The files and the expected prompts
 * must be in place before import(), since the button click inside it does the whole run. The same
 * tests run for each engine in Engines.
 */
#include "insurance/InlPrem.h"

#include "InsuranceFixture.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/ModalForms.h"
#include "shell/DBcvt.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <functional>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{
// A file set as an insurer delivers it: S.ini, the premium files S.vld and S.txt, and the field
// lists and data of the coverages and both risk regions under S less its last two characters.
struct FileSet {
    // Must end in two characters that can go: writeSet() cuts them off to name the other files, so
    // "ABCDPR" leads to ABCDDK, ABCDR1 and ABCDR2.
    QString name;                       // S
    std::optional<QString> omschryving; // none: an ini without INITIALISATIE
    QStringList premies, dekkingen, risico1, risico2;
    // Only changes the field lists. The lines have to start with the one-digit number themselves,
    // or each column is read one place off.
    bool insurerColumn = false; // the files carry an insurer number of their own
};

// Lays a band out in columns of 2, 8, 8, 8 and 8, the widths writeSet() puts in the field list.
// premie("1", 500, 45, 35, 25) gives " 1  500,00   45,00   35,00   25,00". A text wider than its
// column is not cut and pushes the rest along.
QString premie(const char *tabel, double waarde, double r1, double r2, double r3, const char *insurer = "")
{
    // Two decimals with a comma, filled out on the left: 62.5 becomes "   62,50".
    const auto amount = [](double v) {
        return QString::number(v, 'f', 2).replace('.', ',').rightJustified(8);
    };
    return QString::fromLatin1(insurer) + QString::fromLatin1(tabel).rightJustified(2) + amount(waarde) +
           amount(r1) + amount(r2) + amount(r3);
}

// Columns of 25, 2, 5 and 5. The table number is set to the right, the texts to the left.
QString dekking(const char *name, const char *tabel, const char *code, const char *tarief,
                const char *insurer = "")
{
    return QString::fromLatin1(insurer) + QString::fromLatin1(name).leftJustified(25) +
           QString::fromLatin1(tabel).rightJustified(2) + QString::fromLatin1(code).leftJustified(5) +
           QString::fromLatin1(tarief).leftJustified(5);
}

template <class Engine> class ImportTest : public InsuranceFixture<Engine>
{
protected:
    // The parent of the data folder, as the import files are kept beside that folder and not in
    // it.
    QString root() const { return QFileInfo(this->dataFolder()).path(); }
    QString folder() const { return root() + "/Verzekeringen"; }
    QString path(const QString &file) const { return folder() + '/' + file; }
    void write(const QString &file, const QStringList &lines)
    {
        QDir().mkpath(folder());
        QFile f(path(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each line ends in CR LF, the last one too, while an empty list gives an empty file and
        // not one blank line.
        f.write((lines.join("\r\n") + (lines.isEmpty() ? "" : "\r\n")).toLatin1());
    }
    void writeSet(const FileSet &set)
    {
        const QString t = set.name.left(set.name.size() - 2);
        // Without a description the ini gets another section, so the file exists but has no name
        // to show.
        write(set.name + ".ini", set.omschryving
                                     ? QStringList{"[INITIALISATIE]", "Omschryving=" + *set.omschryving}
                                     : QStringList{"[ALGEMEEN]", "Versie=2"});
        const QStringList insurer = set.insurerColumn ? QStringList{"Verzekeraar,1"} : QStringList{};
        // The coverages call their insurer column VerzekeraarNr; the other three files call it
        // Verzekeraar.
        const QStringList dkInsurer = set.insurerColumn ? QStringList{"VerzekeraarNr,1"} : QStringList{};
        write(set.name + ".vld",
              insurer + QStringList{"TabelNr,2", "Waarde,8", "PremieR1,8", "PremieR2,8", "PremieR3,8"});
        write(set.name + ".txt", set.premies);
        write(t + "DK.vld",
              dkInsurer + QStringList{"Dekking,25", "Tabel,2", "DekkingsCode,5", "TariefCode,5"});
        write(t + "DK.txt", set.dekkingen);
        for (const auto &[suffix, lines] : {std::pair{"R1", set.risico1}, std::pair{"R2", set.risico2}}) {
            write(t + suffix + ".vld", insurer + QStringList{"VanPostcode,4", "TotPostcode,4"});
            write(t + suffix + ".txt", lines);
        }
    }
    // The set of ABCD for insurer 2: two bands, a coverage, one range per region.
    FileSet abcd() const
    {
        // Returns a new set at each call, so a test can change its copy freely. "10001109" is the
        // postcode range 1000 to 1109.
        return {"ABCDPR",
                "Assuradeuren ABCD",
                {premie("1", 500, 45, 35, 25), premie("1", 1000, 80, 62.5, 45)},
                {dekking("Diefstal", "1", "00010", "DF01")},
                {"10001109"},
                {"11101399"}};
    }
    // Ticks the sets and reads them for the insurer; the form is kept for a look at its list.
    std::unique_ptr<TInlezenPremiesForm> import(int insurer, const QStringList &ticked,
                                                const std::function<void(TInlezenPremiesForm &)> &before = {})
    {
        auto form = ModalForms::create<TInlezenPremiesForm>(insurer);
        activate(*form);
        // Sets are found by file name through sets(), which runs in step with the list. The list
        // itself shows the description, which may be empty.
        for (int i = 0; i < form->sets().size(); ++i)
            if (ticked.contains(form->sets()[i]))
                form->PremieCheckListBox->item(i)->setCheckState(Qt::Checked);
        // Runs when the sets are ticked but not yet read, the last moment to hook into the form's
        // transfer components.
        if (before)
            before(*form);
        click(*form, "InlezenBitBtn");
        return form;
    }
    QString of(const InsurerTables::Detail &detail, int insurer)
    {
        QStringList mine;
        // The space after the number keeps insurer 2 from also matching rows of insurer 20.
        for (const QString &row : this->rows(detail).split('|'))
            if (row.startsWith(QString::number(insurer) + ' '))
                mine << row;
        return mine.join('|');
    }
};
TYPED_TEST_SUITE(ImportTest, Engines, EngineNames);
} // namespace

TYPED_TEST(ImportTest, AnInsurersSetReplacesItsRowsAndLeavesTheOtherInsurersAsTheyWere)
{
    if (this->IsSkipped())
        return;
    // Insurer 2's rows are to be replaced and insurer 1's kept, so both have some beforehand.
    this->addTables(1);
    this->addTables(2);
    QStringList first;
    for (const InsurerTables::Detail &detail : InsurerTables::All)
        first << this->of(detail, 1);
    // The files say insurer 1 with insurer 1's keys: the rows become insurer 2's all the same.
    FileSet efgh{
        "EFGHPR",
        std::nullopt,
        {premie("1", 500, 60, 50, 40, "1"), premie("2", 750, 70, 55, 45, "1")},
        {dekking("Diefstal", "1", "00010", "DF01", "1"), dekking("Schade", "2", "00020", "SC01", "1")},
        {"110001099"},
        {"111001299", "130003099"},
        true};
    this->writeSet(efgh);
    this->writeSet(this->abcd());
    // A text file without an ini is not a set and must stay out of the list.
    this->write("NOTES.txt", {"geen set"});
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Einde inlezen");
    auto form = this->import(2, {"EFGHPR"});
    EXPECT_EQ(form->windowTitle(), "Inlezen verzekeringspremie's");
    // EFGHPR was written first, yet the list comes in order of name.
    EXPECT_EQ(form->sets(), (QStringList{"ABCDPR", "EFGHPR"}));
    EXPECT_EQ(form->PremieCheckListBox->item(0)->text(), "Assuradeuren ABCD");
    EXPECT_EQ(form->PremieCheckListBox->item(1)->text(), "");

    EXPECT_EQ(this->of(InsurerTables::Premie, 2), "2 1 500 60 50 40|2 2 750 70 55 45");
    EXPECT_EQ(this->of(InsurerTables::Dekking, 2), "2 Diefstal 1 00010 DF01|2 Schade 2 00020 SC01");
    EXPECT_EQ(this->of(InsurerTables::Risico1, 2), "2 1000 1099");
    EXPECT_EQ(this->of(InsurerTables::Risico2, 2), "2 1100 1299|2 3000 3099");
    // The position in All serves as index into first, so the loop must go by reference: a copy
    // would have another address.
    for (const InsurerTables::Detail &detail : InsurerTables::All)
        EXPECT_EQ(this->of(detail, 1), first[&detail - InsurerTables::All]) << detail.table;
    // Each table has its own count in one message, with a carriage return between the parts.
    EXPECT_TRUE(prompts.wasShown("Premies: 2 ingelezen\rDekkingen: 2 ingelezen\rRisicogebied 1: 1 ingelezen\r"
                                 "Risicogebied 2: 2 ingelezen"))
        << prompts.texts().join('\n').toStdString();
    for (const char *errors : {"FoutPr.txt", "FoutDk.txt", "FoutR1.txt", "FoutR2.txt"})
        EXPECT_FALSE(QFile::exists(this->path(errors))) << errors;
}

// A number column that holds anything but a number rejects its line alone; the others are read.
TYPED_TEST(ImportTest, ALineWithLettersInANumberGoesToTheErrorFileAndTheRestIsRead)
{
    if (this->IsSkipped())
        return;
    // Each case adds one bad line to a set that is otherwise right. A bad band makes three lines,
    // so two are read and one is refused; a bad range makes two, so one of each.
    const struct {
        const char *what;
        bool region; // the line goes into risk region 1's file, else into the premiums'
        QString line;
        const char *told;
    } cases[] = {
        {"letters in the band's key", false, premie("AB", 750, 60, 50, 40),
         "Premies: 2 ingelezen, 1 afgekeurd (zie FoutPr.txt)\rDekkingen: 1 ingelezen\r"},
        {"letters in a premium", false, " 1  750,00    abcd   50,00   40,00",
         "Premies: 2 ingelezen, 1 afgekeurd (zie FoutPr.txt)\r"},
        {"an exponent in a premium", false, " 1  750,00   1e300   50,00   40,00",
         "Premies: 2 ingelezen, 1 afgekeurd (zie FoutPr.txt)\r"},
        {"letters in the insured value", false, " 1  zeven    60,00   50,00   40,00",
         "Premies: 2 ingelezen, 1 afgekeurd (zie FoutPr.txt)\r"},
        {"letters in a postcode key", true, "XXXX1199",
         "Risicogebied 1: 1 ingelezen, 1 afgekeurd (zie FoutR1.txt)\r"},
    };
    for (const auto &c : cases) {
        FileSet set = this->abcd();
        QStringList &lines = c.region ? set.risico1 : set.premies;
        // Among the premiums the bad line lands between the two good ones, which proves that
        // reading goes on after it. The region has one line, so there it comes last.
        lines.insert(1, c.line);
        this->writeSet(set);
        // An error file from an earlier run. No coverage is refused this time, so the import has
        // to remove it.
        this->write("FoutDk.txt", {"van een vorige keer"});
        PromptRecorder prompts;
        prompts.expect(Kind::Information, c.told);
        // The cases share one database. Each import replaces the rows of the one before, so the
        // expected rows are the same each time.
        this->import(2, {"ABCDPR"});
        EXPECT_EQ(this->of(InsurerTables::Premie, 2), "2 1 500 45 35 25|2 1 1000 80 62.5 45") << c.what;
        EXPECT_EQ(this->of(InsurerTables::Risico1, 2), "2 1000 1109") << c.what;
        QFile errors(this->path(c.region ? "FoutR1.txt" : "FoutPr.txt"));
        ASSERT_TRUE(errors.open(QIODevice::ReadOnly)) << c.what;
        // The refused line is kept exactly as it came, so it can be mended and read again.
        EXPECT_EQ(errors.readAll(), (c.line + "\r\n").toLatin1()) << c.what;
        EXPECT_FALSE(QFile::exists(this->path("FoutDk.txt"))) << c.what;
    }
}

TYPED_TEST(ImportTest, AnyFailureLeavesAllFourTablesAsTheyWere)
{
    if (this->IsSkipped())
        return;
    // Rows of both insurers, so that a table emptied before the failure and not restored would
    // show.
    this->addTables(1);
    this->addTables(2);
    // One more than the 100 bad lines the import puts up with. "AB  " falls in VanPostcode, a
    // number column.
    QStringList badLines;
    for (int i = 0; i < 101; ++i)
        badLines << "AB  1099";
    // spoil changes the files after a good set was written; during, where there is one, is handed
    // to import() to act on the form.
    const struct {
        const char *name;
        std::function<void()> spoil;
        std::function<void(TInlezenPremiesForm &)> during;
        const char *told;
    } cases[] = {
        {"missing data file",
         [this] { QFile::remove(this->path("ABCDR2.txt")); },
         {},
         "ABCDR2.txt niet gevonden"},
        {"missing field list",
         [this] { QFile::remove(this->path("ABCDR2.vld")); },
         {},
         "ABCDR2.vld niet gevonden"},
        {"unknown column",
         [this] {
             // The name holds a quote and other SQL signs. It has to be refused as an unknown
             // column, and the message gives it in capitals.
             this->write("ABCDR2.vld", {"VanPostcode,4", "Bogus\"; --,4"});
         },
         {},
         "noemt het veld BOGUS\"; --, dat de tabel Risico2 niet kent"},
        {"field without width", [this] { this->write("ABCDDK.vld", {"Dekking"}); }, {}, "heeft geen breedte"},
        // An empty key column, which no table takes, stops at its line in the user's words.
        {"empty key",
         [this] { this->write("ABCDR1.txt", {"10001109", "    1199"}); },
         {},
         "ABCDR1.txt, regel 2."},
        {"101 bad lines",
         [this, &badLines] { this->write("ABCDR2.txt", badLines); },
         {},
         "meer dan 100 foute regels"},
        {"abort",
         [this] {
             // Three good lines, so that nothing but the abort can make this case fail.
             this->write("ABCDR2.txt", {"11101199", "12001299", "13001399"});
         },
         [](TInlezenPremiesForm &form) {
             // With a count of 1 the handler is called from the first record on, while the import
             // is still running.
             form.InlezenRisico2Tw->setNotifyCount(1);
             form.InlezenRisico2Tw->OnNotifyCount = [](TAscii2DB &) {
                 for (QWidget *w : QApplication::topLevelWidgets())
                     if (w->objectName() == u"TransferProgress" && w->isVisible())
                         QMetaObject::invokeMethod(w->findChild<QPushButton *>("AbortButton"),
                                                   &QPushButton::click, Qt::QueuedConnection);
             };
         },
         "afgebroken"},
        // The component's own English words only follow, in brackets.
        {"field longer than the import takes",
         [this] {
             // The line is 320 characters long, enough for the 312 the field list asks for, so the
             // width of 300 is what goes wrong and not a short line.
             this->write("ABCDDK.vld", {"Dekking,300", "Tabel,2", "DekkingsCode,5", "TariefCode,5"});
             this->write("ABCDDK.txt", {QString(320, QLatin1Char('D'))});
         },
         {},
         "Er is niets ingelezen: een veld in het bestand is langer dan 255 tekens (Field contains too many "
         "characters.) in "},
    };
    for (const auto &c : cases) {
        // Writing the whole set again undoes what the case before did to the files.
        this->writeSet(this->abcd());
        c.spoil();
        // Taken just before the import and over the tables of both insurers, so a single row lost,
        // added or changed is noticed.
        const QString before = this->allRows();
        PromptRecorder prompts;
        prompts.expect(Kind::Error, QString("Er is niets ingelezen: "));
        this->import(2, {"ABCDPR"}, c.during);
        EXPECT_TRUE(prompts.wasShown(c.told)) << c.name << ": " << prompts.texts().join('\n').toStdString();
        EXPECT_EQ(this->allRows(), before) << c.name;
        // The lines rejected are kept all the same, up to the one that stopped the import.
        QFile errors(this->path("FoutR2.txt"));
        // Index 5 is the case with 101 bad lines; keep it in step when cases are added or moved.
        // The line that broke the limit is in the file too, hence 101 and not 100. The cases after
        // it expect 0, so the old file must be gone by then.
        EXPECT_EQ(errors.open(QIODevice::ReadOnly) ? errors.readAll().count('\n') : 0,
                  &c == &cases[5] ? 101 : 0)
            << c.name;
    }
}

TYPED_TEST(ImportTest, TheLastTickedSetIsWhatRemains)
{
    if (this->IsSkipped())
        return;
    this->writeSet(this->abcd());
    // Same coverage and first region as ABCD, but one other band and no second region.
    FileSet wxyz = this->abcd();
    wxyz.name = "WXYZPR";
    wxyz.premies = {premie("3", 2000, 90, 80, 70)};
    wxyz.risico2 = {};
    this->writeSet(wxyz);
    PromptRecorder prompts;
    // With two sets ticked, the message has a heading with the name of the set above its counts.
    prompts.expect(Kind::Information, "Einde inlezen\rABCDPR:\r");
    this->import(2, {"ABCDPR", "WXYZPR"});
    // None of ABCD's bands are left: the second set replaces the rows and does not add to them.
    EXPECT_EQ(this->of(InsurerTables::Premie, 2), "2 3 2000 90 80 70");
    EXPECT_EQ(this->of(InsurerTables::Dekking, 2), "2 Diefstal 1 00010 DF01");
    // An empty file replaces too: the range that ABCD brought is gone.
    EXPECT_EQ(this->of(InsurerTables::Risico2, 2), "");
}

TYPED_TEST(ImportTest, TheFolderIsBesideTheDataFolderWhateverItsName)
{
    if (this->IsSkipped())
        return;
    EngineSettings::Alias alias;
    alias.driver = "SQLITE";
    // Gives the data folder another name under the same parent. The import folder must be looked
    // for beside it, whatever the last part of the path says.
    alias.path = this->root() + "/winkel";
    EngineSettings::setAlias(alias);
    {
        // The folder has not been made yet, so the form says which path it missed and its list
        // stays empty. The recorder goes out of scope before the second form opens.
        PromptRecorder prompts;
        prompts.expect(Kind::Information, "Kan directory " +
                                              QDir::toNativeSeparators(this->root() + "/Verzekeringen") +
                                              " niet vinden.");
        auto form = this->import(2, {});
        EXPECT_EQ(form->PremieCheckListBox->count(), 0);
    }
    // The folder now exists in capitals, and folder() must give the name as it is on disk, which
    // counts where file names are case-sensitive.
    QDir().mkpath(this->root() + "/VERZEKERINGEN");
    // Opening for writing creates the file, and an empty ini is enough for the set to be listed.
    QFile(this->root() + "/VERZEKERINGEN/ABCDPR.ini").open(QIODevice::WriteOnly);
    auto form = ModalForms::create<TInlezenPremiesForm>(2);
    EXPECT_EQ(form->folder(), this->root() + "/VERZEKERINGEN");
    EXPECT_EQ(form->sets(), QStringList{"ABCDPR"});
}
