/*
 * Holds the choice of group and subgroup for the line dialogs and carries out their writes.
 * GroupChoice reads both tables once and from then on works in memory, refilling the subgroup list
 * whenever the group changes. saveLine() and deleteLine() follow one order inside a transaction:
 * settle the document number, lock and check the document, move stock, write the line, rewrite the
 * header. The owner hears of the result only after the commit or the rollback, and a line number
 * taken for a failed save goes back to it.
 */
#include "sales/LineDialogSupport.h"

#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "platform/ui/Prompts.h"
#include "sales/LineDialogOwner.h"
#include "sales/SalesTables.h"
#include "shell/RovenaIni.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

namespace LineDialogSupport
{

void fillVatCombo(QComboBox &combo)
{
    // The rates are added in the order Btw0, Btw1, Btw2, so the list's index is the number of the
    // rate's setting. Changing the order would change what a chosen index means.
    const RovenaSettings settings;
    combo.addItems({settings.read(RovenaIni::Btw0), settings.read(RovenaIni::Btw1), settings.read(RovenaIni::Btw2)});
}

GroupChoice::GroupChoice(Database &db, int mainGroup, QComboBox &groups, QComboBox &subgroups)
    : m_groups(groups), m_subgroups(subgroups)
{
    for (const SqlRow &row :
         db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1")
                       .arg(q(QStringLiteral("Nummer")), q(QStringLiteral("Naam")), q(QStringLiteral("GROEP")),
                            q(QStringLiteral("Hoofdgroep"))),
                   {mainGroup}))
        m_groupRows.append({row[0].toInt(), row[1].toString()});
    // Subgroups of all main groups are read, unlike the groups above; fillSubgroups() narrows them
    // down to the chosen group.
    for (const SqlRow &row : db.select(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %1")
                                           .arg(q(QStringLiteral("Subgroepnr")), q(QStringLiteral("Groepnr")),
                                                q(QStringLiteral("Hoofdgroepnr")), q(QStringLiteral("Naam")),
                                                q(QStringLiteral("SUBGROEP")))))
        m_subgroupRows.append({row[0].toInt(), row[1].toInt(), row[2].toInt(), row[3].toString()});

    {
        // Adding the first item to an empty combo box can make it current. Signals are held back
        // meanwhile and the index is put back to -1, so filling the list selects nothing and tells
        // no listener.
        const QSignalBlocker blocker(m_groups);
        for (const auto &[number, name] : m_groupRows)
            m_groups.addItem(name, number);
        m_groups.setCurrentIndex(-1);
    }
    // The lambda holds this, while the connection lasts as long as the combo box. A GroupChoice
    // must therefore stay at its address and exist for as long as the group can still change.
    QObject::connect(&m_groups, &QComboBox::currentIndexChanged, &m_groups, [this] { fillSubgroups(); });
}

void GroupChoice::selectFirst()
{
    m_groups.setCurrentIndex(m_groups.count() > 0 ? 0 : -1);
    // Called directly because the signal comes only when the index really changes: with no groups
    // it stays -1, and the subgroup list would keep its old contents. A second fill does no harm,
    // as each one starts by clearing.
    fillSubgroups();
}

void GroupChoice::fillSubgroups()
{
    m_subgroups.clear();
    // A text that names no group lists no subgroups.
    const int group = m_groups.currentIndex();
    if (group < 0)
        return;
    const int number = m_groups.itemData(group).toInt();
    for (const Subgroup &subgroup : m_subgroupRows)
        if (subgroup.group == number)
            m_subgroups.addItem(subgroup.name, subgroup.number);
    m_subgroups.setCurrentIndex(m_subgroups.count() > 0 ? 0 : -1);
}

void GroupChoice::showGroup(const QVariant &groupNumber)
{
    // An unknown number gives -1 from findData(), the same as a null, so both leave no group
    // selected and no subgroups listed. The null is tested first because toInt() would turn it
    // into 0 and look for a group 0.
    m_groups.setCurrentIndex(groupNumber.isNull() ? -1 : m_groups.findData(groupNumber.toInt()));
    fillSubgroups();
}

