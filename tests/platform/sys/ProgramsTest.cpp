/*
 * Tests starting programs and opening documents, using small shell scripts and files in a
 * temporary folder. A started program runs detached and cannot be waited for as a child, so its
 * script writes a file and waitForFile() watches for the closing line. Where nothing may start,
 * the test waits briefly and checks that no such file has appeared. The document opener is never
 * handed to the code under test: it has to exist before the call and then collects what would be
 * opened.
 */
#include "platform/sys/Programs.h"
#include "support/RecordingDocumentOpener.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{

// Looks again about every 20 ms, for at most ten seconds. A file without the closing "end" counts
// as still being written, so half a result is never returned. When the time is up the answer is
// empty.
QByteArray waitForFile(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (bytes.endsWith("end\n"))
                return bytes;
        }
        QTest::qWait(20);
    }
    return {};
}

} // namespace

TEST(StartProgramma, StartsDetachedWithArgumentsAsGivenInTheFolder)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("archiveer");
    {
        // The block closes the file before the script is started: Linux refuses to run a file that
        // is still open for writing.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\npwd > uit.txt\nfor a in \"$@\"; do echo \"[$a]\" >> uit.txt; done\necho end >> "
                "uit.txt\n");
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    const QString work = dir.filePath("werk");
    QDir().mkpath(work);
    // A shell would split, run or act on these three arguments. Each must arrive as one line
    // between brackets, and the file "gevaar" must not appear.
    EXPECT_TRUE(StartProgramma(script, {"a b", "$(touch gevaar)", "; rm -rf x"}, work));
    const QByteArray out = waitForFile(work + "/uit.txt");
    // The temporary folder may lie behind a symbolic link, so the folder printed by the script is
    // compared with the resolved path.
    EXPECT_EQ(out, QDir(work).canonicalPath().toUtf8() + "\n[a b]\n[$(touch gevaar)]\n[; rm -rf x]\nend\n");
    EXPECT_FALSE(QFile::exists(work + "/gevaar"));
}

TEST(StartProgramma, OpensDocumentsWithTheDesktop)
{
    QTemporaryDir dir;
    const QString letter = dir.filePath("brief.odt");
    {
        QFile f(letter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RecordingDocumentOpener recorder;
    // The file has no right to be executed, so it goes to the opener instead of being started.
    EXPECT_TRUE(StartProgramma(letter, {}));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl::fromLocalFile(letter));
}

TEST(StartProgramma, MissingProgramDoesNotStart)
{
    EXPECT_FALSE(StartProgramma("/bestaat/niet/ZomRep", {}));
    EXPECT_FALSE(StartProgramma("geen-programma-met-deze-naam", {}));
    EXPECT_FALSE(StartProgramma("", {}));
}

TEST(StartProgramma, BareNameIsLookedUpOnPathOnlyNeverInTheCurrentFolder)
{
    QTemporaryDir dir;
    const QString planted = dir.filePath("rovena-geplant");
    {
        QFile f(planted);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script leaves its mark in its own folder, wherever it is started from.
        f.write("#!/bin/sh\necho end > \"$(dirname \"$0\")/gestart\"\n");
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    const QString oldFolder = QDir::currentPath();
    const QByteArray oldPath = qgetenv("PATH");
    QDir::setCurrent(dir.path());
    // The current folder and PATH belong to the whole process. A destructor puts them back however
    // the test ends.
    struct Restore {
        QString folder;
        QByteArray path;
        ~Restore()
        {
            QDir::setCurrent(folder);
            qputenv("PATH", path);
        }
    } restore{oldFolder, oldPath};

    // Both "." and an empty entry in PATH mean the current folder, and the colon in front of the
    // old value makes such an empty entry.
    for (const QByteArray &path : {oldPath, QByteArray("."), QByteArray(":") + oldPath, QByteArray("")}) {
        qputenv("PATH", path);
        EXPECT_FALSE(StartProgramma("rovena-geplant")) << path.constData();
    }
    // A script started by mistake would run detached and needs a moment to leave its mark.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(dir.filePath("gestart")));

    // With its folder listed by name, the same script does start, so the refusals above were not
    // caused by the script itself.
    qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
    EXPECT_TRUE(StartProgramma("rovena-geplant"));
    EXPECT_EQ(waitForFile(dir.filePath("gestart")), "end\n");
}

TEST(OpenDocument, OpensTheWholePathAsAFileUrlAndRefusesWhatWouldRun)
{
    QTemporaryDir dir;
    // A long path with blanks, far past 79 characters, is handed over whole.
    const QString folder = dir.filePath("Brieven met een lange naam/" + QString(90, 'x'));
    QDir().mkpath(folder);
    auto make = [&](const QString &name, bool executable = false) {
        const QString path = folder + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho end > \"$(dirname \"$0\")/gestart\"\n");
        if (executable)
            f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    };
    const QString letter = make("Kerst brief.DOC");
    const QString program = make("Brief2.doc", true);
    const QString launcher = make("Brief3.desktop");
    const QString windows = make("BRIEF4.EXE");
    const QString link = folder + "/Brief5.doc";
    // The name of the link looks like a document, but it leads to the .EXE. The target has to
    // decide.
    QFile::link(windows, link);

    RecordingDocumentOpener opener;
    EXPECT_EQ(openDocument(letter), DocumentOpening::Opened);
    for (const QString &path : {program, launcher, windows, link})
        EXPECT_EQ(openDocument(path), DocumentOpening::Refused) << path.toStdString();
    // What is missing, a folder or an empty path is reported as not opened, which callers can tell
    // apart from a refusal.
    EXPECT_EQ(openDocument(folder + "/bestaat-niet.doc"), DocumentOpening::NotOpened);
    EXPECT_EQ(openDocument(folder), DocumentOpening::NotOpened);
    EXPECT_EQ(openDocument(""), DocumentOpening::NotOpened);
    // Only the letter may have reached the opener, with its long path and its blanks intact.
    EXPECT_EQ(opener.openedPaths(), QStringList{letter});
    QTest::qWait(100);
    EXPECT_FALSE(QFile::exists(folder + "/gestart"));
}

TEST(KortPad, ReturnsThePathUnchanged)
{
    EXPECT_EQ(KortPad("/bestaat/niet/Lange Naam.txt"), "/bestaat/niet/Lange Naam.txt");
}
