/*
 * Runs the operation queue, the main-thread queue and parallelFor on real threads, with promises,
 * futures and condition variables fixing the order of events instead of sleeps. Several queue
 * tests first occupy a single worker, with a gated operation or one that spins until cancelled,
 * then queue or cancel the operations under study and let the worker go. Results are read after a
 * wait, a join or the queue's destruction, since the operations write to the test's locals. The
 * parallelFor tests keep one atomic counter per index, so a skipped or repeated index shows.
 */
#include "platform/operation_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <set>

namespace tavrik {
namespace {

// Holds the queue's only thread until released, so that what is queued
// behind it waits and its order can be seen.
struct Gate {
    std::promise<void> open;
    // Initialised from open, so it must stay declared after it. A promise gives out its future
    // just once; the shared form can be copied into a waiting lambda.
    std::shared_future<void> opened = open.get_future().share();
};

struct Recorder : Operation {
    // Neither pointer is owned: the test keeps the log and the mutex alive until the last recorder
    // has run.
    std::vector<int>* log;
    std::mutex* mutex;
    int id;
    Recorder(std::vector<int>* l, std::mutex* m, int i, QueuePriority p) : log(l), mutex(m), id(i) { queuePriority = p; }
    void main() override {
        std::lock_guard lock(*mutex);
        log->push_back(id);
    }
};

TEST(OperationQueue, CreatingAQueueStartsNoThread) {
    OperationQueue queue("Test queue", 2, 17);
    EXPECT_EQ(queue.threadCount(), 0);
    EXPECT_EQ(queue.name(), "Test queue");
    EXPECT_EQ(queue.maxConcurrentOperations(), 2);
    EXPECT_EQ(queue.qualityOfService(), 17);
}

TEST(OperationQueue, RunsByPriorityThenArrival) {
    OperationQueue queue("Serial", 1);
    Gate gate;
    queue.addOperation([f = gate.opened] { f.wait(); });
    std::vector<int> log;
    std::mutex mutex;
    const QueuePriority order[] = {QueuePriority::low, QueuePriority::normal, QueuePriority::low, QueuePriority::normal,
                                   QueuePriority::high};
    for (int i = 0; i < 5; ++i) queue.addOperation(std::make_shared<Recorder>(&log, &mutex, i, order[i]));
    gate.open.set_value();
    // Needed for more than the check: log and mutex are destroyed before the queue, and the
    // recorders still point at them.
    queue.waitUntilAllOperationsAreFinished();
    // Ids are arrival numbers. 4 is high, 1 and 3 are normal, 0 and 2 are low, and equal
    // priorities keep their arrival order.
    EXPECT_EQ(log, (std::vector<int>{4, 1, 3, 0, 2}));
    EXPECT_EQ(queue.threadCount(), 1) << "at most one thread for a serial queue";
}

TEST(OperationQueue, CancelledBeforeStartDoesNothing) {
    OperationQueue queue("Serial", 1);
    Gate gate;
    queue.addOperation([f = gate.opened] { f.wait(); });
    std::vector<int> log;
    std::mutex mutex;
    std::vector<std::shared_ptr<Recorder>> ops;
    for (int i = 0; i < 4; ++i) {
        // Odd ids are low, so the predicate cancels 1 and 3; 0 is cancelled directly, which leaves
        // 2 as the one to run.
        ops.push_back(std::make_shared<Recorder>(&log, &mutex, i, i % 2 ? QueuePriority::low : QueuePriority::normal));
        queue.addOperation(ops.back());
    }
    queue.cancelOperations([](const Operation& op) { return op.queuePriority == QueuePriority::low; });
    ops[0]->cancel();
    gate.open.set_value();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(log, std::vector<int>{2});
    // A cancelled operation also ends up finished although its main never ran, so code waiting on
    // it is not left hanging.
    for (const auto& op : ops) EXPECT_TRUE(op->isFinished());
}

// Runs until it sees its cancellation; the deadline only keeps a broken
// queue from hanging the test program.
struct UntilCancelled : Operation {
    // Tells the test that main is running. A promise can be fulfilled once, so an instance can be
    // run just once.
    std::promise<void> started;
    std::atomic<bool> sawCancel{false};
    void main() override {
        started.set_value();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!isCancelled() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        // Read again after the loop, to tell a run ended by cancellation from one that reached the
        // 20 second deadline.
        sawCancel = isCancelled();
    }
};

TEST(OperationQueue, CancellingReachesTheRunningOperation) {
    struct Case {
        const char* what;
        std::function<void(OperationQueue&)> cancel;
    };
    const Case cases[] = {
        {"cancel all", [](OperationQueue& q) { q.cancelAllOperations(); }},
        {"cancel matching", [](OperationQueue& q) { q.cancelOperations([](const Operation& op) { return op.queuePriority == QueuePriority::low; }); }},
    };
    for (const Case& c : cases) {
        OperationQueue queue("Serial", 1);
        auto op = std::make_shared<UntilCancelled>();
        // Low, so that the predicate of the second case selects it.
        op->queuePriority = QueuePriority::low;
        auto started = op->started.get_future();
        queue.addOperation(op);
        // Without this wait the cancel could come before main starts; main would then never run
        // and sawCancel would stay false.
        started.wait();
        c.cancel(queue);
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_TRUE(op->sawCancel) << c.what;
    }
}

TEST(OperationQueue, CancellingMatchingSparesTheOthersRunning) {
    OperationQueue queue("Serial", 1);
    auto op = std::make_shared<UntilCancelled>();
    auto started = op->started.get_future();
    queue.addOperation(op);
    started.wait();
    queue.cancelOperations([](const Operation& o) { return o.queuePriority == QueuePriority::low; });
    EXPECT_FALSE(op->isCancelled());
    op->cancel();
}

TEST(OperationQueue, DestroyingCancelsEverythingAndJoins) {
    std::atomic<int> ran{0};
    auto op = std::make_shared<UntilCancelled>();
    {
        // The inner scope makes the destructor run before the checks; op and ran are declared
        // outside it because they are read afterwards.
        OperationQueue queue("Going", 1);
        auto started = op->started.get_future();
        queue.addOperation(op);
        started.wait();
        // The single thread is still spinning in op, so these ten can only wait; the destructor
        // discards them instead of running them.
        for (int i = 0; i < 10; ++i) queue.addOperation([&ran] { ++ran; });
    }
    EXPECT_TRUE(op->isFinished());
    EXPECT_TRUE(op->sawCancel) << "the running operation returned at its next check";
    EXPECT_EQ(ran.load(), 0) << "the waiting ones never ran";
}

TEST(OperationQueue, ConcurrentQueueUsesUpToItsLimit) {
    OperationQueue queue("Two", 2);
    // Every operation holds its thread until the test lets them all go, so
    // that a queue with work for more threads than its limit shows it.
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0, peak = 0;
    bool released = false;
    for (int i = 0; i < 8; ++i)
        queue.addOperation([&] {
            std::unique_lock lock(mutex);
            // Counted under the lock, so peak is the largest number of operations inside at one
            // time. The wait below gives the mutex up, which lets the next operation in.
            peak = std::max(peak, ++running);
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
            --running;
        });
    {
        std::unique_lock lock(mutex);
        // Bounded, so that a queue that never reaches two fails instead of hanging.
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return running >= 2; }))
            << "only " << running << " ran at once";
        // Changed under the mutex, so no operation can read false and then miss the notification
        // that follows. Operations starting later find it true and pass straight through.
        released = true;
    }
    changed.notify_all();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(peak, 2);
    EXPECT_EQ(queue.threadCount(), 2);
}

