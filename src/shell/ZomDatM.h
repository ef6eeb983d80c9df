#pragma once

#include <QObject>
#include <QString>
#include <memory>

// Declared only, so that a form including the data module does not pull in the whole cursor.
class Database;
class PresenceClaim;
class Table;

// The one shared data module: the connection and the caller-context variables. It lends no
// cursors: a form makes the tables it uses, owned by itself, so a filter, range or position one
// form sets never reaches another, and closing a form closes only its own cursors.
//
// The table components keep their names as factories: `RovenaDataModule->KlantTable(this)` makes a
// closed cursor on KLANT owned by `this`, with the field list or post-error rule that component
// carries (KLANT, 2WIELERS, VERZEKER, ARTIKEL, BETAAL and Catalogi expose only some fields;
// SPECIFIC moves a taken specimen number on). A later subsystem that owns one of these tables may
// give it a factory of its own; these stay so that every form asks for a table by the same name.
class TRovenaDataModule : public QObject
{
    Q_OBJECT
public:
    // Opens the alias "Rovena" from the engine settings.
    TRovenaDataModule();
    // Works on an open connection (tests, tools).
    explicit TRovenaDataModule(std::unique_ptr<Database> database);
    ~TRovenaDataModule() override;

    std::unique_ptr<Database> RovenaDataBase;
    // This program's claim on the database, from start-up to its end (platform/db/SoleUse.h); a
    // maintenance step takes it exclusively. Made with the module: a program that starts while a
    // step runs elsewhere fails here with the message that says so.
    std::unique_ptr<PresenceClaim> Presence;

    // SpecificTable's post-error rule, SpecificTablePostError, is in shell/SpecificPostError.h.
    // A closed cursor on the table of that file name, owned by owner, with the field list of its
    // component.
    Table *table(const QString &fileName, QObject *owner) const;

    Table *KlantTable(QObject *owner) const { return table(QStringLiteral("KLANT"), owner); }
    Table *GroepenTable(QObject *owner) const { return table(QStringLiteral("GROEP"), owner); }
    Table *HoofdGroepTable(QObject *owner) const { return table(QStringLiteral("HFDGROEP"), owner); }
    Table *SubGroepenTable(QObject *owner) const { return table(QStringLiteral("SUBGROEP"), owner); }
    Table *TweewielersTable(QObject *owner) const { return table(QStringLiteral("2WIELERS"), owner); }
    Table *Rgl2wielTable(QObject *owner) const { return table(QStringLiteral("RGL2WIEL"), owner); }
    Table *RglOnderTable(QObject *owner) const { return table(QStringLiteral("RGLONDER"), owner); }
    Table *RglWerkpTable(QObject *owner) const { return table(QStringLiteral("RGLWERKP"), owner); }
    Table *MerkenTable(QObject *owner) const { return table(QStringLiteral("MERKEN"), owner); }
    Table *CoderingTable(QObject *owner) const { return table(QStringLiteral("CODERING"), owner); }
    Table *PersoneelTable(QObject *owner) const { return table(QStringLiteral("PERSONL"), owner); }
    Table *LeveranTable(QObject *owner) const { return table(QStringLiteral("LEVERAN"), owner); }
    Table *VerzekerTable(QObject *owner) const { return table(QStringLiteral("VERZEKER"), owner); }
    Table *DekkingTable(QObject *owner) const { return table(QStringLiteral("DEKKING"), owner); }
    Table *SpecificTable(QObject *owner) const;
    Table *BedrijfTable(QObject *owner) const { return table(QStringLiteral("BEDRIJF"), owner); }
    Table *SysteemTable(QObject *owner) const { return table(QStringLiteral("SYSTEEM"), owner); }
    Table *FactuurTable(QObject *owner) const { return table(QStringLiteral("FACTUUR"), owner); }
    Table *FactrglTable(QObject *owner) const { return table(QStringLiteral("FACTRGL"), owner); }
    Table *ArtikelTable(QObject *owner) const { return table(QStringLiteral("ARTIKEL"), owner); }
    Table *TekstTable(QObject *owner) const { return table(QStringLiteral("TEKST"), owner); }
    Table *BetaalTable(QObject *owner) const { return table(QStringLiteral("BETAAL"), owner); }
    Table *FactLayTable(QObject *owner) const { return table(QStringLiteral("FACTLAY"), owner); }
    Table *ServiceTable(QObject *owner) const { return table(QStringLiteral("SERVICE"), owner); }
    Table *PlaatsTable(QObject *owner) const { return table(QStringLiteral("PLAATS"), owner); }
    Table *KassaHoofdTable(QObject *owner) const { return table(QStringLiteral("Kassahfd"), owner); }
    Table *KassaRglTable(QObject *owner) const { return table(QStringLiteral("Kassargl"), owner); }
    Table *ToegangTable(QObject *owner) const { return table(QStringLiteral("TOEGANG"), owner); }
    Table *ProgramsTable(QObject *owner) const { return table(QStringLiteral("Programs"), owner); }
    Table *InUitKasTable(QObject *owner) const { return table(QStringLiteral("InUitKas"), owner); }
    Table *KasSaldoTable(QObject *owner) const { return table(QStringLiteral("KasSaldo"), owner); }
    Table *KassaGrpTable(QObject *owner) const { return table(QStringLiteral("KassaGrp"), owner); }
    Table *SlotenTable(QObject *owner) const { return table(QStringLiteral("SLOTEN"), owner); }
    Table *CatalogiTable(QObject *owner) const { return table(QStringLiteral("Catalogi"), owner); }
    Table *VomutTable(QObject *owner) const { return table(QStringLiteral("VoMut"), owner); }
    Table *BeurtenTable(QObject *owner) const { return table(QStringLiteral("Beurten"), owner); }
    Table *GrbRekTable(QObject *owner) const { return table(QStringLiteral("GrbRek"), owner); }

    // Creates every declared table that does not exist yet in the data folder (optional ones aside).
    void CreateMissingTables();
};

extern TRovenaDataModule *RovenaDataModule;

// Caller-context variables: a caller sets them just before it opens a shared form.
extern QString InvoerModus;
extern QString TweewielerModus;
extern QString Aanroeper;
extern QString ZoekBron;
extern QString HistorieBron;
extern QString LaatsteZoekTekst;
extern QString LaatsteZoekTekst2;
extern int LaatsteZoekSoort;

// Run by the sales order form, the repair form and the customer form when they become active.
void ClearRememberedCustomerSearch();
// Run by the parts stock form, the catalogue form and the parts stocktaking form when active.
void ClearRememberedArticleSearch();
// At the end of the program every text is emptied.
void ClearContextVariables();

// The information box of a main-menu item that is not released yet.
void NogNietGereleased();
