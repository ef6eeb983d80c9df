/*
 * Declares a status bar that keeps its panel widths and progress values in fields of its own,
 * beside the Qt widgets that show them. The getters for the range and position answer from those
 * fields and not from the bar. Call setPanels() first: text for a panel that does not exist is
 * dropped, and the bar cannot be placed without panels.
 */
#pragma once

#include <QStatusBar>
#include <QVector>

class QLabel;
class QProgressBar;

// A status bar of fixed-width panels that can host a progress bar inside one of them.
class TStatusProgressBar : public QStatusBar
{
    Q_OBJECT
    Q_PROPERTY(int ProgressBarInPanel READ ProgressBarInPanel WRITE setProgressBarInPanel)
    Q_PROPERTY(int ProgressMin READ ProgressMin WRITE setProgressMin)
    Q_PROPERTY(int ProgressMax READ ProgressMax WRITE setProgressMax)
    Q_PROPERTY(int ProgressStep READ ProgressStep WRITE setProgressStep)
    Q_PROPERTY(int ProgressPosition READ ProgressPosition WRITE setProgressPosition)

public:
    explicit TStatusProgressBar(QWidget *parent = nullptr);
    ~TStatusProgressBar() override;

    void setPanels(const QVector<int> &widths);
    int panelCount() const { return static_cast<int>(m_widths.size()); }
    // 0 for an index out of range.
    int panelWidth(int index) const { return m_widths.value(index); }
    void setPanelText(int index, const QString &text);
    QString panelText(int index) const;

    QProgressBar *progressBar() const { return m_bar; }

    int ProgressBarInPanel() const { return m_inPanel; }
    int ProgressMin() const { return m_min; }
    int ProgressMax() const { return m_max; }
    int ProgressStep() const { return m_step; }
    int ProgressPosition() const { return m_position; }
    // Takes 0 to panelCount() - 1, or -1 to hide the bar.
    void setProgressBarInPanel(int panel);
    void setProgressMin(int value);
    void setProgressMax(int value);
    void setProgressStep(int value);
    void setProgressPosition(int value);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeChildren();

    // Runs parallel to m_panels: one index means the same panel in both, so setPanels() replaces
    // them together.
    QVector<int> m_widths;
    QVector<QLabel *> m_panels;
    QProgressBar *m_bar = nullptr;
    int m_inPanel = -1;
    int m_min = 0, m_max = 100, m_step = 10, m_position = 0;
};
