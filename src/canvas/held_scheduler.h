#pragma once

// A scheduler that holds the neighbour operations until asked to run them,
// for tests and benchmarks that decide when the background search happens.

#include <memory>
#include <vector>

#include "canvas/canvas_types.h"
#include "platform/operation_queue.h"

namespace tavrik {

class HeldScheduler : public NeighborScheduler {
public:
    // Runs the held operations that are not cancelled, in queue order
    // (priority, then arrival), on a worker thread, waits for them, then
    // announces the results as the production scheduler does. Returns how many ran.
    size_t runAll();
    // Drops everything held, as a closed window would.
    size_t heldCount() const { return held_.size(); }
    const std::vector<std::shared_ptr<Operation>>& held() const { return held_; }

    void addOperation(std::shared_ptr<Operation> operation) override;
    void cancelAllOperations() override;
    void cancelOperations(const std::function<bool(const Operation&)>& matching) override;
    void setResultsReady(std::function<void()> ready) override { ready_ = std::move(ready); }

private:
    std::vector<std::shared_ptr<Operation>> held_;
    std::function<void()> ready_;
    std::unique_ptr<OperationQueue> queue_;
};

}  // namespace tavrik
