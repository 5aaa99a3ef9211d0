/*
 * Turns a style into timed notes and drum hits for one loop. Write fixes the loop length and the
 * step grid, then a Writer lays out the sections bar by bar and fills in pad, bass, arpeggio, lead
 * and drums. The parts agree because they all take chords from ChordDegree, onsets from StepFrame
 * and their on/off switches from Parts. Chords and melody are handled as scale degrees and become
 * semitones only through Semitones. The lead and the hats draw from the same dice, so their order
 * shapes the result.
 */
#include "content/audio/MusicScore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/audio/Noise.h"

namespace arena {
namespace {

// Four steps to a beat, matching the four beats per bar in LoopFrames.
constexpr int kStepsPerBar = 16;

// A short pattern repeats: "x..." hits steps 0, 4, 8 and 12. An empty pattern is all rests. The
// step must not be negative.
char StepOf(const std::string& pattern, int step) {
    if (pattern.empty()) {
        return '.';
    }
    return pattern[static_cast<size_t>(step) % pattern.size()];
}

float VelocityOf(char c) {
    return c == 'x' ? 1.0f : (c == 'o' ? 0.55f : 0.0f);
}

// The % operator keeps the sign of the value, so -1 % 7 is -1; this gives 6, which can index a
// scale.
int PositiveMod(int value, int modulus) {
    return ((value % modulus) + modulus) % modulus;
}

}  // namespace

// The working state of one Write: the style, the time grid and the melody's dice.
struct MusicScore::Writer {
    // Held by reference, so the style and the score must outlive the Writer.
    const MusicStyle& style;
    MusicScore& score;
    Noise dice;
    int bars = 0;
    // One entry per bar of the track, filled by Layout, which has to run before Parts or any of
    // the Write methods.
    std::vector<int> sectionOfBar;
    std::vector<bool> lastBarOfSection;

    Writer(const MusicStyle& s, MusicScore& out) : style(s), score(out), dice(s.seed) {}

    // --- Harmony ---------------------------------------------------------------

    int ChordDegree(int bar) const {
        // The cycle counts from the start of the track and does not restart with a section. With
        // no chords, every bar rests on the tonic.
        return style.chords.empty() ? 0
                                    : style.chords[static_cast<size_t>(bar) % style.chords.size()];
    }
    // Semitones above the tonic of the degree (any integer, wrapping into higher octaves).
    int Semitones(int degree) const {
        // Rounds downwards for negative degrees, where plain division would round towards zero: -1
        // and -7 both land in octave -1, and -8 in octave -2. Degree -1 is thus the seventh scale
        // tone, an octave down.
        const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        return style.scale[static_cast<size_t>(PositiveMod(degree, 7))] + 12 * octave;
    }
    // Pitch classes (0 to 11, absolute) of the chord on bar.
    std::vector<int> ChordClasses(int bar, bool withSeventh) const {
        // Stacks thirds by taking every other scale degree. In a major scale with tonic class 0,
        // degree 4 gives degrees 4, 6 and 8, which are classes 7, 11 and 2. The root always comes
        // first, then third and fifth, and WriteBass relies on that order.
        const int d = ChordDegree(bar);
        std::vector<int> classes;
        for (int i = 0; i <= (withSeventh ? 6 : 4); i += 2) {
            classes.push_back(PositiveMod(style.tonic + Semitones(d + i), 12));
        }
        return classes;
    }
    // The lowest note at or above floor with this pitch class.
    static int Above(int pitchClass, int floor) {
        // For class 0 and floor 40 the remainder of -40 is 8, so the result is 48. It always lies
        // within the 12 semitones from the floor up.
        return floor + PositiveMod(pitchClass - floor, 12);
    }

    // --- Time grid ------------------------------------------------------------------

    double StepFrame(int bar, int step) const {
        // Odd steps come late by the swing's share of a step: at 0.2, step 3 falls at 3.2. A step
        // of 16 or more runs on into the following bars, which the length calculations in
        // WriteBass and WriteLead use.
        const double swing = (step % 2 == 1) ? static_cast<double>(style.swing) : 0.0;
        return (static_cast<double>(bar * kStepsPerBar + step) + swing) * score.stepFrames;
    }
    unsigned Parts(int bar) const {
        return style.sections[static_cast<size_t>(sectionOfBar[static_cast<size_t>(bar)])].parts;
    }

