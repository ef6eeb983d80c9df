#include "app/Modules.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

// docs/menu.md, the page from a menu item to the code behind it, is written from the menu tree and
// the openers the modules register. This test writes it anew when ROVENA_WRITE_MENU_PAGE is set and
// otherwise fails when the page in the tree is not the one the code gives.

namespace
{

const QString SourceDir = QStringLiteral(ROVENA_SOURCE_DIR);
const QString PagePath = QStringLiteral("docs/menu.md");
const char *Regenerate = "ROVENA_WRITE_MENU_PAGE=1 build/tests/test_app --gtest_filter='MenuPage.*'";

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Each class of src/ and the file that holds it: the source file with its constructor, else the
// header that declares it.
QHash<QString, QString> classFiles()
{
    static const QRegularExpression declaration(QStringLiteral(R"(^class\s+(?:\w+\s+)?(\w+)\b(?!\s*;))"),
                                                QRegularExpression::MultilineOption);
    static const QRegularExpression constructor(QStringLiteral(R"(^(\w+)::\1\()"),
                                                QRegularExpression::MultilineOption);
    QHash<QString, QString> headers;
    QHash<QString, QString> sources;
    const QDir root(SourceDir);
    QStringList files;
    QDirIterator it(SourceDir + QStringLiteral("/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    files.sort();
    for (const QString &file : files) {
        const QString text = readText(root.filePath(file));
        const bool header = file.endsWith(QLatin1String(".h"));
        auto matches = (header ? declaration : constructor).globalMatch(text);
        while (matches.hasNext()) {
            const QString name = matches.next().captured(1);
            QHash<QString, QString> &map = header ? headers : sources;
            if (!map.contains(name))
                map.insert(name, file);
        }
    }
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        if (!sources.contains(it.key()))
            sources.insert(it.key(), it.value());
    return sources;
}

QString shown(const char *caption)
{
    QString text = QString::fromUtf8(caption);
    text.remove(QLatin1Char('&'));
    return text.simplified();
}

QString code(const QString &text)
{
    return QLatin1Char('`') + text + QLatin1Char('`');
}

QString menuPage()
{
    declareModules();
    const QHash<QString, QString> files = classFiles();
    const auto fileOf = [&](const QString &form) {
        const QString file = files.value(form);
        return file.isEmpty() ? QStringLiteral("?") : code(file);
    };
    const QString menuFile = code(QStringLiteral("src/shell/MainMenuBuilder.cpp"));

    QStringList page;
    page << QStringLiteral("# From a menu item to its code") << QString()
         << QStringLiteral(
                "Written from the menu tree (`src/shell/MainMenuTree.cpp`) and the openers the modules "
                "register (`src/<subsystem>/<Name>Module.cpp`); do not edit it by hand. "
                "`tests/app/MenuPageTest.cpp` fails when it is out of date; write it anew with")
         << QString() << QStringLiteral("    ") + QString::fromLatin1(Regenerate) << QString()
         << QStringLiteral(
                "Each item: its path of captions as the menu shows them (with its shortcut), its "
                "component name (the action's `objectName` and the name its right is stored under), "
                "the form class it opens and the file that holds that class. \"Built in\" items are "
                "handled by the main menu itself.");

    QStringList notReleased;
    QStringList path;
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        if (entry.isSeparator())
            continue;
        path.resize(entry.level - 1);
        path << shown(entry.caption);
        const QString component = QString::fromLatin1(entry.component);
        const QString treeForm = QString::fromLatin1(entry.formClass);
        if (entry.level == 1 && entry.kind == MenuEntryKind::Menu) {
            page << QString() << QStringLiteral("## %1 (%2)").arg(path.last(), code(component)) << QString()
                 << QStringLiteral("| Item | Component | Opens | File |")
                 << QStringLiteral("|---|---|---|---|");
            continue;
        }
        QString item = path.join(QStringLiteral(" › "));
        if (*entry.shortcut)
            item += QStringLiteral(" (%1)").arg(QString::fromLatin1(entry.shortcut));
        if (entry.hasFlag(NeverVisible))
            item += QStringLiteral(" (never shown)");
        QString opens;
        QString file;
        switch (entry.kind) {
        case MenuEntryKind::Menu:
        case MenuEntryKind::Submenu:
            opens = QStringLiteral("submenu");
            break;
        case MenuEntryKind::Form: {
            const QStringList forms = MenuRegistry::forms(component);
            if (!MenuRegistry::isRegistered(component)) {
                opens = code(treeForm) + QStringLiteral(": \"Nog niet gereleased\"");
                file = fileOf(treeForm);
                notReleased << QStringLiteral("- %1 (%2)").arg(item, code(component));
                break;
            }
            QStringList named;
            QStringList held;
            for (const QString &form : forms) {
                named << code(form);
                held << fileOf(form);
            }
            opens = forms.isEmpty() ? QStringLiteral("its own opener") : named.join(QStringLiteral(", "));
            if (!forms.contains(treeForm))
                opens += QStringLiteral(" (menu tree: %1)").arg(code(treeForm));
            file = forms.isEmpty() ? fileOf(treeForm) : held.join(QStringLiteral(", "));
            break;
        }
        case MenuEntryKind::NotReleased:
            opens = QStringLiteral("\"Nog niet gereleased\"");
            notReleased << QStringLiteral("- %1 (%2)").arg(item, code(component));
            break;
        case MenuEntryKind::Nothing:
            opens = QStringLiteral("nothing");
            break;
        case MenuEntryKind::Builtin:
            opens = treeForm.isEmpty() ? QStringLiteral("built in")
                                       : QStringLiteral("built in: %1").arg(code(treeForm));
            file = files.contains(treeForm) ? fileOf(treeForm) : menuFile;
            break;
        case MenuEntryKind::Separator:
            break;
        }
        page << QStringLiteral("| %1 | %2 | %3 | %4 |").arg(item, code(component), opens, file);
    }

    page << QString() << QStringLiteral("## Items that show \"Nog niet gereleased\"") << QString();
    page << (notReleased.isEmpty() ? QStringList{QStringLiteral("None.")} : notReleased);
    return page.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

TEST(MenuPage, IsTheOneTheMenuTreeAndTheRegistrationsGive)
{
    const QString expected = menuPage();
    const QString path = QDir(SourceDir).filePath(PagePath);
    if (qEnvironmentVariableIsSet("ROVENA_WRITE_MENU_PAGE")) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(expected.toUtf8());
        return;
    }
    const QString actual = readText(path);
    if (actual == expected)
        return;
    const QStringList want = expected.split(QLatin1Char('\n'));
    const QStringList have = actual.split(QLatin1Char('\n'));
    int line = 0;
    while (line < want.size() && line < have.size() && want[line] == have[line])
        ++line;
    ADD_FAILURE() << PagePath.toStdString() << " is out of date with the menu (first difference at line "
                  << line + 1 << ":\n  page: " << have.value(line).toStdString()
                  << "\n  code: " << want.value(line).toStdString() << "\n); write it anew with\n  "
                  << Regenerate;
}

TEST(MenuPage, NamesTheFileOfEveryFormTheMenuOpens)
{
    const QString page = menuPage();
    EXPECT_FALSE(page.contains(QLatin1String("| ?"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QLatin1String(", ?"))) << page.toStdString();
}
