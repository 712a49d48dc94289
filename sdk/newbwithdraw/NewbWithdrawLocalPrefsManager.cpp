/*
 * Forwards typed reads and writes to the key-value store of the running engine, and adds the
 * programme's clock, picture lookup and debug dump. Each call fetches the store anew, so the class
 * keeps no state of its own. Without an engine, reads give the caller's default, setters drop the
 * value with a warning, and deletions do nothing.
 */
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"

#include <chrono>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PrefsStore.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {
namespace {

// The store of the running engine; null (values read as defaults, writes are dropped with a
// log line) when no engine exists.
engine::PrefsStore* store() {
    // Not cached: the pointer belongs to the current engine and must not be kept beyond a call.
    engine::Engine* e = engine::Engine::current();
    return e ? &e->prefs() : nullptr;
}

void noStore(const std::string& key) {
    engine::log().warn("newbie withdraw: no key-value store; {} not written", key);
}

}  // namespace

void NewbWithdrawLocalPrefsManager::SetIntData(const std::string& key, int value) {
    if (auto* s = store())
        s->setInt(key, value);
    else
        noStore(key);
}

int NewbWithdrawLocalPrefsManager::GetIntData(const std::string& key, int defaultValue) {
    auto* s = store();
    if (!s) return defaultValue;
    // With default 0, a stored text reads as 0 although its key exists; the second read with
    // default 1 then gives 1, and the mismatch is logged. A stored 0 gives 0 both times and stays
    // silent. Values that differ from the default skip the second read.
    const int value = s->getInt(key, defaultValue);
    // Two different defaults tell a stored integer from a value of another kind.
    if (value == defaultValue && s->hasKey(key) &&
        s->getInt(key, defaultValue == 0 ? 1 : 0) != value)
        engine::log().warn("newbie withdraw: {} holds no integer; read as {}", key, defaultValue);
    return value;
}

void NewbWithdrawLocalPrefsManager::SetFloatData(const std::string& key, float value) {
    if (auto* s = store())
        s->setFloat(key, value);
    else
        noStore(key);
}

// Float and string reads return the store's answer as it is, without the check for another kind
// that GetIntData makes.
float NewbWithdrawLocalPrefsManager::GetFloatData(const std::string& key, float defaultValue) {
    auto* s = store();
    return s ? s->getFloat(key, defaultValue) : defaultValue;
}

void NewbWithdrawLocalPrefsManager::SetStringData(const std::string& key,
                                                  const std::string& value) {
    if (auto* s = store())
        s->setString(key, value);
    else
        noStore(key);
}

std::string NewbWithdrawLocalPrefsManager::GetStringData(const std::string& key,
                                                         const std::string& defaultValue) {
    auto* s = store();
    return s ? s->getString(key, defaultValue) : defaultValue;
}

bool NewbWithdrawLocalPrefsManager::ISHaveKey(const std::string& key) {
    auto* s = store();
    return s && s->hasKey(key);
}

void NewbWithdrawLocalPrefsManager::DeleteKey(const std::string& key) {
    if (auto* s = store()) s->deleteKey(key);
}

void NewbWithdrawLocalPrefsManager::ClearData() {
    if (auto* s = store()) s->deleteAll();
}

std::string NewbWithdrawLocalPrefsManager::GetTimeStamp() {
    const auto since = LumoGameUtils::Now().time_since_epoch();
    // Fractional seconds are kept until the rounding, so 100.4 becomes 100 and 100.5 becomes 101;
    // the result can run up to half a second ahead of the clock.
    const double seconds = std::chrono::duration<double>(since).count();
    return std::to_string(static_cast<long long>(std::llround(seconds)));
}

int NewbWithdrawLocalPrefsManager::GetNowTime() {
    // Goes through the text form so that both share one clock and one rounding.
    return static_cast<int>(std::stoll(GetTimeStamp()));
}

std::string NewbWithdrawLocalPrefsManager::GetResourcesSprite(const std::string& path) {
    engine::Engine* e = engine::Engine::current();
    // Either format is enough: "coin" matches art/coin.svg or sprites/coin.png. The bare name is
    // returned, without folder or extension. A missing engine ends in the same logged error as a
    // missing picture.
    if (e && (!e->resources().find("art/" + path + ".svg").empty() ||
              !e->resources().find("sprites/" + path + ".png").empty()))
        return path;
    engine::log().error("newbie withdraw: no picture {}", path);
    return {};
}

void NewbWithdrawLocalPrefsManager::ConsoleOutPutPrefs(int count) {
    using K = NewbWithdrawLocalPrefsConstants;
    // Must run before the loop below, which walks the shared list; it replaces whatever the list
    // held before.
    K::NewbWithdraw_Task_Type_List(count);
    engine::log().info("newbie withdraw: {}={} {}={} {}={}", K::FIRST_LOGIN_TIME,
                       GetIntData(K::FIRST_LOGIN_TIME), K::WITHDRAW_PROGRESS,
                       GetIntData(K::WITHDRAW_PROGRESS), K::IS_WITHDRAWED,
                       GetIntData(K::IS_WITHDRAWED));
    for (const auto& key : K::Task_Type_List)
        engine::log().info("newbie withdraw: {}={}", key, GetIntData(key));
}

}  // namespace lumo
