/*
 * Runs the save manager against real files in temporary directories and checks the bytes on disk,
 * the directory listing, the log and what LoadSave returns. Sections come from a fake saver whose
 * JSON each test sets by hand; Save gathers them into save.json and a manager made later reads
 * them back. The data directory has to be set before the manager is made. Destroying the manager's
 * object and running a frame is itself a save point, so rows with a directory of their own do that
 * before the directory goes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <utility>
#include <vector>

#include "game/ui/SaveManager.h"
#include "support/EngineFixture.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

// Stands in for a part of the game that saves. It hands over whatever the section holds at the
// moment it is asked, so a test can tell when the manager asked by changing the section between
// save points.
class FakeSaver : public ISaver {
  public:
    explicit FakeSaver(std::string id) : id_(std::move(id)) {}
    std::string SaveId() const override { return id_; }
    engine::Json Save() override { return section; }
    engine::Json section = engine::Json::object();

  private:
    std::string id_;
};

class SaveManagerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().setDataDir(dir.path());
    }

    // A save manager on a fresh object of the current scene root.
    SaveManager& makeManager() {
        // The manager belongs to this scene object. Tests end its life by destroying the object
        // and running a frame, and may then make another one to imitate a new start of the game.
        engine::GameObject* object = engine().sceneRoot().addChild("SaveManager");
        return *object->addComponent<SaveManager>();
    }
    std::string file() const { return TempDir::read(dir / "save.json"); }

    TempDir dir;
    FakeSaver game{"game"};
};

TEST_F(SaveManagerTest, RoundTripIsCompactJsonKeyedBySaveId) {
    SaveManager& saves = makeManager();
    EXPECT_TRUE(engine::logContains("Save file path: " + (dir / "save.json").string()));
    game.section = {{"star_amount", 3}, {"name", "Pack ä"}};
    saves.Register(game);
    ASSERT_TRUE(saves.Save());
    // Compared as raw text, which pins three things: no spaces, members in the order they were
    // set, and non-ASCII characters written as they are instead of as escapes.
    EXPECT_EQ(file(), R"({"game":{"star_amount":3,"name":"Pack ä"}})");

    saves.gameObject().destroy();
    frames(1);
    // A new manager has nothing in memory, so the section it returns must have come from the file.
    SaveManager& again = makeManager();
    auto section = again.LoadSave("game");
    ASSERT_TRUE(section);
    EXPECT_EQ((*section)["star_amount"], 3);
    // An id that the file lacks gives an empty result, not an empty object.
    EXPECT_FALSE(again.LoadSave("sound_manager"));
}

TEST_F(SaveManagerTest, FileIsReadOnceOnTheFirstRequest) {
    TempDir::write(dir / "save.json", R"({"game":{"v":1}})");
    SaveManager& saves = makeManager();
    EXPECT_EQ((*saves.LoadSave("game"))["v"], 1);
    // Changes the file behind the manager's back. The second request still gives 1, because the
    // first one read the file and later ones are answered from memory.
    TempDir::write(dir / "save.json", R"({"game":{"v":2}})");
    EXPECT_EQ((*saves.LoadSave("game"))["v"], 1);
}

TEST_F(SaveManagerTest, NoFileMeansNoSectionAndNoFileIsWrittenUntilASave) {
    SaveManager& saves = makeManager();
    EXPECT_FALSE(saves.LoadSave("game"));
    // Asking for a section must not create the file as a side effect.
    EXPECT_TRUE(dir.entries().empty());
}

// Each save point gets a new value, 1, 2 and then 3, so a file left over from the point before
// cannot pass for a fresh write.
TEST_F(SaveManagerTest, SavesOnBackgroundQuitAndDestructionOnly) {
    SaveManager& saves = makeManager();
    saves.Register(game);
    game.section = {{"v", 1}};
    engine().notifyApplicationPause(false);  // coming back writes nothing
    EXPECT_TRUE(dir.entries().empty());
    engine().notifyApplicationPause(true);
    EXPECT_EQ(file(), R"({"game":{"v":1}})");
    game.section = {{"v", 2}};
    engine().notifyApplicationQuit();
    EXPECT_EQ(file(), R"({"game":{"v":2}})");
    game.section = {{"v", 3}};
    saves.gameObject().destroy();
    frames(1);
    EXPECT_EQ(file(), R"({"game":{"v":3}})");
}

TEST_F(SaveManagerTest, SectionsWithoutASaverThisRunAreKept) {
    TempDir::write(dir / "save.json", R"({"sound_manager":{"is_music_on":false},"game":{"v":1}})");
    SaveManager& saves = makeManager();
    saves.Register(game);
    // The manager is never asked to load here. Save has to read the file by itself before it
    // writes, or the sound section would be lost.
    game.section = {{"v", 2}};
    ASSERT_TRUE(saves.Save());  // loads first, so the other section survives
    EXPECT_EQ(file(), R"({"sound_manager":{"is_music_on":false},"game":{"v":2}})");
}

// Sections no saver writes are written back only within caps: a file padded with many of them,
// or with a large one, is not written back whole at every save. What goes is in the copy kept
// aside, and stays readable for the run.
TEST_F(SaveManagerTest, SectionsWithoutASaverAreKeptWithinTheCaps) {
    struct Case {
        const char* name;
        std::string extra;  // members before "game"
        std::size_t kept;   // of them
        const char* logged;
    };
    std::string many;
    // Makes 516 small sections, 500 more than the cap of 16. Each ends with a comma because "game"
    // follows them in the file.
    for (std::size_t i = 0; i < SaveManager::kMaxUnclaimedSections + 500; ++i)
        many += "\"x" + std::to_string(i) + "\":[1],";
    // The string of x1 alone uses up the whole byte cap, so that section goes while x0 and x2
    // stay: three sections, one dropped, two kept. A section that is too large must not take the
    // later ones with it.
    const std::string large = "\"x0\":[1],\"x1\":\"" +
                              std::string(SaveManager::kMaxUnclaimedBytes, 'b') + "\",\"x2\":[2],";
    const Case cases[] = {
        {"many", many, SaveManager::kMaxUnclaimedSections,
         "516 sections that nothing of the game writes; 500 past the first 16 or 64 KiB are not "
         "written back"},
        {"large", large, 2, "3 sections that nothing of the game writes; 1 past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        // Every case has its own directory, so the files kept aside can be counted without those
        // of the case before.
        engine().setDataDir(here.path());
        const std::string text = "{" + c.extra + R"("game":{"v":1}})";
        TempDir::write(here / "save.json", text);
        // The log is captured across cases; clearing it stops an earlier message from satisfying
        // the check on this one.
        engine::clearCapturedLog();
        SaveManager& saves = makeManager();
        saves.Register(game);
        EXPECT_EQ(saves.LoadSave("game"), (engine::Json{{"v", 1}}));
        game.section = {{"v", 2}};
        ASSERT_TRUE(saves.Save());
        const auto written = engine::parseJsonObject(TempDir::read(here / "save.json"));
        ASSERT_TRUE(written);
        // One more than the kept sections, for "game", which has a saver and does not count
        // towards the caps.
        EXPECT_EQ(written->size(), c.kept + 1);
        EXPECT_EQ(written->begin().key(), "x0");  // the first ones, in the file's order
        EXPECT_EQ((*written)["game"], (engine::Json{{"v", 2}}));
        EXPECT_TRUE(engine::logContains(c.logged)) << c.logged;
        EXPECT_TRUE(saves.LoadSave("x1"));  // still there for this run
        std::vector<std::string> kept;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The rest of the name varies.
        for (const auto& name : here.entries())
            if (name.rfind("save.json.dropped-", 0) == 0) kept.push_back(name);
        ASSERT_EQ(kept.size(), 1u);
        // The copy holds the whole original text, including the sections that were not written
        // back.
        EXPECT_EQ(TempDir::read(here / kept[0]), text);
        // The same saver is used by every case. It is taken off this manager, and the frame after
        // the destroy lets the manager's last save happen while its directory still exists.
        saves.Unregister(game);
        saves.gameObject().destroy();
        frames(1);
    }
}

TEST_F(SaveManagerTest, AnUnregisteredSaverLeavesItsLastSection) {
    SaveManager& saves = makeManager();
    saves.Register(game);
    game.section = {{"v", 5}};
    // Unregistering asks the saver one last time and keeps the answer. That is why the file ends
    // up with 5 although the section has become 6 by the time of the save.
    saves.Unregister(game);
    game.section = {{"v", 6}};  // no longer asked
    ASSERT_TRUE(saves.Save());
    EXPECT_EQ(file(), R"({"game":{"v":5}})");
}

TEST_F(SaveManagerTest, DeleteGameArchiveRemovesTheFileAndStopsSaving) {
    SaveManager& saves = makeManager();
    saves.Register(game);
    game.section = {{"v", 1}};
    ASSERT_TRUE(saves.Save());
    // Deleting also turns saving off for this manager. Otherwise the next pause, quit or
    // destruction would write the old progress straight back from the registered saver.
    saves.DeleteGameArchive();
    EXPECT_TRUE(saves.skipSave);
    EXPECT_TRUE(dir.entries().empty());
    // The copy in memory is dropped too, not just the file.
    EXPECT_FALSE(saves.LoadSave("game"));
    EXPECT_FALSE(saves.Save());
    // All three automatic save points are tried after the delete, and the directory has to stay
    // empty through each.
    engine().notifyApplicationPause(true);
    engine().notifyApplicationQuit();
    saves.gameObject().destroy();
    frames(1);
    EXPECT_TRUE(dir.entries().empty());
}

// Each row is a different way for the file to be unusable. The outcome is the same for all: no
// section, the file moved aside with its bytes unchanged, and a next save that works.
TEST_F(SaveManagerTest, UnreadableFileCountsAsNoSaveAndIsKeptAside) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"not JSON", "{\"game\":{\"v\":1"},
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        {"invalid UTF-8", "{\"game\":\"\xff\xfe\"}"},
        {"nested too deep", std::string(100, '[') + std::string(100, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        engine().setDataDir(here.path());
        TempDir::write(here / "save.json", c.bytes);
        SaveManager& saves = makeManager();
        EXPECT_FALSE(saves.LoadSave("game"));
        // The bad file is moved, not copied, so its old path is free for the next save.
        EXPECT_FALSE(std::filesystem::exists(here / "save.json"));
        std::vector<std::string> keptNames;
        for (const auto& name : here.entries())
            if (name.rfind("save.json.broken-", 0) == 0) keptNames.push_back(name);
        ASSERT_EQ(keptNames.size(), 1u);
        const std::string kept = keptNames[0];
        EXPECT_EQ(kept.rfind("save.json.broken-2026", 0), 0u) << kept;
        EXPECT_EQ(TempDir::read(here / kept), c.bytes);
        // The next save starts afresh and leaves the kept file alone.
        saves.Register(game);
        game.section = {{"v", 9}};
        ASSERT_TRUE(saves.Save());
        EXPECT_EQ(TempDir::read(here / "save.json"), R"({"game":{"v":9}})");
        // Read a second time because the save in between must not touch or replace the file that
        // was kept.
        EXPECT_EQ(TempDir::read(here / kept), c.bytes);
        saves.Unregister(game);
        saves.gameObject().destroy();
        frames(1);
    }
}

// The parser needs no engine and no file, so this is a plain test on text. The last check puts 500
// brackets and an escaped quote inside a string: the depth count has to skip the brackets, and
// must not take the escaped quote for the end of the string.
TEST(SaveFileParse, AcceptsAByteOrderMarkAndRejectsDeepNesting) {
    std::string error;
    auto parsed = SaveManager::ParseSaveFile("\xEF\xBB\xBF{\"game\":{\"v\":1}}", error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ((*parsed)["game"]["v"], 1);
    // The object is one level and the 63 arrays bring it to 64, the deepest that is accepted. One
    // array more makes 65 and is refused.
    const std::string deepest = "{\"a\":" + std::string(63, '[') + std::string(63, ']') + "}";
    EXPECT_TRUE(SaveManager::ParseSaveFile(deepest, error)) << error;
    const std::string tooDeep = "{\"a\":" + std::string(64, '[') + std::string(64, ']') + "}";
    EXPECT_FALSE(SaveManager::ParseSaveFile(tooDeep, error));
    // Brackets inside strings do not count.
    EXPECT_TRUE(SaveManager::ParseSaveFile("{\"a\":\"" + std::string(500, '[') + "\\\"\"}", error))
        << error;
}

// A write that fails half-way (here: the file size limit, as on a full disk) leaves the
// previous save as it was and no temporary file behind.
TEST_F(SaveManagerTest, FailedWriteKeepsThePreviousSave) {
    SaveManager& saves = makeManager();
    saves.Register(game);
    game.section = {{"v", 1}};
    ASSERT_TRUE(saves.Save());
    const auto before = dir.entries();

    // 64 KiB against a limit of 4096 bytes, so the write breaks off after it has begun rather than
    // failing at the start.
    game.section = {{"v", std::string(64 * 1024, 'x')}};
    // By default this signal ends the process when a write passes the file size limit. Ignored, it
    // lets the write return an error that the manager can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked later, because the limit holds for every file this process
    // writes. It is lifted before any check that might print.
    const bool saved = saves.Save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(engine::logContains("cannot write the save file"));
    EXPECT_EQ(file(), R"({"game":{"v":1}})");
    // The same listing as before the failed save, so no temporary file was left beside the old
    // save.
    EXPECT_EQ(dir.entries(), before);
    // Once space is back the next save goes through.
    EXPECT_TRUE(saves.Save());
    EXPECT_EQ(file(), R"({"game":{"v":")" + std::string(64 * 1024, 'x') + R"("}})");
}

// What the save file finds at its path at start, each a row: a section member of the wrong type
// (a copy is kept aside before it is dropped), a FIFO (never opened: start-up must not hang),
// a file over the size cap, and temporary files of an interrupted save (removed).
TEST_F(SaveManagerTest, StartFindsDamageAndKeepsWhatItDrops) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> prepare;
        std::vector<std::string> problems;  // reported by the "game" saver
        const char* keptPrefix;             // a file kept aside with this name, or nullptr
        bool keptHoldsTheOldBytes;
        const char* logged;
    };
    const std::string wrongType = R"({"game":{"star_amount":"7","v":1}})";
    const Case cases[] = {
        {"wrong type",
         [&](const TempDir& d) { TempDir::write(d / "save.json", wrongType); },
         {"game: \"star_amount\" must be an integer"},
         "save.json.dropped-",
         true,
         "\"star_amount\" must be an integer"},
        {"fifo",
         [](const TempDir& d) { ASSERT_EQ(::mkfifo((d / "save.json").c_str(), 0600), 0); },
         {},
         "save.json.broken-",
         false,
         "is not a regular file"},
        {"over the cap",
         [](const TempDir& d) {
             TempDir::write(d / "save.json", "{}");
             // Grows the file to one byte over the cap without having to write that much content.
             std::filesystem::resize_file(d / "save.json", SaveManager::kMaxFileBytes + 1);
         },
         {},
         "save.json.broken-",
         false,
         "is larger than"},
        {"stale temporaries",
         [](const TempDir& d) {
             // Two leftovers, one with content and one empty. Both have the temporary prefix, so
             // both are counted in the logged number.
             TempDir::write(d / ".save.json.tmp-AbC123", "half a save");
             TempDir::write(d / ".save.json.tmp-x", "");
             TempDir::write(d / "save.json", R"({"game":{"v":1}})");
         },
         {},
         nullptr,
         false,
         "removed 2 temporary file(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        engine().setDataDir(here.path());
        c.prepare(here);
        // Cleared before the manager is made, so that messages logged while it is being set up are
        // found as well as those of the load.
        engine::clearCapturedLog();
        SaveManager& saves = makeManager();
        (void)saves.LoadSave("game");
        // The fake saver checks nothing in its section, so the test reports the problems in its
        // place. Only the wrong-type row has one to report.
        saves.ReportDropped("game", c.problems);
        EXPECT_TRUE(engine::logContains(c.logged)) << c.logged;
        std::vector<std::string> kept, temporaries;
        for (const auto& name : here.entries()) {
            if (c.keptPrefix && name.rfind(c.keptPrefix, 0) == 0) kept.push_back(name);
            if (name.rfind(".save.json.tmp-", 0) == 0) temporaries.push_back(name);
        }
        EXPECT_TRUE(temporaries.empty());
        if (c.keptPrefix) {
            ASSERT_EQ(kept.size(), 1u);
            // Bytes are compared for the wrong-type row alone. Opening a kept FIFO for reading
            // would wait for a writer and hang the test.
            if (c.keptHoldsTheOldBytes) {
                EXPECT_EQ(TempDir::read(here / kept[0]), wrongType);
            }
        }
        // The next save writes a plain file again.
        saves.Register(game);
        game.section = {{"v", 2}};
        EXPECT_TRUE(saves.Save());
        // After the FIFO row this shows that the save replaced the special file with a regular one
        // instead of writing into it.
        EXPECT_TRUE(std::filesystem::is_regular_file(here / "save.json"));
        EXPECT_EQ(TempDir::read(here / "save.json"), R"({"game":{"v":2}})");
        if (c.keptHoldsTheOldBytes) {
            EXPECT_EQ(TempDir::read(here / kept[0]), wrongType);
        }
        saves.Unregister(game);
        saves.gameObject().destroy();
        frames(1);
    }
}

// A save that fails tells the player once per run of failures; the next save point tries again.
TEST_F(SaveManagerTest, AFailedSaveIsToldOnceAndRetriedAtTheNextSavePoint) {
    SaveManager& saves = makeManager();
    int told = 0;
    saves.onSaveFailed = [&told] { ++told; };
    saves.Register(game);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Starts from the old limits every time, so calling it with false restores them fully. The 16
    // bytes are fewer than any save in this test needs, so every save under that limit fails.
    auto fullDisk = [&](bool full) {
        rlimit limit = old;
        if (full) limit.rlim_cur = 16;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    };
    // Three failures in a row tell the player once, so the count stays at 1. The success adds
    // nothing but ends the run, which is why the next failure brings the count to 2.
    const std::vector<std::pair<bool, int>> steps = {
        // disk full?, times told after the save point
        {true, 1}, {true, 1}, {true, 1}, {false, 1}, {true, 2}, {false, 2}};
    int v = 0;
    for (const auto& [full, expected] : steps) {
        // The counter at the end makes each value unique, so a matching file proves that this very
        // step wrote it.
        game.section = {{"v", std::string(64, 'x') + std::to_string(++v)}};
        fullDisk(full);
        engine().notifyApplicationPause(true);
        // Lifted again straight after the save point, so that the checks below and their output
        // are not held to 16 bytes.
        fullDisk(false);
        EXPECT_EQ(told, expected) << v;
        if (!full) {
            EXPECT_EQ(file(),
                      R"({"game":{"v":")" + std::string(64, 'x') + std::to_string(v) + R"("}})");
        }
    }
    std::signal(SIGXFSZ, SIG_DFL);
}

TEST_F(SaveManagerTest, WithoutADataDirectoryNothingIsWritten) {
    // Must come before the manager is made, to replace the directory that SetUp has set.
    engine().setDataDir({});
    SaveManager& saves = makeManager();
    saves.Register(game);
    EXPECT_FALSE(saves.Save());
    EXPECT_FALSE(saves.LoadSave("game"));
    EXPECT_TRUE(engine::logContains("no data directory"));
}

}  // namespace
}  // namespace lumo::test
