/*
 * Enabling a marker appends its pointer to one static list and disabling erases it, leaving the
 * others in order.
 */
#include "game/presentation/FramingArea.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

engine::RectTransform* FramingArea::rect() const { return gameObject().GetComponent<engine::RectTransform>(); }

void FramingArea::OnEnable() { shown_.push_back(this); }

void FramingArea::OnDisable() { shown_.erase(std::remove(shown_.begin(), shown_.end(), this), shown_.end()); }
