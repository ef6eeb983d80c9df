#pragma once

#include "platform/db/Database.h"
#include "platform/db/Table.h"

#include <QObject>
#include <QString>
#include <memory>

// The link between a table component and the widgets that show it; grids and field binders take
// one of these, so a form can swap the table under them.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(Table *dataSet, QObject *parent = nullptr) : QObject(parent), DataSet(dataSet) {}
    Table *DataSet;
};

// The one shared data module: the connection and one table component with its data source for
// each shared table. The tables are closed when the module is made; a form opens the ones it
// needs and closes them again.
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

    Table *KlantTable, *GroepenTable, *HoofdGroepTable, *SubGroepenTable, *TweewielersTable, *Rgl2wielTable,
        *RglOnderTable, *RglWerkpTable, *MerkenTable, *CoderingTable, *PersoneelTable, *LeveranTable,
        *VerzekerTable, *DekkingTable, *SpecificTable, *BedrijfTable, *SysteemTable, *FactuurTable,
        *FactrglTable, *ArtikelTable, *TekstTable, *BetaalTable, *FactLayTable, *ServiceTable, *PlaatsTable,
        *KassaHoofdTable, *KassaRglTable, *ToegangTable, *ProgramsTable, *InUitKasTable, *KasSaldoTable,
        *SlotenTable, *CatalogiTable, *VomutTable, *BeurtenTable, *GrbRekTable;

    DataSource *KlantDS, *GroepenDS, *HoofdGroepDS, *SubGroepenDS, *TweewielersDS, *Rgl2wielDS, *RglOnderDS,
        *RglWerkpDS, *MerkenDS, *CoderingDS, *PersoneelDS, *LeveranDS, *VerzekerDS, *DekkingDS, *SpecificDS,
        *BedrijfDS, *SysteemDS, *FactuurDS, *FactrglDS, *ArtikelDS, *TekstDS, *BetaalDS, *FactLayDS,
        *ServiceDS, *PlaatsDS, *KassaHoofdDS, *KassaRglDS, *ToegangDS, *ProgramsDS, *InUitKasDS, *KasSaldoDS,
        *SlotenDS, *CatalogiDS, *VomutDS, *BeurtenDS, *GrbRekDS;

    // The post-error rule of SpecificTable: a taken specimen number moves on to the next one; any
    // other failure is shown once and the post stops quietly.
    static Table::PostErrorAction SpecificTablePostError(Table &table, const DatabaseError &error);

    // Creates every declared table that does not exist yet in the data folder.
    void CreateMissingTables();

private:
    void makeComponents();
    Table *makeTable(const QString &fileName, DataSource *&source);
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
