/*
 * Turns registered outputs into files, rewriting those whose recorded digest no longer matches.
 * Outputs and pictures are registered first; run() then brings the pixel cache up to date, saves
 * the bounds, compares the outputs with the manifest, deletes what nothing makes and calls the
 * outdated makers in parallel. Pixels are painted before any maker runs, so a maker that asks for
 * them can read them from the cache.
 */
#include "Build.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>

#include "Digest.h"
#include "Painter.h"

namespace assets {
namespace {

// Workers draw indices from one shared counter, so a slow item does not hold up the rest. `work`
// is shared by all of them and must bear concurrent calls.
template <typename Item, typename Work>
void forEachInParallel(const std::vector<Item>& items, Work work) {
    std::atomic<size_t> next = 0;
    std::vector<std::future<void>> workers;
    // hardware_concurrency() may return 0, hence the floor of one. Three items on eight threads
    // get three workers; no items get none.
    while (workers.size() < std::min<size_t>(items.size(), std::max(1u, std::thread::hardware_concurrency()))) {
        workers.push_back(std::async(std::launch::async, [&] {
            for (size_t i; (i = next++) < items.size();) {
                work(items[i]);
            }
        }));
    }
    for (auto& worker : workers) {
        // Rethrows what a worker threw. The remaining futures then wait in their destructors, so
        // the captured locals outlive every worker.
        worker.get();
    }
}

}  // namespace

// Appending an empty name and taking the parent drops a trailing slash: both `out` and `out/` give
// `out.cache`.
Build::Build(const fs::path& output, uint64_t version)
    : output_(output), cache_((output / "").parent_path().string() + ".cache"), version_(version) {}

void Build::add(const std::string& name, uint64_t digest, std::function<std::string()> make) {
    if (!outputs_.emplace(name, Output{Digest().add(version_, digest).value(), std::move(make)}).second) {
        throw std::runtime_error("two sources make " + name);
    }
}

void Build::add(const std::string& name, std::string bytes) {
    const uint64_t digest = Digest().add(bytes).value();
    add(name, digest, [bytes = std::move(bytes)] { return bytes; });
}

void Build::need(std::shared_ptr<const Picture> picture) {
    pictures_[picture->digest] = picture;
}

// The version is part of the file name, so after a version change the old files match no picture
// and paintNewPictures() clears them away.
fs::path Build::cacheFile(const Picture& picture) const {
    return cache_ / "pixels" / std::to_string(Digest().add(version_, picture.digest).value());
}

Image Build::pixels(const Picture& picture) const {
    Image image(picture.size.width, picture.size.height);
    const std::string bytes = readFile(cacheFile(picture));
    // Four bytes per pixel: a 10 by 10 picture needs exactly 400. Any other length means painting
    // afresh, without storing the result.
    if (bytes.size() != image.pixels.size() * sizeof(uint32_t)) {
        return paint(picture);
    }
    std::memcpy(image.pixels.data(), bytes.data(), bytes.size());
    return image;
}

fs::path Build::boundsFile() const {
    return cache_ / "bounds";
}

uint64_t Build::boundsKey(const Picture& picture) const {
    return Digest().add(version_, picture.digest).value();
}

PixelRect Build::opaqueBounds(const Picture& picture) {
    if (!bounds_) {
        bounds_.emplace();
        std::ifstream in(boundsFile());
        uint64_t key = 0;
        for (PixelRect rect; in >> key >> rect.x >> rect.y >> rect.width >> rect.height;) {
            bounds_->emplace(key, rect);
        }
    }
    // One lookup both finds a known rectangle and reserves the place for a new one. No lock guards
    // the map, so calls must not overlap.
    const auto [known, isNew] = bounds_->try_emplace(boundsKey(picture));
    if (isNew) {
        known->second = pixels(picture).opaqueBounds();
    }
    return known->second;
}

void Build::writeBounds() const {
    // Nobody asked for bounds in this run, so the file keeps what earlier runs found.
    if (!bounds_) {
        return;
    }
    std::string text;
    for (const auto& [digest, picture] : pictures_) {
        if (const auto known = bounds_->find(boundsKey(*picture)); known != bounds_->end()) {
            const PixelRect& rect = known->second;
            text += std::to_string(known->first) + ' ' + std::to_string(rect.x) + ' ' + std::to_string(rect.y) + ' ' +
                    std::to_string(rect.width) + ' ' + std::to_string(rect.height) + '\n';
        }
    }
    writeFile(boundsFile(), text);
}

// Announce the pictures first: the cached file of one that is not yet announced counts as unused
// and is deleted.
void Build::paintNewPictures() const {
    const std::vector<fs::path> cached = listFiles(cache_ / "pixels");
    std::set<fs::path> unused(cached.begin(), cached.end());
    std::vector<const Picture*> missing;
    for (const auto& [digest, picture] : pictures_) {
        // Erasing does two jobs: a failure marks a picture to paint, and what remains in the set
        // belongs to no picture.
        if (unused.erase(cacheFile(*picture)) == 0) {
            missing.push_back(picture.get());
        }
    }
    for (const fs::path& file : unused) {
        fs::remove(file);
    }
    forEachInParallel(missing, [this](const Picture* picture) {
        const Image image = paint(*picture);
        const auto* bytes = reinterpret_cast<const char*>(image.pixels.data());
        writeFile(cacheFile(*picture), {bytes, image.pixels.size() * sizeof(uint32_t)});
    });
}

std::map<std::string, uint64_t> Build::readManifest() const {
    std::map<std::string, uint64_t> digests;
    std::ifstream in(cache_ / "manifest");
    uint64_t digest = 0;
    // The name is the rest of the line, so it may contain spaces.
    for (std::string name; in >> digest >> std::ws && std::getline(in, name);) {
        digests[name] = digest;
    }
    return digests;
}

// Names in `leftOut` stay listed, with digest 0, so the next run still knows those files and can
// delete them if nothing makes them by then.
void Build::writeManifest(const std::set<std::string>& leftOut) const {
    std::string text;
    for (const auto& [name, output] : outputs_) {
        text += std::to_string(leftOut.contains(name) ? 0 : output.digest) + " " + name + "\n";
    }
    writeFile(cache_ / "manifest", text);
}

size_t Build::run() {
    paintNewPictures();
    writeBounds();

    std::map<std::string, uint64_t> previous = readManifest();
    std::vector<std::string> outdated;
    for (const auto& [name, output] : outputs_) {
        // Extracting takes each name that is still made out of `previous`; what is left there are
        // files to delete.
        const auto record = previous.extract(name);
        if (!record || record.mapped() != output.digest || !fs::exists(output_ / name)) {
            outdated.push_back(name);
        }
    }
    if (outdated.empty() && previous.empty()) {
        return 0;
    }
    for (const auto& [name, digest] : previous) {
        fs::remove(output_ / name);
    }
    // Until they are all written, the outdated files count as unknown, so an interrupted run cannot mislead the next.
    writeManifest({outdated.begin(), outdated.end()});
    forEachInParallel(outdated,
                      [this](const std::string& name) { writeFile(output_ / name, outputs_.at(name).make()); });
    // Reached only when every maker succeeded, since a failure is rethrown above.
    writeManifest({});
    return outdated.size();
}

}  // namespace assets
