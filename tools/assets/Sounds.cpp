/*
 * Renders the rows of the sound table as mono Ogg Vorbis data. Each row is parsed into a Score
 * while entries are being added, so a mistake in it shows up there, whereas synthesis and encoding
 * wait in a callback given to Build. The encoder passes samples through libvorbis and collects the
 * resulting packets into Ogg pages.
 */
#include "Sounds.h"

#include <algorithm>

#include <vorbis/vorbisenc.h>

#include "Digest.h"
#include "Synth.h"

namespace assets {
namespace {

// Good for one stream: encode() ends the stream and moves the bytes out. Copying is disabled
// because the library structs point at one another and own memory.
class OggEncoder {
public:
    OggEncoder() {
        constexpr float kQuality = 0.4f;
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, Score::kSampleRate, kQuality) != 0) {
            throw std::runtime_error("the Vorbis encoder refuses the format");
        }
        vorbis_analysis_init(&state_, &info_);
        vorbis_block_init(&state_, &block_);
        ogg_stream_init(&stream_, 1);
    }
    OggEncoder(const OggEncoder&) = delete;
    ~OggEncoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&state_);
        vorbis_info_clear(&info_);
    }

    std::string encode(const std::vector<float>& samples) {
        constexpr size_t kChunk = 4096;
        writeHeaders();
        // 10000 samples go in as chunks of 4096, 4096 and 1808.
        for (size_t done = 0; done < samples.size(); done += kChunk) {
            const int count = static_cast<int>(std::min(kChunk, samples.size() - done));
            std::copy_n(samples.data() + done, count, vorbis_analysis_buffer(&state_, count)[0]);
            submit(count);
        }
        submit(0);
        flushPages();
        return std::move(bytes_);
    }

private:
    void writeHeaders() {
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        ogg_packet headers[3];
        vorbis_analysis_headerout(&state_, &comment, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers) {
            ogg_stream_packetin(&stream_, &header);
        }
        vorbis_comment_clear(&comment);
        // Vorbis wants audio to begin on a fresh page, so the headers are flushed before the first
        // audio packet.
        flushPages();
    }

    /// A count of 0 ends the stream.
    void submit(int count) {
        vorbis_analysis_wrote(&state_, count);
        // The encoder buffers its input, so one call may yield no block or several.
        while (vorbis_analysis_blockout(&state_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            for (ogg_packet packet; vorbis_bitrate_flushpacket(&state_, &packet) == 1;) {
                ogg_stream_packetin(&stream_, &packet);
            }
        }
    }

    void flushPages() {
        for (ogg_page page; ogg_stream_flush(&stream_, &page) != 0;) {
            bytes_.append(page.header, page.header + page.header_len).append(page.body, page.body + page.body_len);
        }
    }

    vorbis_info info_;
    vorbis_dsp_state state_;
    vorbis_block block_;
    ogg_stream_state stream_;
    std::string bytes_;
};

}  // namespace

void addSounds(Build& build, const fs::path& sources) {
    std::set<std::string> names;
    for (const Row& row : readRows(sources / "sounds.txt")) {
        const std::string& name = row.words[0];
        if (!names.insert(name).second) {
            throw SourceError(row.place, "the sound '" + name + "' is defined twice");
        }
        // Built from the words alone: moving a row or changing its comment leaves the digest as it
        // was.
        Digest digest;
        for (const std::string& word : row.words) {
            digest.add(word);
        }
        build.add("SoundOGG/" + name + ".ogg", digest.value(),
                  [score = Score(row)] { return OggEncoder().encode(score.play()); });
    }
}

}  // namespace assets
