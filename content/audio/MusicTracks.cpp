/*
 * Describes the game's five tracks as data, one function for each. Each starts from a default
 * MusicStyle and sets key and chords, arrangement, step patterns, note ranges, the four instrument
 * patches, the drums and the effects; what it leaves alone keeps the struct's default. Nothing is
 * played here: MusicScore turns the patterns into timed notes and MusicStream plays them through
 * the patches. The section lengths are multiples of four bars, as long as each chord cycle, so
 * every section opens on the first chord.
 */
#include "content/audio/MusicTracks.h"

namespace arena {
namespace {

using Wave = SynthPatch::Wave;

// Short names so that the section tables can be read across. They are bits joined with |, so P | A
// | H is 1 + 32 + 16 = 49.
constexpr unsigned P = MusicStyle::kPad;
constexpr unsigned B = MusicStyle::kBass;
constexpr unsigned K = MusicStyle::kKick;
// Brings in the clap pattern as well as the snare's.
constexpr unsigned S = MusicStyle::kSnare;
constexpr unsigned H = MusicStyle::kHats;
constexpr unsigned A = MusicStyle::kArp;
constexpr unsigned L = MusicStyle::kLead;
constexpr unsigned F = MusicStyle::kFill;

// Semitones above the tonic. Minor lowers the third, sixth and seventh degrees of major by one;
// Dorian is minor with the sixth left at 9.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};

}  // namespace

// 36 bars of four beats at 124 bpm, a loop of about 70 s.
MusicStyle MusicTracks::BrightArcade() {
    MusicStyle m;
    m.name = "BrightArcade";
    m.bpm = 124.0f;
    m.tonic = 62;  // D
    m.scale = kMajor;
    // Degrees count from 0, so 4 is the fifth degree: 7 semitones above D, which is A.
    m.chords = {0, 4, 5, 3};  // I V vi IV
    m.sections = {
        {4, P | A | H}, {8, P | B | K | S | H | A | F},     {8, P | B | K | S | H | L | F},
        {4, P | A | L}, {8, P | B | K | S | H | A | L | F}, {4, P | B | K | H | A}};
    // A kick on each of the four beats. Patterns need 16 characters to fill a bar.
    m.kick = "x...x...x...x...";
    m.snare = "....x.......x...";
    // Soft claps on the same steps as the strong snares, thickening them.
    m.clap = "....o.......o...";
    m.hat = "o.x.o.x.o.x.o.x.";
    m.bassLine = "R.R.R.O.R.R.R.5.";
    m.arpRhythm = "x.xxx.xxx.xxx.xx";
    // The rhythm has twelve hits a bar, so the six indices fit twice. With plain triads index 3 is
    // the root an octave up.
    m.arpOrder = {0, 1, 2, 3, 2, 1};
    // The two literals join into one string of 32 steps, so each must keep its 16 characters.
    m.leadRhythm =
        "x.x.x...x-x-x..."
        "x.x.x.x.x-------";
    // Two octaves below the tonic (62 - 24), so the first chord's root sits at the very bottom of
    // the bass range.
    m.bassLow = 38;
    m.padLow = 57;
    m.arpLow = 69;
    m.leadLow = 69;

    m.bass.wave = Wave::Saw;
    m.bass.sub = 0.6f;
    m.bass.cutoff = 300.0f;
    m.bass.envCutoff = 1500.0f;
    m.bass.cutoffDecay = 0.1f;
    m.bass.resonance = 0.25f;
    m.bass.attack = 0.002f;
    m.bass.decay = 0.2f;
    m.bass.sustain = 0.55f;
    m.bass.release = 0.06f;
    m.bass.gain = 0.55f;
    m.bass.duck = 0.35f;

    m.pad.wave = Wave::Saw;
    m.pad.unison = 5;
    m.pad.detune = 22.0f;
    m.pad.width = 0.9f;
    m.pad.cutoff = 1600.0f;
    m.pad.attack = 0.3f;
    m.pad.decay = 0.8f;
    m.pad.sustain = 0.85f;
    m.pad.release = 0.7f;
    m.pad.gain = 0.16f;
    // The pad dips deeper than the bass: a full press leaves 0.45 of it, against 0.65 of the bass.
    m.pad.duck = 0.55f;
    m.pad.reverb = 0.35f;

    m.arp.wave = Wave::Square;
    m.arp.cutoff = 1800.0f;
    m.arp.envCutoff = 3500.0f;
    m.arp.cutoffDecay = 0.07f;
    m.arp.resonance = 0.2f;
    m.arp.attack = 0.002f;
    m.arp.decay = 0.14f;
    // With no sustain each note dies away in its decay, however long the score holds it.
    m.arp.sustain = 0.0f;
    m.arp.release = 0.05f;
    m.arp.gain = 0.28f;
    m.arp.pan = 0.2f;
    m.arp.echo = 0.28f;
    m.arp.reverb = 0.15f;
    m.arp.duck = 0.2f;

    m.lead.wave = Wave::Pulse;
    m.lead.pulseWidth = 0.25f;
    m.lead.unison = 2;
    m.lead.detune = 10.0f;
    m.lead.width = 0.3f;
    m.lead.cutoff = 2800.0f;
    m.lead.envCutoff = 1500.0f;
    m.lead.cutoffDecay = 0.2f;
    m.lead.resonance = 0.15f;
    m.lead.attack = 0.008f;
    m.lead.decay = 0.25f;
    m.lead.sustain = 0.65f;
    m.lead.release = 0.15f;
    m.lead.vibratoCents = 18.0f;
    m.lead.vibratoHz = 5.5f;
    m.lead.vibratoDelay = 0.18f;
    m.lead.gain = 0.26f;
    m.lead.echo = 0.18f;
    m.lead.reverb = 0.25f;

    m.drums.kickGain = 0.35f;
    m.drums.hatGain = 0.21f;
    m.reverbRoom = 0.75f;
    m.reverbDamp = 0.35f;
    m.reverbReturn = 0.35f;
    // Three sixteenths at 124 bpm are about 0.36 s. Being counted in steps, the echo stays in time
    // if bpm changes.
    m.echoSteps = 3;
    m.echoFeedback = 0.35f;
    // A new seed writes another melody and also changes the seed MusicStream gives each note, so
    // the whole track changes a little.
    m.seed = 101;
    return m;
}

// 28 bars at 100 bpm, a loop of about 67 s.
MusicStyle MusicTracks::NightDrive() {
    MusicStyle m;
    m.name = "NightDrive";
    m.bpm = 100.0f;
    m.tonic = 57;  // A
    m.scale = kMinor;
    // In A minor these roots are A, F, C and G.
    m.chords = {0, 5, 2, 6};  // i VI III VII
    m.sevenths = true;
    m.sections = {{4, P | A},
                  {8, P | B | K | S | H | A | F},
                  {8, P | B | K | S | H | A | L | F},
                  {4, P | L | H},
                  {4, P | B | K | H | A}};
    // Kicks on beats one and three leave two and four to the snare.
    m.kick = "x.......x.......";
    m.snare = "....x.......x...";
    m.hat = "o.o.o.o.o.o.o.o.";
    // Steps 6 and 14, counted from 0, where the closed hat has a soft hit too.
    m.openHat = "......o.......o.";
    m.bassLine = "R.R.O.R.R.R.O.R.";
    m.arpRhythm = "xxxxxxxxxxxxxxxx";
    m.arpOrder = {0, 1, 2, 3, 4, 3, 2, 1};
    // The first bar has no rests: each note is held until the next begins.
    m.leadRhythm =
        "x-----x-x-----x-"
        "x-------x.x.x---";
    m.bassLow = 33;
    m.padLow = 55;
    m.arpLow = 64;
    m.leadLow = 69;

    m.bass.wave = Wave::Saw;
    m.bass.unison = 2;
    m.bass.detune = 8.0f;
    m.bass.sub = 0.4f;
    m.bass.cutoff = 260.0f;
    m.bass.envCutoff = 900.0f;
    m.bass.cutoffDecay = 0.15f;
    m.bass.resonance = 0.3f;
    m.bass.attack = 0.003f;
    m.bass.decay = 0.3f;
    m.bass.sustain = 0.6f;
    m.bass.release = 0.05f;
    m.bass.gain = 0.5f;
    m.bass.duck = 0.45f;

    m.pad.wave = Wave::Saw;
    m.pad.unison = 6;
    m.pad.detune = 28.0f;
    m.pad.width = 1.0f;
    m.pad.cutoff = 1100.0f;
    m.pad.resonance = 0.15f;
    // A bar lasts 2.4 s at this tempo, so the swell takes a third of it, and the long release
    // blends one chord into the next.
    m.pad.attack = 0.8f;
    m.pad.decay = 1.0f;
    m.pad.sustain = 0.9f;
    m.pad.release = 1.4f;
    m.pad.gain = 0.15f;
    m.pad.duck = 0.3f;
    m.pad.reverb = 0.5f;

    m.arp.wave = Wave::Pulse;
    m.arp.pulseWidth = 0.35f;
    m.arp.cutoff = 1200.0f;
    m.arp.envCutoff = 2600.0f;
    m.arp.cutoffDecay = 0.06f;
    m.arp.resonance = 0.35f;
    m.arp.attack = 0.002f;
    m.arp.decay = 0.12f;
    m.arp.sustain = 0.0f;
    m.arp.release = 0.05f;
    m.arp.gain = 0.25f;
    m.arp.pan = -0.15f;
    // A strong send with the feedback of 0.45 below: repeats come every 0.45 s, three steps of
    // 0.15 s.
    m.arp.echo = 0.45f;
    m.arp.reverb = 0.2f;

    m.lead.wave = Wave::Saw;
    m.lead.unison = 3;
    m.lead.detune = 12.0f;
    m.lead.width = 0.4f;
    m.lead.cutoff = 2200.0f;
    m.lead.envCutoff = 800.0f;
    m.lead.resonance = 0.1f;
    m.lead.attack = 0.03f;
    m.lead.decay = 0.4f;
    m.lead.sustain = 0.75f;
    m.lead.release = 0.3f;
    m.lead.vibratoCents = 22.0f;
    m.lead.vibratoHz = 5.0f;
    m.lead.vibratoDelay = 0.25f;
    m.lead.gain = 0.38f;
    m.lead.echo = 0.3f;
    m.lead.reverb = 0.4f;

    // Starts and ends lower than the default 150 to 48 Hz, and rings longer.
    m.drums.kickFromHz = 140.0f;
    m.drums.kickToHz = 45.0f;
    m.drums.kickDecay = 0.28f;
    m.drums.kickGain = 0.38f;
    m.drums.snareNoiseHz = 1500.0f;
    m.drums.snareDecay = 0.22f;
    m.drums.snareGain = 0.77f;
    m.drums.hatDecay = 0.03f;
    // Snare and clap send this much to the reverb; MusicStream gives the hats 0.3 of it, here
    // 0.105, and the kick none.
    m.drums.reverb = 0.35f;
    m.reverbRoom = 0.88f;
    m.reverbDamp = 0.25f;
    m.reverbReturn = 0.4f;
    m.echoSteps = 3;
    m.echoFeedback = 0.45f;
    m.seed = 202;
    return m;
}

// 32 bars at 116 bpm, a loop of about 66 s.
MusicStyle MusicTracks::CandyBounce() {
    MusicStyle m;
    m.name = "CandyBounce";
    m.bpm = 116.0f;
    m.tonic = 65;  // F
    m.scale = kMajor;
    m.chords = {0, 5, 1, 4};  // I vi ii V
    // A sixteenth lasts about 129 ms here, so the off-beat ones come about 21 ms late.
    m.swing = 0.16f;
    m.sections = {{4, P | A | H},
                  {8, P | B | K | S | H | A | F},
                  {8, P | B | K | S | H | L | F},
                  {4, P | A | L},
                  {8, P | B | K | S | H | A | L | F}};
    m.kick = "x.....x...x.....";
    // No snare pattern is set, so the clap takes the backbeat with strong hits.
    m.clap = "....x.......x...";
    // The soft hit on step 15 is the only one here on an off-beat sixteenth, so it alone is moved
    // by the swing.
    m.hat = "o.x.o.x.o.x.o.xo";
    // The octaves on steps 3 and 11 are off-beat, which lets the swing be heard in the bass.
    m.bassLine = "R..O..R.R..O..5.";
    m.arpRhythm = "x.x.x.xxx.x.x.xx";
    m.arpOrder = {0, 1, 2, 1, 3, 2, 4, 2};
    // Each onset is on an even step, so the melody stays straight over the swung bass and
    // arpeggio.
    m.leadRhythm =
        "x.x.x.x-x...x.x."
        "x-x-x.x.x-------";
    m.bassLow = 41;
    m.padLow = 57;
    m.arpLow = 72;
    m.leadLow = 67;

    m.bass.wave = Wave::Triangle;
    m.bass.sub = 0.5f;
    m.bass.cutoff = 900.0f;
    m.bass.attack = 0.003f;
    m.bass.decay = 0.18f;
    m.bass.sustain = 0.4f;
    m.bass.release = 0.06f;
    m.bass.gain = 0.7f;
    m.bass.duck = 0.25f;

    m.pad.wave = Wave::Triangle;
    m.pad.unison = 3;
    m.pad.detune = 12.0f;
    m.pad.width = 0.7f;
    m.pad.cutoff = 3000.0f;
    m.pad.attack = 0.15f;
    m.pad.decay = 0.6f;
    m.pad.sustain = 0.7f;
    m.pad.release = 0.4f;
    m.pad.gain = 0.14f;
    m.pad.duck = 0.3f;
    m.pad.reverb = 0.3f;

    m.arp.wave = Wave::Fm;  // struck wooden bars: a fourth-harmonic modulator that dies at once
    m.arp.fmRatio = 4.0f;
    m.arp.fmIndex = 2.2f;
    m.arp.fmDecay = 0.02f;
    m.arp.cutoff = 8000.0f;
    m.arp.attack = 0.001f;
    m.arp.decay = 0.25f;
    m.arp.sustain = 0.0f;
    m.arp.release = 0.08f;
    m.arp.gain = 0.38f;
    m.arp.pan = 0.15f;
    m.arp.reverb = 0.25f;
    m.arp.echo = 0.12f;

    m.lead.wave = Wave::Triangle;
    m.lead.cutoff = 4000.0f;
    m.lead.attack = 0.02f;
    m.lead.decay = 0.3f;
    m.lead.sustain = 0.8f;
    m.lead.release = 0.12f;
    m.lead.vibratoCents = 25.0f;
    m.lead.vibratoHz = 5.8f;
    m.lead.vibratoDelay = 0.15f;
    m.lead.gain = 0.28f;
    m.lead.reverb = 0.3f;
    m.lead.echo = 0.2f;

    m.drums.kickFromHz = 160.0f;
    m.drums.kickToHz = 55.0f;
    m.drums.kickDecay = 0.2f;
    m.drums.kickGain = 0.33f;
    m.drums.clapGain = 0.45f;
    m.drums.hatHz = 9000.0f;
    m.drums.hatDecay = 0.03f;
    m.drums.hatGain = 0.18f;
    m.reverbRoom = 0.7f;
    m.reverbDamp = 0.4f;
    m.reverbReturn = 0.3f;
    // Four sixteenths, so the repeats come one beat later, about 0.52 s.
    m.echoSteps = 4;
    m.echoFeedback = 0.3f;
    m.seed = 303;
    return m;
}

// 24 bars at 88 bpm, a loop of about 65 s.
MusicStyle MusicTracks::CrystalCaves() {
    MusicStyle m;
    m.name = "CrystalCaves";
    m.bpm = 88.0f;
    m.tonic = 64;  // E
    m.scale = kDorian;
    // Dorian makes the IV major: its third is 9 - 5 = 4 semitones above its root, where kMinor
    // would give 3.
    m.chords = {0, 3, 6, 4};  // i IV VII v
    m.sevenths = true;
    // The arpeggio rests in the third section, where the melody and the snare come in.
    m.sections = {
        {4, P | A}, {8, P | A | B | H | K}, {8, P | B | K | S | H | L | F}, {4, P | A | L}};
    m.kick = "x.........x.....";
    // One snare a bar, on beat three, makes the beat feel half as fast.
    m.snare = "........x.......";
    m.hat = "..x...x...x...x.";
    // The holds fill the bar, so the bass has no gaps.
    m.bassLine = "R-------R---5---";
    m.arpRhythm = "x.xx.xx.x.xx.xx.";
    // Goes up in steps of two, first 0, 2, 4 and then 1, 3, 5, so the line leaps instead of
    // running up the chord.
    m.arpOrder = {0, 2, 4, 1, 3, 5};
    m.leadRhythm =
        "x-----x-x-x-----"
        "x-------x---x---";
    m.bassLow = 40;
    m.padLow = 55;
    m.arpLow = 71;
    m.leadLow = 67;

    m.bass.wave = Wave::Triangle;
    m.bass.cutoff = 600.0f;
    m.bass.attack = 0.02f;
    m.bass.decay = 0.5f;
    m.bass.sustain = 0.7f;
    m.bass.release = 0.3f;
    m.bass.gain = 0.35f;
    m.bass.duck = 0.15f;

    m.pad.wave = Wave::Triangle;
    m.pad.unison = 4;
    m.pad.detune = 14.0f;
    m.pad.width = 1.0f;
    m.pad.cutoff = 2200.0f;
    // Bars last about 2.7 s, which leaves room for this slow rise; the release carries well into
    // the next bar.
    m.pad.attack = 1.2f;
    m.pad.decay = 1.0f;
    m.pad.sustain = 0.9f;
    m.pad.release = 1.8f;
    m.pad.gain = 0.16f;
    m.pad.reverb = 0.55f;
    // Even a full press takes only a tenth off the pad, so there is hardly any pumping.
    m.pad.duck = 0.1f;

    m.arp.wave = Wave::Fm;  // glass: an inharmonic modulator leaves a bell's shimmer
    m.arp.fmRatio = 3.5f;
    m.arp.fmIndex = 1.6f;
    m.arp.fmDecay = 0.05f;
    m.arp.fmSustain = 0.1f;
    m.arp.cutoff = 9000.0f;
    m.arp.attack = 0.001f;
    m.arp.decay = 0.6f;
    m.arp.sustain = 0.0f;
    m.arp.release = 0.3f;
    m.arp.gain = 0.25f;
    m.arp.pan = -0.2f;
    m.arp.reverb = 0.5f;
    m.arp.echo = 0.35f;

    m.lead.wave = Wave::Triangle;
    m.lead.unison = 2;
    m.lead.detune = 6.0f;
    m.lead.width = 0.2f;
    m.lead.cutoff = 1800.0f;
    m.lead.attack = 0.08f;
    m.lead.decay = 0.5f;
    m.lead.sustain = 0.8f;
    m.lead.release = 0.4f;
    m.lead.vibratoCents = 15.0f;
    m.lead.vibratoHz = 4.5f;
    m.lead.vibratoDelay = 0.3f;
    m.lead.gain = 0.35f;
    m.lead.reverb = 0.5f;
    m.lead.echo = 0.25f;

    m.drums.kickFromHz = 120.0f;
    m.drums.kickToHz = 45.0f;
    m.drums.kickDecay = 0.3f;
    m.drums.kickClick = 0.2f;
    m.drums.kickGain = 0.3f;
    // Higher and much shorter than the default 190 Hz and 0.15 s, nearer a click than a full
    // snare.
    m.drums.snareToneHz = 330.0f;
    m.drums.snareNoiseHz = 2500.0f;
    m.drums.snareDecay = 0.08f;
    m.drums.snareGain = 0.8f;
    m.drums.hatDecay = 0.035f;
    m.drums.hatGain = 0.16f;
    m.drums.reverb = 0.5f;
    // The longest room and, at 0.5, the loudest return of the five tracks.
    m.reverbRoom = 0.93f;
    m.reverbDamp = 0.2f;
    m.reverbReturn = 0.5f;
    // Six sixteenths at this tempo are about 1.02 s.
    m.echoSteps = 6;
    m.echoFeedback = 0.4f;
    m.seed = 404;
    return m;
}

// 40 bars at 150 bpm, a loop of 64 s.
MusicStyle MusicTracks::TurboRush() {
    MusicStyle m;
    m.name = "TurboRush";
    m.bpm = 150.0f;
    m.tonic = 55;  // G
    m.scale = kMinor;
    m.chords = {0, 6, 5, 6};  // i VII VI VII
    m.sections = {
        {4, P | A | H}, {8, P | B | K | S | H | A | F},     {8, P | B | K | S | H | L | F},
        {4, P | A | L}, {8, P | B | K | S | H | A | L | F}, {8, P | B | K | H | A}};
    m.kick = "x.....x..x......";
    // A soft extra hit on the last step leads into the next bar.
    m.snare = "....x.......x..o";
    m.hat = "xoxoxoxoxoxoxoxo";
    m.openHat = "..............o.";
    // Rests on each beat and plays the three sixteenths after it, leaving the beats to the drums.
    m.bassLine = ".RRR.RRR.RRR.RRR";
    m.arpRhythm = "xxxxxxxxxxxxxxxx";
    m.arpOrder = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
    m.leadRhythm =
        "x.x.x.x-x.x.x---"
        "x.x.x.x.x-x-x---";
    // This is C and not the tonic: the first G from here up is 43, with the other roots, F at 41
    // and E flat at 39, below it.
    m.bassLow = 36;
    m.padLow = 55;
    m.arpLow = 67;
    m.leadLow = 67;

    m.bass.wave = Wave::Saw;
    m.bass.sub = 0.3f;
    m.bass.cutoff = 350.0f;
    m.bass.envCutoff = 2000.0f;
    m.bass.cutoffDecay = 0.06f;
    m.bass.resonance = 0.35f;
    m.bass.attack = 0.002f;
    m.bass.decay = 0.1f;
    m.bass.sustain = 0.3f;
    m.bass.release = 0.04f;
    m.bass.gain = 0.5f;
    m.bass.duck = 0.6f;

    m.pad.wave = Wave::Saw;
    m.pad.unison = 7;
    m.pad.detune = 35.0f;
    m.pad.width = 1.0f;
    m.pad.cutoff = 2400.0f;
    m.pad.attack = 0.05f;
    m.pad.decay = 0.4f;
    m.pad.sustain = 0.7f;
    m.pad.release = 0.3f;
    m.pad.gain = 0.13f;
    // The deepest dip of the five tracks: a full press leaves 0.3 of the pad, so it pumps with the
    // kick.
    m.pad.duck = 0.7f;
    m.pad.reverb = 0.3f;

    m.arp.wave = Wave::Saw;
    m.arp.cutoff = 1500.0f;
    m.arp.envCutoff = 4000.0f;
    m.arp.cutoffDecay = 0.05f;
    m.arp.resonance = 0.3f;
    m.arp.attack = 0.001f;
    m.arp.decay = 0.09f;
    m.arp.sustain = 0.0f;
    m.arp.release = 0.03f;
    m.arp.gain = 0.3f;
    m.arp.pan = 0.25f;
    m.arp.echo = 0.25f;

    m.lead.wave = Wave::Saw;
    m.lead.unison = 5;
    m.lead.detune = 20.0f;
    m.lead.width = 0.6f;
    m.lead.cutoff = 3000.0f;
    m.lead.envCutoff = 2000.0f;
    m.lead.cutoffDecay = 0.15f;
    m.lead.attack = 0.005f;
    m.lead.decay = 0.2f;
    m.lead.sustain = 0.7f;
    m.lead.release = 0.12f;
    m.lead.vibratoCents = 12.0f;
    m.lead.vibratoHz = 5.5f;
    m.lead.vibratoDelay = 0.2f;
    m.lead.gain = 0.3f;
    m.lead.echo = 0.2f;
    m.lead.reverb = 0.3f;

    m.drums.kickFromHz = 170.0f;
    m.drums.kickToHz = 50.0f;
    m.drums.kickDecay = 0.2f;
    m.drums.kickClick = 0.5f;
    // The quietest kick of the five. The press depends on the hit's velocity and not on this gain,
    // so the dip stays just as deep.
    m.drums.kickGain = 0.28f;
    m.drums.snareNoiseHz = 2000.0f;
    m.drums.snareDecay = 0.14f;
    m.drums.snareGain = 0.77f;
    m.drums.hatHz = 9000.0f;
    m.drums.hatDecay = 0.025f;
    m.drums.hatGain = 0.20f;
    m.drums.reverb = 0.2f;
    m.reverbRoom = 0.7f;
    m.reverbDamp = 0.4f;
    m.reverbReturn = 0.3f;
    m.echoSteps = 3;
    m.echoFeedback = 0.3f;
    m.seed = 505;
    return m;
}

// Builds all the styles anew on each call, so a caller may change its copies freely.
std::vector<MusicStyle> MusicTracks::All() {
    return {BrightArcade(), NightDrive(), CandyBounce(), CrystalCaves(), TurboRush()};
}

}  // namespace arena
