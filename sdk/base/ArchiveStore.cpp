/*
 * Gives static access to the preferences of the current engine, which is looked up again on each
 * call. The typed reads and writes go through store(), and flags are kept as integers by way of
 * GetInt and SetInt.
 */
#include "sdk/base/ArchiveStore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"

namespace lumo {
namespace {

// `writing` only decides whether a missing engine is logged: a lost write matters, while a read
// has its default. The engine owns the returned store.
engine::PrefsStore* store(const char* key, bool writing) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) {
        if (writing) engine::log().error("archive: no engine; {} not stored", key);
        return nullptr;
    }
    return &engine->prefs();
}

}  // namespace

int ArchiveStore::GetInt(const char* key, int defaultValue) {
    engine::PrefsStore* prefs = store(key, false);
    return prefs ? prefs->getInt(key, defaultValue) : defaultValue;
}

void ArchiveStore::SetInt(const char* key, int value) {
    if (engine::PrefsStore* prefs = store(key, true)) prefs->setInt(key, value);
}

bool ArchiveStore::GetFlag(const char* key, bool defaultValue) {
    // A stored 2 reads as false even when the default is true.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void ArchiveStore::SetFlag(const char* key, bool value) {
    SetInt(key, value ? 1 : 0);
}

std::string ArchiveStore::GetString(const char* key, const std::string& defaultValue) {
    engine::PrefsStore* prefs = store(key, false);
    return prefs ? prefs->getString(key, defaultValue) : defaultValue;
}

void ArchiveStore::SetString(const char* key, const std::string& value) {
    if (engine::PrefsStore* prefs = store(key, true)) prefs->setString(key, value);
}

bool ArchiveStore::Transaction(const std::function<void()>& body) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) {
        // Sets made by `body` are dropped here, so true doesn't prove anything was saved.
        body();
        return true;
    }
    return engine->prefs().transaction(body);
}

}  // namespace lumo
