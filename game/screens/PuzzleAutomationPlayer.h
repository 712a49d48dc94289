#pragma once
// The automation driver's view of the player's own features:
//
//   player            answers {"player":{...}}, kept beside `state`, whose answer scripts and
//                     tests compare whole: "daily": {"date","level","rows","cols","status"
//                     ("idle", "making", "ready", "failed"),"streak","bestStreak","solved",
//                     "solvedToday",
//                     "playing" (the daily level is on the board)}, "best": the best of the
//                     level on the board ({"moves","seconds","text"}, null before its first
//                     completion, or off the board), "opens" (of that level), "solution":
//                     {"offered","shown","finished"}, and "stats": the settings sheet's figures
//                     {"levelsSolved","stars","perfectSolves","hintsUsed","dailyStreak",
//                     "bestDailyStreak","dailySolved","secondsPlayed"}
//   daily play        plays today's daily puzzle; answers {"level"} once it is on the board
//                     (making it takes real time on a worker thread)
//   daily level       answers {"date","text"}: the level file of today's puzzle (made first
//                     when the clock has moved to another day)
//   solution show     shows the solution of the level on the board (as its button does)
//   solution close    ends the solution view (as its close button does)

#include "engine/automation/ScriptDriver.h"
#include "engine/formats/Json.h"

namespace lumo {

/// The members of the answer of `player`.
void PlayerFeaturesState(engine::Json& state);

/// Registers the "player", "daily" and "solution" commands on `driver`.
void RegisterPlayerFeatureCommands(engine::ScriptDriver& driver);

}  // namespace lumo
