#pragma once
#include "engine/scene/Component.h"

class Archer;

/// The tags by which one side's hit zones know a harmful arrow, and which zone it struck.
struct HitZoneTags {
    const char* harmfulArrow;
    const char* head;
    const char* body;
};

/// The hit-zone core both sides share. It sits on an archer's head or body hit zone and hands every arrow tagged
/// as harmful for its side that touches it to the archer as a hit of that zone (a head hit costs more), with the
/// arrow's damage. Contacts with anything else, and on a zone with neither of the side's tags, are ignored: an
/// archer is never hurt by its own side's arrows.
class ArcherHitZone : public engine::Component {
public:
    /// The archer hit through this zone.
    Archer* archer = nullptr;

    /// First contact of the zone's collider with another collider.
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    explicit ArcherHitZone(const HitZoneTags& sideTags) : tags(sideTags) {}

private:
    const HitZoneTags& tags;
};
