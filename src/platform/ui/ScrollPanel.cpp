/*
 * Swaps a panel for a scroll area that then holds it.
 */
#include "platform/ui/ScrollPanel.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

QScrollArea *scrollInPlace(QWidget *panel)
{
    QWidget *window = panel->parentWidget();
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(panel->objectName() + QStringLiteral("ScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // replaceWidget() hands back the panel's old layout item, which is ours to delete; the panel
    // itself lives on.
    if (window && window->layout())
        delete window->layout()->replaceWidget(panel, scroll);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    // Room for the vertical bar is added, as no horizontal one appears.
    scroll->setMinimumWidth(panel->minimumSizeHint().width() + bar);
    scroll->setWidget(panel);
    return scroll;
}
