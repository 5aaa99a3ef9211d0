#include "content/ViewAhead.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace arena {
namespace {

// The floor ahead as walking every probe one by one finds it.
float WalkedReach(const Camera::Projection& picture, float nearClip, const glm::vec3& ground,
                  const glm::vec3& heading) {
    float ahead = 0.0f;
    if (!ViewAhead::InPicture(picture, nearClip, ground)) {
        return ahead;
    }
    while (ahead < ViewAhead::kLimit &&
           ViewAhead::InPicture(picture, nearClip, ground + heading * (ahead + ViewAhead::kStep))) {
        ahead += ViewAhead::kStep;
    }
    return ahead;
}

Camera::Projection Picture(const glm::vec3& eye, const glm::vec3& target, float width, float height,
                           bool perspective) {
    const float aspect = width / height;
    const glm::mat4 clip = perspective ? glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f)
                                       : glm::ortho(-20.0f * aspect, 20.0f * aspect, -20.0f, 20.0f, 0.3f, 1000.0f);
    return Camera::Projection{glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f)), clip, width, height,
                              perspective};
}

// Cameras high over the floor and low beside it, looking down steeply and nearly flat, on phone
// and wide pictures; from a grid of floor points (in the picture, at its edges and out of it)
// in the four headings, the stretch ahead ends exactly where the probe-by-probe walk ends it.
TEST(ViewAhead, ReachEndsWhereWalkingEveryProbeEndsIt) {
    struct Shot {
        glm::vec3 eye;
        glm::vec3 target;
        float width;
        float height;
        bool perspective;
    };
    const Shot shots[] = {
        {{0.0f, 40.0f, -25.0f}, {0.0f, 0.0f, 5.0f}, 1080.0f, 1920.0f, true},
        {{10.0f, 60.0f, -10.0f}, {10.0f, 0.0f, 0.0f}, 1080.0f, 1920.0f, true},
        {{-5.0f, 6.0f, -30.0f}, {0.0f, 0.0f, 40.0f}, 1920.0f, 1080.0f, true},
        {{3.0f, 25.0f, 3.0f}, {20.0f, 0.0f, 30.0f}, 540.0f, 960.0f, true},
        {{0.0f, 50.0f, -20.0f}, {0.0f, 0.0f, 0.0f}, 1080.0f, 1920.0f, false},
    };
    const glm::vec3 headings[] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};
    int cutShort = 0;
    int longest = 0;
    for (const Shot& shot : shots) {
        const Camera::Projection picture = Picture(shot.eye, shot.target, shot.width, shot.height, shot.perspective);
        for (float x = -60.0f; x <= 60.0f; x += 1.7f) {
            for (float z = -60.0f; z <= 80.0f; z += 1.3f) {
                const glm::vec3 ground(x, 0.0f, z);
                for (const glm::vec3& heading : headings) {
                    const float walked = WalkedReach(picture, 0.3f, ground, heading);
                    ASSERT_EQ(ViewAhead::Reach(picture, 0.3f, ground, heading), walked)
                        << "eye " << shot.eye.x << "," << shot.eye.y << "," << shot.eye.z << " ground " << x << ","
                        << z << " heading " << heading.x << "," << heading.z;
                    cutShort += walked > 0.0f && walked < ViewAhead::kLimit ? 1 : 0;
                    longest += walked == ViewAhead::kLimit ? 1 : 0;
                }
            }
        }
    }
    // The table reaches both ends: stretches cut short by the picture's edges and ones past the limit.
    EXPECT_GT(cutShort, 1000);
    EXPECT_GT(longest, 10);
}

}  // namespace
}  // namespace arena
