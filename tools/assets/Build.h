#pragma once

#include <functional>
#include <set>

#include "Image.h"
#include "Picture.h"

namespace assets {

/// The files of the output folder and how each is made. Running it makes those whose digest changed since the last
/// run and removes those that nothing makes any more. Its records live beside the output folder, in `<output>.cache`.
class Build {
public:
    /// `version` stands for the tool itself: a new one makes everything anew.
    Build(const fs::path& output, uint64_t version);

    /// `name` is relative to the output folder. `make` may run on any thread.
    void add(const std::string& name, uint64_t digest, std::function<std::string()> make);
    void add(const std::string& name, std::string bytes);

    /// Announces a picture whose pixels some output may ask for.
    void need(std::shared_ptr<const Picture> picture);
    /// Paints the pictures announced so far that were not painted before. run() does it too.
    void paintNewPictures() const;
    Image pixels(const Picture& picture) const;
    /// The smallest rectangle that holds every pixel of the picture that is not transparent, from its upper left
    /// corner; empty for a picture that is transparent throughout. Remembered between runs.
    PixelRect opaqueBounds(const Picture& picture);

    /// Returns the number of files written.
    size_t run();

private:
    struct Output {
        uint64_t digest;
        std::function<std::string()> make;
    };

    fs::path cacheFile(const Picture& picture) const;
    fs::path boundsFile() const;
    uint64_t boundsKey(const Picture& picture) const;
    void writeBounds() const;
    std::map<std::string, uint64_t> readManifest() const;
    void writeManifest(const std::set<std::string>& leftOut) const;

    fs::path output_;
    fs::path cache_;
    uint64_t version_;
    std::map<std::string, Output> outputs_;
    std::map<uint64_t, std::shared_ptr<const Picture>> pictures_;
    std::optional<std::map<uint64_t, PixelRect>> bounds_;
};

}  // namespace assets
