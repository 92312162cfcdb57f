// The production scheduler of the neighbour search, and the tool strip's identifier.

#include <atomic>

#include "canvas/canvas_types.h"
#include "platform/touch_bar.h"
#include "tiling/operations.h"

namespace tavrik {

const std::string& TouchBarItem::identifier() {
    static const auto* id = new std::string(touch::bundleIdentifier(".TouchBarItem"));
    return *id;
}

namespace {

class QueueScheduler : public NeighborScheduler {
public:
    void addOperation(std::shared_ptr<Operation> operation) override {
        auto& queue = operations_.neighborQueue();
        queue.addOperation(std::move(operation));
        // One announcement per burst of operations: a mouse move queues several at once.
        if (ready_ && !announcing_->exchange(true)) {
            auto flag = announcing_;
            auto ready = ready_;
            queue.addOperation(
                [flag, ready] {
                    flag->store(false);
                    MainThreadQueue::shared().post(ready);
                },
                QueuePriority(-8));  // after everything queued before it, also the low-priority group searches
        }
    }
    void cancelAllOperations() override {
        operations_.neighborQueue().cancelAllOperations();
        announcing_->store(false);
    }
    void cancelOperations(const std::function<bool(const Operation&)>& matching) override {
        operations_.neighborQueue().cancelOperations(matching);
    }
    void setResultsReady(std::function<void()> ready) override { ready_ = std::move(ready); }

private:
    Operations operations_;
    std::function<void()> ready_;
    std::shared_ptr<std::atomic<bool>> announcing_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

std::unique_ptr<NeighborScheduler> makeQueueScheduler() { return std::make_unique<QueueScheduler>(); }

}  // namespace tavrik
