#pragma once
// Every window of the reward layer in one place: registering them adds their templates and
// their gallery samples. A new window adds its one registration call here. It is the program's
// wiring, the one place that knows both the cash path and the programmes built on it.

#include "engine/formats/Json.h"
#include "engine/scene/Scene.h"

namespace lumo {

/// Registers the templates of the reward windows and their gallery entries, and joins the
/// programmes to the cash path (JoinRewardProgrammes).
void RegisterRewardWindows(engine::TemplateRegistry& templates);

/// Joins the programmes built on the cash path to it: the newbie withdraw counts its videos and
/// wins and has its header entry, the lucky draw has its header entry and opening.
void JoinRewardProgrammes();

/// The reward layer's member of the automation `state`: "balance", the game's copy of the cash
/// balance in ZED.
void BalanceState(engine::Json& state);

}  // namespace lumo
