#pragma once

#include "platform/db/Table.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/ReportColumns.h"
#include "platform/report/Report.h"

#include <QString>
#include <optional>

class Database;

// What the parts stock list and the parts order advice print: the texts of the dialog's boxes
// ("Alle" is no limit), its order and, for the stock list, its options.
struct PartsListSelection {
    QString groep = QStringLiteral("Alle");
    QString subGroep = QStringLiteral("Alle");
    QString leverancier = QStringLiteral("Alle");
    QString volgorde = QStringLiteral("Artikelnummer"); // "Barcode", "Groep", "Omschrijving"
    bool inkoopprijs = true;
    bool alleenVoorraad = true;
    // Limits of VerkPrys, both included; none is no limit.
    std::optional<double> prijsVanaf;
    std::optional<double> prijsTotEnMet;
};

// What the two parts lists share: their own ARTIKEL table in the chosen order, limited to the
// chosen group, subgroup and supplier, and the page header with those choices.
class PartsListReport : public Report
{
public:
    Table ArtikelTable;

protected:
    PartsListReport(Database &db, const PartsListSelection &selection, const QString &reportTitle);

    static constexpr double PageWidth = 277;
    // Where the column titles go in the page header.
    static constexpr double TitlesTop = 29;
    ReportBand &PageHeader;
    PartsListSelection m_selection;

    // The columns both lists begin with: supplier, number, description and sales price; the list
    // adds its own after them (from 162 mm).
    void addArticleTitles(const QList<ReportColumn> &more);
    ReportBand &addArticleLine(const QList<ReportColumn> &more);
    static const QString PriceFormat;

private:
    TableDataSource m_rows;
};
