#include "platform/operation_queue.h"

#include <algorithm>

#include "platform/check.h"

namespace tavrik {

namespace {

struct BlockOperation : Operation {
    std::function<void()> block;
    explicit BlockOperation(std::function<void()> b) : block(std::move(b)) {}
    void main() override { block(); }
};

}  // namespace

OperationQueue::OperationQueue(std::string name, int maxConcurrentOperations, int qualityOfService)
    : name_(std::move(name)), maxConcurrent_(std::max(1, maxConcurrentOperations)), qualityOfService_(qualityOfService) {}

OperationQueue::~OperationQueue() {
    {
        std::lock_guard lock(mutex_);
        // The main thread closing a window waits only for the running
        // operations' next cancellation test, never for their whole work.
        for (auto& e : waiting_) e.operation->cancel();
        for (auto& op : running_) op->cancel();
        waiting_.clear();
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    TAVRIK_CHECK(operation != nullptr, "no operation to queue");
    std::lock_guard lock(mutex_);
    TAVRIK_CHECK(!stopping_, "queueing on a queue that is going away");
    waiting_.push_back({std::move(operation), nextSequence_++});
    if (idleThreads_ == 0 && int(threads_.size()) < maxConcurrent_) {
        threads_.emplace_back([this] { work(); });
    } else {
        wake_.notify_one();
    }
}

void OperationQueue::addOperation(std::function<void()> block, QueuePriority priority) {
    auto op = std::make_shared<BlockOperation>(std::move(block));
    op->queuePriority = priority;
    addOperation(std::move(op));
}

void OperationQueue::cancelAllOperations() {
    cancelOperations([](const Operation&) { return true; });
}

void OperationQueue::cancelOperations(const std::function<bool(const Operation&)>& matching) {
    std::lock_guard lock(mutex_);
    // Waiting operations are skipped when their turn comes; running ones stop
    // at their next test of the flag.
    for (auto& e : waiting_)
        if (matching(*e.operation)) e.operation->cancel();
    for (auto& op : running_)
        if (matching(*op)) op->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && running_.empty(); });
}

size_t OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return waiting_.size() + running_.size();
}

int OperationQueue::threadCount() const {
    std::lock_guard lock(mutex_);
    return int(threads_.size());
}

void OperationQueue::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleThreads_;
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        --idleThreads_;
        if (stopping_) return;
        // Highest priority first, then the earliest queued.
        auto best = std::min_element(waiting_.begin(), waiting_.end(), [](const Entry& a, const Entry& b) {
            if (a.operation->queuePriority != b.operation->queuePriority)
                return int(a.operation->queuePriority) > int(b.operation->queuePriority);
            return a.sequence < b.sequence;
        });
        std::shared_ptr<Operation> op = std::move(best->operation);
        waiting_.erase(best);
        running_.push_back(op);
        lock.unlock();
        if (!op->isCancelled()) op->main();  // cancelled before it started: nothing at all
        op->finished_.store(true, std::memory_order_release);
        lock.lock();
        running_.erase(std::find(running_.begin(), running_.end(), op));
        lock.unlock();
        op.reset();  // released outside the lock: an operation's destructor may do anything
        lock.lock();
        if (waiting_.empty() && running_.empty()) idle_.notify_all();
    }
}

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> function) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(function));
        wake = wakeUp_;
    }
    if (wake) wake();
}

size_t MainThreadQueue::drain() {
    size_t ran = 0;
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return ran;
            next = std::move(pending_.front());
            pending_.pop_front();
        }
        next();
        ++ran;
    }
}

void MainThreadQueue::setWakeUp(std::function<void()> wakeUp) {
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

namespace {

// A fixed pool for parallelFor: started on first use, one thread per core
// beyond the caller, who works too.
class LoopPool {
public:
    static LoopPool& shared() {
        static LoopPool pool;
        return pool;
    }

    void run(size_t count, const std::function<void(size_t)>& body) {
        if (count == 0) return;
        // One loop uses the pool at a time. A loop inside a loop body, or one
        // started while another holds the pool, runs on its caller's thread:
        // waiting for the pool could wait for a loop that waits on this caller.
        std::unique_lock<std::mutex> callers(callerMutex_, std::defer_lock);
        if (insideBody_ || threads_.empty() || count == 1 || !callers.try_lock()) {
            for (size_t i = 0; i < count; ++i) body(i);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            body_ = &body;
            count_ = count;
            // Work is taken in chunks, so that small bodies do not all contend for the counter.
            chunk_ = std::max<size_t>(1, count / ((threads_.size() + 1) * 16));
            next_.store(0);
            open_ = true;
            ++round_;
        }
        wake_.notify_all();
        drainWork();
        // Only the threads that joined the loop are waited for: on a busy
        // machine a woken thread may get a core long after the work is done,
        // and the caller need not wait for it to find nothing left.
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return active_ == 0; });
        open_ = false;
        body_ = nullptr;
    }

    ~LoopPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

private:
    LoopPool() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 1; i < std::min(cores, 16u); ++i) threads_.emplace_back([this] { work(); });
    }

    void drainWork() {
        insideBody_ = true;
        struct Leave {
            ~Leave() { insideBody_ = false; }
        } leave;
        for (;;) {
            const size_t first = next_.fetch_add(chunk_);
            if (first >= count_) return;
            const size_t last = std::min(count_, first + chunk_);
            for (size_t i = first; i < last; ++i) (*body_)(i);
        }
    }

    void work() {
        uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
            if (!open_) continue;  // that loop has finished without this thread
            ++active_;
            lock.unlock();
            drainWork();
            lock.lock();
            if (--active_ == 0) done_.notify_all();
        }
    }

    static thread_local bool insideBody_;
    std::mutex callerMutex_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(size_t)>* body_ = nullptr;
    size_t count_ = 0;
    size_t chunk_ = 1;
    std::atomic<size_t> next_{0};
    int active_ = 0;     // threads inside the current loop's work
    bool open_ = false;  // a loop is running and threads may still join it
    uint64_t round_ = 0;
    bool stopping_ = false;
};

thread_local bool LoopPool::insideBody_ = false;

}  // namespace

void parallelFor(size_t count, const std::function<void(size_t)>& body) { LoopPool::shared().run(count, body); }

}  // namespace tavrik
