// A transaction of the store: two connections to one file (two processes of the game) never
// interleave a read-then-write, and a failed body leaves nothing behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

class PrefsTransaction : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumo-prefs-tx-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::unique_ptr<PrefsStore> open() {
        std::string error;
        auto store = PrefsStore::open(path_, error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    fs::path dir_;
    std::string path_;
};

TEST_F(PrefsTransaction, TwoConnectionsIncrementingTogetherBothCount) {
    auto first = open();
    auto second = open();
    ASSERT_TRUE(first && second);
    std::atomic<bool> inside{false};
    // The first holds its read for a while; without the lock the second would read 0 too.
    std::thread other([&] {
        first->transaction([&] {
            const int value = first->getInt("n", 0);
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            first->setInt("n", value + 1);
        });
    });
    while (!inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(second->transaction([&] { second->setInt("n", second->getInt("n", 0) + 1); }));
    other.join();
    EXPECT_EQ(open()->getInt("n", 0), 2);
}

TEST_F(PrefsTransaction, ABodyThatThrowsLeavesNoSetBehind) {
    auto store = open();
    ASSERT_TRUE(store);
    store->setInt("kept", 1);
    EXPECT_FALSE(store->transaction([&] {
        store->setInt("kept", 2);
        store->setString("new", "x");
        throw std::runtime_error("stop");
    }));
    EXPECT_EQ(store->getInt("kept", 0), 1);
    EXPECT_FALSE(store->hasKey("new"));
    // The store stays usable, inside and outside transactions.
    EXPECT_TRUE(store->transaction([&] { store->setInt("kept", 3); }));
    EXPECT_EQ(open()->getInt("kept", 0), 3);
}

}  // namespace
