#pragma once

// Scenes: named factories of the window chrome's controllers, registered in
// code. Asking for a scene that is not registered, or for one of another
// class than expected, is a programming error; `require` checks a list of
// names once at start so such an error stops the program before any window.

#include <QObject>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/check.h"

namespace tavrik::chrome {

class SceneRegistry {
public:
    using Factory = std::function<std::unique_ptr<QObject>()>;

    // The application's scenes (the main set of the window chrome).
    static SceneRegistry& main();

    // Registering a name twice is a programming error.
    void add(std::string name, Factory factory);
    bool contains(std::string_view name) const { return factories_.contains(name); }

    std::unique_ptr<QObject> instantiate(std::string_view name) const;

    template <class T>
    std::unique_ptr<T> instantiateAs(std::string_view name) const {
        std::unique_ptr<QObject> object = instantiate(name);
        T* typed = dynamic_cast<T*>(object.get());
        if (!typed) failScene(name, "is not of the expected class");
        object.release();
        return std::unique_ptr<T>(typed);
    }

    // Stops the program naming the first of these scenes that is missing.
    void require(std::initializer_list<std::string_view> names) const;

private:
    [[noreturn]] static void failScene(std::string_view name, std::string_view what);
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace tavrik::chrome
