// The newest demos and what they hold.
#include "demo_shelf.h"

#include <algorithm>
#include <cstddef>

#include "ansi_text.h"
#include "demo_info.h"

namespace wrax {

// The shelf stays sorted and never holds more than it keeps, so thousands of demos found at start
// cost a look each and no more.
void DemoShelf::Take(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::optional<platform::FileTime> time = platform::FileTimeOf(path);
        if (!time) {
            continue;
        }
        auto kept = std::find_if(demos_.begin(), demos_.end(), [&](const ShelvedDemo& demo) {
            return SamePath(demo.path, path);
        });
        if (kept != demos_.end()) {
            if (kept->bytes == time->bytes && kept->ticks == time->ticks) {
                continue;
            }
            demos_.erase(kept);
        }
        auto place = std::find_if(demos_.begin(), demos_.end(), [&](const ShelvedDemo& demo) {
            return demo.ticks < time->ticks;
        });
        if (place - demos_.begin() >= static_cast<std::ptrdiff_t>(kShelvedDemos)) {
            continue;
        }
        demos_.insert(place, {path, time->bytes, time->ticks, {}, {}, true});
        if (demos_.size() > kShelvedDemos) {
            demos_.pop_back();
        }
    }
}

void DemoShelf::ReadFinished(const IsHeldOpen& heldOpen) {
    bool read = false;
    for (auto demo = demos_.begin(); demo != demos_.end();) {
        if (!demo->pending || heldOpen(demo->path)) {
            ++demo;
            continue;
        }
        std::optional<platform::FileTime> time = platform::FileTimeOf(demo->path);
        std::optional<Moment> written = platform::ChangedAt(demo->path);
        if (!time || !written) {
            demo = demos_.erase(demo);
            continue;
        }
        *demo = {
            demo->path, time->bytes, time->ticks, *written, DemoSummary(ReadDemoFile(demo->path)),
            false};
        read = true;
        ++demo;
    }
    // The game wrote on after the demo was taken.
    if (read) {
        std::stable_sort(
            demos_.begin(), demos_.end(),
            [](const ShelvedDemo& a, const ShelvedDemo& b) { return a.ticks > b.ticks; });
    }
}

const ShelvedDemo* DemoShelf::Find(const std::string& path) const {
    auto kept = std::find_if(demos_.begin(), demos_.end(),
                             [&](const ShelvedDemo& demo) { return SamePath(demo.path, path); });
    return kept != demos_.end() ? &*kept : nullptr;
}

}  // namespace wrax
