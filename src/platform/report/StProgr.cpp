/*
 * Lays out sunken labels and one progress bar by hand inside a status bar, without using
 * QStatusBar's own item layout. The progress setters keep the value in a field and, apart from the
 * step, pass it on to the bar. A change of the panels, of the bar's panel or of the widget's size
 * ends in placeChildren(), which works out the geometry again from m_widths and m_inPanel. Panels
 * must exist before the bar can be put in one.
 */
#include "platform/report/StProgr.h"

#include "platform/ui/Prompts.h"

#include <QLabel>
#include <QProgressBar>

TStatusProgressBar::TStatusProgressBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar_1"));
    m_bar->setTextVisible(false);
    m_bar->hide();
    m_bar->setGeometry(2, 2, qMax(0, width() - 20), qMax(0, height() - 2));
    m_min = m_bar->minimum();
    m_max = m_bar->maximum();
    // A fresh QProgressBar has the range 0 to 100 and the value -1 (nothing set yet), so the first
    // position becomes 0.
    m_position = qMax(m_bar->value(), m_min);
}

TStatusProgressBar::~TStatusProgressBar()
{
    // The bar is a child of this widget: Qt deletes it after this body, so only the pointer is
    // cleared.
    m_bar = nullptr;
}

void TStatusProgressBar::setPanels(const QVector<int> &widths)
{
    // The texts go with the old labels, so a caller sets them again after changing the panels.
    qDeleteAll(m_panels);
    m_panels.clear();
    m_widths = widths;
    for (int i = 0; i < widths.size(); ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->show();
        m_panels.append(panel);
    }
    // The new labels were made after the bar and would cover it.
    if (m_bar)
        m_bar->raise();
    // The bar's panel no longer exists, for example panel 2 when two panels are left. With no
    // panels at all, -1 is the one value that gives no message.
    if (m_inPanel >= panelCount())
        setProgressBarInPanel(-1);
    placeChildren();
}

void TStatusProgressBar::setPanelText(int index, const QString &text)
{
    if (index >= 0 && index < m_panels.size())
        m_panels[index]->setText(text);
}

QString TStatusProgressBar::panelText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index]->text() : QString();
}

void TStatusProgressBar::setProgressBarInPanel(int panel)
{
    if (m_widths.isEmpty()) {
        m_inPanel = -1;
        if (panel != -1)
            Prompts::information(QStringLiteral("Panels should be defined first!"));
    } else if (panel < -1 || panel > panelCount() - 1) {
        // The bar stays in the panel it had.
        Prompts::information(QStringLiteral("Invalid Panel number"));
        return;
    } else {
        m_inPanel = panel;
    }
    placeChildren();
}

void TStatusProgressBar::setProgressMin(int value)
{
    m_min = value;
    if (m_bar)
        m_bar->setMinimum(value);
}

void TStatusProgressBar::setProgressMax(int value)
{
    m_max = value;
    if (m_bar)
        m_bar->setMaximum(value);
}

void TStatusProgressBar::setProgressStep(int value)
{
    m_step = value;
}

void TStatusProgressBar::setProgressPosition(int value)
{
    m_position = value;
    if (m_bar)
        m_bar->setValue(value);
}

void TStatusProgressBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    placeChildren();
}

void TStatusProgressBar::placeChildren()
{
    const QRect client = contentsRect();
    int left = client.left();
    for (int i = 0; i < m_panels.size(); ++i) {
        m_panels[i]->setGeometry(left, client.top(), m_widths[i], client.height());
        left += m_widths[i];
    }
    if (!m_bar)
        return;
    if (m_inPanel >= 0) {
        int before = 0;
        for (int i = 0; i < m_inPanel; ++i)
            before += m_widths[i];
        // With widths 100, 50 and 200 and the bar in panel 1, before is 100: the bar starts 102
        // from the left edge and is 48 wide, which ends it at the panel's right edge.
        m_bar->setGeometry(client.left() + before + 2, client.top() + 2, qMax(0, m_widths[m_inPanel] - 2),
                           qMax(0, client.height() - 2));
    }
    m_bar->setVisible(m_inPanel != -1);
}
