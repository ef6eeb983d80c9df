/*
 * Hands each notice to one process-wide sink, which setNoticeSink can swap and which starts out as
 * a message box or, without a GUI, a log line.
 */
#include "platform/print/PrintNotices.h"

#include <QApplication>
#include <QMessageBox>

namespace
{

void defaultSink(NoticeKind kind, const QString &text)
{
    // QMessageBox needs a QApplication. In a console program, or before the application object
    // exists, the cast gives null and the text is logged; the "%s" keeps percent signs in it
    // literal.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning("%s", qPrintable(text));
        return;
    }
    switch (kind) {
    case NoticeKind::Information:
        QMessageBox::information(nullptr, QApplication::applicationName(), text);
        break;
    case NoticeKind::Warning:
        QMessageBox::warning(nullptr, QApplication::applicationName(), text);
        break;
    case NoticeKind::Error:
        QMessageBox::critical(nullptr, QApplication::applicationName(), text);
        break;
    }
}

NoticeSink &currentSink()
{
    static NoticeSink sink = defaultSink;
    return sink;
}

} // namespace

NoticeSink setNoticeSink(NoticeSink sink)
{
    NoticeSink previous = currentSink();
    currentSink() = sink ? std::move(sink) : NoticeSink(defaultSink);
    return previous;
}

void showNotice(NoticeKind kind, const QString &text)
{
    currentSink()(kind, text);
}
