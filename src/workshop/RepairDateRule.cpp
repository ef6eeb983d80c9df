/*
 * Keeps the user in a date field until it holds a valid date. watch hangs an event filter on the
 * edit, which reacts to focus coming in and going out and leaves the edit's own handling of those
 * events alone.
 */
#include "workshop/RepairDateRule.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/Prompts.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTimer>

namespace
{
class DateWatcher : public QObject
{
public:
    // The edit is also the parent, so the filter is deleted together with the field it points to.
    explicit DateWatcher(DateEdit *edit) : QObject(edit), m_edit(edit) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        // Postponed until the current event is done: the mouse click that brings the focus would
        // otherwise place the cursor and undo the selection.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_edit, [edit = m_edit] { edit->selectAll(); });
        // A window being closed or hidden asks for no date. m_telling stops a second message when
        // the box itself moves the focus.
        if (event->type() == QEvent::FocusOut && m_edit->window()->isVisible() && !m_telling) {
            // Moving to another window (a message box, a calendar) is no leaving of the field.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !m_edit->hasValidDate()) {
                m_telling = true;
                Prompts::error(QString::fromLatin1(RepairDateRule::Message));
                m_telling = false;
                m_edit->setFocus(Qt::OtherFocusReason);
            }
        }
        // False lets the edit still receive the event.
        return false;
    }

private:
    DateEdit *m_edit;
    bool m_telling = false;
};
} // namespace

void RepairDateRule::watch(DateEdit *edit)
{
    edit->installEventFilter(new DateWatcher(edit));
}