    // Flattens the sections into per-bar lookups. A section with zero or negative bars adds
    // nothing, just as in Bars, so the two counts agree.
    void Layout() {
        for (size_t s = 0; s < style.sections.size(); ++s) {
            for (int b = 0; b < style.sections[s].bars; ++b) {
                sectionOfBar.push_back(static_cast<int>(s));
                lastBarOfSection.push_back(b == style.sections[s].bars - 1);
            }
        }
        bars = static_cast<int>(sectionOfBar.size());
    }

    // --- Parts ------------------------------------------------------------------------

    void WritePad() {
        const int center = style.padLow + 6;
        for (int bar = 0; bar < bars; ++bar) {
            if (!(Parts(bar) & MusicStyle::kPad)) {
                continue;
            }
            // Every tone within half an octave of one centre: close voicings that move little.
            for (int pc : ChordClasses(bar, style.sevenths)) {
                // The floor works out as padLow itself, so all tones lie between padLow and padLow
                // + 11. With 48, classes 7, 11 and 2 become 55, 59 and 50: the chord inverts
                // itself instead of jumping with its root.
                const int pitch = Above(pc, center - 6);
                score.pad.push_back(
                    {StepFrame(bar, 0), 16.0 * score.stepFrames, static_cast<float>(pitch), 0.8f});
            }
        }
    }

    void WriteBass() {
        const std::string& line = style.bassLine;
        for (int bar = 0; bar < bars; ++bar) {
            if (!(Parts(bar) & MusicStyle::kBass)) {
                continue;
            }
            const std::vector<int> chord = ChordClasses(bar, false);
            const int root = Above(chord[0], style.bassLow);
            for (int step = 0; step < kStepsPerBar; ++step) {
                const char c = StepOf(line, step);
                int pitch = 0;
                switch (c) {
                    case 'R':
                        pitch = root;
                        break;
                    case '3':
                        // Third and fifth are searched from the root up, not from bassLow, so they
                        // never sound below the root.
                        pitch = Above(chord[1], root);
                        break;
                    case '5':
                        pitch = Above(chord[2], root);
                        break;
                    case 'O':
                        pitch = root + 12;
                        break;
                    default:
                        // Continues the step loop, not the switch: rests and '-' start no note of
                        // their own.
                        continue;
                }
                int held = 1;
                // Each '-' extends the note, but not beyond the bar line, where the chord may
                // change.
                while (step + held < kStepsPerBar && StepOf(line, step + held) == '-') {
                    ++held;
                }
                // Measured on the swung grid: with a swing of 0.2, a single step lasts 1.2 steps
                // from an even position and 0.8 from an odd one. The factor 0.9 leaves a small gap
                // before the next note.
                const double length = StepFrame(bar, step + held) - StepFrame(bar, step);
                const float velocity = step % 4 == 0 ? 1.0f : 0.85f;
                score.bass.push_back(
                    {StepFrame(bar, step), length * 0.9, static_cast<float>(pitch), velocity});
            }
        }
    }

    void WriteArp() {
        for (int bar = 0; bar < bars; ++bar) {
            if (!(Parts(bar) & MusicStyle::kArp)) {
                continue;
            }
            // The chord's tones upwards from the arpeggio's floor: whatever the chord, the same
            // register.
            const std::vector<int> chord = ChordClasses(bar, false);
            std::vector<int> tones;
            // Collects nine tones, three octaves of a triad. From 60 with classes 0, 4 and 7 they
            // run 60, 64, 67, 72, 76 and on, so index 4 is the third an octave up.
            for (int pitch = style.arpLow; tones.size() < 9; ++pitch) {
                if (std::find(chord.begin(), chord.end(), PositiveMod(pitch, 12)) != chord.end()) {
                    tones.push_back(pitch);
                }
            }
            int played = 0;
            for (int step = 0; step < kStepsPerBar; ++step) {
                if (StepOf(style.arpRhythm, step) != 'x') {
                    continue;
                }
                // Counts the notes played in this bar, not the steps, so rests do not skip entries
                // of the order. Without an order the three lowest tones cycle; indices outside 0
                // to 8 are clamped to the table.
                const int index =
                    style.arpOrder.empty()
                        ? played % 3
                        : style.arpOrder[static_cast<size_t>(played) % style.arpOrder.size()];
                const float velocity = step % 4 == 0 ? 1.0f : 0.75f;
                score.arp.push_back(
                    {StepFrame(bar, step), score.stepFrames * 0.8,
                     static_cast<float>(tones[static_cast<size_t>(std::clamp(index, 0, 8))]),
                     velocity});
                ++played;
            }
        }
    }

