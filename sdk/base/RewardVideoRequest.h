#pragma once
// The handle of one rewarded-video request (LumoSystem::GameShowRewardVideoAd), held by the
// window that asked. Dropping it, or Cancel(), withdraws the request while it waits: an answer
// that comes afterwards is logged and ignored. A window cancels its request when it closes, so a
// late answer pays nothing. Move-only; an empty handle (a refused request) is never open.

#include <cstdint>
#include <memory>

namespace lumo {

class RewardVideoRequests;

class RewardVideoRequest {
  public:
    RewardVideoRequest() = default;
    RewardVideoRequest(std::weak_ptr<RewardVideoRequests> requests, uint64_t id);
    ~RewardVideoRequest();
    RewardVideoRequest(RewardVideoRequest&& other) noexcept;
    RewardVideoRequest& operator=(RewardVideoRequest&& other) noexcept;
    RewardVideoRequest(const RewardVideoRequest&) = delete;
    RewardVideoRequest& operator=(const RewardVideoRequest&) = delete;

    /// True while the request waits for its answer.
    bool IsOpen() const;
    /// Withdraws the request if it still waits; its callback never runs. Empties the handle.
    void Cancel();

  private:
    std::weak_ptr<RewardVideoRequests> requests_;
    uint64_t id_ = 0;
};

}  // namespace lumo