void GroupChoice::showSubgroup(const QVariant &subgroupNumber)
{
    // Searches only the subgroups now listed, so the right group has to be shown before this is
    // called.
    m_subgroups.setCurrentIndex(subgroupNumber.isNull() ? -1 : m_subgroups.findData(subgroupNumber.toInt()));
}

void GroupChoice::showGroupOfSubgroup(const QVariant &subgroupNumber)
{
    // Clearing first means that a null or unknown subgroup leaves both lists without a selection
    // instead of showing the previous one.
    clear();
    if (subgroupNumber.isNull())
        return;
    for (const Subgroup &subgroup : m_subgroupRows)
        if (subgroup.number == subgroupNumber.toInt()) {
            // The group goes first, since it fills the list the subgroup is looked up in. For
            // subgroup 12 of group 3, showGroup(3) lists the subgroups of group 3 and
            // showSubgroup(12) then finds its entry.
            showGroup(subgroup.group);
            showSubgroup(subgroup.number);
            return;
        }
}

void GroupChoice::clear()
{
    m_groups.setCurrentIndex(-1);
    fillSubgroups();
}

std::optional<BookingGroups> GroupChoice::chosen() const
{
    const QString text = m_subgroups.currentText();
    if (text.isEmpty())
        return std::nullopt;
    // The text is matched without regard to case, and all three numbers come from the subgroup's
    // own row. A text that matches no subgroup gives nothing, just like an empty one.
    for (const Subgroup &subgroup : m_subgroupRows)
        if (subgroup.name.compare(text, Qt::CaseInsensitive) == 0)
            return BookingGroups{subgroup.mainGroup, subgroup.group, subgroup.number};
    return std::nullopt;
}

namespace
{

// A save or delete refused: said, and a customer found gone is no longer the owner's.
Outcome refused(LineDialogOwner &owner, const DatabaseError &error)
{
    Prompts::error(error.message());
    if (!dynamic_cast<const SalesDocuments::CustomerGone *>(&error))
        return Outcome::Refused;
    owner.customerGone();
    return Outcome::CustomerGone;
}

} // namespace

Outcome saveLine(Database &db, LineDialogOwner &owner, SalesDocuments::Line line, bool newLine,
                 const StockMove &moveStock)
{
    // Kept outside the transaction's function so that a repeated run and the catch blocks below
    // can still see which number to give back. It stays empty for a changed line, which keeps its
    // own number.
    std::optional<int> taken;
    try {
        SalesDocuments::HeaderChange header = SalesDocuments::HeaderChange::Unchanged;
        db.runTransaction([&] {
            // Run again after a conflict: the number the first run took went back with it.
            if (taken) {
                owner.giveBackLineNumber(*taken);
                taken.reset();
            }
            // Comes first because a new order's number may be replaced here; the lock, the line
            // and the header below must all use the number returned.
            const int number = owner.numberForSave(db);
            const SalesDocuments::Loaded loaded = owner.loaded();
            SalesDocuments::lockLoaded(db, number, loaded);
            if (newLine) {
                // Taken after the lock, so the highest stored number it is compared with is read
                // from the locked document.
                taken = takeLineNumber(db, owner, number);
                line.sequence = *taken;
            }
            // Before the line's rows are written: a changed line's stock books against it as stored.
            if (moveStock)
                moveStock(db, number, line.sequence);
            if (newLine)
                SalesDocuments::insertLine(db, number, line, loaded);
            else
                SalesDocuments::changeLine(db, number, line, loaded);
            // Part of the same transaction, so the line and the header that goes with it are
            // stored together or not at all.
            header = SalesDocuments::rewriteHeader(db, number, owner.headerContext(), loaded);
        });
        // Reached only when runTransaction() has returned without an exception, so the owner never
        // refreshes for a write that was rolled back.
        owner.documentWritten(SalesDocuments::hasHeader(header));
        return Outcome::Written;
    } catch (const SalesDocuments::FinishedElsewhere &gone) {
        // The line was rolled back, so its number is free again; giving it back keeps the owner's
        // counter in step with the stored lines.
        if (taken)
            owner.giveBackLineNumber(*taken);
        Prompts::error(gone.message());
        owner.documentFinishedElsewhere();
        return Outcome::FinishedElsewhere;
    } catch (const DatabaseError &error) {
        if (taken)
            owner.giveBackLineNumber(*taken);
        return refused(owner, error);
    }
}

