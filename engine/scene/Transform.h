#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// A motion between two world poses that a transform is drawn along, `blend` of the way (0 at `from`, 1 at `to`).
/// Physics gives one to every simulated body that moved in its last step: its poses before and after that step,
/// blended by how far the frame has come since, so the body moves on screen every frame though it steps less often.
struct DrawnMotion {
    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 toPosition{0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float blend = 1.0f;
};

/// Position, rotation and scale of a GameObject, relative to its parent, and the ordered list of its children.
///
/// Conventions: left-handed, x right, y up, z forward. Euler angles are degrees applied z, then x, then y
/// (rotation = Ry * Rx * Rz); a positive x angle tilts forward down, a yaw of 90 turns forward to +x;
/// `eulerAngles()` reads each angle in [0, 360), so a bow raised by φ reads 360 − φ. World rotations compose
/// parent * local; world scale is the product of the local scales with no skew term ("lossy"): cheap, and exact
/// unless a non-uniform scale sits above a rotation.
/// The world matrix, world rotation and world scale are cached together and recomputed only after a change up
/// the chain, so reading them every frame costs nothing while a hierarchy stands still.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // --- local pose, relative to the parent ---
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p);
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s);
    /// Local rotation as Euler degrees, each in [0, 360).
    glm::vec3 localEulerAngles() const;
    /// Sets the local rotation from Euler degrees (z, then x, then y).
    void SetLocalEulerAngles(glm::vec3 degrees);
    /// Sets a local rotation that is unit length already (one SetLocalRotation gave, or glm::normalize's result),
    /// bit for bit, without normalizing it again; the same bits as held now change nothing, so nothing below goes
    /// out of date. For poses worked out once and handed to many transforms.
    void SetNormalizedLocalRotation(glm::quat unit);

    // --- world pose ---
    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    glm::quat rotation() const;
    void SetRotation(glm::quat q);
    /// World rotation as Euler degrees, each in [0, 360).
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    /// Product of the local scales up the chain (exact only without rotated non-uniform scale).
    glm::vec3 lossyScale() const;
    /// Sets world position and rotation in one go.
    void SetPositionAndRotation(glm::vec3 p, glm::quat q);

    /// World +z, +x and +y axes of this transform (unit length).
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    /// Turns forward toward a world point, keeping up as close to worldUp as possible. No-op when the point is here.
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    /// Turns by Euler degrees about this transform's own axes (local rotation × the turn), so a yaw of 10 turns
    /// about its own up whatever its current pose.
    void Rotate(glm::vec3 eulerDegrees);
    /// Moves by a world-space offset.
    void Translate(glm::vec3 worldOffset);

    /// Local point to world point (position, rotation and scale).
    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 InverseTransformPoint(glm::vec3 p) const;
    /// Local direction to world direction (rotation only; length kept).
    glm::vec3 TransformDirection(glm::vec3 d) const;
    glm::vec3 InverseTransformDirection(glm::vec3 d) const;
    /// Local vector to world vector (rotation and scale, no translation).
    glm::vec3 TransformVector(glm::vec3 v) const;

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    /// Grows whenever the world matrix goes out of date (a change here or up the chain). A reader that keeps the
    /// number reads localToWorldMatrix() too, which brings the matrix up to date, so that the next change counts.
    uint32_t worldVersion() const { return worldVersion_; }

    // --- where it is drawn ---
    /// The world matrix to draw with: localToWorldMatrix(), carried along the drawn motion of the nearest
    /// transform at or above this one that has one. Game logic keeps reading the stepped pose above; drawing,
    /// and the cameras that film it, read this.
    glm::mat4 drawnMatrix() const;
    /// The translation of drawnMatrix().
    glm::vec3 drawnPosition() const;
    /// Where a point standing at world position `standing` and carried with this transform is drawn: what
    /// drawnPosition() gives when `standing` is position().
    glm::vec3 drawnPositionOf(glm::vec3 standing) const;
    /// position(), the same bits, worked from the parent's matrix and the local position without bringing this
    /// transform's own matrix and rotation up to date: for a reader that needs only where it stands (a label that
    /// turns every frame, a trail's point).
    glm::vec3 positionFromParent() const;
    /// Sets the motion this transform and everything below it are drawn along (nullptr: none). Not owned: whoever
    /// sets it clears it before the motion goes away. Position and rotation each follow the motion only while the
    /// transform still stands where the motion ends (`to`): one moved since (teleported, turned by game code) is
    /// drawn as it stands.
    void SetDrawnMotion(const DrawnMotion* motion) { drawnMotion_ = motion; }
    const DrawnMotion* drawnMotion() const { return drawnMotion_; }

    // --- hierarchy ---
    /// The parent, or nullptr for a root.
    Transform* parent() const { return parent_; }
    /// Reparents (nullptr makes a root). With worldPositionStays the world pose is kept, else the local pose.
    /// Refused (logged) when the new parent is this transform or one of its descendants. May run OnEnable or
    /// OnDisable when the object's activity in the hierarchy changes.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at an index in sibling order, or nullptr when out of range.
    Transform* GetChild(int index) const;
    /// Position among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    /// Moves to a position among its siblings; clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The first direct child with this name, or nullptr. A path "a/b" descends one level per part.
    Transform* Find(std::string_view childName) const;
    /// True when this is `other` or lies below it.
    bool IsChildOf(const Transform& other) const;
    /// The topmost ancestor (this for a root).
    Transform& root();

    GameObject& gameObject() const { return *gameObject_; }
    /// Children in sibling order (for iteration; do not keep the reference across hierarchy changes).
    const std::vector<Transform*>& children() const { return children_; }

private:
    friend class GameObject;
    friend class Scene;
    explicit Transform(GameObject* owner) : gameObject_(owner) { children_.reserve(kChildrenReserved); }

    /// Room every child list has from the start: an arrow that sticks to a bone (a leaf until then) or lands on a
    /// trampoline joins it without a heap allocation mid-battle.
    static constexpr std::size_t kChildrenReserved = 4;

    void MarkDirty();
    /// The move from the stepped pose of the nearest drawn-moving transform at or above this one (standing at
    /// `from`) to where it is drawn (at `to`, turned by `turn`); false when it is drawn where it stands.
    bool DrawnMove(glm::vec3& from, glm::quat& turn, glm::vec3& to) const;
    /// Brings the cached world matrix, rotation and scale up to date after a change up the chain.
    void Refresh() const;
    std::vector<Transform*>& SiblingList();
    void DetachFromParentList();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 lossyScale_{1.0f};
    const DrawnMotion* drawnMotion_ = nullptr;
    uint32_t worldVersion_ = 0;
    mutable bool dirty_ = true;  // the three caches above are stale; implies every descendant is dirty too
};

/// The rotation whose +z is the unit vector `forward` and whose +y leans toward `up` (left-handed: right is
/// up × forward); `forward` must not lie along `up`.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up);
/// Euler degrees (z, then x, then y) to a quaternion: Ry * Rx * Rz.
glm::quat EulerToQuat(glm::vec3 degrees);
/// A quaternion to Euler degrees, each in [0, 360); inverse of EulerToQuat up to equivalent angle triples.
glm::vec3 QuatToEuler(glm::quat q);

}  // namespace engine
