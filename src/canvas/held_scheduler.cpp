/*
 * Operations pile up in a list until runAll hands them to a queue, blocks until they finish and
 * calls the ready callback on its own caller's thread.
 */
#include "canvas/held_scheduler.h"

namespace tavrik {

void HeldScheduler::addOperation(std::shared_ptr<Operation> operation) { held_.push_back(std::move(operation)); }

// Cancelled operations stay in the list, and in heldCount, until the next runAll.
void HeldScheduler::cancelAllOperations() {
    for (auto& op : held_) op->cancel();
}

void HeldScheduler::cancelOperations(const std::function<bool(const Operation&)>& matching) {
    for (auto& op : held_)
        if (matching(*op)) op->cancel();
}

size_t HeldScheduler::runAll() {
    if (!queue_) queue_ = std::make_unique<OperationQueue>("Held neighbor queue", 1);
    size_t ran = 0;
    auto batch = std::move(held_);
    held_.clear();
    for (auto& op : batch) {
        if (!op->isCancelled()) ++ran;
        queue_->addOperation(op);
    }
    queue_->waitUntilAllOperationsAreFinished();
    if (ran && ready_) ready_();
    return ran;
}

}  // namespace tavrik
