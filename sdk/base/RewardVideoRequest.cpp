/*
 * Ties a waiting request to the lifetime of a handle: destruction, move assignment and Cancel
 * withdraw it through a weak pointer, so a handle may outlive the list of requests. Id 0 marks an
 * empty handle.
 */
#include "sdk/base/RewardVideoRequest.h"

#include <utility>

#include "sdk/base/RewardVideoRequests.h"

namespace lumo {

RewardVideoRequest::RewardVideoRequest(std::weak_ptr<RewardVideoRequests> requests, uint64_t id)
    : requests_(std::move(requests)), id_(id) {}

RewardVideoRequest::~RewardVideoRequest() {
    Cancel();
}

RewardVideoRequest::RewardVideoRequest(RewardVideoRequest&& other) noexcept
    : requests_(std::move(other.requests_)), id_(std::exchange(other.id_, 0)) {}

RewardVideoRequest& RewardVideoRequest::operator=(RewardVideoRequest&& other) noexcept {
    if (this != &other) {
        // Withdrawn before the overwrite; otherwise the old request would wait on with no handle
        // to cancel it.
        Cancel();
        requests_ = std::move(other.requests_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

bool RewardVideoRequest::IsOpen() const {
    const auto requests = requests_.lock();
    return requests && id_ != 0 && requests->IsOpen(id_);
}

void RewardVideoRequest::Cancel() {
    if (id_ == 0) return;
    if (const auto requests = requests_.lock()) requests->Cancel(id_);
    id_ = 0;
    requests_.reset();
}

}  // namespace lumo
