/*
 * Shows help topics in one shared window and makes F1 open the topic that belongs to the place
 * where it is pressed. An application-wide event filter looks up the context number and caption
 * and hands them to HelpService::showTopic, which creates, moves or reuses the window; the window
 * then loads the matching page or says there is none. The shared pointer clears itself when the
 * window is destroyed along with its owner. PressKey stands apart and posts key events to the
 * program's own widgets.
 */
#include "shell/HelpService.h"

#include "platform/ui/HelpContext.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

const char *const CaptionProperty = "helpCaption";

// Doubled ampersands are parked as a control character first, or removing the single ones would
// take them too: "&In && uit" becomes "In & uit".
QString withoutAccelerator(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

QPointer<HelpWindow> &helpWindow()
{
    static QPointer<HelpWindow> window;
    return window;
}

class F1Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // With Shift, Ctrl or another modifier F1 is left to the widget.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        // An application filter sees events for every object, including the native window object
        // that gets a key before the widget does. Passing those on leaves the key to be handled
        // once, at the widget.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;

        int context = 0;
        QString caption;
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            if (QAction *action = menu->activeAction()) {
                context = helpContext(action);
                caption = withoutAccelerator(action->text());
            }
        }
        // Also reached when the highlighted item has no topic of its own; the search then starts
        // at the menu itself.
        if (context == 0) {
            // The nearest ancestor with a topic wins. parentWidget also crosses from a dialog to
            // its owner, so a dialog without a topic falls back on the window that opened it.
            for (const QWidget *w = widget; w; w = w->parentWidget()) {
                context = helpContext(w);
                if (context != 0) {
                    caption = w->property(CaptionProperty).toString();
                    if (caption.isEmpty()) {
                        if (auto *menu = qobject_cast<const QMenu *>(w))
                            caption = withoutAccelerator(menu->title());
                        else
                            caption = w->window()->windowTitle();
                    }
                    break;
                }
            }
        }
        // 0 stands for no topic; F1 then goes on to the widget as an ordinary key.
        if (context == 0)
            return false;
        HelpService::showTopic(context, caption);
        return true;
    }
};

} // namespace

void PressKey(int key, QWidget *window)
{
    QWidget *target = nullptr;
    if (window) {
        // A caller may pass a widget inside the window; its top-level window is what counts.
        window = window->window();
        target = window->focusWidget() ? window->focusWidget() : window;
    } else {
        target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }
    if (!target)
        return;
    // The event queue takes ownership of both events, so they must be on the heap and are not
    // deleted here.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

HelpWindow::HelpWindow(QWidget *owner) : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    // Closing only hides the window, so the next topic reuses it with its size and position.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // An open help window does not keep the program running after its last other window has
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QVBoxLayout(this);
    m_topicLabel = new QLabel(this);
    m_topicLabel->setObjectName(QStringLiteral("OnderwerpLabel"));
    QFont font = m_topicLabel->font();
    font.setBold(true);
    m_topicLabel->setFont(font);
    layout->addWidget(m_topicLabel);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    layout->addWidget(m_browser, 1);
    auto *close = new QPushButton(QStringLiteral("&Sluiten"), this);
    close->setObjectName(QStringLiteral("SluitenButton"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(520, 400);
}

QString HelpWindow::pagePathFor(int context)
{
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/%1.html").arg(context));
    // Topic 145 gives help/145.html. An empty result means no page, and showTopic tests for just
    // that.
    return QFileInfo(path).isFile() ? path : QString();
}

void HelpWindow::showTopic(int context, const QString &caption)
{
    m_topic = context;
    m_caption = caption;
    m_pagePath = pagePathFor(context);
    m_topicLabel->setText(caption.isEmpty() ? QStringLiteral("Onderwerp %1").arg(context)
                                            : QStringLiteral("Onderwerp %1: %2").arg(context).arg(caption));
    if (!m_pagePath.isEmpty()) {
        m_browser->setSearchPaths({QFileInfo(m_pagePath).absolutePath()});
        m_browser->setSource(QUrl::fromLocalFile(m_pagePath));
    } else {
        m_browser->clear();
        m_browser->setPlainText(QStringLiteral("Voor dit onderwerp is geen helptekst aanwezig."));
    }
}

void HelpService::install()
{
    static F1Filter *filter = nullptr;
    // A call before the application object exists does nothing and leaves filter null, so a later
    // call can still install it.
    if (filter || !qApp)
        return;
    filter = new F1Filter(qApp);
    qApp->installEventFilter(filter);
}

void HelpService::showTopic(int context, const QString &caption)
{
    QPointer<HelpWindow> &window = helpWindow();
    // A modal form blocks every window but its own children: while one is open the help window
    // belongs to it, so that the user can read and close the help (it goes with the form).
    QWidget *owner = QApplication::activeModalWidget();
    // Qt::Window has to be given again: setParent with a new parent would otherwise embed the help
    // as a child inside the form. Without a modal form the owner is null and the window stands on
    // its own.
    if (window && window->parentWidget() != owner) {
        window->hide();
        window->setParent(owner, Qt::Window);
    }
    if (!window)
        window = new HelpWindow(owner);
    window->showTopic(context, caption);
    window->show();
    window->raise();
    window->activateWindow();
}

HelpWindow *HelpService::window()
{
    return helpWindow();
}

void HelpService::closeWindow()
{
    // Before the first topic, or after the window went with its owner, there is nothing to close.
    if (QPointer<HelpWindow> &window = helpWindow())
        window->close();
}
