#pragma once

namespace arena {

// What a Bullet collision object of ours stands for, kept in its user index;
// its user pointer is then the Collider or the Rigidbody. The second user index
// holds the id of the body the object moves with (0 for a static object): the
// pair filter skips pairs of two static objects and pairs within one body.
enum ObjectKind : int {
    kKindCollider = 1,  // a collider's own object: a static volume or a trigger riding on a body
    kKindBody = 2,      // a Rigidbody's btRigidBody, shaped by its solid colliders
};

}  // namespace arena
