#pragma once

#include <QString>

// The mailing's letters: word-processor documents in the letters folder beside the data folder.
namespace Letters
{

// A path under the letters folder, each name in the case found on disk ("Brief1.DOC",
// "EXPORT/SELECTIE.TXT").
QString file(const QString &relative);

// Whether the path, its links followed, lies inside the letters folder. A file that does not exist
// yet counts by its folder; a link that points nowhere lies nowhere.
bool isInside(const QString &path);

// Opens the letter with the desktop's program for it; a letter that would run as a program, or that
// no program opens, is told to the user instead.
void open(const QString &path);

} // namespace Letters
