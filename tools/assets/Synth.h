#pragma once

#include "Table.h"

namespace assets {

struct Instrument;

/// A short piece for a few synthesised instruments, read from a row of the sound table.
class Score {
public:
    static constexpr int kSampleRate = 22050;

    explicit Score(const Row& row);

    /// Mono samples from -1 to 1. The same score always gives the same samples.
    std::vector<float> play() const;

private:
    struct Note {
        const Instrument* instrument;
        double frequency, start, length, gain, bend;
    };

    void addNotes(Term& term);

    std::vector<Note> notes_;
    double loopSeconds_ = 0;
    double level_ = 0;
    double echo_ = 0;
};

}  // namespace assets
