/*
 * Hands out item numbers from one shared atomic counter, so each thread takes the next unclaimed
 * item until the counter passes count. A mutex-guarded done count wakes the calling thread, which
 * polls every 100 ms to report progress and joins all threads before the final progress call.
 */
#include "exchange/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

void runInParallel(int count, int jobs, const std::function<void(int)>& work,
                   const std::function<void(int)>& progress) {
    if (count <= 0) {
        if (progress)
            progress(0);
        return;
    }
    // With count 3 and jobs 8 only three threads start, and jobs 0 still gets one thread.
    jobs = std::clamp(jobs, 1, count);
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    auto worker = [&] {
        for (;;) {
            const int item = next.fetch_add(1);
            if (item >= count)
                return;
            work(item);
            const std::lock_guard<std::mutex> lock(mutex);
            // Only the last item wakes the waiter; until then the 100 ms timeout drives the
            // progress calls.
            if (++done == count)
                changed.notify_one();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(jobs));
    for (int j = 0; j < jobs; ++j)
        threads.emplace_back(worker);
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!changed.wait_for(lock, std::chrono::milliseconds(100),
                                 [&] { return done == count; })) {
            if (progress) {
                const int now = done;
                lock.unlock();
                progress(now);
                lock.lock();
            }
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    if (progress)
        progress(count);
}

int defaultJobCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}
