/*
 * Checks the key and value settings store against real SQLite files in a temporary directory that
 * each test gets for itself. Most tests write through one store, let it go out of scope and read
 * through a second one, so the values must have come from disk. Damage is done from outside the
 * store, by a separate SQLite connection, by changed file permissions or by killing a child
 * process. Tests that look at messages turn on the shared log capture and clear it before the step
 * they judge. The last test goes through the whole engine, which opens its own store in the same
 * directory.
 */
#include "engine/storage/PrefsStore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and `pattern`
        // holds the real directory name only after the call.
        std::string pattern = (fs::temp_directory_path() / "lumo-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<PrefsStore> openStore() {
        std::string error;
        auto store = PrefsStore::open(path_, error);
        // The failure is recorded here with the store's own message, and the caller still receives
        // whatever `open` returned.
        EXPECT_TRUE(store) << error;
        return store;
    }

    // Writes a row behind the store's back, as a damaged or hand-edited database would hold it.
    void writeRawRow(const std::string& key, int kind,
                     const std::function<void(sqlite3_stmt*)>& bindValue) {
        // This connection does not create the table, so a store must have been opened on the path
        // beforehand.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(
                      db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                      &stmt, nullptr),
                  SQLITE_OK);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(stmt, 2, kind);
        // The callback fills parameter 3 only, which lets a row carry a value whose type
        // contradicts its `kind`.
        bindValue(stmt);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(PrefsStoreTest, ValuesSurviveReopen) {
    // The NUL is appended as a character because a literal passed as a C string would end there. A
    // store that bound or read the text without its length would lose "tail".
    const std::string text =
        std::string("h\xC3\xA9llo \xE0\xA4\xA8\xE0\xA4\xAE 'quoted' ") + '\0' + "tail";
    {
        auto store = openStore();
        store->setInt("max", INT_MAX);
        store->setInt("min", INT_MIN);
        store->setFloat("ratio", 0.1f);
        store->setString("text", text);
        store->setString("empty", "");
    }
    auto store = openStore();
    EXPECT_EQ(store->getInt("max", 0), INT_MAX);
    EXPECT_EQ(store->getInt("min", 0), INT_MIN);
    // Exact comparison is right here: a float widened to SQLite's double and narrowed again gives
    // the same float.
    EXPECT_EQ(store->getFloat("ratio", 0.0f), 0.1f);
    EXPECT_EQ(store->getString("text", ""), text);
    // An empty text is a stored value, not a missing one, so the default must not appear.
    EXPECT_EQ(store->getString("empty", "default"), "");
    EXPECT_TRUE(store->hasKey("empty"));
}

// A set must be on disk when it returns, not when the store is closed: the child is killed
// right after the set, without running any destructor.
TEST_F(PrefsStoreTest, SetIsDurableBeforeTheProcessDies) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        auto store = PrefsStore::open(path_, error);
        // The child leaves through _exit, so it never runs the test framework's shutdown or
        // returns into the parent's remaining tests. Code 2 tells the parent that the store did
        // not open.
        if (!store) _exit(2);
        store->setInt("LoginTimes", 42);
        store->setString("LastLoginDate", "2024-05-06");
        // SIGKILL cannot be caught, so nothing gets flushed after this point. The line below runs
        // only if the signal could not be sent.
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by a signal shows that the child got past both sets; an ordinary exit would make the
    // reads below meaningless.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    auto store = openStore();
    EXPECT_EQ(store->getInt("LoginTimes", 0), 42);
    EXPECT_EQ(store->getString("LastLoginDate", ""), "2024-05-06");
}

// One way of writing the key "k" and what each of the three getters should then return.
struct KindCase {
    const char* name;
    std::function<void(PrefsStore&)> write;
    int expectedInt;
    float expectedFloat;
    std::string expectedString;
};

