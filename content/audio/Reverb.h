#pragma once

#include <cstddef>
#include <vector>

namespace arena {

// A stereo room reverb of parallel damped combs into series all-passes (the
// classic Schroeder–Moorer layout), fed in mono. Each channel has its own
// slightly longer delay lines, which makes the tail wide.
class Reverb {
public:
    // room 0 to 1 sets the tail's length, damp 0 to 1 how fast its highs die.
    Reverb(int sampleRate, float room, float damp);

    // One sample in; the wet stereo sample out, added to left and right.
    void Process(float in, float& left, float& right);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    static float Run(Comb& c, float in, float feedback, float damp);
    static float Run(AllPass& a, float in);

    std::vector<Comb> combs_[2];
    std::vector<AllPass> allPasses_[2];
    float feedback_;
    float damp_;
};

}  // namespace arena
