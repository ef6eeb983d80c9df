#pragma once

#include "stock/CatalogueRun.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class Database;
class ImportRow;
class QListWidget;
class QPushButton;
class TAscii2DB;
class Table;
struct TFieldStream;

// "Inlezen verzekeringspremie's": loads the insurer's file sets from the folder "Verzekeringen"
// beside the data folder into the insurer's premium bands, coverages and risk regions. A set is
// named by its ini file (S.ini, described by Omschryving of INITIALISATIE); its premium file is
// S.txt with the field list S.vld, the others T + "DK", "R1", "R2" with T = S less its last two
// characters.
//
// The import replaces the insurer's rows of the four tables and nothing else: it first checks that
// every ticked set's files are there and readable and that each field list names only columns of
// its table, then, in one transaction for all ticked sets, deletes the insurer's rows and reads the
// files. Every row read is the insurer's, whatever number a file holds, so no row of another
// insurer is found or changed. An abort, the 101st rejected line of a file or any failure undoes
// the whole import; rejected lines go to the table's error file (FoutPr.txt, FoutDk.txt,
// FoutR1.txt, FoutR2.txt) either way. With several sets ticked the last one is what remains.
class TInlezenPremiesForm : public CatalogueImportDialog
{
    Q_OBJECT
public:
    explicit TInlezenPremiesForm(int insurer); // on the shared data module's connection
    TInlezenPremiesForm(Database &database, int insurer);
    ~TInlezenPremiesForm() override;

    QListWidget *PremieCheckListBox;
    QPushButton *InlezenBitBtn;
    QPushButton *AfsluitenBitBtn;
    Table *PremieTable, *DekkingTable, *RisicoTable, *Risico2Table;
    TAscii2DB *InlezenPremiesTw, *InlezenDekkingTw, *InlezenRisicoTw, *InlezenRisico2Tw;

    QString folder() const { return m_folder; }
    // The set names of the list, in its order.
    QStringList sets() const { return m_sets; }

    void InlezenBitBtnClick();
    // Every record read is the current insurer's.
    void InlezenPremiesTwPrePost(TAscii2DB &sender, ImportRow &row, bool &okToPost);
    void InlezenDekkingTwPrePost(TAscii2DB &sender, ImportRow &row, bool &okToPost);
    void InlezenRisicoTwPrePost(TAscii2DB &sender, ImportRow &row, bool &okToPost);
    void InlezenRisico2TwPrePost(TAscii2DB &sender, ImportRow &row, bool &okToPost);

private:
    struct Part;
    // The files of one table of a set.
    struct Files {
        QString fieldList, data, errors;
    };
    Files filesOf(const Part &part, const QString &set) const;
    // Why the ticked sets cannot be read (the first problem found, naming its file); empty when they can.
    QString problemWith(const QStringList &ticked) const;
    // Reads one table of a set; why it stopped, or empty when it read its file to the end.
    QString import(Part &part, const QString &set, QStringList &report);
    void stampInsurer(ImportRow &row, const char *field) const;

    Database *m_database;
    int m_insurer;
    QString m_folder;
    QStringList m_sets;
    std::array<std::unique_ptr<Part>, 4> m_parts;
};
