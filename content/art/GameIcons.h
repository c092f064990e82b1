#pragma once

/// The game's own icons, drawn from the engine's icon shapes: "archer" (an archer drawing a bow), "trampoline" and
/// "coin". The screens, the shop and the flying coins name them.
namespace GameIcons {

/// Registers the game's icons with the renderer's icon library, once per process (safe from any thread);
/// calling it again changes nothing.
void Register();

}  // namespace GameIcons
