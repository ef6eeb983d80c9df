#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class Database;

// The definitive postings to the bookkeeping, one DOORBOEK row each: the run's name (the random
// name its journal carries), its target, when and by whom it ran, and how many invoices and lines
// it posted. A run's row is written in the transaction that commits its posted marks, so a
// recovery knows from it whether that run committed, whatever other runs (of other workstations,
// to other targets) marked since.
namespace PostingRuns
{

inline const QString Table = QStringLiteral("DOORBOEK");
// The field that keeps a run's lines; a table made by an earlier version lacks it until the tables
// are updated, and its rows are then written without their lines.
inline const QString LinesField = QStringLiteral("Regellijst");
// The targets as the rows name them.
inline const QString Adm = QStringLiteral("ADM");
inline const QString Lbx = QStringLiteral("LBX");

void declare();

struct Run {
    QString kenmerk; // the journal's name of the run
    QString doel;    // Adm or Lbx
    QDateTime moment;
    QString gebruiker; // the log-in, empty without one
    int facturen = 0;
    int regels = 0;
    // The rows it marks (VerkoopNr, VolgNr), kept with its row (Regellijst), so that a run whose
    // journal was damaged is still finished or taken back by exactly its own lines.
    QList<std::pair<int, int>> lines;
};

// Inside the caller's transaction, the one that commits the run's marks.
void record(Database &db, const Run &run);
// Whether the table has the field that keeps the lines (asked once per connection).
bool keepsLines(Database &db);

// Whether the run of this name committed. A transaction that is still ending on the server (its
// program stopped during the commit) is waited for first.
bool committed(Database &db, const QString &kenmerk);

// The rows the run of this name marked, as its row keeps them; nothing when it has no row or its
// row does not keep them (one written before the rows kept their lines).
std::optional<QList<std::pair<int, int>>> lines(Database &db, const QString &kenmerk);

// A committed run taken back, in one transaction: its row gone and the lines it marked (VerkoopNr,
// VolgNr) set back to not posted. Nothing is unmarked when the run has no row: then its lines are
// another run's.
void unmark(Database &db, const QString &kenmerk, const QList<std::pair<int, int>> &lines);

} // namespace PostingRuns

// The demo shop's past postings to its ADM file: the invoices delivered four and five weeks ago,
// posted and marked as a definitive run leaves them. Needs the sales demo's invoices.
void fillPostingDemo(Database &db);
