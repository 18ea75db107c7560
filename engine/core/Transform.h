#pragma once
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tavrill {

class GameObject;

// Position, rotation and scale of a GameObject within its parent's space, and
// the hierarchy of children. World values are cached and recomputed lazily.
class Transform {
public:
    explicit Transform(GameObject* owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* GetGameObject() const { return _owner; }

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    glm::vec3 EulerAngles() const;  // degrees
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 Forward() const;  // +Z
    glm::vec3 Up() const;       // +Y
    glm::vec3 Right() const;    // +X
    void SetForward(const glm::vec3& forward);
    void SetUp(const glm::vec3& up);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;  // rotation and scale

    Transform* Parent() const { return _parent; }
    // Moves this object under another (nullptr: to the scene root). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    std::size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(std::size_t index) const { return _children[index]; }
    const std::vector<Transform*>& Children() const { return _children; }
    Transform* Find(std::string_view name) const;  // direct child, or a "a/b/c" path
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Bumped on every change of this transform or an ancestor; lets systems
    // (physics, rendering) skip work for objects that did not move. Reading it
    // leaves the world pose uncomputed: a mover nobody looks at costs nothing.
    unsigned Version() const {
        NoteLookedAt();
        return _version;
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneLifecycle;
    void MarkDirty();
    // Someone read this transform's version or world pose: it and its
    // ancestors can no longer count on this subtree being marked already.
    void NoteLookedAt() const {
        for (const Transform* t = this; t && t->_subtreeUnseen; t = t->_parent) t->_subtreeUnseen = false;
    }
    void DetachFromParent();

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable bool _worldDirty = true;
    mutable unsigned _version = 1;
    // This transform and everything under it are dirty, and their versions
    // moved since anyone last looked: marking them again would change nothing.
    // Set for a whole subtree at once, so a set flag means set all below.
    mutable bool _subtreeUnseen = false;
};

}  // namespace tavrill
