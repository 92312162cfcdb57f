#pragma once

// Observation of properties by key, the way bound controls follow a model:
// an object announces every store of a key with didChangeValue (equal values
// included), and each observer of that key is called. Observers may set other
// properties, add or remove observers (themselves included) while they are
// called; a removed observer is never called again. Main thread only.
//
// Each observable object names its keys in an enumeration of its own
// (DocumentKey for the document), so a key it does not announce fails to build.
//
// Binding keeps a control and a key in step, with a guard so that a value the
// control itself sent does not come back to it and loop.

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace tavrik {

// Ends an observation when it goes away (or on reset()). Movable, not copyable.
class Observation {
public:
    Observation() = default;
    explicit Observation(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Observation(Observation&& other) noexcept : cancel_(std::move(other.cancel_)) { other.cancel_ = nullptr; }
    Observation& operator=(Observation&& other) noexcept;
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    ~Observation() { reset(); }
    void reset();
    bool active() const { return bool(cancel_); }

private:
    std::function<void()> cancel_;
};

// The observers of one object, by key number; ObservableObject types the keys.
class KeyedObservers {
public:
    using Observer = std::function<void()>;

    KeyedObservers();
    ~KeyedObservers();
    KeyedObservers(const KeyedObservers&) = delete;
    KeyedObservers& operator=(const KeyedObservers&) = delete;

    Observation observe(int key, Observer observer);
    void notify(int key);

private:
    struct Entry {
        Observer observer;
        bool alive = true;
    };
    struct Registry {
        std::map<int, std::vector<std::shared_ptr<Entry>>> entries;
    };
    std::shared_ptr<Registry> registry_;
};

template <typename Key>
    requires std::is_enum_v<Key>
class ObservableObject {
public:
    using Observer = KeyedObservers::Observer;

    ObservableObject() = default;
    virtual ~ObservableObject() = default;
    ObservableObject(const ObservableObject&) = delete;
    ObservableObject& operator=(const ObservableObject&) = delete;

    // Calls `observer` after every announced store of `key`. The observation
    // may outlive the object; it is then inert.
    [[nodiscard]] Observation observe(Key key, Observer observer) {
        return observers_.observe(int(key), std::move(observer));
    }
    // Announces a store of `key` to its observers, in the order they came.
    void didChangeValue(Key key) { observers_.notify(int(key)); }

private:
    KeyedObservers observers_;
};

// One observable value with typed observers; every set notifies.
template <typename T>
class Observable {
public:
    using Observer = std::function<void(const T&)>;

    Observable() = default;
    explicit Observable(T value) : value_(std::move(value)) {}

    const T& get() const { return value_; }
    void set(T value) {
        value_ = std::move(value);
        object_.didChangeValue(Key::value);
    }
    [[nodiscard]] Observation observe(Observer observer) {
        return object_.observe(Key::value, [this, observer = std::move(observer)] { observer(value_); });
    }

private:
    enum class Key { value };
    T value_{};
    ObservableObject<Key> object_;
};

// Keeps a control and an observable key in step. The control shows the value
// now and after every store of the key; the control reports its edits with
// controlChanged, which calls the model's setter. While the binding itself
// is storing, the store it causes is not shown back on the control (no loop);
// should the setter have kept a different value, that value is shown once.
template <typename T>
class Binding {
public:
    template <typename Key>
    Binding(ObservableObject<Key>& object, Key key, std::function<T()> get, std::function<void(const T&)> set,
            std::function<void(const T&)> show)
        : get_(std::move(get)), set_(std::move(set)), show_(std::move(show)) {
        observation_ = object.observe(key, [this] {
            if (!updating_) show_(get_());
        });
        show_(get_());
    }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

    void controlChanged(const T& value) {
        if (updating_) return;
        updating_ = true;
        set_(value);
        updating_ = false;
        const T now = get_();
        if (!(now == value)) show_(now);
    }
    void unbind() { observation_.reset(); }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    std::function<void(const T&)> show_;
    Observation observation_;
    bool updating_ = false;
};

}  // namespace tavrik
