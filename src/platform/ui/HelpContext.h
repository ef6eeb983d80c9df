#pragma once

class QObject;
class QWidget;

// Help contexts: the help topic F1 opens. A widget's topic is its own or, when that is 0 or
// missing, the nearest parent's that has one (as a form's help context covers its controls). A
// menu action carries its item's topic the same way.
void setHelpContext(QObject *object, int context);
int helpContext(const QObject *object);
// The topic F1 opens for this widget: its own or its nearest parent's, 0 when none.
int effectiveHelpContext(const QWidget *widget);
