// The newest demos and what they hold.
#include "demo_shelf.h"

#include <algorithm>
#include <cstddef>

#include "ansi_text.h"
#include "demo_info.h"

namespace wrax {

// The shelf stays sorted and never holds more than it keeps, so thousands of demos found at start
// cost a look each and no more. A demo keeps its place, and the size and time it was taken with:
// one still recorded is the newest, and a change the game makes while it holds it open is read
// with it.
void DemoShelf::Take(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::optional<platform::FileTime> time = platform::FileTimeOf(path);
        if (!time) {
            continue;
        }
        if (const ShelvedDemo* kept = Find(path)) {
            if (kept->bytes == time->bytes && kept->ticks == time->ticks) {
                continue;
            }
            demos_.erase(demos_.begin() + (kept - demos_.data()));
        }
        size_t place = 0;
        while (place < demos_.size() && demos_[place].ticks >= time->ticks) {
            ++place;
        }
        if (place < kShelvedDemos) {
            demos_.insert(demos_.begin() + static_cast<std::ptrdiff_t>(place),
                          {path, time->bytes, time->ticks, {}, {}, true});
        }
        if (demos_.size() > kShelvedDemos) {
            demos_.pop_back();
        }
    }
}

void DemoShelf::ReadFinished(const IsHeldOpen& heldOpen) {
    std::vector<std::string> moved;
    for (ShelvedDemo& demo : demos_) {
        if (!demo.pending && demo.looksLeft > 0) {
            --demo.looksLeft;
            std::optional<platform::FileTime> time = platform::FileTimeOf(demo.path);
            if (time && (time->bytes != demo.bytes || time->ticks != demo.ticks)) {
                moved.push_back(demo.path);
            }
        }
    }
    Take(moved);
    for (auto demo = demos_.begin(); demo != demos_.end();) {
        if (!demo->pending || heldOpen(demo->path)) {
            ++demo;
            continue;
        }
        std::optional<Moment> written = platform::ChangedAt(demo->path);
        if (!written) {
            demo = demos_.erase(demo);
            continue;
        }
        const DemoInfo info = ReadDemoFile(demo->path);
        demo->written = *written;
        demo->summary = DemoSummary(info);
        demo->pending = false;
        demo->looksLeft = info.read && info.ending == DemoEnding::Finished ? 0 : kUnfinishedLooks;
        ++demo;
    }
}

const ShelvedDemo* DemoShelf::Find(const std::string& path) const {
    auto kept = std::find_if(demos_.begin(), demos_.end(),
                             [&](const ShelvedDemo& demo) { return SamePath(demo.path, path); });
    return kept != demos_.end() ? &*kept : nullptr;
}

}  // namespace wrax
