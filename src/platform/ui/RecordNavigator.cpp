/*
 * Four buttons that only emit signals, until drive() wires them to a table. From then on a click
 * moves the table, the table's own signals report the new position, and setPosition() turns that
 * into enabled and disabled buttons. The buttons thus also follow moves made elsewhere.
 */
#include "platform/ui/RecordNavigator.h"

#include "platform/db/Table.h"
#include "platform/ui/SlotGuard.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace
{

QToolButton *makeButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    // Clicking must not take the focus from the edit the user is in, and Tab skips the buttons.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent),
      m_first(makeButton(this, "FirstButton", QStringLiteral("|<"), QStringLiteral("Eerste record"))),
      m_prior(makeButton(this, "PriorButton", QStringLiteral("<"), QStringLiteral("Vorig record"))),
      m_next(makeButton(this, "NextButton", QStringLiteral(">"), QStringLiteral("Volgend record"))),
      m_last(makeButton(this, "LastButton", QStringLiteral(">|"), QStringLiteral("Laatste record")))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *button : {m_first, m_prior, m_next, m_last})
        layout->addWidget(button);
    connect(m_first, &QToolButton::clicked, this, &RecordNavigator::firstClicked);
    connect(m_prior, &QToolButton::clicked, this, &RecordNavigator::priorClicked);
    connect(m_next, &QToolButton::clicked, this, &RecordNavigator::nextClicked);
    connect(m_last, &QToolButton::clicked, this, &RecordNavigator::lastClicked);
}

void RecordNavigator::drive(Table &table)
{
    // Call this once per navigator: a second call adds connections beside the first, so one click
    // would move twice.
    Table *t = &table;
    // The table is the context object of these connections, so they end with it and the captured
    // pointer is not used after that.
    connect(this, &RecordNavigator::firstClicked, t, guardedSlot([t] { t->first(); }));
    connect(this, &RecordNavigator::priorClicked, t, guardedSlot([t] { t->prior(); }));
    connect(this, &RecordNavigator::nextClicked, t, guardedSlot([t] { t->next(); }));
    connect(this, &RecordNavigator::lastClicked, t, guardedSlot([t] { t->last(); }));
    // The buttons follow the table: first and prior off at its start, next and last at its end.
    const auto follow = [this, t] {
        // A closed table has no position to ask for; the buttons then stay as they were.
        if (t->isActive())
            setPosition(t->bof(), t->eof());
    };
    connect(t, &Dataset::recordChanged, this, follow);
    connect(t, &Dataset::dataReset, this, follow);
    // The table may already be open, with no signal to come until its first move.
    follow();
}

void RecordNavigator::setPosition(bool atStart, bool atEnd)
{
    // With both true, as setPosition(true, true), all four buttons are off.
    setButtonsEnabled(!atStart, !atStart, !atEnd, !atEnd);
}

void RecordNavigator::setButtonsEnabled(bool first, bool prior, bool next, bool last)
{
    m_first->setEnabled(first);
    m_prior->setEnabled(prior);
    m_next->setEnabled(next);
    m_last->setEnabled(last);
}
