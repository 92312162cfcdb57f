/*
 * Keeps a list of entries per action name, sorted by responder, and answers each query from the
 * front entry alone. When that entry's validator refuses an item, no later responder is asked.
 */
#include "platform/qt/action_router.h"

#include <QAction>

#include <algorithm>

namespace tavrik {

void ActionRouter::add(const QString& action, Responder responder, Perform perform, Validate validate) {
    auto& list = entries_[action];
    // Asked in responder order; the later of two equal responders first.
    const auto at = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.responder >= responder; });
    // With window and application listed, a second window entry lands at index 0 and hides the
    // first, which stays in the list.
    list.insert(at, Entry{responder, std::move(perform), std::move(validate)});
}

const ActionRouter::Entry* ActionRouter::first(const QString& action) const {
    const auto it = entries_.find(action);
    if (it == entries_.end() || it->second.empty()) return nullptr;
    return &it->second.front();
}

void ActionRouter::setEventHooks(std::function<void()> begin, std::function<void()> end) {
    begin_ = std::move(begin);
    end_ = std::move(end);
}

bool ActionRouter::handles(const QString& action) const { return first(action) != nullptr; }

bool ActionRouter::validate(QAction* item) const {
    const Entry* entry = first(actionName(item));
    if (!entry) return false;
    return !entry->validate || entry->validate(item);
}

bool ActionRouter::perform(const QString& action, QAction* sender) const {
    const Entry* entry = first(action);
    if (!entry) return false;
    // A null sender skips validation, so the action runs unchecked.
    if (entry->validate && sender && !entry->validate(sender)) return false;
    // Reached only once validation has passed, so a refused action triggers neither hook.
    if (begin_) begin_();
    if (entry->perform) entry->perform(sender);
    if (end_) end_();
    return true;
}

QString actionName(const QAction* item) { return item ? item->property("tavrikAction").toString() : QString(); }
// A tag of 0 can also mean no item, or data that does not convert to a number.
long long actionTag(const QAction* item) { return item ? item->data().toLongLong() : 0; }

}  // namespace tavrik