// The cases store 2, 2.0 and "2", which a converting store could read as one another. Only the
// getter of the last written kind may see the value; the others return their default.
TEST_F(PrefsStoreTest, ValueOfAnotherKindReadsAsDefault) {
    const int kIntDefault = -1;
    const float kFloatDefault = -1.5f;
    const std::string kTextDefault = "default";
    const KindCase cases[] = {
        {"missing", [](PrefsStore&) {}, kIntDefault, kFloatDefault, kTextDefault},
        {"int", [](PrefsStore& s) { s.setInt("k", 2); }, 2, kFloatDefault, kTextDefault},
        {"float", [](PrefsStore& s) { s.setFloat("k", 2.0f); }, kIntDefault, 2.0f, kTextDefault},
        {"text of digits", [](PrefsStore& s) { s.setString("k", "2"); }, kIntDefault, kFloatDefault,
         "2"},
        {"int replaced by text",
         [](PrefsStore& s) {
             // The second set must replace the kind along with the value. If both kinds were kept
             // side by side, getInt would still return 1.
             s.setInt("k", 1);
             s.setString("k", "x");
         },
         kIntDefault, kFloatDefault, "x"},
        {"text replaced by int",
         [](PrefsStore& s) {
             s.setString("k", "x");
             s.setInt("k", 0);
         },
         0, kFloatDefault, kTextDefault},
        {"deleted",
         [](PrefsStore& s) {
             s.setInt("k", 5);
             s.deleteKey("k");
         },
         kIntDefault, kFloatDefault, kTextDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = openStore();
        // The cases share one database file, so the key left by the previous case has to go first.
        store->deleteAll();
        c.write(*store);
        EXPECT_EQ(store->getInt("k", kIntDefault), c.expectedInt);
        EXPECT_EQ(store->getFloat("k", kFloatDefault), c.expectedFloat);
        EXPECT_EQ(store->getString("k", kTextDefault), c.expectedString);
    }
}

TEST_F(PrefsStoreTest, DamagedRowsReadAsDefault) {
    // The temporary store is destroyed at the end of this statement, so it is closed before the
    // raw rows are written.
    openStore();  // creates the table
    // SQLite's own integer read would turn the text "7" into 7, so the expected -1 shows that the
    // getter looks at the stored type too.
    writeRawRow("text marked int", 0,
                [](sqlite3_stmt* s) { sqlite3_bind_text(s, 3, "7", -1, SQLITE_TRANSIENT); });
    // The low 32 bits of 2^40 are all zero, so a read that cut the value down would return 0
    // instead of the default.
    writeRawRow("beyond int32", 0, [](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, 1LL << 40); });
    writeRawRow("unknown kind", 9, [](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, 7); });
    // SQLite hands out a null pointer for the text of a NULL column, which must not reach a
    // std::string.
    writeRawRow("null text", 2, [](sqlite3_stmt* s) { sqlite3_bind_null(s, 3); });

    auto store = openStore();
    EXPECT_EQ(store->getInt("text marked int", -1), -1);
    EXPECT_EQ(store->getInt("beyond int32", -1), -1);
    EXPECT_EQ(store->getInt("unknown kind", -1), -1);
    EXPECT_EQ(store->getString("null text", "d"), "d");
}

TEST_F(PrefsStoreTest, KeysAreDataNotSql) {
    auto store = openStore();
    // Pasted into a statement, this key would close the quoted text and empty the table. The row
    // "other" is there to show that nothing else was touched, by the set or by the delete.
    const std::string hostile = "x'); DELETE FROM prefs; --";
    store->setInt("other", 1);
    store->setString(hostile, "v'\"");
    EXPECT_EQ(store->getString(hostile, ""), "v'\"");
    EXPECT_EQ(store->getInt("other", 0), 1);
    store->deleteKey(hostile);
    EXPECT_FALSE(store->hasKey(hostile));
    EXPECT_TRUE(store->hasKey("other"));
}

TEST_F(PrefsStoreTest, DeleteAllRemovesEveryKind) {
    {
        auto store = openStore();
        store->setInt("a", 1);
        store->setFloat("b", 1.0f);
        store->setString("c", "1");
        // The store is closed after this and opened again, so the check covers the file and not
        // just the state in memory.
        store->deleteAll();
    }
    auto store = openStore();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_FALSE(store->hasKey("c"));
}