    void WriteDrums() {
        for (int bar = 0; bar < bars; ++bar) {
            const unsigned parts = Parts(bar);
            const int section = sectionOfBar[static_cast<size_t>(bar)];
            const bool sectionStart =
                bar == 0 || sectionOfBar[static_cast<size_t>(bar - 1)] != section;
            // Marks a new section, but only one with a kick, and never bar 0.
            if (sectionStart && bar > 0 && (parts & MusicStyle::kKick)) {
                Add(Drum::Crash, bar, 0, 1.0f);
            }
            const bool fill =
                (parts & MusicStyle::kFill) && lastBarOfSection[static_cast<size_t>(bar)];
            for (int step = 0; step < kStepsPerBar; ++step) {
                if (parts & MusicStyle::kKick) {
                    Add(Drum::Kick, bar, step, VelocityOf(StepOf(style.kick, step)));
                }
                if (parts & MusicStyle::kSnare) {
                    // Over the last four steps a snare roll of 0.45, 0.6, 0.75 and 0.9 replaces
                    // both the snare and the clap patterns. It needs the snare part as well as the
                    // fill flag.
                    if (fill && step >= 12) {
                        Add(Drum::Snare, bar, step, 0.45f + 0.15f * static_cast<float>(step - 12));
                    } else {
                        Add(Drum::Snare, bar, step, VelocityOf(StepOf(style.snare, step)));
                        Add(Drum::Clap, bar, step, VelocityOf(StepOf(style.clap, step)));
                    }
                }
                if (parts & MusicStyle::kHats) {
                    // Drawn on every step, even where the hat rests, so a changed hat pattern does
                    // not shift the later draws. A draw of 0.5 leaves the velocity as it is.
                    const float humanise = 0.92f + 0.16f * dice.Unit();
                    Add(Drum::Hat, bar, step, humanise * VelocityOf(StepOf(style.hat, step)));
                    Add(Drum::OpenHat, bar, step, VelocityOf(StepOf(style.openHat, step)));
                }
            }
        }
    }

    void Add(Drum drum, int bar, int step, float velocity) {
        // Rests arrive here as velocity 0 and leave no hit.
        if (velocity > 0.0f) {
            score.hits.push_back({drum, StepFrame(bar, step), velocity});
        }
    }

    // --- Melody -------------------------------------------------------------------------

    struct Onset {
        int step;    // within the phrase
        int length;  // in steps
    };

    // The onsets of the two-bar rhythm, repeated over a phrase of the given bars.
    std::vector<Onset> Rhythm(int phraseBars) const {
        std::vector<Onset> onsets;
        const std::string& r = style.leadRhythm;
        const int cycle = 2 * kStepsPerBar;
        for (int step = 0; step < phraseBars * kStepsPerBar; ++step) {
            if (StepOf(r, step % cycle) != 'x') {
                continue;
            }
            int length = 1;
            // A held note may cross the bar line in the middle of the rhythm, but stops at the end
            // of the two-bar cycle and of the phrase. Onsets come out in ascending step order,
            // which the binary search in Phrase depends on.
            while (step + length < phraseBars * kStepsPerBar && (step + length) % cycle != 0 &&
                   StepOf(r, (step + length) % cycle) == '-') {
                ++length;
            }
            onsets.push_back({step, length});
        }
        return onsets;
    }

