/*
 * Keeps a map from scene names to factories and calls the factory at each request. Scenes are
 * added first, may then be checked together with require, and are instantiated by name after that.
 * A broken rule ends in failScene, which does not return, so the code after each check relies on
 * the check having passed.
 */
#include "chrome/scenes.h"

namespace tavrik::chrome {

SceneRegistry& SceneRegistry::main() {
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::failScene(std::string_view name, std::string_view what) {
    const std::string message = "scene \"" + std::string(name) + "\" " + std::string(what);
    ::tavrik::checkFailed(__FILE__, __LINE__, "scene", message.c_str());
}

void SceneRegistry::add(std::string name, Factory factory) {
    if (!factory) failScene(name, "has no factory");
    // Checked before emplace, which would otherwise keep the first factory and silently drop the
    // new one.
    if (factories_.contains(name)) failScene(name, "is registered twice");
    factories_.emplace(std::move(name), std::move(factory));
}

std::unique_ptr<QObject> SceneRegistry::instantiate(std::string_view name) const {
    const auto found = factories_.find(name);
    if (found == factories_.end()) failScene(name, "is not registered");
    std::unique_ptr<QObject> object = found->second();
    if (!object) failScene(name, "made nothing");
    return object;
}

void SceneRegistry::require(std::initializer_list<std::string_view> names) const {
    for (std::string_view name : names)
        if (!contains(name)) failScene(name, "is not registered");
}

}  // namespace tavrik::chrome
