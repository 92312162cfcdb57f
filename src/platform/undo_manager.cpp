/*
 * Keeps undo and redo as two stacks of closure groups. Registrations reach a group through
 * currentGroup(), and closing the outermost open group moves it to the undo stack. undo() and
 * redo() close the open groups, then runGroup() pops one group, runs it backwards and collects
 * what its closures register in replay_, which goes on the opposite stack.
 */
#include "platform/undo_manager.h"

#include <algorithm>

namespace tavrik {

UndoManager::UndoManager() = default;
UndoManager::~UndoManager() = default;

UndoManager::Group& UndoManager::currentGroup() {
    // A replay comes before open groups, so a begin and end pair inside a running closure gets no
    // entries and is dropped when it closes.
    if (replay_) return *replay_;
    if (openGroups_.empty()) openGroups_.emplace_back();  // the event group
    return openGroups_.back();
}

void UndoManager::registerUndo(Target target, Action action) {
    if (disabled_ > 0 || !action) return;
    // A new edit makes the redo groups stale. Closures run by redo() register too, and must not
    // wipe the redo groups still waiting.
    if (!undoing_ && !redoing_ && !redoStack_.empty()) redoStack_.clear();
    currentGroup().entries.push_back({target, std::move(action)});
}

void UndoManager::runOnceAfterGroup(Target key, Action action) {
    if (!action) return;
    if (!undoing_ && !redoing_) {
        action();
        return;
    }
    for (const Entry& e : afterGroup_)
        if (e.target == key) return;
    afterGroup_.push_back({key, std::move(action)});
}

void UndoManager::setActionName(std::string name) {
    if (disabled_ > 0) return;
    currentGroup().name = std::move(name);
}

void UndoManager::disableUndoRegistration() { ++disabled_; }

void UndoManager::enableUndoRegistration() {
    if (disabled_ > 0) --disabled_;
}

void UndoManager::beginUndoGrouping() { openGroups_.emplace_back(); }

void UndoManager::endUndoGrouping() {
    if (openGroups_.empty()) return;
    Group group = std::move(openGroups_.back());
    openGroups_.pop_back();
    if (openGroups_.empty()) {
        pushClosed(std::move(group));
        return;
    }
    // An inner group folds into the one around it; its name wins when it has one.
    Group& outer = openGroups_.back();
    // Appending keeps the order of the edits: outer A with inner B and C becomes A, B, C and is
    // undone as C, B, A.
    for (auto& e : group.entries) outer.entries.push_back(std::move(e));
    if (!group.name.empty()) outer.name = std::move(group.name);
}

void UndoManager::closeEventGroup() {
    while (!openGroups_.empty()) endUndoGrouping();
}

void UndoManager::pushClosed(Group group) {
    // A group that was only named ends here too, without telling the observers.
    if (group.entries.empty()) return;
    undoStack_.push_back(std::move(group));
    notify(Change::done);
}

bool UndoManager::canUndo() const {
    if (!undoStack_.empty()) return true;
    // Open groups count because undo() closes them before it looks at the stack.
    return std::any_of(openGroups_.begin(), openGroups_.end(), [](const Group& g) { return !g.entries.empty(); });
}

bool UndoManager::canRedo() const { return !redoStack_.empty(); }

void UndoManager::runGroup(std::vector<Group>& from, bool asUndo) {
    if (from.empty() || undoing_ || redoing_) return;
    // Moved out and popped before it runs, so a closure that changes the stacks cannot destroy the
    // entries being run.
    Group group = std::move(from.back());
    from.pop_back();
    replay_ = std::make_unique<Group>();
    replay_->name = group.name;
    (asUndo ? undoing_ : redoing_) = true;
    for (auto it = group.entries.rbegin(); it != group.entries.rend(); ++it) it->action();
    // Still within the undo or redo: what they register joins the inverse.
    for (size_t i = 0; i < afterGroup_.size(); ++i) {
        // An action may add others through runOnceAfterGroup(), which can reallocate the vector;
        // hence the index, the size read on each pass and the move into a local. The entry's key
        // stays, so a repeat for it is still dropped.
        Action action = std::move(afterGroup_[i].action);
        action();
    }
    afterGroup_.clear();
    (asUndo ? undoing_ : redoing_) = false;
    Group inverse = std::move(*replay_);
    replay_.reset();
    // When the closures registered nothing there is no inverse to push, but observers are still
    // told.
    if (!inverse.entries.empty()) (asUndo ? redoStack_ : undoStack_).push_back(std::move(inverse));
    notify(asUndo ? Change::undone : Change::redone);
}

void UndoManager::undo() {
    closeEventGroup();
    runGroup(undoStack_, true);
}

void UndoManager::redo() {
    closeEventGroup();
    runGroup(redoStack_, false);
}

std::string UndoManager::undoActionName() const { return undoStack_.empty() ? std::string() : undoStack_.back().name; }

std::string UndoManager::redoActionName() const { return redoStack_.empty() ? std::string() : redoStack_.back().name; }

void UndoManager::removeAllActions() {
    undoStack_.clear();
    redoStack_.clear();
    openGroups_.clear();
    notify(Change::cleared);
}

void UndoManager::removeAllActions(Target target) {
    auto strip = [target](std::vector<Group>& stack) {
        for (auto& g : stack)
            std::erase_if(g.entries, [target](const Entry& e) { return e.target == target; });
    };
    strip(openGroups_);
    strip(undoStack_);
    strip(redoStack_);
    // Only closed groups are dropped when empty; open ones stay, as their endUndoGrouping() calls
    // are still to come.
    std::erase_if(undoStack_, [](const Group& g) { return g.entries.empty(); });
    std::erase_if(redoStack_, [](const Group& g) { return g.entries.empty(); });
}

uint64_t UndoManager::addChangeObserver(ChangeObserver observer) {
    const uint64_t id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void UndoManager::removeChangeObserver(uint64_t id) {
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void UndoManager::notify(Change change) {
    const auto observers = observers_;  // an observer may remove itself
    for (const auto& o : observers) o.second(change);
}

}  // namespace tavrik
