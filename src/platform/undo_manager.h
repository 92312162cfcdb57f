#pragma once

// Closure-based undo: every edit registers the closure that takes it back,
// with the object it belongs to as target. Registrations made while one user
// event is handled form one group; the event loop closes it when the event is
// done (on Qt the piece in platform/qt/undo_event_grouping.h does that; tests
// call closeEventGroup()). Undoing a group runs its closures last first; what
// they register forms the redo group, which carries the undone group's name.
// One manager per document; the canvas uses its document's. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavrik {

class UndoManager {
public:
    using Target = const void*;
    using Action = std::function<void()>;

    // What moved the document's change count: a group was closed with at
    // least one action (done), a group was undone or redone, or every
    // action was removed (cleared).
    enum class Change { done, undone, redone, cleared };
    using ChangeObserver = std::function<void(Change)>;

    UndoManager();
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Registers the inverse of an edit. Outside undo and redo it joins the
    // open group (opening the event group when none is open) and clears the
    // redo stack; while undoing it joins the redo group, while redoing the
    // undo group. Dropped while registration is disabled.
    void registerUndo(Target target, Action action);
    // Names the group being built (the one a registration now would join).
    void setActionName(std::string name);

    // Work an undo or redo needs once however many of its closures ask for
    // it, such as a redraw after many per-item steps: while a group runs,
    // the first action given for a key runs after the group's last closure
    // and later ones for that key are dropped; otherwise it runs at once.
    void runOnceAfterGroup(Target key, Action action);

    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    // Nested: registration is on again after as many enables as disables.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

    // Explicit groups, nesting inside the event group; the outermost end
    // pushes the group (an empty group is dropped).
    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return int(openGroups_.size()); }
    // The end of a user event: closes every open group. Safe when none is open.
    void closeEventGroup();

    bool canUndo() const;
    bool canRedo() const;
    // Close the event group first, then run the top group's closures in
    // reverse. Nothing happens when there is nothing to undo or redo.
    void undo();
    void redo();
    // Names of the groups the next undo or redo would run ("" without a name or group).
    std::string undoActionName() const;
    std::string redoActionName() const;
    size_t undoCount() const { return undoStack_.size(); }
    size_t redoCount() const { return redoStack_.size(); }

    // Every action, or every action of one target (groups left empty go).
    void removeAllActions();
    void removeAllActions(Target target);

    // Observers of the change count, called after the stacks have changed.
    // The id removes the observer again.
    uint64_t addChangeObserver(ChangeObserver observer);
    void removeChangeObserver(uint64_t id);

private:
    struct Entry {
        Target target;
        Action action;
    };
    struct Group {
        std::vector<Entry> entries;
        std::string name;
    };

    Group& currentGroup();
    void pushClosed(Group group);
    void runGroup(std::vector<Group>& from, bool asUndo);
    void notify(Change change);

    std::vector<Group> undoStack_;
    std::vector<Group> redoStack_;
    std::vector<Group> openGroups_;
    std::unique_ptr<Group> replay_;  // the group built while undoing or redoing
    std::vector<Entry> afterGroup_;  // what runs once the group being undone or redone is through
    int disabled_ = 0;
    bool undoing_ = false;
    bool redoing_ = false;
    uint64_t nextObserverId_ = 1;
    std::vector<std::pair<uint64_t, ChangeObserver>> observers_;
};

}  // namespace tavrik
