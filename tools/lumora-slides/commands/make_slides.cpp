#include "commands/make_slides.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sched.h>
#include <unistd.h>

#include "commands/file_bytes.h"
#include "commands/memory_limit.h"
#include "decoders/decode_picture.h"
#include "decoders/decoder_memory.h"
#include "decoders/png_picture.h"
#include "decoders/shapes.h"
#include "picture/picture_kinds.h"

namespace {

// What a worker holds for the slide at most, told from its file's size and
// first bytes alone, before any is decoded.
uint64_t slideBytes(const SlideWork& work) {
    bool shapes = hasShapesFileName(work.path);
    uint64_t file = 0;
    uint8_t start[DecoderStartBytes] = {};
    ssize_t count = 0;
    // Never waits: a pipe or a device is refused when the slide is read.
    int in = ::open(work.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (in >= 0 && ::fstat(in, &status) == 0 && S_ISREG(status.st_mode)) {
        file = static_cast<uint64_t>(status.st_size);
        count = ::read(in, start, sizeof start);
    }
    if (in >= 0) ::close(in);
    size_t read = count > 0 ? static_cast<size_t>(count) : 0;
    if (pictureKindOf(start, read) == PictureKind::Png) file = 0; // read as it is decoded
    bool reduced = shapes || decodesReduced(start, read, readingGoal(work.fit, work.part));
    return file + (reduced ? ReducedPictureBytes : WholePictureBytes);
}

// Half the memory, or of what the process may have (ulimit -v), whichever
// is less, at `perWorker` bytes each.
unsigned memoryWorkers(uint64_t perWorker) {
    long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 1;
    uint64_t half = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 2;
    rlimit space {};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        half = std::min<uint64_t>(half, space.rlim_cur / 2);
    return static_cast<unsigned>(std::clamp<uint64_t>(half / std::max<uint64_t>(perWorker, 1), 1, 1024));
}

// The cores this process may run on (taskset, a container's share), as nproc
// counts them.
unsigned usableCores() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

bool loadPicture(const std::string& path, Picture& picture, std::string& error, const ShrinkGoal& goal) {
    picture = Picture{};
    std::vector<uint8_t> bytes;
    bool shapes = hasShapesFileName(path);
    size_t limit = static_cast<size_t>(shapes ? MaxShapesFileBytes : MaxPictureFileBytes);
    if (!shapes) {
        uintmax_t size = 0;
        int fd = openWholeFile(path, limit, size, error, "picture file");
        if (fd < 0) return false;
        uint8_t start[8] = {};
        ssize_t count = ::pread(fd, start, sizeof start, 0);
        // A PNG is read as it is decoded: its file is never held whole.
        bool read = count > 0 && pictureKindOf(start, static_cast<size_t>(count)) == PictureKind::Png;
        if (read) read = loadPngFile(fd, size, picture, error, PictureLimits{}, goal);
        ::close(fd);
        if (read || !error.empty()) return read;
    }
    if (!readWholeFile(path, limit, bytes, error, "picture file")) return false;
    return decodePicture(bytes, shapes, picture, error, PictureLimits{}, goal);
}

bool makeSlidePicture(const SlideWork& work, bool fitToo, SlideOutcome& outcome) {
    outcome.error.clear(), outcome.warning.clear();
    if (!work.usable) return false;
    workingOn(work.path);
    std::vector<uint8_t> rgb;
    {
        Picture picture;
        if (!loadPicture(work.path, picture, outcome.error, readingGoal(work.fit, work.part)) ||
            (!picture.cropTaken && !(outcome.error = partProblem(picture.width, picture.height, work.part)).empty()))
            return false;
        takePart(picture, work.part);
        if (!(outcome.error = fitModeProblem(picture, work.fit)).empty()) return false;
        outcome.raw = takenAsSlidePixels(picture, work.fit);
        int width = 0, height = 0;
        fullSize(picture, width, height);
        if (!outcome.raw) outcome.warning = partWarning(work.quoted, width, height, work.fit, work.part.cropped);
        if (!fitToo) return true;
        fitPicture(picture, work.fit, rgb);
    }
    makeSlideImage(rgb, outcome.image, work.dither);
    return true;
}

unsigned slideWorkers(const std::vector<SlideWork>& work, unsigned wanted) {
    unsigned cores = wanted ? wanted : usableCores();
    if (!wanted) {
        uint64_t perWorker = 0;
        for (const SlideWork& slide : work)
            if (slide.usable) perWorker = std::max(perWorker, slideBytes(slide));
        cores = std::min(cores, memoryWorkers(perWorker));
    }
    return static_cast<unsigned>(std::clamp<size_t>(std::min<size_t>(cores, work.size()), 1, cores));
}

namespace {

struct SharedWork {
    const std::vector<SlideWork>& work;
    bool fitToo;
    std::vector<SlideOutcome>& outcomes;
    std::atomic<size_t> next{0};
};

// Takes the next slide nobody has taken until there is none.
void* takeSlides(void* shared) {
    SharedWork& s = *static_cast<SharedWork*>(shared);
    for (size_t i; (i = s.next.fetch_add(1)) < s.work.size();) makeSlidePicture(s.work[i], s.fitToo, s.outcomes[i]);
    return nullptr;
}

} // namespace

void makeSlidePictures(const std::vector<SlideWork>& work, bool fitToo, unsigned workers,
                       std::vector<SlideOutcome>& outcomes) {
    outcomes.assign(work.size(), SlideOutcome{});
    SharedWork shared{work, fitToo, outcomes};
    std::vector<pthread_t> threads;
    for (unsigned t = 1; t < workers && t < work.size(); ++t) {
        pthread_t thread;
        // Where no more threads can be had, fewer workers share the slides.
        if (::pthread_create(&thread, nullptr, takeSlides, &shared) != 0) break;
        threads.push_back(thread);
    }
    takeSlides(&shared); // this thread is a worker too
    for (pthread_t thread : threads) ::pthread_join(thread, nullptr);
}
