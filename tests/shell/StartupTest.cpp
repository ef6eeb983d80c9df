/*
 * Checks what has to be in order before the program starts: the LOCAL SHARE setting of the engine
 * file and the size of the screen. Tests that reach the engine settings point them at a file in a
 * temporary folder and reset the path afterwards, because that path is shared by the whole
 * process. Expected messages are announced to a PromptRecorder before the call that shows them.
 */
#include "support/PromptRecorder.h"
#include "support/ShellFixture.h"

#include "platform/sys/EngineSettings.h"
#include "platform/sys/IniFile.h"
#include "shell/Menu.h"
#include "shell/Passwords.h"
#include "shell/Startup.h"
#include "shell/ZomDatM.h"

#include <QTemporaryDir>

namespace
{
const char *ConfigMessage =
    "Database configuratie is niet goed ingesteld.\rUw systeem moet opnieuw worden opgestart.";

// One stored value, and whether the check has to replace it by TRUE and warn.
struct LocalShareCase {
    const char *stored; // nullptr: the system section is missing
    bool corrected;
};

class LocalShareTest : public ::testing::TestWithParam<LocalShareCase>
{
protected:
    void SetUp() override { EngineSettings::setFilePathForTesting(dir.path() + "/engine.ini"); }
    void TearDown() override { EngineSettings::setFilePathForTesting(QString()); }
    QTemporaryDir dir;
};
} // namespace

TEST_P(LocalShareTest, CorrectsAnythingButTrue)
{
    const LocalShareCase c = GetParam();
    IniFile engine(EngineSettings::filePath());
    // Writes an unrelated section, so that the file has content even when SYSTEM INIT is left out.
    engine.writeString("Rovena", "Driver", "SQLITE");
    if (c.stored)
        engine.writeString("SYSTEM INIT", "LOCAL SHARE", c.stored);

    PromptRecorder prompts;
    // A warning is announced just for the values that get corrected; the return value must say the
    // same.
    if (c.corrected)
        prompts.expect(Prompts::Kind::Warning, ConfigMessage);
    EXPECT_EQ(ControleerLocalShare(true), c.corrected);

    // A missing section is not an error and must not be created. An accepted value keeps its own
    // spelling: "true" stays "true" and is not rewritten as "TRUE".
    if (!c.stored)
        EXPECT_FALSE(engine.sectionExists("SYSTEM INIT"));
    else
        EXPECT_EQ(EngineSettings::localShare(), c.corrected ? QString("TRUE") : QString(c.stored));
}

// Tests are named case0 to case5 by index, since test names allow only letters, digits and
// underscores and one of the values is a null pointer.
INSTANTIATE_TEST_SUITE_P(Values, LocalShareTest,
                         ::testing::Values(LocalShareCase{"true", false}, LocalShareCase{"TRUE", false},
                                           LocalShareCase{"True", false}, LocalShareCase{"FALSE", true},
                                           LocalShareCase{"", true}, LocalShareCase{nullptr, false}),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(ScreenCheck, RefusesBelow800x600WithTheExactMessage)
{
    PromptRecorder prompts;
    EXPECT_TRUE(ScreenLargeEnough(QSize(800, 600)));
    EXPECT_TRUE(ScreenLargeEnough(QSize(1920, 1080)));
    EXPECT_TRUE(prompts.shown().empty());

    prompts.expect(Prompts::Kind::Error, "");
    // One pixel short in height here and one short in width below, so both limits are tested
    // apart. Exactly 800x600 passes.
    EXPECT_FALSE(ScreenLargeEnough(QSize(800, 599)));
    // Stops the test here if no message was recorded, as the next line reads the first one.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, QString("\rSchermresolutie is:800x599\rSchermresolutie moet minstens "
                                               "800x600 zijn\n\rRovena kan niet opgestart worden"));
    prompts.expect(Prompts::Kind::Error, "Schermresolutie is:799x600");
    EXPECT_FALSE(ScreenLargeEnough(QSize(799, 600)));
}

TEST(Startup, SmallScreenMakesNoDataModuleNorMainWindow)
{
    QTemporaryDir dir;
    EngineSettings::setFilePathForTesting(dir.path() + "/engine.ini");
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, "Schermresolutie moet minstens 800x600 zijn");
    // A refused start returns 0, just like a normal end, so the two null pointers are what shows
    // that start-up stopped early.
    EXPECT_EQ(RunRovena(QSize(799, 600)), 0);
    EXPECT_EQ(RovenaDataModule, nullptr);
    EXPECT_EQ(Hoofdmenu, nullptr);
    EngineSettings::setFilePathForTesting(QString());
}
