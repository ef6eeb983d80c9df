#pragma once

#include <QString>
#include <functional>

// Messages of the printing and report layers go through one replaceable sink, so that the
// program's prompt service (or a test recorder) can take them over. The default shows a
// modal QMessageBox.
enum class NoticeKind { Information, Warning, Error };

using NoticeSink = std::function<void(NoticeKind kind, const QString &text)>;

// Installs a sink and returns the previous one; an empty sink restores the default.
NoticeSink setNoticeSink(NoticeSink sink);
void showNotice(NoticeKind kind, const QString &text);
