/*
 * Keeps local poses and derives world poses from them on demand. Local setters store a value and
 * call MarkDirty, which flags the subtree; LocalToWorldMatrix rebuilds a flagged matrix from the
 * parent's and clears the unseen marks up the chain, so that the next change spreads again. World
 * setters convert their input into the parent's space and then go through the local ones.
 * Reparenting runs through the owning GameObject, with the world pose read before the link moves.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"

namespace tavrill {

void Transform::MarkDirty() {
    // A body moved by physics, turned to the planet and posed in one frame
    // walks its model's parts once, not three times.
    if (_subtreeUnseen) return;
    // Two moves with no read between them raise the version at most once; a Version() call in
    // between clears the flag, so the second move raises it again.
    ++_version;
    _worldDirty = true;
    _subtreeUnseen = true;
    // Versions of the whole subtree move at once, so reading one never needs the parents.
    for (Transform* child : _children) child->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Kept at unit length, because the matrix cast and the products in Rotation() take it for a
    // pure rotation.
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        // translate * rotate * scale, written out: the rotation's columns scaled, the position last.
        glm::mat4 local = glm::mat4_cast(_localRotation);
        local[0] *= _localScale.x;
        local[1] *= _localScale.y;
        local[2] *= _localScale.z;
        local[3] = glm::vec4(_localPosition, 1.0f);
        // Recursion refreshes dirty ancestors first and stops at the first one whose cached matrix
        // is still current.
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _worldDirty = false;
        NoteLookedAt();
    }
    return _world;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

// Multiplies the local rotations up the chain, each parent on the left, instead of reading the
// matrix, where scale is mixed in.
glm::quat Transform::Rotation() const {
    glm::quat q = _localRotation;
    for (const Transform* t = _parent; t; t = t->_parent) q = t->_localRotation * q;
    return q;
}

// A product per axis that ignores rotations between the levels: parent (2,1,1) and child (3,1,1)
// give (6,1,1).
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* t = _parent; t; t = t->_parent) s *= t->_localScale;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const glm::quat& q) {
    // Solves parentWorld * local = q for local, hence the inverse on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

// Both values are converted before either is stored, and the subtree is marked once.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (_parent)
        SetLocalPositionAndRotation(_parent->InverseTransformPoint(p), glm::inverse(_parent->Rotation()) * q);
    else
        SetLocalPositionAndRotation(p, q);
}

glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Math::Euler(degrees)); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

void Transform::SetForward(const glm::vec3& forward) { SetRotation(Math::LookRotation(forward, glm::vec3(0, 1, 0))); }
void Transform::SetUp(const glm::vec3& up) { SetRotation(Math::FromToRotation(glm::vec3(0, 1, 0), up)); }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    glm::vec3 dir = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Math::LookRotation(dir, worldUp));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled: after a 90 degree turn about Y, (0,0,1) moves the
    // object along world +X.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    glm::quat r = Math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(_localRotation * r);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // With w = 0 the matrix's translation drops out; TransformPoint uses w = 1 to keep it.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}

// Only unlinks the two sides; the local pose and the cached world matrix stay as they were.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    // Listed once: stop at it and let the rest slide down in one move.
    if (auto it = std::find(siblings.begin(), siblings.end(), this); it != siblings.end()) siblings.erase(it);
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    assert(!(parent && parent->IsChildOf(this)) && "SetParent: an object cannot become a child of its own descendant");
    // IsChildOf also counts the object itself, so parent == this is refused too. A cycle would
    // make every walk up the parents endless.
    if (parent && parent->IsChildOf(this)) return;
    // Read before ChangeParent, since afterwards the same calls would go through the new parent.
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();
    _owner->ChangeParent(parent);
    if (worldPositionStays) {
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Divides by the size of the parent's scale, held above zero, and puts the sign back:
        // world 6 under parent -2 gives -3. Written straight to the field, as the next call marks
        // the subtree.
        _localScale = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
        SetPositionAndRotation(worldPos, worldRot);
    } else {
        // The local values are unchanged, but they now mean another world pose, so the cached
        // matrices below must go.
        MarkDirty();
    }
    _owner->NotifyParentChanged();
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::Find(std::string_view name) const {
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (Transform* child : _children) {
        if (child->_owner->Name() == head) {
            if (slash == std::string_view::npos) return child;
            // A failed search goes on to the next sibling of the same name, so "a/b" is found even
            // if only the second "a" has a "b".
            if (Transform* found = child->Find(name.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

// Starts at this transform, so it is true for itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The object is already taken out, so the index counts among the others: moving A to 1 in
    // [A,B,C] gives [B,A,C]. The clamp lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

}  // namespace tavrill
