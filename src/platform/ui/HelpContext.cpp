/*
 * Stores the topic number as a dynamic property on the object, and walks up the parent widgets to
 * find the one that applies.
 */
#include "platform/ui/HelpContext.h"

#include <QVariant>
#include <QWidget>

namespace
{
const char *const ContextProperty = "helpContext";
} // namespace

void setHelpContext(QObject *object, int context)
{
    object->setProperty(ContextProperty, context);
}

int helpContext(const QObject *object)
{
    // A property never set reads as 0, the same as no topic.
    return object ? object->property(ContextProperty).toInt() : 0;
}

int effectiveHelpContext(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (int context = helpContext(w))
            return context;
    return 0;
}
