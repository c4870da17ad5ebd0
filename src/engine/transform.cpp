// World placement through the parent chain, re-parenting and sibling order.
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/object_store.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

namespace {
// Computes world placement on demand by walking up the parent chain, since a transform stores only
// its position, rotation and scale relative to its parent. The world setters convert back into the
// parent's space before storing. Re-parenting and sibling moves edit the parent's child list or,
// for an object without a parent, the scene's root list, and tell the object store about the
// change. Division by a zero scale gives 0 here, which keeps infinities out of the stored values.
float SafeDivide(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
}  // namespace

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // The order is scale, rotate, then move; InverseTransformPoint undoes these steps in reverse.
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // The outermost ancestor is undone first, so the recursion comes before this transform's own
    // step. An axis with scale 0 can't be recovered and yields 0.
    const Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
            SafeDivide(unrotated.z, localScale_.z)};
}

Vector3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& worldPosition) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    // Solves parent * local = world for the local rotation; the inverse has to stand on the left
    // because quaternion products don't commute.
    localRotation_ = parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * worldRotation : worldRotation;
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotations, so it is only approximate when a rotated
    // child sits under an unevenly scaled parent.
    return parent_ != nullptr ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left of the world rotation.
        localRotation_ = localRotation_ * turn;
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // A target at practically the same place gives no direction to face, so the rotation is left
    // alone.
    if (direction.sqrMagnitude() < Vector3::kEpsilon * Vector3::kEpsilon) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform itself, so a transform counts as its own child; SetParent relies on
    // that.
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // Each round takes one name off the path and descends one level, without backtracking: among
    // siblings of the same name only the first is searched. An empty path returns this transform,
    // and "a/" finds the same as "a".
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->gameObject().name() == head) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        const auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    const auto& roots = owner_->scene().roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
}

namespace {
template <typename T>
void MoveWithin(std::vector<T*>& list, T* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    const auto size = static_cast<int>(list.size());
    // The index refers to the list without the item. Moving A to 2 in A, B, C, D first leaves B,
    // C, D and then gives B, C, A, D. A negative or too large index puts the item last.
    const int at = index < 0 || index > size ? size : index;
    list.insert(list.begin() + at, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    owner_->world().objects().NoteHierarchyChange();
    if (parent_ != nullptr) {
        MoveWithin(parent_->children_, this, index);
    } else {
        MoveWithin(owner_->scene().roots_, owner_, index);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& object = *owner_;
    if (newParent == parent_ || object.IsBeingDestroyed()) return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        object.world().log().Write(
            LogLevel::Error, fmt::format("cannot parent '{}' under itself or one of its children", object.name()));
        return;
    }
    // World values must be read before parent_ changes, as they are computed through the old
    // parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    // Fetched while the old links still stand, because scene_ is cleared below for an object that
    // gets a parent.
    Scene& scene = object.scene();
    object.world().objects().NoteHierarchyChange();

    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    } else {
        std::erase(scene.roots_, &object);
    }
    parent_ = newParent;
    if (newParent != nullptr) {
        newParent->children_.push_back(this);
        object.scene_ = nullptr;
    } else {
        scene.roots_.push_back(&object);
        object.scene_ = &scene;
    }
    // The setters now convert through the new parent. A world scale of 6 under a parent scale of 2
    // is stored as 3. Without this block the local values stay and the object may jump in the
    // world.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vector3::one();
        localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
    }
    object.world().objects().RefreshTree(object);
}

}  // namespace engine
