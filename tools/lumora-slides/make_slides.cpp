/*
 * Loads slide pictures and makes slide images of them on several threads. slideWorkers settles how
 * many threads are worth having, and makeSlidePictures shares the slides out through an atomic
 * counter. Each index goes to one thread, which writes only that outcome, so the outcomes need no
 * lock and stay in the order of the work.
 */
#include "make_slides.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <unistd.h>

#include "picture.h"

namespace {

// What one worker may hold at once for a large photograph: its file, its
// pixels and the decoder's own copy.
constexpr uint64_t WorkerBytes = 512ull << 20;

// Half of the physical memory, shared out by WorkerBytes: 8 GiB gives 8 workers. One when the
// system does not tell its memory.
unsigned memoryWorkers() {
    long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 1;
    uint64_t half = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 2;
    return static_cast<unsigned>(std::clamp<uint64_t>(half / WorkerBytes, 1, 1024));
}

} // namespace

bool makeSlidePicture(const SlideWork& work, bool fitToo, SlideOutcome& outcome) {
    outcome.error.clear();
    if (!work.usable) return false;
    std::vector<uint8_t> rgb;
    {
        // The block ends the decoded picture's life before the slide image is made.
        Picture picture;
        if (!loadPicture(work.path, picture, outcome.error) ||
            !(outcome.error = fitModeProblem(picture, work.fit)).empty())
            return false;
        outcome.raw = takenAsSlidePixels(picture, work.fit);
        if (!fitToo) return true;
        fitPicture(picture, work.fit, rgb);
    }
    makeSlideImage(rgb, outcome.image);
    return true;
}

unsigned slideWorkers(size_t slides, unsigned wanted) {
    unsigned cores = wanted ? wanted : std::max(1u, std::thread::hardware_concurrency());
    if (!wanted) cores = std::min(cores, memoryWorkers());
    // At least one, even without slides; 20 slides on 8 cores with 4 GiB get 4.
    return static_cast<unsigned>(std::clamp<size_t>(std::min<size_t>(cores, slides), 1, cores));
}

void makeSlidePictures(const std::vector<SlideWork>& work, bool fitToo, unsigned workers,
                       std::vector<SlideOutcome>& outcomes) {
    outcomes.assign(work.size(), SlideOutcome{});
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < work.size();) makeSlidePicture(work[i], fitToo, outcomes[i]);
    };
    std::vector<std::thread> threads;
    // Counts from 1 for the calling thread: 8 workers and 3 slides start 2 threads.
    for (unsigned t = 1; t < workers && t < work.size(); ++t) threads.emplace_back(worker);
    worker(); // this thread is a worker too
    for (std::thread& thread : threads) thread.join();
}
