/*
 * Stores each transform's pose relative to its parent and derives the world pose only when it is
 * read. Setters write local values and call MarkDirty, which marks the whole subtree stale; world
 * getters call Refresh, which first brings stale ancestors up to date and then rebuilds the
 * matrix, rotation and scale caches together. World setters convert through the parent, so the
 * local pose stays the one source of truth. Drawn poses are laid over the caches by DrawnMove and
 * never written back. Hierarchy edits work on the list that SiblingList picks, so children and
 * scene roots share the same code.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

float WrapDegrees(float a) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 below, while 725 becomes
    // 5.
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;  // fmod of a tiny negative plus 360 can round to 360
    return a;
}

// A parent scale of zero has no inverse; SetParent then stores a local scale of 0 instead of
// infinity or NaN.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

// parent * local, term for term as glm's product (the same sums in the same order, so the same bits), written out
// here so it is inlined into the refresh every moving bone runs; the last column's w is 1, so its term is the
// parent's column itself.
glm::mat4 ComposeWorld(const glm::mat4& parent, const glm::mat4& local) {
    glm::mat4 world;
    for (int c = 0; c < 3; ++c)
        world[c] = parent[0] * local[c][0] + parent[1] * local[c][1] + parent[2] * local[c][2] +
                   parent[3] * local[c][3];
    world[3] = parent[0] * local[3][0] + parent[1] * local[3][1] + parent[2] * local[3][2] + parent[3];
    return world;
}

}  // namespace

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
    // Left-handed basis with +z forward: right = up × forward, up' = forward × right.
    const glm::vec3 r = glm::normalize(glm::cross(up, forward));
    // Needs no normalize: forward and r are unit length and perpendicular, so their cross product
    // is unit length already.
    const glm::vec3 u = glm::cross(forward, r);
    glm::mat3 basis;
    basis[0] = r;
    basis[1] = u;
    basis[2] = forward;
    return glm::quat_cast(basis);
}

glm::quat EulerToQuat(glm::vec3 d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. QuatToEuler reads its angles from matrix entries that hold
    // for this order only, so the two must change together.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(glm::quat q) {
    // M = Ry * Rx * Rz, so M(1,2) = -sin x, M(0,2) = sin y cos x, M(2,2) = cos y cos x,
    // M(1,0) = cos x sin z, M(1,1) = cos x cos z. glm indexes m[column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the entry just past 1, where asin would return NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Fails within about 0.06 degrees of x = ±90. There cos x is nearly zero, so both arguments of
    // each atan2 below would be mostly rounding noise.
    if (std::abs(sx) < 0.9999995f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: x is ±90, y and z turn about the same axis; put it all in y.
        z = 0.0f;
        // With z taken as 0 the first column is (cos y, 0, -sin y). Angles (90, 30, 10) therefore
        // read back as (90, 20, 0), which is the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

// Several writes between two reads walk the subtree once: the first sets the flag and bumps
// worldVersion_, the rest return at once. The version therefore counts changes from clean to
// stale, not setter calls.
void Transform::MarkDirty() {
    if (dirty_) return;  // a dirty transform's descendants are dirty already
    dirty_ = true;
    ++worldVersion_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetNormalizedLocalRotation(glm::quat unit) {
    // Compares bits, not rotations: q and -q turn alike but count as a change, so the stored value
    // stays exactly what the caller gave.
    if (std::memcmp(&unit, &localRotation_, sizeof unit) == 0) return;
    localRotation_ = unit;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

void Transform::Refresh() const {
    glm::mat4 local = glm::mat4_cast(localRotation_);
    // Scaling the columns of the rotation matrix equals R * S, and the last column adds the
    // translation, so points are scaled, then turned, then moved.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.0f);
    if (parent_) {
        // The parent's caches are read directly below, so they must be current first. The
        // recursion stops at the first clean ancestor, since nothing above a clean transform is
        // stale.
        if (parent_->dirty_) parent_->Refresh();
        localToWorld_ = ComposeWorld(parent_->localToWorld_, local);
        // Normalizing at each level keeps rounding error from growing down a long chain of bones.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        lossyScale_ = parent_->lossyScale_ * localScale_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    // Children keep their own flags and are rebuilt only when they are read themselves.
    dirty_ = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) Refresh();
    return localToWorld_;
}

// The inverse is not cached: each call computes it again, so keep the result when converting many
// points.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// Only the nearest mover counts; motions set further up the chain are not added to it.
bool Transform::DrawnMove(glm::vec3& from, glm::quat& turn, glm::vec3& to) const {
    const Transform* mover = this;
    while (mover && !mover->drawnMotion_) mover = mover->parent_;
    if (!mover) return false;
    const DrawnMotion& motion = *mover->drawnMotion_;
    const glm::vec3 p = mover->position();
    const glm::quat q = mover->rotation();
    const float blend = motion.blend;
    // Exact equality tells whether the mover still stands at the end of its motion. Going from x =
    // 0 to 4 with blend 0.25 it is drawn at x = 1; once game code has put it at x = 9 it is drawn
    // at 9.
    const glm::vec3 drawnP = p == motion.toPosition ? glm::mix(motion.fromPosition, p, blend) : p;
    const glm::quat drawnQ = q == motion.toRotation ? glm::slerp(motion.fromRotation, q, blend) : q;
    if (drawnP == p && drawnQ == q) return false;
    from = p;
    // The turn is a world-space difference, so turn * q gives drawnQ. Using the exact identity
    // when the rotation is unchanged keeps rounding noise out of the drawn matrix.
    turn = drawnQ == q ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : glm::normalize(drawnQ * glm::inverse(q));
    to = drawnP;
    return true;
}

glm::mat4 Transform::drawnMatrix() const {
    glm::vec3 from, to;
    glm::quat turn;
    if (!DrawnMove(from, turn, to)) return localToWorldMatrix();
    // The rigid move from where the mover stands to where it is drawn, applied to this transform's whole matrix.
    glm::mat4 move = glm::mat4_cast(turn);
    // Sends a world point w to to + turn * (w - from), so the mover's own position lands on `to`.
    // drawnPositionOf applies the same formula to a single point.
    move[3] = glm::vec4(to - turn * from, 1.0f);
    return move * localToWorldMatrix();
}

glm::vec3 Transform::drawnPosition() const { return drawnPositionOf(position()); }

glm::vec3 Transform::drawnPositionOf(glm::vec3 standing) const {
    glm::vec3 from, to;
    glm::quat turn;
    if (!DrawnMove(from, turn, to)) return standing;
    return to + turn * (standing - from);
}

// Leaves dirty_ set, so further changes do not raise worldVersion_ until something refreshes this
// transform. The parent is brought up to date, which its other children can then use.
glm::vec3 Transform::positionFromParent() const {
    if (!dirty_ || !parent_) return position();
    const glm::mat4& m = parent_->localToWorldMatrix();
    const glm::vec3 p = localPosition_;
    // The translation column of ComposeWorld, summed in its order.
    return glm::vec3(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]);
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(glm::vec3 p) {
    // The parent's inverse matrix undoes its scale too: under an unrotated parent at x = 10 with
    // scale 2, world x = 14 is stored as local x = 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    if (dirty_) Refresh();
    return worldRotation_;
}

void Transform::SetRotation(glm::quat q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * glm::normalize(q) : q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
    if (dirty_) Refresh();
    return lossyScale_;
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
    // Either order gives the same pose, as each setter depends only on the parent. The second
    // MarkDirty returns at once because nothing in between refreshes this transform.
    SetRotation(q);
    SetPosition(p);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    const glm::vec3 d = worldPoint - position();
    const float len = glm::length(d);
    // Dividing by a zero length would put NaN into the rotation.
    if (len < 1e-6f) return;
    const glm::vec3 f = d / len;
    glm::vec3 upHint = worldUp;
    if (glm::length(glm::cross(upHint, f)) < 1e-6f) {
        // Looking along the up hint: any up perpendicular to forward will do; keep the current one if possible.
        upHint = up();
        // With the default worldUp, forward is vertical here, so +z is perpendicular to it.
        if (glm::length(glm::cross(upHint, f)) < 1e-6f) upHint = glm::vec3(0, 0, 1);
    }
    SetRotation(LookRotation(f, upHint));
}

void Transform::Rotate(glm::vec3 eulerDegrees) { SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees)); }

void Transform::Translate(glm::vec3 worldOffset) { SetPosition(position() + worldOffset); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f)); }

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::TransformVector(glm::vec3 v) const { return glm::mat3(localToWorldMatrix()) * v; }

std::vector<Transform*>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : gameObject_->scene().roots_;
}

void Transform::DetachFromParentList() {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent. A
    // cycle would make the upward walks, such as root(), endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", gameObject_->name(),
                   parent->gameObject().name());
        return;
    }
    if (parent && &parent->gameObject().scene() != &gameObject_->scene()) {
        Log::Error("SetParent: '{}' and '{}' belong to different scenes", gameObject_->name(),
                   parent->gameObject().name());
        return;
    }
    // Read before the move, while the old chain still applies. These reads also leave this
    // transform clean, so the MarkDirty below walks the whole subtree instead of returning early.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    // SiblingList follows parent_, so the old list must be left before parent_ changes and the new
    // one joined after.
    DetachFromParentList();
    parent_ = parent;
    SiblingList().push_back(this);

    if (worldPositionStays && parent_) {
        const glm::vec3 ps = parent_->lossyScale();
        // World scale 6 under a parent scale of 2 gives local scale 3, per axis.
        localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
        localPosition_ = parent_->InverseTransformPoint(worldPos);
    } else if (worldPositionStays) {
        localScale_ = worldScale;
        localRotation_ = worldRot;
        localPosition_ = worldPos;
    }
    MarkDirty();  // the new parent may be dirty while this one is not: keep "dirty implies dirty below"
    // Comes last because it may run component handlers, which then find the lists and the pose
    // settled.
    gameObject_->scene().OnActiveChanged(*gameObject_);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The index counts places after the removal: in A, B, C, D, moving A to 2 gives B, C, A, D.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// The size is one past the last valid place once this is taken out; the clamp brings it back to
// the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

Transform* Transform::Find(std::string_view childName) const {
    const std::size_t slash = childName.find('/');
    const std::string_view head = childName.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() == head) {
            if (slash == std::string_view::npos) return c;
            // A failed descent goes on to the next sibling of that name, so "a/b" is found even
            // when only the second "a" has a "b".
            if (Transform* deeper = c->Find(childName.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

}  // namespace engine
