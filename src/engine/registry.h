// Per-world store of objects keyed by type: the world's single instances, its class-wide events
// and its services. Owning entries live as long as the world (or until removed); nothing here is
// a process-wide static, so two worlds never see each other's entries.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    ~Registry() { Clear(); }

    // Creates (or replaces) the entry of type T.
    template <typename T, typename... A>
    T& Emplace(A&&... args) {
        auto holder = std::make_unique<Holder<T>>(std::forward<A>(args)...);
        T& ref = holder->value;
        entries[std::type_index(typeid(T))] = std::move(holder);
        order.push_back(std::type_index(typeid(T)));
        return ref;
    }
    // The entry of type T, default-constructed on first use.
    template <typename T>
    T& GetOrCreate() {
        if (T* found = Find<T>()) return *found;
        return Emplace<T>();
    }
    // The entry of type T, or null.
    template <typename T>
    [[nodiscard]] T* Find() const {
        auto it = entries.find(std::type_index(typeid(T)));
        return it == entries.end() ? nullptr : &static_cast<Holder<T>*>(it->second.get())->value;
    }
    template <typename T>
    void Remove() {
        entries.erase(std::type_index(typeid(T)));
    }
    // Destroys entries newest first, so later entries may refer to earlier ones.
    void Clear() {
        while (!order.empty()) {
            auto key = order.back();
            order.pop_back();
            entries.erase(key);
        }
        entries.clear();
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename T>
    struct Holder final : HolderBase {
        template <typename... A>
        explicit Holder(A&&... args) : value(std::forward<A>(args)...) {}
        T value;
    };
    std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> entries;
    std::vector<std::type_index> order;
};

}  // namespace engine
