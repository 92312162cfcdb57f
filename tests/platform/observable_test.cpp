/*
 * Checks that observers run inside the setter that notifies them, before it returns, and that a
 * callback may add or remove observers while a round is under way. Settings announces a key
 * without its value, so callbacks read the object, while Observable hands the new value over.
 * Binding joins the two directions, carrying model changes to a control and the control's edits
 * back to the model.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/observable.h"

namespace tavrik {
namespace {

// Two properties that announce every store, as the document's do.
enum class Key { a, b };
struct Settings : ObservableObject<Key> {
    int a = 0, b = 0;
    void setA(int v) {
        // The store comes first because observers run inside didChangeValue and read the member:
        // after setA(5) a callback must find 5 here.
        a = v;
        didChangeValue(Key::a);
    }
    void setB(int v) {
        b = v;
        didChangeValue(Key::b);
    }
};

TEST(Observable, EveryStoreNotifiesEqualValuesIncluded) {
    Settings s;
    std::vector<int> seen;
    auto o = s.observe(Key::a, [&] { seen.push_back(s.a); });
    s.setA(3);
    s.setA(3);
    s.setB(4);  // another key: not seen
    EXPECT_EQ(seen, (std::vector<int>{3, 3}));
}

TEST(Observable, ObserverSettingAnotherPropertyReachesItsObservers) {
    Settings s;
    std::vector<std::string> order;
    auto first = s.observe(Key::a, [&] {
        order.push_back("a1");
        // The nested notification finishes before setB returns, so "b=10" lands between "a1" and
        // "a2" instead of waiting for the outer round to end.
        s.setB(s.a * 2);
    });
    auto onB = s.observe(Key::b, [&] { order.push_back("b=" + std::to_string(s.b)); });
    auto second = s.observe(Key::a, [&] { order.push_back("a2"); });
    s.setA(5);
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "b=10", "a2"}));
}

TEST(Observable, ObserversRemovedDuringNotificationAreNotCalledAgain) {
    Settings s;
    int selfCalls = 0, laterCalls = 0, added = 0;
    // All three handles exist before the first observe call, because the callback captures them by
    // reference and changes them while it runs.
    Observation later;
    Observation addedLater;
    Observation self;
    self = s.observe(Key::a, [&] {
        ++selfCalls;
        self.reset();   // itself
        later.reset();  // one not yet called in this round
        addedLater = s.observe(Key::a, [&] { ++added; });  // joins from the next round
    });
    later = s.observe(Key::a, [&] { ++laterCalls; });
    // Round one calls just the first observer, which removes two and adds one; round two finds the
    // added one alone, giving 1, 0 and 1.
    s.setA(1);
    s.setA(2);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(added, 1);
}

TEST(Observable, ObservationOutlivingItsObjectIsInert) {
    Observation o;
    {
        Settings s;
        o = s.observe(Key::a, [] {});
        EXPECT_TRUE(o.active());
    }
    // The object is already destroyed here, so reset must not reach into it.
    o.reset();
    EXPECT_FALSE(o.active());
}

TEST(Observable, TypedValueNotifiesWithTheValue) {
    Observable<std::string> name("x");
    std::vector<std::string> seen;
    auto o = name.observe([&](const std::string& v) { seen.push_back(v); });
    name.set("y");
    name.set("y");
    EXPECT_EQ(seen, (std::vector<std::string>{"y", "y"}));
}

// A control that, like many widgets, reports a programmatic change as an edit.
struct EchoingControl {
    int shown = -1;
    int shows = 0;
    // Null while the Binding is being constructed, because the constructor already calls show with
    // the initial 0.
    Binding<int>* binding = nullptr;
    void show(int v) {
        shown = v;
        ++shows;
        if (binding) binding->controlChanged(v);
    }
};

TEST(Binding, ControlAndModelStayInStepWithoutLooping) {
    Settings s;
    int sets = 0;
    EchoingControl control;
    Binding<int> binding(
        s, Key::a, [&] { return s.a; },
        [&](const int& v) {
            ++sets;
            s.setA(v);
        },
        [&](const int& v) { control.show(v); });
    control.binding = &binding;
    EXPECT_EQ(control.shown, 0);  // shown at once

    s.setA(7);  // the model changes: the control follows, its echo stops at the guard
    EXPECT_EQ(control.shown, 7);
    EXPECT_EQ(sets, 1);

    control.shows = 0;
    binding.controlChanged(9);  // the user edits: the model follows, nothing comes back
    EXPECT_EQ(s.a, 9);
    EXPECT_EQ(control.shows, 0);

    binding.unbind();
    s.setA(1);
    // Still 7, neither 9 nor 1: the edit was not shown back, and after unbind the store no longer
    // reaches the control.
    EXPECT_EQ(control.shown, 7);
}

TEST(Binding, ValueTheSetterKeptDifferentIsShownOnce) {
    Settings s;
    std::vector<int> shown;
    Binding<int> binding(
        s, Key::a, [&] { return s.a; }, [&](const int& v) { s.setA(v > 10 ? 10 : v); },
        [&](const int& v) { shown.push_back(v); });
    // The setter turns 25 into 10, which differs from what the control holds, so 10 is shown; the
    // leading 0 comes from construction.
    binding.controlChanged(25);
    EXPECT_EQ(s.a, 10);
    EXPECT_EQ(shown, (std::vector<int>{0, 10}));
}

}  // namespace
}  // namespace tavrik
