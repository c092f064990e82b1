/*
 * Turns a collision into a hit on the linked archer, reading the damage from the arrow's own
 * component.
 */
#include "game/combat/ArcherHitZone.h"

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "game/combat/Archer.h"
#include "game/combat/Arrow.h"

void ArcherHitZone::OnCollisionEnter(const engine::Collision& collision) {
    if (!archer || !collision.gameObject || !collision.gameObject->CompareTag(tags.harmfulArrow)) return;
    const Arrow* arrow = collision.gameObject->GetComponent<Arrow>();
    if (!arrow) return;
    // The zone's own tag, not the arrow's, decides between body and head.
    if (gameObject().CompareTag(tags.body))
        archer->TakeHit(/*head=*/false, arrow->ArrowDamage);
    else if (gameObject().CompareTag(tags.head))
        archer->TakeHit(/*head=*/true, arrow->ArrowDamage);
}