    // Melody pitches are degrees counted from the tonic below the melody's range.
    int LeadBase() const { return style.leadLow - PositiveMod(style.leadLow - style.tonic, 12); }
    int PitchOfDegree(int degree) const { return LeadBase() + Semitones(degree); }
    bool InRange(int degree) const {
        const int p = PitchOfDegree(degree);
        // The range spans an octave and a fifth from leadLow, both ends included.
        return p >= style.leadLow && p <= style.leadLow + 19;
    }
    bool IsChordTone(int degree, int bar) const {
        // Works in any octave because the distance from the root is taken modulo 7. A seventh does
        // not count, even if the pad plays one.
        const int d = PositiveMod(degree - ChordDegree(bar), 7);
        return d == 0 || d == 2 || d == 4;
    }
    int NearestChordTone(int degree, int bar, bool rootOnly) const {
        // Searches outwards and tries upwards first, so a tie goes up: degree 3 over a chord on
        // degree 0 becomes 4, not 2. A degree that already fits is kept. If nothing in range fits,
        // the input comes back unchanged and may itself be out of range.
        for (int distance = 0; distance < 8; ++distance) {
            for (int sign : {1, -1}) {
                const int candidate = degree + sign * distance;
                const bool fits = rootOnly ? PositiveMod(candidate - ChordDegree(bar), 7) == 0
                                           : IsChordTone(candidate, bar);
                if (fits && InRange(candidate)) {
                    return candidate;
                }
            }
        }
        return degree;
    }
    int Center() const {
        int degree = 0;
        // Finds the first scale degree at least a fifth above leadLow. With leadLow on the tonic
        // of a major scale, that is degree 4.
        while (PitchOfDegree(degree) < style.leadLow + 7) {
            ++degree;
        }
        return degree;
    }

    // A free line over the onsets [from, to): chord tones on strong steps, steps and leaps between.
    void Wander(const std::vector<Onset>& onsets, size_t from, size_t to, int phraseBar0,
                std::vector<int>& out) {
        const int center = Center();
        // An empty line opens on a chord tone near the centre; otherwise it carries on from the
        // last note already written, so the join moves like any other interval.
        int degree = out.empty() ? NearestChordTone(center, phraseBar0, false) : out.back();
        for (size_t i = from; i < to; ++i) {
            const int bar = phraseBar0 + onsets[i].step / kStepsPerBar;
            const bool strong = onsets[i].step % 8 == 0 || onsets[i].length >= 4;
            if (i > 0 || !out.empty()) {
                const float roll = dice.Unit();
                // Single steps up or down take 32% each, moves of two degrees 12% each, a leap of
                // three upwards 6%, and the remaining 6% repeats the note.
                int move = roll < 0.32f   ? 1
                           : roll < 0.64f ? -1
                           : roll < 0.76f ? 2
                           : roll < 0.88f ? -2
                           : roll < 0.94f ? 3
                                          : 0;
                // The product is positive only when the move leads away from the centre, and only
                // beyond three degrees is it turned round.
                if ((degree - center) * move > 0 && std::abs(degree - center) > 3) {
                    move = -move;  // lean back towards the middle of the range
                }
                if (std::abs(PitchOfDegree(degree + move) - PitchOfDegree(degree)) == 6) {
                    move = move > 0 ? 1 : -1;  // no tritone leaps: a step instead
                }
                degree += move;
            }
            if (strong) {
                degree = NearestChordTone(degree, bar, false);
            }
            // Moves one degree at a time towards the centre, which lies in range, so the loop
            // ends.
            while (!InRange(degree)) {
                degree += degree < center ? 1 : -1;
            }
            out.push_back(degree);
        }
    }

