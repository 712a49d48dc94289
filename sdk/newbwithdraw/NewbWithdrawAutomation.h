#pragma once
// The automation driver's command `newbie`: the programme's state for QA scripts and end-to-end
// tests, answered as
//
//   "newbie": {"firstLoginTime":N, "progress":P, "withdrawn":false, "day":D,
//              "countdown":"167h59m59s" | null, "countdownStopped":false,
//              "window": null | {"selectedDay":D, "progress":"38/100",
//                                "tabs":[{"label":"Day 1","selected":true,"grey":false,
//                                         "redDot":false}, ...],
//                                "tasks":[{"text":"Win levels (3/3)","points":"+4 points",
//                                          "status":1,"caption":"Claim"}, ...]},
//              "popup": null | {"gained":"+4 points","missing":"96 more points to withdraw",
//                               "closing":false}}

#include "engine/automation/ScriptDriver.h"
#include "engine/formats/Json.h"

namespace lumo {

/// The programme's state as the command answers it (the object under "newbie").
engine::Json NewbWithdrawState();
/// Adds the command `newbie` to `driver`.
void RegisterNewbWithdrawCommands(engine::ScriptDriver& driver);

}  // namespace lumo
