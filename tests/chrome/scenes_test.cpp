/*
 * Checks that a SceneRegistry makes a new object from a named factory at each request, and that
 * misuse ends the process with a message. registry() supplies one ContentController subclass and
 * one bare QObject, so the typed lookup has a scene that fits and one that does not.
 */
#include "chrome/scenes.h"

#include <gtest/gtest.h>

#include "chrome/popover.h"

namespace tavrik::chrome {
namespace {

class CountView : public ContentController {};

SceneRegistry registry() {
    SceneRegistry r;
    r.add("Count View Controller", [] { return std::make_unique<CountView>(); });
    r.add("Plain", [] { return std::make_unique<QObject>(); });
    return r;
}

TEST(Scenes, MakeANewControllerEachTime) {
    const SceneRegistry r = registry();
    EXPECT_TRUE(r.contains("Count View Controller"));
    EXPECT_FALSE(r.contains("Missing"));
    auto a = r.instantiateAs<CountView>("Count View Controller");
    auto b = r.instantiateAs<ContentController>("Count View Controller");
    ASSERT_TRUE(a && b);
    // Both pointers are brought to their common QObject base, so the comparison is between
    // addresses of the same kind.
    EXPECT_NE(static_cast<QObject*>(a.get()), static_cast<QObject*>(b.get()));
    // Returns normally because both names are registered; a missing one would end the process
    // here.
    r.require({"Count View Controller", "Plain"});
}

TEST(ScenesDeathTest, ProgrammingErrorsStop) {
    const SceneRegistry r = registry();
    EXPECT_DEATH(r.require({"Plain", "Rotate View Controller"}), "scene \"Rotate View Controller\" is not registered");
    EXPECT_DEATH(r.instantiate("Missing"), "scene \"Missing\" is not registered");
    EXPECT_DEATH(r.instantiateAs<CountView>("Plain"), "scene \"Plain\" is not of the expected class");
    EXPECT_DEATH(registry().add("Plain", [] { return std::make_unique<QObject>(); }), "registered twice");
    // The whole block runs in the death test's child process, including the registration of the
    // factory that returns null.
    EXPECT_DEATH(
        {
            SceneRegistry empty;
            empty.add("Nothing", [] { return std::unique_ptr<QObject>(); });
            empty.instantiate("Nothing");
        },
        "made nothing");
}

}  // namespace
}  // namespace tavrik::chrome
