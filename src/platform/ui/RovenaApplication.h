#pragma once

#include <QApplication>

// The program's application object. An error that escapes a form's event handler (an engine
// failure on a post, say) is shown in an error box with its own message instead of ending the
// program; a post stopped quietly by a post-error rule shows nothing.
class RovenaApplication : public QApplication
{
    Q_OBJECT
public:
    RovenaApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // The delivery with that guard, on whatever application object runs.
    static bool notifyGuarded(QObject *receiver, QEvent *event);
};
