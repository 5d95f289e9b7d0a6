/*
 * Synthesises sounds by adding up sine partials and filtered noise. A Score turns its row into a
 * flat list of notes with start times and frequencies; play() renders them one by one into a
 * shared buffer, adds echoes and scales the result. Notes point into the static instrument table,
 * and a single random generator runs through them in order, so reordering notes changes the noise
 * they get.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace assets {

/// A sum of decaying sine partials and of noise filtered around the note's pitch.
struct Instrument {
    // The ratio multiplies the note's frequency. Slots left at zero gain are skipped.
    struct Partial {
        double ratio = 0, gain = 0;
    };

    std::string_view name;
    double attack;  ///< Share of the note spent swelling.
    double decay;   ///< The note falls by this power of e over its length; higher partials fall faster.
    double noise;
    // Relative swing of the frequency: 0.06 moves it up and down by 6 percent.
    double vibrato;
    std::array<Partial, 5> partials;
};

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// Entries without partials sound by noise alone. Every attack must be above zero, since playNote()
// divides by it.
constexpr Instrument kInstruments[] = {
    {"harp", 0.004, 4, 0, 0, {{{1, 1}, {2, 0.45}, {3, 0.22}, {4, 0.1}, {5, 0.05}}}},
    {"bell", 0.002, 4.5, 0, 0, {{{1, 1}, {2, 0.3}, {2.76, 0.35}, {5.4, 0.12}}}},
    {"metal", 0.002, 6, 0.25, 0, {{{1, 1}, {1.48, 0.7}, {2.31, 0.6}, {3.17, 0.4}, {4.4, 0.3}}}},
    {"wood", 0.01, 8, 0.5, 0, {{{1, 1}, {2.57, 0.4}, {4.2, 0.15}}}},
    {"drum", 0.008, 6, 0.6, 0, {{{1, 1}, {1.59, 0.4}, {2.14, 0.25}}}},
    {"horn", 0.12, 0.7, 0, 0.003, {{{1, 1}, {2, 0.75}, {3, 0.55}, {4, 0.3}, {5, 0.18}}}},
    {"flute", 0.15, 0.5, 0.04, 0.005, {{{1, 1}, {2, 0.2}, {3, 0.07}}}},
    {"pad", 0.4, 0.2, 0, 0.002, {{{1, 1}, {1.004, 0.6}, {2, 0.3}, {2.993, 0.12}}}},
    {"growl", 0.15, 1.2, 0.8, 0.06, {{{1, 1}, {2.03, 0.8}, {3.1, 0.6}, {4.05, 0.5}, {6.1, 0.3}}}},
    {"burst", 0.01, 5, 1.5, 0, {}},
    {"wind", 0.45, 0.3, 1.5, 0, {}},
};

/// Reads a note name such as "C4", "F#5" or "Bb2".
double frequencyOf(std::string_view note, const Place& place) {
    // The position in this string is the semitone within the octave, with blanks for the black
    // keys: C is 0, E is 4, F is 5, B is 11.
    const size_t letter = std::string_view("C D EF G A B").find(note.empty() ? '?' : note.front());
    const int accidental = note.size() != 3 ? 0 : note[1] == '#' ? 1 : note[1] == 'b' ? -1 : 0;
    // The length check also rejects a wrong middle character: "Cx4" has no accidental, so it
    // should have been two characters long.
    if (letter == std::string_view::npos || note.size() != 2u + std::abs(accidental) || note.back() < '0' ||
        note.back() > '8') {
        throw SourceError(place, "'" + std::string(note) + "' is not a note");
    }
    // A4 gives 4 * 12 + 9 = 57 and thus 440 Hz; Bb2 gives 24 + 11 - 1 = 34, about 116.5 Hz.
    const int semitone = (note.back() - '0') * 12 + static_cast<int>(letter) + accidental;
    constexpr int kConcertA = 57;
    return 440 * std::exp2((semitone - kConcertA) / 12.0);
}

size_t samplesIn(double seconds) {
    return static_cast<size_t>(seconds * Score::kSampleRate);
}

// The bend is in semitones and is reached at the end of the note. The result may exceed -1 to 1;
// play() scales the finished mix.
std::vector<float> playNote(const Instrument& instrument, double frequency, double length, double bend,
                            std::minstd_rand& random) {
    constexpr double kVibratoRate = 5.5;
    std::vector<float> samples(samplesIn(length));
    std::uniform_real_distribution<double> white(-1, 1);
    // The cap keeps the recursive filter stable. Uncapped, B8 would give about 2.25, and the noise
    // would grow without bound.
    const double filter = std::min(0.9, kTurn * frequency / Score::kSampleRate);
    double phase = 0, low = 0, band = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double progress = static_cast<double>(i) / samples.size();
        const double waver = 1 + instrument.vibrato * std::sin(kTurn * kVibratoRate * progress * length);
        // Accumulating the phase lets vibrato and bend change the frequency without a jump in the
        // wave. Since progress * length is in seconds, the vibrato rate does not depend on the
        // note's length.
        phase += kTurn * frequency * waver * std::exp2(bend * progress / 12) / Score::kSampleRate;

        low += filter * band;
        band += filter * (white(random) - low - band);
        // A low note's filter passes a narrower band and so less noise; the division evens out the
        // loudness.
        double sample = instrument.noise * band / std::sqrt(filter);
        const double fade = std::exp(-instrument.decay * progress);
        double partialFade = 1;
        for (const auto& partial : instrument.partials) {
            // Partials from half the sample rate up would alias to false pitches. A harp's C8
            // keeps 4186 and 8372 Hz and loses 12558 Hz.
            if (partial.gain > 0 && partial.ratio * frequency < Score::kSampleRate / 2) {
                sample += partial.gain * partialFade * std::sin(phase * partial.ratio);
            }
            // When fade is 0.5, the partials are scaled by 1, 0.8, 0.64 and so on.
            partialFade *= 0.6 + 0.4 * fade;
        }
        // The ramps start the note from silence and bring it back there, which avoids clicks. A
        // pad swells until 40 percent of its length and falls from 60 percent.
        const double release = std::max(0.15, instrument.attack);
        samples[i] = sample * fade * std::min({1.0, progress / instrument.attack, (1 - progress) / release});
    }
    return samples;
}

}  // namespace

Score::Score(const Row& row) {
    std::vector<Term> terms = Term::parse(row, 1);
    // These apply to the whole sound but are written in its first term. They must be taken before
    // addNotes(), whose finish() would report them as unknown.
    loopSeconds_ = terms.front().takeNumber("loop", 0);
    level_ = terms.front().takeNumber("level", 0.85);
    echo_ = terms.front().takeNumber("echo", 0);
    for (Term& term : terms) {
        addNotes(term);
    }
    // Reached when the terms hold nothing but rests, or no words at all.
    if (notes_.empty()) {
        throw SourceError(row.place, "the sound has no notes");
    }
}

void Score::addNotes(Term& term) {
    const auto* instrument = std::find_if(std::begin(kInstruments), std::end(kInstruments),
                                          [&](const Instrument& known) { return known.name == term.kind; });
    if (instrument == std::end(kInstruments)) {
        throw SourceError(term.place, "unknown instrument '" + term.kind + "'");
    }
    double start = term.takeNumber("at", 0);
    const double step = term.takeNumber("step", 0.1);
    const double length = term.takeNumber("length", 0.3);
    const double gain = term.takeNumber("gain", 1);
    const double bend = term.takeNumber("bend", 0);
    const double times = term.takeNumber("times", 1);
    term.finish();
    if (start < 0 || step < 0 || length <= 0) {
        throw SourceError(term.place, "times cannot be negative, and a note needs a length");
    }
    // The start runs on across rounds, and a rest moves it too. `harp C4 - E4 step=0.2 times=2`
    // puts C4 at 0 and 0.6 and E4 at 0.4 and 1.0. A step of 0 makes a chord.
    for (int round = 0; round < times; ++round) {
        for (const std::string& word : term.arguments) {
            if (word != "-") {
                notes_.push_back({instrument, frequencyOf(word, term.place), start, length, gain, bend});
            }
            start += step;
        }
    }
}

std::vector<float> Score::play() const {
    constexpr double kEchoDelays[] = {0.083, 0.139, 0.211, 0.307};
    double end = 0;
    for (const Note& note : notes_) {
        end = std::max(end, note.start + note.length + (echo_ > 0 ? std::end(kEchoDelays)[-1] : 0));
    }
    // What sounds past the end of a loop wraps round to its start, which makes the seam inaudible.
    std::vector<float> dry(samplesIn(loopSeconds_ > 0 ? loopSeconds_ : end) + 1);
    // Default construction uses a fixed seed, which makes the noise repeatable.
    std::minstd_rand random;
    for (const Note& note : notes_) {
        size_t position = samplesIn(note.start);
        for (const float sample : playNote(*note.instrument, note.frequency, note.length, note.bend, random)) {
            dry[position++ % dry.size()] += sample * note.gain;
        }
    }

    std::vector<float> mix = dry;
    double echo = echo_;
    // Echoes are read from the dry buffer, so they do not echo again. An echo of 0.5 gives gains
    // of 0.5, 0.325, 0.211 and 0.137.
    for (const double delay : kEchoDelays) {
        for (size_t i = 0; echo > 0 && i < dry.size(); ++i) {
            mix[(i + samplesIn(delay)) % mix.size()] += dry[i] * echo;
        }
        echo *= 0.65;
    }

    const auto [lowest, highest] = std::minmax_element(mix.begin(), mix.end());
    // Brings the loudest peak to the level, so note gains matter only relative to each other. The
    // tiny floor prevents division by zero when the mix is silent.
    const double gain = level_ / std::max({-*lowest, *highest, 1e-6f});
    for (float& sample : mix) {
        sample *= gain;
    }
    return mix;
}

}  // namespace assets
