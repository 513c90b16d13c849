#pragma once

namespace rw {

enum class GameState : int { GameReady = 0, GamePlaying = 1 };

}  // namespace rw
