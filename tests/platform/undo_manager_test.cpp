/*
 * Runs short scripts against an UndoManager and compares the state they leave with a table row.
 * Model::run turns each step into one call, and Model::set registers a closure that calls set
 * again with the old value, so one path serves change, undo and redo. The closures log their
 * letter in `ran`, while an observer keeps the change count and the letters of `changes`. The
 * tests after the table cover what a script cannot express: the state flags, an observer that
 * removes itself and deferred work.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "platform/undo_manager.h"

namespace tavrik {
namespace {

// A model of one-letter variables whose setter registers its own inverse,
// as the document's setters do: undoing a change registers the redo.
struct Model {
    UndoManager undo;
    std::map<char, int> values;
    std::string ran;  // the variables whose undo closures ran, in order
    int changeCount = 0;
    std::string changes;  // d(one), u(ndone), r(edone), c(leared)

    Model() {
        // This observer and the undo closures hold `this`, so a Model has to stay at the address
        // where it was built.
        undo.addChangeObserver([this](UndoManager::Change c) {
            switch (c) {
            case UndoManager::Change::done:
                ++changeCount, changes += 'd';
                break;
            case UndoManager::Change::redone:
                ++changeCount, changes += 'r';
                break;
            case UndoManager::Change::undone:
                // Undo counts down: "a=1 . b=2 . u" goes 1, 2, 1.
                --changeCount, changes += 'u';
                break;
            case UndoManager::Change::cleared:
                changeCount = 0, changes += 'c';
                break;
            }
        });
    }

    static UndoManager::Target target(char k) {
        // Only the addresses matter, the chars are not read. Being static, they give a letter the
        // same target in every Model; k must lie in 'a' to 'z'.
        static const char targets[26] = {};
        return &targets[k - 'a'];
    }

    void set(char k, int v) {
        // An unknown variable is created as 0 here, so undoing its first change leaves "a=0" and
        // does not remove it.
        const int old = values[k];
        // `old` is captured by value before the assignment below. For "a=1 . u r" the first
        // closure holds 0; run by undo, it sets a to 0 and registers one holding 1, which redo
        // then runs.
        undo.registerUndo(target(k), [this, k, old] {
            ran += k;
            set(k, old);
        });
        // No name is set while undoing, so the redo keeps the name of the group undone.
        if (!undo.isUndoing()) undo.setActionName(std::string("Set ") + k);
        values[k] = v;
    }

    // Steps: "a=1" sets, "." ends the event, "u"/"r" undo/redo, "-"/"+"
    // disable/enable registration, "(" / ")" an explicit group, "xa"
    // removes a's actions, "X" every action, "n:Name" names the group.
    void run(const std::string& script) {
        std::istringstream in(script);
        // Steps are split at white space, so brackets need spaces around them and a name after
        // "n:" cannot contain one.
        for (std::string step; in >> step;) {
            // Tested first, so "x=1" sets x and is not taken for a removal.
            if (step.size() >= 3 && step[1] == '=') {
                set(step[0], std::stoi(step.substr(2)));
            } else if (step == ".") {
                undo.closeEventGroup();
            } else if (step == "u") {
                undo.undo();
            } else if (step == "r") {
                undo.redo();
            } else if (step == "-") {
                undo.disableUndoRegistration();
            } else if (step == "+") {
                undo.enableUndoRegistration();
            } else if (step == "(") {
                undo.beginUndoGrouping();
            } else if (step == ")") {
                undo.endUndoGrouping();
            } else if (step.size() == 2 && step[0] == 'x') {
                undo.removeAllActions(target(step[1]));
            } else if (step == "X") {
                undo.removeAllActions();
            } else if (step.rfind("n:", 0) == 0) {
                undo.setActionName(step.substr(2));
            } else {
                // Not fatal: the remaining steps still run, so further failures may follow from
                // this one.
                ADD_FAILURE() << "unknown step " << step;
            }
        }
    }

    std::string valuesText() const {
        std::string out;
        // The map is sorted by key, so the text does not depend on the order in which variables
        // were set.
        for (const auto& [k, v] : values) {
            if (!out.empty()) out += ' ';
            out += k;
            out += '=';
            out += std::to_string(v);
        }
        return out;
    }
};

// The expectations describe the state after the whole script. Neighbouring fields share a type, so
// values swapped in a row still compile.
struct Case {
    const char* what;
    const char* script;
    const char* values;
    const char* ran;
    const char* undoName;
    const char* redoName;
    int changeCount;
    const char* changes;
};

class UndoSequence : public ::testing::TestWithParam<Case> {};

TEST_P(UndoSequence, EndsAsExpected) {
    const Case& c = GetParam();
    Model m;
    m.run(c.script);
    EXPECT_EQ(m.valuesText(), c.values) << c.what;
    EXPECT_EQ(m.ran, c.ran) << c.what;
    EXPECT_EQ(m.undo.undoActionName(), c.undoName) << c.what;
    EXPECT_EQ(m.undo.redoActionName(), c.redoName) << c.what;
    EXPECT_EQ(m.changeCount, c.changeCount) << c.what;
    EXPECT_EQ(m.changes, c.changes) << c.what;
}

// In "a=1 . b=2 . xb u" the removal empties the second group, which goes without a letter in
// `changes`. The undo then reaches a: a=0, b stays 2, "ddu", and the count is 1 + 1 - 1 = 1.
const Case kCases[] = {
    {"one event is one group, undone last first", "a=1 b=2 . u", "a=0 b=0", "ba", "", "Set b", 0, "du"},
    {"two events are two groups", "a=1 . b=2 . u", "a=1 b=0", "b", "Set a", "Set b", 1, "ddu"},
    {"undo closes the open event group first", "a=1 b=2 u", "a=0 b=0", "ba", "", "Set b", 0, "du"},
    {"the redo carries the undone group's name", "a=1 . u", "a=0", "a", "", "Set a", 0, "du"},
    {"redo restores and is undoable again", "a=1 . u r", "a=1", "aa", "Set a", "", 1, "dur"},
    {"undo, redo, undo", "a=1 . u r u", "a=0", "aaa", "", "Set a", 0, "duru"},
    {"a new action clears the redo stack", "a=1 . u b=2 .", "a=0 b=2", "a", "Set b", "", 1, "dud"},
    {"a registration inside undo or redo does not clear redo", "a=1 . b=2 . u u r r", "a=1 b=2", "baab", "Set b",
     "", 2, "dduurr"},
    {"nested disabling needs as many enables", "- - a=1 + b=2 + c=3 . u", "a=1 b=2 c=0", "c", "", "Set c", 0,
     "du"},
    {"an enable without a disable changes nothing", "+ a=1 . u", "a=0", "a", "", "Set a", 0, "du"},
    {"removal by target leaves the others", "a=1 b=2 . xa u", "a=1 b=0", "b", "", "Set b", 0, "du"},
    {"a group emptied by removal goes", "a=1 . b=2 . xb u", "a=0 b=2", "a", "", "Set a", 1, "ddu"},
    {"removing every action", "a=1 . b=2 . X u", "a=1 b=2", "", "", "", 0, "ddc"},
    {"explicit groups nest into one", "( a=1 ( b=2 ) c=3 ) u", "a=0 b=0 c=0", "cba", "", "Set c", 0, "du"},
    {"an explicit group inside the event group", "a=1 ( b=2 ) . u", "a=0 b=0", "ba", "", "Set b", 0, "du"},
    {"an empty event makes no change", ". . u", "", "", "", "", 0, ""},
    {"the group keeps the last name set", "a=1 n:Paint .", "a=1", "", "Paint", "", 1, "d"},
    {"change count goes down and up", "a=1 . b=2 . u u r", "a=1 b=0", "baa", "Set a", "Set b", 1, "dduur"},
    {"undo with nothing to undo", "u r", "", "", "", "", 0, ""},
};

// Each row becomes a test of its own, numbered by its place in the table; `what` names it in a
// failure.
INSTANTIATE_TEST_SUITE_P(Table, UndoSequence, ::testing::ValuesIn(kCases));

TEST(UndoManager, StateWhileUndoingAndRedoing) {
    UndoManager undo;
    std::string seen;
    // A named std::function, because the closure has to refer to itself to register again.
    std::function<void()> step = [&] {
        seen += undo.isUndoing() ? 'U' : (undo.isRedoing() ? 'R' : '-');
        // Gives the redo something to run; without it `seen` would end as "U".
        undo.registerUndo(nullptr, step);
    };
    undo.registerUndo(nullptr, step);
    undo.closeEventGroup();
    EXPECT_TRUE(undo.canUndo());
    undo.undo();
    undo.redo();
    EXPECT_EQ(seen, "UR");
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_FALSE(undo.isRedoing());
}

TEST(UndoManager, ObserverRemovesItself) {
    UndoManager undo;
    int calls = 0;
    // Declared ahead of the observer that captures it, and filled only when addChangeObserver
    // returns.
    uint64_t id = 0;
    id = undo.addChangeObserver([&](UndoManager::Change) {
        ++calls;
        // The removal happens while the manager is calling this very observer.
        undo.removeChangeObserver(id);
    });
    undo.registerUndo(nullptr, [] {});
    undo.closeEventGroup();
    undo.undo();
    // Closing the group makes the one call; the undo after it must add none.
    EXPECT_EQ(calls, 1);
}

// Work asked for by many closures of one undo runs once, after them and
// still inside the undo; outside undo and redo it runs at once.
TEST(UndoManager, RunOnceAfterGroupRunsAfterTheLastClosure) {
    Model m;
    std::string log;
    const auto step = [&](char k) {
        // k is copied because the parameter is gone by the time the closure runs.
        m.undo.registerUndo(Model::target(k), [&, k] {
            log += k;
            // All three closures pass the same key, &log, so their requests become one.
            m.undo.runOnceAfterGroup(&log, [&] {
                log += '!';
                m.undo.registerUndo(Model::target('z'), [&] { log += 'z'; });
            });
        });
    };
    step('a');
    step('b');
    step('c');
    m.undo.closeEventGroup();
    m.undo.undo();
    // The closures run last first, then the shared work once.
    EXPECT_EQ(log, "cba!");
    ASSERT_TRUE(m.undo.canRedo());
    log.clear();
    m.undo.redo();  // the redo holds what the deferred work registered
    // Only z, since the closures of a, b and c registered nothing themselves during the undo.
    EXPECT_EQ(log, "z");
    log.clear();
    // The key was already used in the undo above, and that must not hold this call back.
    m.undo.runOnceAfterGroup(&log, [&] { log += "now"; });
    EXPECT_EQ(log, "now");
}

}  // namespace
}  // namespace tavrik
