#pragma once
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "app/Simulator.h"

// `dabbly simulate --screen`: plan-mode rounds played through the real video round screen, headless, on a
// manual clock: every player has a runtime of its own with the game's templates, bets and pays like plan
// mode, and lets the screen call its planned balls at the fastest call speed with auto-daub on. Nothing is
// bought; the power-ups a new player starts with are played as the round plays them. Once the last ball has been daubed the player presses the end button, which ends the round the
// way the clock would, 45 s sooner. The report is plan mode's, so the two can be set side by side.
struct ScreenRoundOptions {
    // Game time per frame: the engine's longest frame, so that a round takes as few frames as it can.
    double frame = 0.1;
    // Game time a round may take at most before it is given up (and logged): a round that never ends is a fault.
    double roundLimitSeconds = 600;
    // Players start with an empty power-up stock instead of a new player's: rounds then have nothing plan
    // mode leaves out (plan mode plays no power-ups), which is how the two are compared like for like.
    bool noPowerUps = false;
};
std::optional<PlanResult> RunScreenRounds(const SimulateOptions& options,
                                          std::shared_ptr<const nlohmann::json> levelTable = nullptr,
                                          ScreenRoundOptions screen = {});
