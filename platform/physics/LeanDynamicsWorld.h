#pragma once

#include <btBulletDynamicsCommon.h>

namespace arena {

// Bullet's discrete world without the passes that visit every collision
// object on every step. An arena holds thousands of static tiles and trigger
// volumes but only a handful of bodies; the stock world still walks all of
// them to refresh bounds, save kinematic state and build simulation islands.
// Here bounds are refreshed only for the objects registered as moving (the
// owner refreshes a static object when it moves it), islands are not built
// (bodies never sleep), and all contacts are solved as one group.
//
// A moving object's bounds in the broadphase are loose: they reach a little
// ahead of where it goes and are set again only when it leaves them. Each new
// setting searches the whole tree for pairs, which cost more than the rest of a
// body's step; a pair found a few steps early has no contact until the volumes
// come within their contact distance, as before.
class LeanDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                      btConstraintSolver* solver, btCollisionConfiguration* configuration);

    // Registers an object whose bounds follow the simulation every step; the caller keeps
    // ownership.
    void AddMoving(btCollisionObject* object);
    void RemoveMoving(btCollisionObject* object);
    // Whether a moving object's bounds in the broadphase follow it every step (so at first). One
    // that nothing in the broadphase meets may go without: its bounds stay where they were until
    // RefreshBounds, which a ray that may hit it calls first.
    void SetIndexed(btCollisionObject* object, bool indexed);
    void RefreshBounds(btCollisionObject* object);
    // Called once a step between the solver and the integration, when the bodies' velocities hold
    // gravity and Bullet's contacts: the owner's own contacts change them there.
    using SolvedHook = void (*)(void* owner, btScalar step);
    void SetSolvedHook(SolvedHook hook, void* owner) {
        hook_ = hook;
        hookOwner_ = owner;
    }

    void updateAabbs() override;
    void solveConstraints(btContactSolverInfo& info) override;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override {}

private:
    SolvedHook hook_ = nullptr;
    void* hookOwner_ = nullptr;
    struct Loose {
        btVector3 low;
        btVector3 high;
        btVector3 lastLow;  // the tight low corner when the bounds were set last
        bool set = false;
        bool indexed = true;
    };
    void UpdateLoose(btCollisionObject* object, Loose& loose);

    btAlignedObjectArray<btCollisionObject*> moving_;
    btAlignedObjectArray<Loose> loose_;  // beside moving_
    btAlignedObjectArray<btCollisionObject*> solverBodies_;
    btAlignedObjectArray<btPersistentManifold*> solverManifolds_;
};

}  // namespace arena
