/*
 * Checks that a file is replaced as a whole or not at all, and that the data directory is chosen,
 * created and reported correctly. Both fixtures work in a fresh temporary folder that is removed
 * after each test. The write tests compare content and folder listing after success, after failure
 * and after a child process is killed in the middle of writing. The directory tests change
 * environment variables through a guard object that restores them, so no case affects the next.
 */
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using engine::readFile;
using engine::writeFileAtomic;

namespace {

// mkdtemp replaces the X characters inside the string's own buffer, so the string then holds the
// real path. On failure the result is an empty path, which SetUp() turns into a test failure.
fs::path makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "lumo-files-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so names are sorted to make the comparison stable.
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = makeTempDir();
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesContentExactlyAndLeavesNoTemporaryFile) {
    const fs::path target = dir_ / "save.json";
    std::string error;
    // The length 11 (6 + 1 + 4) is needed because construction from the bare literal would stop at
    // the zero byte. It shows that content is not treated as a C string.
    const std::string first = std::string("binary\0data", 11) + std::string(100000, 'x');
    ASSERT_TRUE(writeFileAtomic(target, first, error)) << error;
    EXPECT_EQ(readFile(target, error), first);

    // A shorter content must not keep the old tail.
    ASSERT_TRUE(writeFileAtomic(target, "{}", error)) << error;
    EXPECT_EQ(readFile(target, error), "{}");
    ASSERT_TRUE(writeFileAtomic(target, "", error)) << error;
    EXPECT_EQ(readFile(target, error), "");
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"save.json"});
}

TEST_F(AtomicFileTest, FailedWriteKeepsTheTargetAndCleansUp) {
    struct Case {
        const char* name;
        fs::path target;
    };
    // A directory in the target's place makes the final rename fail after the data is written.
    fs::create_directory(dir_ / "occupied");
    // Gives the occupied directory content of its own, read again at the end to show that the
    // failed write left it alone.
    std::ofstream(dir_ / "occupied" / "inside") << "old";
    const Case cases[] = {
        {"target is a directory", dir_ / "occupied"},
        {"missing parent directory", dir_ / "missing" / "save.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(writeFileAtomic(c.target, "new", error));
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
        // One listing checks two things: no temporary file stays behind, and the missing parent
        // directory is not created.
        EXPECT_EQ(entries(dir_), std::vector<std::string>{"occupied"});
    }
    std::string error;
    EXPECT_EQ(readFile(dir_ / "occupied" / "inside", error), "old");
}

// A child rewrites the file in a loop with two large contents and is killed at some point of a
// write; whatever the moment, the file must hold one complete content. A write straight into
// the target would be caught truncated or half written.
TEST_F(AtomicFileTest, KilledWriterLeavesOldOrNewContent) {
    const fs::path target = dir_ / "save.json";
    const std::string initial = "initial";
    // Different letters and sizes (3145728 and 5242897 bytes) make any mixture or cut-off part
    // unequal to both.
    const std::string a(3 * 1024 * 1024, 'a');
    const std::string b(5 * 1024 * 1024 + 17, 'b');
    std::string error;
    ASSERT_TRUE(writeFileAtomic(target, initial, error)) << error;

    // Different delays aim the kill at different moments: before the first write finishes, or
    // during a later one.
    for (int delayMs : {0, 3, 10, 25, 60}) {
        SCOPED_TRACE(delayMs);
        // The child sends one byte when it is running, so the delay counts from then and not from
        // the fork.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            std::string childError;
            // The child leaves through _exit on every path. Returning would run the rest of the
            // test and the fixture's clean-up in a second process, removing the folder under the
            // parent.
            if (write(ready[1], "r", 1) != 1) _exit(2);
            for (int i = 0; i < 500; ++i)
                if (!writeFileAtomic(target, i % 2 ? b : a, childError)) _exit(1);
            _exit(0);
        }
        // With the parent's copy of the write end closed, a child that dies early makes read
        // return 0 instead of blocking forever.
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone ensures that nothing writes any more when the file is
        // read.
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const auto content = readFile(target, error);
        ASSERT_TRUE(content) << error;
        // The initial content is possible until some child completes its first write; later rounds
        // may also find what an earlier round left.
        EXPECT_TRUE(*content == initial || *content == a || *content == b)
            << "torn content of " << content->size() << " bytes";
    }
}

TEST_F(AtomicFileTest, ReadingAMissingFileNamesIt) {
    std::string error;
    const fs::path missing = dir_ / "absent.json";
    EXPECT_EQ(readFile(missing, error), std::nullopt);
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
  public:
    // The old value is copied because setenv may invalidate the pointer from getenv. The name is
    // kept as a pointer and must outlive the object, as string literals do.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again, not set to an empty string.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataDirTest : public AtomicFileTest {};

TEST_F(DataDirTest, ChoosesTheFirstSourceThatIsSet) {
    struct Case {
        const char* name;
        std::string explicitDir;
        // nullopt removes the variable while an empty string sets it to nothing; both must fall
        // back to home.
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected;
    };
    const std::string xdg = (dir_ / "xdg").string();
    const std::string home = (dir_ / "home").string();
    // An explicit directory is used as given, while "lumo" is added below the XDG folder and
    // ".local/share/lumo" below home.
    const Case cases[] = {
        {"explicit wins", (dir_ / "explicit" / "deep").string(), xdg, home,
         dir_ / "explicit" / "deep"},
        {"xdg data home", "", xdg, home, dir_ / "xdg" / "lumo"},
        {"empty xdg falls back to home", "", std::string(), home,
         dir_ / "home" / ".local" / "share" / "lumo"},
        {"relative xdg is ignored", "", std::string("relative/xdg"), home,
         dir_ / "home" / ".local" / "share" / "lumo"},
        {"no xdg", "", std::nullopt, home, dir_ / "home" / ".local" / "share" / "lumo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        ScopedEnv homeEnv("HOME", c.home);
        std::string error;
        const auto dir = engine::resolveDataDir(c.explicitDir, error);
        ASSERT_TRUE(dir) << error;
        EXPECT_EQ(*dir, c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        // A second call finds the directory already there.
        EXPECT_EQ(engine::resolveDataDir(c.explicitDir, error), dir);
    }
}

TEST_F(DataDirTest, UnusableDirectoryIsAnErrorNamingIt) {
    std::ofstream(dir_ / "file") << "x";
    struct Case {
        const char* name;
        fs::path dir;
    };
    const Case cases[] = {
        {"below a regular file", dir_ / "file" / "lumo"},
        {"a regular file", dir_ / "file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::resolveDataDir(c.dir.string(), error), std::nullopt);
        EXPECT_NE(error.find(c.dir.string()), std::string::npos) << error;
        // The message has to fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST_F(DataDirTest, NoSourceAtAllIsAnError) {
    ScopedEnv xdgEnv("XDG_DATA_HOME", std::nullopt);
    ScopedEnv homeEnv("HOME", std::nullopt);
    std::string error;
    EXPECT_EQ(engine::resolveDataDir("", error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

}  // namespace