TEST_F(PrefsStoreTest, OpenFailsWithAMessageNamingThePath) {
    struct Case {
        const char* name;
        std::string path;
    };
    const std::string garbage = (dir_ / "garbage.db").string();
    // The temporary stream closes at the end of the statement, so all 4096 bytes are in the file
    // before it is opened as a database.
    std::ofstream(garbage) << std::string(4096, 'z');
    const Case cases[] = {
        {"missing directory", (dir_ / "no" / "such" / "prefs.db").string()},
        {"not a database", garbage},
        {"a directory", dir_.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // SQLite reads a file's header only when it first needs it, so the garbage case passes
        // only if `open` goes on to use the database before reporting success.
        EXPECT_EQ(PrefsStore::open(c.path, error), nullptr);
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

// Runs `body` as a user that cannot write root's files: in a child that drops root's rights
// when the tests run as root (root writes a read-only file anyway), else right here. True when
// `body` returned true.
bool AsUnprivilegedUser(const std::function<bool()>& body) {
    if (::geteuid() != 0) return body();
    // Only the exit code comes back from the child: failed expectations or captured log lines
    // there would not reach the parent. That is why `body` reports through its return value.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process no longer has the right to change
        // it. If either step fails, `body` is not run.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        ::_exit(dropped && body() ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait and a child that crashed all count as false.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A store that can only be read is read: its values count (the launch date above all), what the
// run sets is seen for the rest of the run, the log says so once, and the file stays as it was.
TEST_F(PrefsStoreTest, AReadOnlyStoreIsReadAndItsChangesLastTheRun) {
    {
        auto store = openStore();
        store->setString("LastLoginGameDate", "2026-12-31");
        store->setInt("LoginTimes", 4);
    }
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // mkdtemp gives the directory to its owner alone, so the unprivileged user could not even
    // reach the file. These rights let that user enter and list the directory, but not create
    // files in it.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // The body may run in a child process, so it returns false where a test would normally assert,
    // and it sets up its own log capture.
    const bool ok = AsUnprivilegedUser([this] {
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        std::string error;
        auto store = PrefsStore::open(path_, error);
        if (!store || !store->readOnly()) return false;
        if (store->getString("LastLoginGameDate", "") != "2026-12-31") return false;
        store->setInt("LoginTimes", 5);
        store->setString("Other", "x");
        if (store->getInt("LoginTimes", 0) != 5 || store->getString("Other", "") != "x")
            return false;
        // Two values were set above, yet one line is expected, so the notice belongs to the store
        // and not to each write.
        int said = 0;
        for (const std::string& line : engine::capturedLog()) {
            if (line.find("can only be read") != std::string::npos) ++said;
            if (line.find("cannot write") != std::string::npos) return false;
        }
        engine::setLogCapture(false);
        return said == 1;
    });
    EXPECT_TRUE(ok);
    // The owner gets write access back, so this open is an ordinary one. It must find 4, not the 5
    // set during the read-only run.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    auto again = openStore();
    EXPECT_FALSE(again->readOnly());
    EXPECT_EQ(again->getInt("LoginTimes", 0), 4);
    EXPECT_FALSE(again->hasKey("Other"));
}

TEST_F(PrefsStoreTest, WriteFailureIsLoggedNotThrown) {
    auto store = openStore();
    store->setInt("kept", 1);
    // Another connection removes the table, so every later write of the store fails.
    sqlite3* db = nullptr;
    // The table is dropped while `store` is still open, so the failure comes at the write and not
    // at opening.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    engine::setLogCapture(true);
    engine::clearCapturedLog();
    EXPECT_NO_THROW(store->setInt("SpeedTimes", 3));
    EXPECT_TRUE(engine::logContains("PrefsStore: cannot write \"SpeedTimes\""));
    // The failed value is not kept for the run either: the getter returns the default 0, not 3,
    // unlike in a store opened read-only.
    EXPECT_EQ(store->getInt("SpeedTimes", 0), 0);
    engine::setLogCapture(false);
}

}  // namespace

namespace {

// The engine's store in a data directory whose prefs.sqlite cannot be used: it is kept aside
// (with its bytes) and a fresh store on disk takes its place, so settings survive the next
// launch instead of living in memory only.
TEST_F(PrefsStoreTest, AnUnusableStoreIsKeptAsideAndAFreshOneStarts) {
    const std::string garbage = "this is not an SQLite database, just bytes";
    std::ofstream(dir_ / "prefs.sqlite", std::ios::binary) << garbage;
    engine::setLogCapture(true);
    engine::clearCapturedLog();
    // Each call builds a new engine on the same directory, which stands for one launch of the
    // program.
    auto engineAt = [this] {
        engine::EngineOptions options;
        options.headless = true;
        options.dataDir = dir_.string();
        std::string error;
        auto e = engine::Engine::create(options, error);
        EXPECT_TRUE(e) << error;
        return e;
    };
    {
        auto first = engineAt();
        ASSERT_TRUE(first);
        // The engine is destroyed at the end of this block, so its store is closed before the
        // directory is listed and the second launch begins.
        first->prefs().setInt("LoginTimes", 4);
    }
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0)
            kept.push_back(entry.path());
    // Exactly one file was set aside; the assertion also guards the index below.
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream in(kept[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    int lines = 0;
    for (const std::string& line : engine::capturedLog())
        if (line.find("cannot be used") != std::string::npos) ++lines;
    // Only the first launch has run so far, so one line means that the problem was reported once.
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(engine::logContains("using memory only"));

    auto second = engineAt();
    ASSERT_TRUE(second);
    // The second launch finds the 4, so the replacement store was a file on disk and was not set
    // aside in its turn.
    EXPECT_EQ(second->prefs().getInt("LoginTimes", 0), 4);
    engine::setLogCapture(false);
}

}  // namespace
