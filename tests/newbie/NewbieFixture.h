#pragma once
// A headless engine in development mode with the newbie withdraw tables back at their
// process-start state, the overseas deployment for "us" and fake mode off.

#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalization.h"
#include "sdk/newbwithdraw/NewbWithdrawTaskRules.h"
#include "sdk/newbwithdraw/Timing.h"
#include "tests/sdk/BaseFixture.h"

namespace lumo::test {

class NewbieFixture : public BaseFixture {
  protected:
    void SetUp() override {
        BaseFixture::SetUp();
        LumoAppEnvironment::isFake = false;
        LumoAppEnvironment::isOversea = true;
        LumoAppEnvironment::country = "us";
        NewbWithdrawLocalization::Clear();
        Timing::Instance = nullptr;
        Timing::SetTimingUpdateStatusCallback(nullptr);
    }
    void TearDown() override {
        Timing::SetTimingUpdateStatusCallback(nullptr);
        NewbWithdrawLocalization::Clear();
        BaseFixture::TearDown();
    }
};

}  // namespace lumo::test
