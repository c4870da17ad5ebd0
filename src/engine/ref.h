// Ref<T>: a weak handle to a game object or component, {slot, generation} resolved through its
// world's object table. It reads as none once the object is destroyed (at the end of the frame
// of Destroy), and never resolves to another object that reuses the slot. T may also be an
// interface that components implement.
//
// A Ref must not be resolved after its world is destroyed.
#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a none handle
    Ref(T* target) { Assign(target); }  // NOLINT: implicit, like a pointer
    Ref(T& target) { Assign(&target); }  // NOLINT

    template <typename U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : table_(other.table_), id_(other.id_) {}  // NOLINT

    // The object, or null once it is gone.
    [[nodiscard]] T* Get() const {
        if (table_ == nullptr) return nullptr;
        Object* o = table_->Resolve(id_);
        if (o == nullptr) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o);
        }
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a Ref that reads as none");
        return p;
    }
    T& operator*() const { return *operator->(); }

    void Reset() { *this = Ref(); }
    // The identity, stable for the object's life (also after it is gone).
    [[nodiscard]] ObjectId id() const { return id_; }

    // Equal when both name the same live object, or both read as none.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    template <typename U>
    friend class Ref;

    void Assign(T* target) {
        if (target == nullptr) return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) {
            o = target;
        } else {
            o = dynamic_cast<const Object*>(target);
            assert(o && "a Ref to an interface needs an object that implements it");
            if (o == nullptr) return;
        }
        table_ = &o->table();
        id_ = o->instanceId();
    }

    const ObjectTable* table_ = nullptr;
    ObjectId id_;
};

// A Ref to a derived type or another interface, none when the object is not one.
template <typename To, typename From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine
