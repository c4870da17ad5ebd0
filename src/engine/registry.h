// Per-world store of objects keyed by type: the world's single instances, its class-wide events
// and its services. Owning entries live as long as the world (or until removed); nothing here is
// a process-wide static, so two worlds never see each other's entries.
//
// Each type gets a small number of its own the first time any world asks for it (the same in
// every world), and an entry sits at that place in a flat table: a look-up is an index, not a
// hash of the type's name, which matters because services and events are looked up all the time.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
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
        const std::size_t key = KeyOf<T>();
        if (key >= entries.size()) entries.resize(key + 1);
        entries[key] = std::move(holder);
        order.push_back(key);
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
        const std::size_t key = KeyOf<T>();
        if (key >= entries.size() || !entries[key]) return nullptr;
        return &static_cast<Holder<T>*>(entries[key].get())->value;
    }
    template <typename T>
    void Remove() {
        const std::size_t key = KeyOf<T>();
        if (key < entries.size()) entries[key].reset();
    }
    // Destroys entries newest first, so later entries may refer to earlier ones.
    void Clear() {
        while (!order.empty()) {
            const std::size_t key = order.back();
            order.pop_back();
            // Taken out of its place before it is destroyed, as an erase did: a destructor that
            // looks its own type up finds nothing.
            std::unique_ptr<HolderBase> entry = std::move(entries[key]);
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

    // Worlds live on several threads at start-up (the content check has one of its own).
    static std::size_t NextKey() {
        static std::atomic<std::size_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    template <typename T>
    static std::size_t KeyOf() {
        static const std::size_t key = NextKey();
        return key;
    }

    std::vector<std::unique_ptr<HolderBase>> entries;
    std::vector<std::size_t> order;
};

}  // namespace engine
