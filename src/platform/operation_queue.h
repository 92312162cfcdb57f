#pragma once

// Background work in place of the desktop platform's operation queues: a
// queue runs operations in priority, then arrival order, on at most a set
// number of threads of its own; operations can be cancelled, waiting or
// running. Creating a queue starts no thread (threads start with the first
// operation); destroying it cancels every operation, waiting or running, and
// joins its threads, so it returns once the running ones reach their next
// cancellation test.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrik {

enum class QueuePriority : int { low = -4, normal = 0, high = 4 };

class Operation {
public:
    virtual ~Operation() = default;
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    bool isFinished() const { return finished_.load(std::memory_order_acquire); }
    QueuePriority queuePriority = QueuePriority::normal;

protected:
    virtual void main() = 0;

private:
    friend class OperationQueue;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
};

class OperationQueue {
public:
    // `qualityOfService` is kept for the record; threads run at normal priority.
    OperationQueue(std::string name, int maxConcurrentOperations, int qualityOfService = -1);
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    const std::string& name() const { return name_; }
    int maxConcurrentOperations() const { return maxConcurrent_; }
    int qualityOfService() const { return qualityOfService_; }

    void addOperation(std::shared_ptr<Operation> operation);
    void addOperation(std::function<void()> block, QueuePriority priority = QueuePriority::normal);
    // Marks operations cancelled: waiting ones never start, running ones see
    // the flag at their next test of isCancelled().
    void cancelAllOperations();
    void cancelOperations(const std::function<bool(const Operation&)>& matching);
    // Blocks until every queued and running operation is done (for tests and shutdown).
    void waitUntilAllOperationsAreFinished();
    size_t operationCount() const;
    int threadCount() const;

private:
    struct Entry {
        std::shared_ptr<Operation> operation;
        uint64_t sequence;
    };
    void work();

    const std::string name_;
    const int maxConcurrent_;
    const int qualityOfService_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Entry> waiting_;  // kept unsorted; the best is picked when taken
    std::vector<std::shared_ptr<Operation>> running_;  // so that cancelling reaches them
    std::vector<std::thread> threads_;
    int idleThreads_ = 0;
    uint64_t nextSequence_ = 0;
    bool stopping_ = false;
};

// Functions posted from any thread to run on the main thread. The program's
// event loop drains it; tests drain it explicitly.
class MainThreadQueue {
public:
    static MainThreadQueue& shared();
    void post(std::function<void()> function);
    // Runs everything posted so far, in order; returns how many ran.
    size_t drain();
    // Called whenever something is posted (the event loop uses it to wake up).
    void setWakeUp(std::function<void()> wakeUp);

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> pending_;
    std::function<void()> wakeUp_;
};

// Runs body(i) for i in [0, count) on a small pool of threads of our own and
// returns when all have finished. The body must be safe to run concurrently.
// A loop started from inside a loop body, or while another loop has the pool,
// runs inline, on the calling thread.
void parallelFor(size_t count, const std::function<void(size_t)>& body);

}  // namespace tavrik
