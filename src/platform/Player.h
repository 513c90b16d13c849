#pragma once
// The first-person player kit as the game sees it. Its non-player characters are declared in
// platform/Npc.h.
#include "platform/Npc.h"
