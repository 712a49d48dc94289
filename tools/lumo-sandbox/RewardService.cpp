/*
 * Turns one HTTP-shaped request into a JSON reply backed by a ledger of device accounts. The
 * constructor maps base-URL paths to an environment and its credential pairs; after that the map
 * is only read. Handle wraps Checked, which narrows step by step: route, method, basic
 * authentication, parameters, timestamp, then, inside one ledger transaction under a mutex, the
 * replay check, the signature and Perform. Perform does the endpoint's work, and its status
 * decides whether the transaction is kept. For a ledger on disk, a background thread checkpoints
 * through a second connection until the destructor stops it.
 */
#include "tools/lumo-sandbox/RewardService.h"

#include "engine/core/Log.h"
#include "engine/formats/Crypto.h"
#include "engine/formats/PercentEncoding.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace lumo::sandbox {
namespace {

// The ledger's reason of ad grants, which the daily limit counts.
constexpr const char* kAdReason = Ledger::kAdReason;

// These must be present in every request, though some may be empty: a login has no token to send
// yet. The shorter list in Checked names those that also need a value.
constexpr const char* kCommonParameters[] = {
    "token",       "timestamp",   "random_str",     "mac", "device_id", "shumei_device_id",
    "app_channel", "app_version", "device_country",
};

// The message goes to both the client and the log reason. It is copied into the body first because
// the last assignment moves it away.
SandboxReply failure(int status, const char* error, std::string message) {
    SandboxReply reply;
    reply.status = status;
    reply.body = engine::Json::object();
    reply.body["error"] = error;
    reply.body["message"] = message;
    reply.reason = std::move(message);
    return reply;
}

SandboxReply badRequest(std::string message) {
    return failure(400, "bad_request", std::move(message));
}
SandboxReply unauthorized(std::string message) {
    return failure(401, "unauthorized", std::move(message));
}
SandboxReply notFound(std::string message) {
    return failure(404, "not_found", std::move(message));
}

// Repeated slashes are one separator, so a base URL given with or without a trailing "/" serves
// the same paths.
std::string collapseSlashes(std::string_view path) {
    // Keeps a slash only if the output does not already end in one: "//api///v1/" becomes
    // "/api/v1/". A trailing slash survives here.
    std::string out;
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/') out.push_back(c);
    return out;
}

// The path of an absolute http(s) URL, without its trailing "/" ("" for the root).
std::optional<std::string> basePath(const std::string& url) {
    size_t authority = 0;
    if (url.rfind("http://", 0) == 0)
        authority = 7;
    else if (url.rfind("https://", 0) == 0)
        authority = 8;
    else
        return std::nullopt;
    const size_t slash = url.find('/', authority);
    if (slash == authority || authority == url.size()) return std::nullopt;
    std::string path = slash == std::string::npos ? "" : collapseSlashes(url.substr(slash));
    if (path.find_first_of("?#") != std::string::npos) return std::nullopt;
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// Expects a path without a leading slash and with slashes already collapsed, as Checked passes it.
// A trailing slash adds no empty segment, because the loop ends once start reaches the size, so
// "tokens/device/" gives the same two segments as "tokens/device".
std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> segments;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        segments.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

// The sizes must be compared first, since CRYPTO_memcmp reads the same number of bytes from both
// buffers. Its running time does not depend on where the contents differ, which an ordinary ==
// would not promise.
bool equalInConstantTime(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string lowerAscii(std::string text) {
    // The cast to unsigned char is required: std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "Text/HTML; charset=utf-8" -> "text/html".
std::string mediaType(const std::string& contentType) {
    // Without a ";" find returns npos and substr keeps the whole text. A header of blanks only
    // gives an empty string, which matches no expected type.
    std::string type = lowerAscii(contentType.substr(0, contentType.find(';')));
    const size_t first = type.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return type.substr(first, type.find_last_not_of(" \t") - first + 1);
}

// Decimal digits only, without sign; nullopt for anything else or more than 18 digits.
std::optional<std::int64_t> parseCount(const std::string& text) {
    // Eighteen digits reach at most 999999999999999999, well inside 64 bits, so from_chars below
    // cannot overflow and its result needs no check. Raising the limit to 19 digits would end
    // that.
    if (text.empty() || text.size() > 18) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The result has two digits per byte, high half first: byte 0xA7 gives "a7", and 16 bytes give 32
// characters. If the generator fails this throws, so no predictable token is issued, and Handle
// answers 500.
std::string randomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random bytes available");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0x0F]);
    }
    return out;
}

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The ledger reads its path from options_, not from the parameter, which has been moved from by
// then. That relies on options_ being declared before ledger_ in the class, since members are
// initialized in declaration order.
RewardService::RewardService(Options options)
    : options_(std::move(options)), ledger_(options_.dbPath) {
    const DeploymentSettings& d = options_.deployment;
    if (!d.complete()) throw std::invalid_argument("the deployment settings are incomplete");
    // LevelReward starts from the table's first row, so an empty table must be refused before any
    // request is served.
    if (options_.economy.levelRewards.empty())
        throw std::invalid_argument("the level reward table is empty");
    // Filled in here so that Checked can call the clock without testing it.
    if (!options_.clock) options_.clock = systemNow;
    // Each base URL accepts the credentials the client sends to it: the debug pair to the debug
    // URLs, the production pair to the staging and production URLs.
    const Credentials debug{d.BASIC_AUTH_USERNAME_DEBUG, d.BASIC_AUTH_PASSWORD_DEBUG};
    const Credentials production{d.BASIC_AUTH_USERNAME_PRODUCTION,
                                 d.BASIC_AUTH_PASSWORD_PRODUCTION};
    // The order carries meaning: the loop gives the first two entries the debug pair and the
    // others the production pair, and when URLs share a path, the earliest entry names its
    // environment.
    const std::pair<const char*, const std::string*> urls[] = {
        {"BASE_API_DEBUG", &d.BASE_API_DEBUG},
        {"BASE_API_DEBUG_CN", &d.BASE_API_DEBUG_CN},
        {"BASE_API_STAGING", &d.BASE_API_STAGING},
        {"BASE_API_STAGING_CN", &d.BASE_API_STAGING_CN},
        {"BASE_API_PRODUCTION", &d.BASE_API_PRODUCTION},
        {"BASE_API_PRODUCTION_CN", &d.BASE_API_PRODUCTION_CN},
    };
    for (size_t i = 0; i < std::size(urls); ++i) {
        const auto path = basePath(*urls[i].second);
        if (!path)
            throw std::invalid_argument(std::string(urls[i].first) +
                                        " is not an absolute http(s) URL");
        const Credentials& pair = i < 2 ? debug : production;
        // Settings with equal paths meet in one Base. If the debug and staging URLs both end in
        // "/api", that path serves the "debug" environment and accepts both the debug and the
        // production pair.
        Base& base = prefixes_[*path];
        if (base.environment.empty()) base.environment = EnvironmentOf(urls[i].first);
        auto& accepted = base.accepted;
        const bool known = std::any_of(accepted.begin(), accepted.end(), [&](const auto& c) {
            return c.username == pair.username && c.password == pair.password;
        });
        if (!known) accepted.push_back(pair);
    }
    // SQLite gives each connection to ":memory:" or to an empty name a private database, so a
    // second connection would checkpoint something else. Such ledgers run without the thread.
    if (options_.dbPath != ":memory:" && !options_.dbPath.empty()) {
        // Opened after ledger_, which has opened the file by now, and before the thread starts,
        // since the thread uses this pointer without checking it.
        checkpoints_ = std::make_unique<Ledger>(options_.dbPath, Ledger::Open::ExistingOnly);
        ledger_.DeferCheckpoints();
        checkpointer_ = std::thread([this] {
            // The wait releases this mutex while sleeping, but a checkpoint runs with it held.
            // Requests use ledgerMutex_ instead, so a slow checkpoint does not hold them up here;
            // only the destructor waits for it.
            std::unique_lock lock(checkpointMutex_);
            while (!checkpointWake_.wait_for(lock, std::chrono::milliseconds(250),
                                             [this] { return stopping_; })) {
                // An exception leaving a thread's function ends the whole process, so a failed
                // checkpoint is logged and tried again after the next 250 ms.
                try {
                    checkpoints_->Checkpoint();
                } catch (const std::exception& e) {
                    engine::log().warn("lumo-sandbox: checkpoint of the ledger failed: {}",
                                       e.what());
                }
            }
            // The last one copies everything back before the file is closed.
            try {
                checkpoints_->Checkpoint();
            } catch (const std::exception&) {
            }
        });
    }
}

RewardService::~RewardService() {
    {
        // Setting the flag under the mutex closes the gap between the thread's test of stopping_
        // and its going to sleep; otherwise the notification could fall in between and be missed
        // until the timeout.
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointWake_.notify_all();
    // The join must happen here, while the members the thread uses still exist, and because
    // destroying a joinable std::thread terminates the process. In-memory ledgers never started
    // one, hence the test.
    if (checkpointer_.joinable()) checkpointer_.join();
}

std::string RewardService::EnvironmentOf(const std::string& settingName) {
    std::string name = lowerAscii(settingName);
    // "BASE_API_STAGING_CN" becomes "staging_cn". The prefix is nine characters long; a name
    // without it is only lowered.
    if (name.rfind("base_api_", 0) == 0) name.erase(0, 9);
    return name;
}

SandboxReply RewardService::Handle(const SandboxRequest& request) {
    try {
        return Checked(request);
    } catch (const std::exception& e) {
        // The client sees only "internal error"; the exception's text goes into the reason, which
        // is meant for the log.
        SandboxReply reply = failure(500, "internal", "internal error");
        reply.reason = e.what();
        return reply;
    }
}

SandboxReply RewardService::Checked(const SandboxRequest& request) {
    // Routing: the longest base-URL path that the request path continues with "/".
    const std::string path = collapseSlashes(request.path);
    // With the prefixes "" and "/api", the path "/api/tokens/device" fits both and "/api" wins.
    // "/apix/tokens" fits only "", since the character after "/api" is not a slash. The choice is
    // final: if the rest names no endpoint, shorter prefixes are not tried.
    const std::pair<const std::string, Base>* base = nullptr;
    for (const auto& entry : prefixes_) {
        const std::string& prefix = entry.first;
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
            path[prefix.size()] == '/' && (!base || prefix.size() > base->first.size()))
            base = &entry;
    }
    if (!base) return notFound("no such endpoint");
    // The extra one skips the slash after the prefix, which the match above has shown to be there.
    const std::vector<std::string> s =
        splitPath(std::string_view(path).substr(base->first.size() + 1));
    Endpoint endpoint;
    std::string packageId;
    if (s == std::vector<std::string>{"tokens", "device"}) {
        endpoint = Endpoint::Login;
    } else if (s == std::vector<std::string>{"bonus_cash", "balance"}) {
        endpoint = Endpoint::Balance;
    } else if (s == std::vector<std::string>{"ad", "receive_screen_reward"}) {
        endpoint = Endpoint::CashReward;
    } else if (s.size() == 3 && s[0] == "sandbox_games" && s[2] == "receive_special_newb_reward") {
        endpoint = Endpoint::NewbieReward;
        packageId = s[1];
    } else if (s.size() == 4 && s[0] == "sandbox_games" && s[1] == "level_challenge" &&
               s[3] == "rewards") {
        endpoint = Endpoint::LevelReward;
        packageId = s[2];
    } else {
        return notFound("no such endpoint");
    }
    if ((endpoint == Endpoint::NewbieReward || endpoint == Endpoint::LevelReward) &&
        packageId != options_.packageId)
        return notFound("unknown package id");
    const char* method = endpoint == Endpoint::Balance ? "GET" : "POST";
    if (request.method != method)
        return failure(405, "method_not_allowed", std::string("use ") + method);

    // Basic authentication with one of the pairs this base URL accepts.
    const Credentials* client = nullptr;
    // The scheme name is compared without regard to case; "basic " with its blank is six
    // characters long.
    if (request.authorization.size() > 6 &&
        lowerAscii(request.authorization.substr(0, 6)) == "basic ") {
        std::string encoded = request.authorization.substr(6);
        // Drops extra blanks before the encoded part. If there is nothing but blanks, npos makes
        // erase clear the string.
        encoded.erase(0, encoded.find_first_not_of(' '));
        const auto decoded = engine::base64Decode(encoded);
        // The first colon splits the pair, so a password may contain colons and a user name may
        // not. Failed decoding is treated like a missing colon, and both end in the 401 below.
        const size_t colon = decoded ? decoded->find(':') : std::string::npos;
        if (colon != std::string::npos) {
            const std::string user = decoded->substr(0, colon);
            const std::string password = decoded->substr(colon + 1);
            // The pointer stays valid after the loop because it refers into prefixes_, which does
            // not change once the constructor is done. A login later derives its signing key from
            // the pair found here.
            for (const Credentials& c : base->second.accepted)
                if (equalInConstantTime(user, c.username) &&
                    equalInConstantTime(password, c.password))
                    client = &c;
        }
    }
    if (!client) {
        SandboxReply reply = unauthorized("bad basic authentication");
        reply.challenge = true;
        return reply;
    }

    // Parameters: the query of a GET, the form body of a POST.
    std::string_view encoded = request.query;
    if (endpoint != Endpoint::Balance) {
        if (mediaType(request.contentType) != "application/x-www-form-urlencoded")
            return badRequest("the body must be application/x-www-form-urlencoded");
        encoded = request.body;
    }
    const auto pairs = engine::decodeFormPairs(encoded);
    if (!pairs) return badRequest("broken percent-encoding");
    Params params;
    // emplace refuses a name that is already present, so each parameter has exactly one value in
    // the signature and in Perform.
    for (const auto& [name, value] : *pairs)
        if (!params.emplace(name, value).second) return badRequest("a parameter is given twice");
    for (const char* name : kCommonParameters)
        if (!params.count(name)) return badRequest(std::string("missing parameter ") + name);
    for (const char* name : {"timestamp", "random_str", "mac", "device_id"})
        if (params.at(name).empty()) return badRequest(std::string("empty parameter ") + name);

    // Freshness, then the signature.
    const auto timestamp = parseCount(params.at("timestamp"));
    if (!timestamp) return badRequest("timestamp is not a number");
    const std::int64_t now = options_.clock();
    // Both ends are included: at a server time of 1000, timestamps from 700 to 1300 pass.
    if (*timestamp < now - kTimestampWindowSeconds || *timestamp > now + kTimestampWindowSeconds)
        return unauthorized("timestamp too far from the server's time");
    const std::string& randomStr = params.at("random_str");
    const std::string& token = params.at("token");
    // The environment comes from the matched base URL, not from the client, so the same device id
    // under another environment is a different account.
    const Account account{base->second.environment, params.at("device_id")};

    SandboxReply reply;
    // Taken only now, after the checks that need no ledger. From here the replay check, the
    // balance reads and the writes of one request cannot interleave with another's.
    std::lock_guard lock(ledgerMutex_);
    ledger_.InTransaction([&] {
        if (ledger_.NonceSeen(randomStr)) {
            reply = unauthorized("random_str already used");
            return false;
        }
        std::string key;
        std::string prefix;
        if (endpoint == Endpoint::Login) {
            // A login has no mac key yet, so it signs with the SHA-1 of user name and password
            // joined, and its signed text has no token part.
            key = engine::sha1Hex(client->username + client->password);
        } else {
            // The key is looked up by account and token together, so a token counts only for the
            // device and environment it is presented with.
            auto macKey = ledger_.MacKeyFor(account, token, now);
            if (!macKey) {
                reply = unauthorized("unknown token for this device");
                return false;
            }
            key = std::move(*macKey);
            prefix = "token=" + token;
        }
        // The parts are joined without separators: token T, time 1000, string abc and key K hash
        // "token=Ttimestamp=1000random_str=abcmac_key=K". The timestamp enters as the text that
        // was sent, not as the parsed number, so leading zeros count.
        const std::string expected =
            engine::sha1Hex(prefix + "timestamp=" + params.at("timestamp") +
                            "random_str=" + randomStr + "mac_key=" + key);
        if (!equalInConstantTime(expected, params.at("mac"))) {
            reply = unauthorized("bad mac");
            return false;
        }
        reply = Perform(endpoint, account, params, now);
        // Returning false here also skips the line that remembers random_str, so a request refused
        // by Perform does not use its string up.
        if (reply.status != 200) return false;
        // Stored in the same transaction as the grant, so that the two are kept or dropped
        // together.
        ledger_.RememberNonce(randomStr, now);
        // A random_str older than two windows can no longer come with an accepted timestamp.
        if (now - lastPrune_ >= 60) {
            // At time 10000 this drops strings stored before 9400. Those came with timestamps
            // below 9700, which the window now refuses anyway. A shorter span would let a string
            // be reused while its timestamp is still accepted. lastPrune_ is guarded by
            // ledgerMutex_ and limits the cleanup to once a minute.
            ledger_.ForgetNoncesBefore(now - 2 * kTimestampWindowSeconds);
            lastPrune_ = now;
        }
        return true;
    });
    return reply;
}

// Runs inside Checked's transaction with the ledger mutex held. A status other than 200 makes
// Checked return false, so refusing after a ledger call is possible.
SandboxReply RewardService::Perform(Endpoint endpoint, const Account& account, const Params& params,
                                    std::int64_t now) {
    const std::string& deviceId = account.deviceId;
    const SandboxEconomy& economy = options_.economy;
    SandboxReply reply;
    reply.body = engine::Json::object();
    // Call this after the credit has been added, because the balance is read at the time of the
    // call.
    auto granted = [&](std::int64_t amount) {
        reply.body["reward_amount"] = amount;
        reply.body["cash_balance"] = ledger_.Balance(account);
        return reply;
    };
    // A refused grant still tells the balance: a client that reads "cash_balance" whatever the
    // status keeps the right one.
    auto refused = [&](int status, const char* error, std::string message) {
        SandboxReply refusal = failure(status, error, std::move(message));
        refusal.body["reward_amount"] = 0;
        refusal.body["cash_balance"] = ledger_.Balance(account);
        return refusal;
    };
    auto credit = [&](std::int64_t amount, const char* reason,
                      const std::optional<std::string>& claim) {
        // A claim that was already paid is answered with 200 and an amount of 0, so a client
        // repeating it after a lost reply gets the current balance instead of an error.
        switch (ledger_.AddCredit(account, amount, reason, claim, now)) {
            case Ledger::Credit::Granted:
                return granted(amount);
            case Ledger::Credit::AlreadyClaimed:
                return granted(0);
            case Ledger::Credit::BalanceLimit:
                break;
        }
        return refused(409, "balance_limit", "the balance would exceed its limit");
    };

    switch (endpoint) {
        case Endpoint::Login: {
            // 32 hex digits for the token and 40 for the mac key. The client sends the token with
            // later requests, while the mac key only enters the hash.
            const std::string token = randomHex(16);
            const std::string macKey = randomHex(20);
            // Earlier tokens stay valid: anyone may log in with a device id, and a new login
            // must not lock the device's owner out.
            const std::int64_t earlier = ledger_.IssueKeys(account, token, macKey, now);
            if (earlier > 0)
                engine::log().warn(
                    "lumo-sandbox: login of known device {} in {}: new keys issued, its {} "
                    "earlier token(s) stay valid",
                    engine::logText(deviceId, 64), account.environment, earlier);
            reply.body["token"] = token;
            reply.body["mac_key"] = macKey;
            reply.body["device_id"] = deviceId;
            return reply;
        }
        case Endpoint::Balance:
            reply.body["balance"] = ledger_.Balance(account);
            return reply;
        case Endpoint::CashReward: {
            const auto type = params.find("reward_type");
            if (type == params.end()) return badRequest("missing parameter reward_type");
            if (type->second != "cash") return badRequest("reward_type must be cash");
            const auto text = params.find("reward_amount");
            if (text == params.end()) return badRequest("missing parameter reward_amount");
            const auto amount = parseCount(text->second);
            if (!amount || *amount < 1 || *amount > economy.adRewardMax)
                return refused(400, "bad_request",
                               "reward_amount must be an integer from 1 to " +
                                   std::to_string(economy.adRewardMax));
            // The server's UTC day: [midnight, next midnight).
            const std::int64_t dayStart = now - ((now % 86400) + 86400) % 86400;
            // Example: at 200000 the remainder by 86400 is 27200, so the day began at 172800. The
            // doubled remainder keeps the result at a midnight for times before 1970 too.
            const std::int64_t today = ledger_.AdGrantedOn(account, dayStart);
            // Reaching the limit exactly is allowed: with a limit of 1000000 and 900000 granted,
            // 100000 more passes and 100001 is refused whole, not cut down. The mutex keeps two
            // requests from both passing on the same sum.
            if (today + *amount > economy.adDailyMax)
                return refused(429, "daily_limit",
                               "ad grants of this device today (UTC) would exceed " +
                                   std::to_string(economy.adDailyMax) + " ZED (" +
                                   std::to_string(today) + " granted so far)");
            // No claim is given, so the same device can receive ad grants repeatedly, up to the
            // daily limit.
            return credit(*amount, kAdReason, std::nullopt);
        }
        case Endpoint::NewbieReward:
            // The fixed claim makes a second request for the same account come back as already
            // claimed.
            return credit(economy.newbieReward, "newbie", "newbie");
        case Endpoint::LevelReward: {
            const auto text = params.find("progress_index");
            if (text == params.end()) return badRequest("missing parameter progress_index");
            const auto index = parseCount(text->second);
            // The bound is the largest signed 32-bit integer. Malformed input ends here without a
            // balance, while a well-formed index past the last level gets the refusal that
            // includes one.
            if (!index || *index > 2147483647)
                return badRequest("progress_index must be a non-negative integer");
            if (*index >= economy.levelCount)
                return refused(400, "bad_request",
                               "progress_index must be below the level count " +
                                   std::to_string(economy.levelCount));
            // The claim contains the parsed number, so "7" and "007" both become "level:7" and are
            // paid once.
            return credit(economy.LevelReward(*index), "level", "level:" + std::to_string(*index));
        }
    }
    // Each endpoint returns from its own case, so this is reached only if an endpoint is added
    // without one.
    return failure(500, "internal", "internal error");
}

}  // namespace lumo::sandbox
