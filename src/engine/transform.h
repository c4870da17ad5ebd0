// The placement of a game object: local position, rotation and scale relative to its parent,
// and the ordered list of its children. World values are derived on demand through the parent
// chain. Every game object has exactly one, owned by the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/quaternion.h"
#include "engine/vector3.h"

namespace engine {

class GameObject;

enum class Space : std::uint8_t { Self, World };

class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }

    [[nodiscard]] Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    [[nodiscard]] const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }

    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(const Quaternion& worldRotation);
    [[nodiscard]] const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; }
    void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);

    [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { localRotation_ = Quaternion::Euler(degrees); }

    [[nodiscard]] const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    // The product of the scales up the chain (no skew).
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }

    [[nodiscard]] Vector3 TransformPoint(const Vector3& local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(rotation()) * world;
    }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    // Turns the forward axis toward a world point.
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());

    [[nodiscard]] Transform* parent() const { return parent_; }
    // Re-parents (none: a root of the object's scene), appended as the last child. With
    // worldPositionStays the world position, rotation and scale are kept. A parent that is
    // this object or one of its descendants is refused with an error. Activation follows the
    // new parent (OnEnable/OnDisable as needed).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] Transform& root();
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    [[nodiscard]] std::size_t childCount() const { return children_.size(); }
    [[nodiscard]] Transform& GetChild(std::size_t index) const { return *children_.at(index); }
    // A descendant by a '/'-separated path of names ("Body/Hand"), or null.
    [[nodiscard]] Transform* Find(std::string_view path) const;

    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

private:
    friend class GameObject;
    friend class ObjectStore;
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

}  // namespace engine
