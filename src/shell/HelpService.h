#pragma once

#include <QDialog>

class QLabel;
class QTextBrowser;
class QWidget;

// Posts a press and release of the key to the program itself, never to the desktop: to the focus
// widget of the given window (the window itself when nothing in it has the focus), or without a
// window to the program's focus widget or active window. The events are handled at the next pass
// of the event loop.
void PressKey(int key, QWidget *window = nullptr);

// The help window: the topic's number and caption, and the page help/<N>.html from the program's
// folder when there is one.
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *owner = nullptr);

    void showTopic(int context, const QString &caption);
    int topic() const { return m_topic; }
    QString caption() const { return m_caption; }
    // The page shown, empty when the topic has none.
    QString pagePath() const { return m_pagePath; }

    static QString pagePathFor(int context);

private:
    int m_topic = 0;
    QString m_caption;
    QString m_pagePath;
    QLabel *m_topicLabel;
    QTextBrowser *m_browser;
};

// Makes F1 open the help topic of whatever has the focus, or of the highlighted menu item. The
// caption shown is the menu item's, or the "helpCaption" property next to the context, or the
// window's title.
class HelpService
{
public:
    // Installs the F1 handling on the application; later calls do nothing.
    static void install();
    // Shows the help window at a topic.
    static void showTopic(int context, const QString &caption);
    // The help window, nullptr until a topic has been shown.
    static HelpWindow *window();
    static void closeWindow();
};
