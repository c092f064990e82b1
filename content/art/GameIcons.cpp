#include "content/art/GameIcons.h"

#include <mutex>
#include <vector>

#include "engine/render/Icons.h"

namespace GameIcons {
namespace {

using engine::IconBox;
using engine::IconDisc;
using engine::IconPart;
using engine::IconTriangle;

std::vector<IconPart> Archer() {
    std::vector<IconPart> parts{IconDisc({-0.16f, 0.3f}, 0.12f), IconBox({-0.16f, -0.06f}, {0.11f, 0.21f}, 0.06f),
                                IconBox({-0.16f, -0.36f}, {0.09f, 0.09f}, 0.03f)};
    engine::AddIconArc(parts, {-0.1f, 0.0f}, 0.4f, 25.0f, 155.0f, 7, 0.06f);  // the bow, drawn towards the archer
    parts.push_back(IconBox({0.05f, 0.0f}, {0.012f, 0.37f}, 0.0f, 0.0f, 0.75f));  // its string
    parts.push_back(IconBox({0.0f, 0.0f}, {0.3f, 0.025f}, 0.01f, 0.0f, 0.9f));    // the arrow
    parts.push_back(IconTriangle({0.26f, 0.08f}, {0.4f, 0.0f}, {0.26f, -0.08f}, 0.9f));
    return parts;
}

std::vector<IconPart> Trampoline() {
    return {IconBox({0, 0.1f}, {0.46f, 0.09f}, 0.08f), IconBox({0, 0.17f}, {0.34f, 0.025f}, 0.02f, 0, 0.7f),
            IconBox({-0.3f, -0.18f}, {0.05f, 0.22f}, 0.03f, -12), IconBox({0.3f, -0.18f}, {0.05f, 0.22f}, 0.03f, 12),
            IconBox({0, -0.12f}, {0.04f, 0.16f}, 0.02f, 0, 0.7f)};
}

std::vector<IconPart> Coin() {
    return {IconDisc({0, 0}, 0.5f), IconDisc({0, 0}, 0.38f, 0.05f, 0.75f),
            IconBox({0, 0}, {0.06f, 0.2f}, 0.03f, 0, 0.75f)};
}

}  // namespace

void Register() {
    // Once per process, whoever asks first: the window's icon is drawn on a start-up thread while the session
    // registers them for the screens.
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterIcon("archer", Archer());
        engine::RegisterIcon("trampoline", Trampoline());
        engine::RegisterIcon("coin", Coin());
    });
}

}  // namespace GameIcons