int takeLineNumber(Database &db, LineDialogOwner &owner, int number)
{
    // Numbers passed over are not given back: the owner's counter then stands on the highest line.
    const int stored = SalesDocuments::totals(db, number).lastSequence;
    // The owner's counter can lag behind lines stored by others. With 7 stored and the counter at
    // 5, the loop passes over 6 and 7 and returns 8.
    int sequence = owner.takeLineNumber();
    while (sequence <= stored)
        sequence = owner.takeLineNumber();
    return sequence;
}

Outcome deleteLine(Database &db, LineDialogOwner &owner, SalesDocuments::LineKind kind, int sequence,
                   const StockMove &moveStock)
{
    try {
        SalesDocuments::HeaderChange header = SalesDocuments::HeaderChange::Unchanged;
        db.runTransaction([&] {
            const int number = owner.numberForSave(db);
            const SalesDocuments::Loaded loaded = owner.loaded();
            // Before the stock of the line is given back: the line read is the one under the lock.
            SalesDocuments::lockLoaded(db, number, loaded);
            // Runs while the line's rows still exist, so the stock move can read what the line
            // holds before it is deleted.
            if (moveStock)
                moveStock(db, number, sequence);
            SalesDocuments::deleteLine(db, number, kind, sequence, loaded);
            header = SalesDocuments::rewriteHeader(db, number, owner.headerContext(), loaded);
        });
        owner.documentWritten(SalesDocuments::hasHeader(header));
        return Outcome::Written;
    } catch (const SalesDocuments::FinishedElsewhere &gone) {
        Prompts::error(gone.message());
        owner.documentFinishedElsewhere();
        return Outcome::FinishedElsewhere;
    } catch (const DatabaseError &error) {
        return refused(owner, error);
    }
}

std::optional<SqlRow> lineRow(Database &db, SalesDocuments::LineKind kind, int number, int sequence,
                              const QStringList &fields)
{
    QStringList columns;
    // The columns keep the order of the fields asked for, so the caller finds fields[i] at index i
    // of the row.
    for (const QString &field : fields)
        columns << q(field);
    const QList<SqlRow> rows = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                             .arg(columns.join(u", "), q(SalesDocuments::lineTable(kind)),
                                                  q(QStringLiteral("FactuurNr")), q(QStringLiteral("VolgNr"))),
                                         {number, sequence});
    // No row is an ordinary answer here and not an error; LineDialog::lineToChange() then goes on
    // as for a new line.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<BookingGroups> storedGroups(Database &db, int number, int sequence)
{
    const QList<SqlRow> rows = db.select(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ?")
                                             .arg(q(QStringLiteral("Hoofdgroep")), q(QStringLiteral("Groep")),
                                                  q(QStringLiteral("SubGroep")), q(SalesTables::Bookings),
                                                  q(QStringLiteral("VerkoopNr")), q(QStringLiteral("VolgNr"))),
                                         {number, sequence});
    if (rows.isEmpty())
        return std::nullopt;
    // Follows the column order of the SELECT above: main group, group, subgroup. The two must be
    // changed together, because the values are taken by position.
    return BookingGroups{rows[0][0].toInt(), rows[0][1].toInt(), rows[0][2].toInt()};
}

} // namespace LineDialogSupport