    // A phrase as long as the chord cycle (at least four bars): a two-bar motif, its shape
    // repeated over the next chords, and a last bar written afresh that lands on the last
    // chord's root. Given an earlier phrase, only that last bar is written anew.
    std::vector<int> Phrase(const std::vector<Onset>& onsets, int phraseBars,
                            const std::vector<int>* earlier) {
        auto firstAt = [&](int step) {
            return static_cast<size_t>(
                std::lower_bound(onsets.begin(), onsets.end(), step,
                                 [](const Onset& o, int s) { return o.step < s; }) -
                onsets.begin());
        };
        // For four bars, onsets before step 32 are the motif, those before step 48 its repeat, and
        // the rest the ending. The motif holds at least one onset: the rhythm repeats every two
        // bars, so a non-empty list has one in the first two.
        const size_t motif = firstAt(2 * kStepsPerBar);
        const size_t ending = std::max(motif, firstAt((phraseBars - 1) * kStepsPerBar));
        std::vector<int> degrees;
        if (earlier != nullptr) {
            degrees.assign(earlier->begin(), earlier->begin() + static_cast<long>(ending));
        } else {
            Wander(onsets, 0, motif, 0, degrees);
            for (size_t i = motif; i < ending; ++i) {
                const int block = onsets[i].step / (2 * kStepsPerBar);
                // Moves the whole motif by the distance its first note needs to reach the new
                // chord. If it opens on degree 4 and the new chord stands on degree 3, the nearest
                // tone is 5, so every note goes up by one.
                const int shift = NearestChordTone(degrees[0], 2 * block, false) - degrees[0];
                int degree = degrees[i % motif] + shift;
                if (onsets[i].step % 8 == 0) {
                    degree = NearestChordTone(degree, onsets[i].step / kStepsPerBar, false);
                }
                // A note pushed out of range falls back to the motif's own degree. Each cycle has
                // the same number of onsets, so i % motif finds the same place in the rhythm.
                degrees.push_back(InRange(degree) ? degree : degrees[i % motif]);
            }
        }
        Wander(onsets, ending, onsets.size(), 0, degrees);
        // Applies to the phrase's final note even if the last bar has no onset.
        degrees.back() = NearestChordTone(degrees.back(), phraseBars - 1, true);
        return degrees;
    }

    void WriteLead() {
        const int phraseBars = std::max(4, static_cast<int>(style.chords.size()));
        const std::vector<Onset> onsets = Rhythm(phraseBars);
        if (onsets.empty()) {
            return;
        }
        const std::vector<int> first = Phrase(onsets, phraseBars, nullptr);
        // Written after the first with dice that have moved on, so its ending is a fresh draw over
        // the same beginning.
        const std::vector<int> second = Phrase(onsets, phraseBars, &first);
        int phraseIndex = 0;
        // Only whole phrases are written, so bars left over at the end have no lead. The part flag
        // is read at the phrase's first bar and holds for all of it; a phrase without lead
        // restarts the alternation with the first version.
        for (int bar = 0; bar + phraseBars <= bars; bar += phraseBars) {
            if (!(Parts(bar) & MusicStyle::kLead)) {
                phraseIndex = 0;
                continue;
            }
            const std::vector<int>& degrees = (phraseIndex++ % 2 == 0) ? first : second;
            for (size_t i = 0; i < onsets.size(); ++i) {
                const int step = onsets[i].step;
                const int b = bar + step / kStepsPerBar;
                const double start = StepFrame(b, step % kStepsPerBar);
                const double end = StepFrame(bar, step + onsets[i].length);
                const float velocity = step % 4 == 0 ? 1.0f : 0.82f;
                score.lead.push_back({start, (end - start) * 0.92,
                                      static_cast<float>(PitchOfDegree(degrees[i])), velocity});
            }
        }
    }
};

int MusicScore::Bars(const MusicStyle& style) {
    int bars = 0;
    for (const MusicStyle::Section& s : style.sections) {
        bars += std::max(0, s.bars);
    }
    return bars;
}

std::size_t MusicScore::LoopFrames(const MusicStyle& style, int sampleRate) {
    // Sixteen bars at 120 bpm last 32 seconds, or 1,024,000 frames at a rate of 32000. The lower
    // bound of 1 bpm prevents a division by zero.
    const double seconds = Bars(style) * 4.0 * 60.0 / std::max(1.0, static_cast<double>(style.bpm));
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

MusicScore MusicScore::Write(const MusicStyle& style, int sampleRate) {
    MusicScore score;
    score.loopFrames = LoopFrames(style, sampleRate);
    const int bars = Bars(style);
    if (bars == 0) {
        return score;
    }
    // Derived from the rounded loop length, so the steps fill the loop exactly. Without the early
    // return, zero bars would divide by zero here.
    score.stepFrames = static_cast<double>(score.loopFrames) / (bars * kStepsPerBar);
    Writer writer(style, score);
    writer.Layout();
    writer.WritePad();
    writer.WriteBass();
    writer.WriteArp();
    // Lead and drums share the dice, so swapping them would change both the melody and the hat
    // accents.
    writer.WriteLead();
    writer.WriteDrums();
    return score;
}

}  // namespace arena
