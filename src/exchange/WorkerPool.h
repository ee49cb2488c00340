#pragma once

#include <functional>

// Runs work(0) .. work(count - 1) on `jobs` threads (the calling thread waits; at least one,
// never more than there are items), each item once, in no particular order. While they run,
// `progress` is called on the calling thread with the number of items done so far, about ten
// times a second and once at the end. `work` must not touch the program's process-wide state.
void runInParallel(int count, int jobs, const std::function<void(int)>& work,
                   const std::function<void(int)>& progress = {});

// The number of jobs when none is asked for: the processor cores.
int defaultJobCount();
