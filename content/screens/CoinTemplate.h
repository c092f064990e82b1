#pragma once
#include "engine/scene/Template.h"

/// The flying coin of the win screen: the gold coin icon, carrying a Coin, centred in its parent. It never
/// takes taps, so a coin passing over a button does not block it.
engine::Template MakeCoinTemplate();
