#pragma once

#include "platform/db/Database.h"
#include "sales/LineDialogOwner.h"
#include "sales/LineDialogSupport.h"
#include "sales/LineDialogs.h"
#include "sales/SalesDocuments.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// Stands in for the line dialogs, which are built elsewhere: each opening runs the next scripted
// step on the owner, or, with none left, is cancelled as a user cancels a dialog (the stop flag of
// the repeat loop set). A step saves as a dialog saves, through LineDialogSupport: one
// transaction, the owner's number, line counter, customer and document as it loaded it.
class LineDialogStandIn
{
public:
    using Line = SalesDocuments::Line;
    using LineKind = SalesDocuments::LineKind;
    using Step = std::function<void(Database &, LineDialogOwner &)>;
    struct Opening {
        LineKind kind;
        bool changesLine;
        std::optional<int> currentLine;
    };

    LineDialogStandIn()
    {
        for (LineKind kind : {LineKind::TwoWheeler, LineKind::Part, LineKind::Labour}) {
            m_previous[kind] = LineDialogs::opener(kind);
            LineDialogs::setOpener(kind, [this, kind](QWidget *, LineDialogOwner &owner) { open(kind, owner); });
        }
    }
    ~LineDialogStandIn()
    {
        for (auto &[kind, opener] : m_previous)
            LineDialogs::setOpener(kind, opener);
    }

    // A new line as the dialog writes it; the booking row's customer is the owner's.
    LineDialogStandIn &save(Line line)
    {
        m_steps[line.kind].push_back([this, line](Database &db, LineDialogOwner &owner) mutable {
            line.booking.customer = owner.customerNumber();
            outcomes.push_back(LineDialogSupport::saveLine(db, owner, line, true));
        });
        return *this;
    }
    // The same, after meanwhile ran while the dialog was open (another workstation's step).
    LineDialogStandIn &saveAfter(std::function<void()> meanwhile, Line line)
    {
        m_steps[line.kind].push_back([this, meanwhile, line](Database &db, LineDialogOwner &owner) mutable {
            meanwhile();
            line.booking.customer = owner.customerNumber();
            outcomes.push_back(LineDialogSupport::saveLine(db, owner, line, true));
        });
        return *this;
    }
    // A save that fails after the owner confirmed its number: the dialog's transaction rolls back
    // and the dialog reports the failure itself.
    LineDialogStandIn &failAfterNumber(LineKind kind)
    {
        m_steps[kind].push_back([](Database &db, LineDialogOwner &owner) {
            try {
                Transaction tx(db);
                owner.numberForSave(db);
                throw DatabaseError(QStringLiteral("schijf vol"));
            } catch (const DatabaseError &) {
            }
        });
        return *this;
    }
    // The owner's current line of that kind removed, as the dialog's delete does.
    LineDialogStandIn &removeCurrent(LineKind kind)
    {
        m_steps[kind].push_back([kind](Database &db, LineDialogOwner &owner) {
            LineDialogSupport::deleteLine(db, owner, kind, owner.currentLine(kind).value());
        });
        return *this;
    }

    std::vector<Opening> openings;
    std::vector<LineDialogSupport::Outcome> outcomes; // of each save, as the dialog acts on it

private:
    void open(LineKind kind, LineDialogOwner &owner)
    {
        openings.push_back({kind, owner.changesLine(), owner.currentLine(kind)});
        auto &steps = m_steps[kind];
        if (steps.empty()) {
            if (Hoofdmenu)
                (kind == LineKind::Part ? Hoofdmenu->StopHerhalenAccessoires : Hoofdmenu->StopHerhalenWerkzaamheden) = true;
            return;
        }
        Step step = steps.front();
        steps.pop_front();
        step(*RovenaDataModule->RovenaDataBase, owner);
    }

    std::map<LineKind, std::deque<Step>> m_steps;
    std::map<LineKind, LineDialogs::Opener> m_previous;
};
