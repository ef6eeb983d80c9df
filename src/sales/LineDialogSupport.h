#pragma once

#include "sales/SalesDocuments.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class LineDialogOwner;
class QComboBox;

// What the part-line dialog and the labour editor share: the VAT list, the group and subgroup
// lists that decide a line's booking groups, and the save and delete of a line as one transaction.
namespace LineDialogSupport
{

// BTW0, BTW1 and BTW2 of the settings file: the item index is the VAT code.
void fillVatCombo(QComboBox &combo);

// The booking groups of a subgroup: HoofdGroepNr, GroepNr and SubGroepNr.
struct BookingGroups {
    int mainGroup = 0;
    int group = 0;
    int subGroup = 0;
};

// The group list (the groups of one main group, by number) and the subgroup list of the group
// shown. The lists are read once, when the dialog opens; choosing a group refills the subgroups.
class GroupChoice
{
public:
    GroupChoice(Database &db, int mainGroup, QComboBox &groups, QComboBox &subgroups);

    // The first group, and its first subgroup.
    void selectFirst();
    // The group of that number with its subgroups; none selected when the list lacks it.
    void showGroup(const QVariant &groupNumber);
    // The subgroup of that number among the subgroups listed; none when it is not there.
    void showSubgroup(const QVariant &subgroupNumber);
    // The subgroup's group, its subgroups and the subgroup itself.
    void showGroupOfSubgroup(const QVariant &subgroupNumber);
    void clear();
    // The first subgroup (by number) whose name is the subgroup text, ignoring case.
    std::optional<BookingGroups> chosen() const;

private:
    struct Subgroup {
        int number;
        int group;
        int mainGroup;
        QString name;
    };
    void fillSubgroups();

    QComboBox &m_groups;
    QComboBox &m_subgroups;
    QList<QPair<int, QString>> m_groupRows;
    QList<Subgroup> m_subgroupRows;
};

// Saves a line with its booking row and the header rewrite in one transaction: the owner gives
// the document number and the document as it loaded it, whose header is locked and checked before
// anything is written (SalesDocuments::lockLoaded); a new line takes the owner's next line number
// (given back when the transaction rolls back), and moveStock books what the line does to stock,
// inside it, after the lock and before the line's rows are written (so it reads a changed or
// deleted line as stored). A failure is shown once the transaction is gone, and nothing of it is kept; when
// another workstation finished the document meanwhile, the owner is told
// (documentFinishedElsewhere) and the dialog closes. So it does when the customer the line names
// went meanwhile (SalesDocuments::CustomerGone): the owner no longer has one (customerGone), and a
// line waits until the user has chosen a customer again.
enum class Outcome { Written, Refused, FinishedElsewhere, CustomerGone };
using StockMove = std::function<void(Database &db, int number, int sequence)>;
Outcome saveLine(Database &db, LineDialogOwner &owner, SalesDocuments::Line line, bool newLine,
                 const StockMove &moveStock = {});
// A new line's number inside the save's transaction, under the document's lock: the owner's next
// one, moved past every line another workstation added since the owner loaded the document.
int takeLineNumber(Database &db, LineDialogOwner &owner, int number);
// Removes a line and its booking row, with moveStock and the header rewrite, in one transaction.
Outcome deleteLine(Database &db, LineDialogOwner &owner, SalesDocuments::LineKind kind, int sequence,
                   const StockMove &moveStock = {});

// The stored row of a line of the owner's document; nothing when it is not there.
std::optional<SqlRow> lineRow(Database &db, SalesDocuments::LineKind kind, int number, int sequence,
                              const QStringList &fields);
// The booking groups stored with a line, if it has a booking row.
std::optional<BookingGroups> storedGroups(Database &db, int number, int sequence);

} // namespace LineDialogSupport