TEST(MainThreadQueue, DrainsInPostingOrder) {
    MainThreadQueue& main = MainThreadQueue::shared();
    // The queue is shared by the whole process; leftovers from earlier use would add to the count
    // of 3 expected below.
    main.drain();
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) main.post([&order, i] { order.push_back(i); });
    });
    // After the join all three posts have happened. The functions run inside drain on this thread,
    // so order needs no lock.
    worker.join();
    EXPECT_EQ(main.drain(), 3u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(main.drain(), 0u);
}

TEST(ParallelFor, RunsEveryIndexOnce) {
    for (size_t count : {size_t(0), size_t(1), size_t(7), size_t(10000)}) {
        std::vector<std::atomic<int>> hits(count);
        // The body captures locals by reference and the counters are read right after, which
        // relies on parallelFor returning only when all indices are done.
        parallelFor(count, [&](size_t i) { ++hits[i]; });
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(hits[i].load(), 1) << i;
    }
}

// Loops too short for the pool's threads to wake in time, one after another:
// a thread that wakes late for a loop that has finished joins no later loop
// with the earlier one's body (each body lives on its loop's stack).
TEST(ParallelFor, ShortLoopsInARowEachRunEveryIndexOnce) {
    for (int round = 0; round < 2000; ++round) {
        // Cycles through 2 to 6 indices. The amount added changes with the round as well: round 3
        // has five indices and each must read 4.
        const size_t count = 2 + size_t(round % 5);
        std::vector<std::atomic<int>> hits(count);
        parallelFor(count, [&hits, round](size_t i) { hits[i] += 1 + round; });
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(hits[i].load(), 1 + round) << "round " << round << ", index " << i;
    }
}

TEST(ParallelFor, ALoopInsideALoopBodyRunsInline) {
    constexpr size_t outer = 64, inner = 50;
    std::vector<std::atomic<int>> hits(outer * inner);
    // Each pair has its own cell: the last one, i = 63 and j = 49, is 63 * 50 + 49 = 3199 of 3200.
    parallelFor(outer, [&](size_t i) { parallelFor(inner, [&](size_t j) { ++hits[i * inner + j]; }); });
    for (size_t k = 0; k < hits.size(); ++k) ASSERT_EQ(hits[k].load(), 1) << k;
}

// A loop holds the pool until a loop started on another thread has finished:
// that one must run without waiting for the pool.
TEST(ParallelFor, ALoopStartedWhileAnotherHoldsThePoolDoesNotWait) {
    std::promise<void> otherDone;
    const auto done = otherDone.get_future().share();
    std::vector<std::atomic<int>> hits(100);
    std::thread other;
    parallelFor(4, [&](size_t i) {
        if (i != 0) return;
        // Only index 0 gets here, so the thread variable is assigned once and by one thread.
        other = std::thread([&] {
            parallelFor(hits.size(), [&](size_t k) { ++hits[k]; });
            otherDone.set_value();
        });
        // Keeps the outer loop unfinished until the other thread's loop is done. If that loop
        // waited for the pool, neither could go on and the test would hang.
        done.wait();
    });
    // A std::thread destroyed while still joinable ends the program.
    other.join();
    for (size_t k = 0; k < hits.size(); ++k) ASSERT_EQ(hits[k].load(), 1) << k;
}

}  // namespace
}  // namespace tavrik
