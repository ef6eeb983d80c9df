#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// The files of the two-wheeler catalogues, as far as they are read outside the import component.
namespace BikeCatalogueFiles
{

// A catalogue file that is missing, unreadable or not as it should be; the message says so in Dutch
// and names the file.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The lines of a layout or data file: Windows-1252 unless valid UTF-8, a CR before the line feed
// dropped, no empty last line for the final line feed.
QStringList readLines(const QString &path);

// Where the clean-up finds an article's key in a data line: the article number and the
// three-character supplier key, the first two columns of the layout in either order.
struct KeyColumns {
    bool levKeyFirst = false;
    int artikelNrWidth = 0;
};
// fileName only names the layout in the message of a refused one.
KeyColumns keyColumns(const QStringList &layoutLines, const QString &fileName);

struct ArticleKey {
    QString artikelNr;
    QString levKey;
};
ArticleKey cutKey(const QString &line, const KeyColumns &columns);

} // namespace BikeCatalogueFiles
