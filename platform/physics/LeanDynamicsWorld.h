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
class LeanDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                      btConstraintSolver* solver, btCollisionConfiguration* configuration);

    // Registers an object whose bounds follow the simulation every step; the caller keeps
    // ownership.
    void AddMoving(btCollisionObject* object);
    void RemoveMoving(btCollisionObject* object);
    int MovingCount() const { return moving_.size(); }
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
    void calculateSimulationIslands() override {}

private:
    SolvedHook hook_ = nullptr;
    void* hookOwner_ = nullptr;
    btAlignedObjectArray<btCollisionObject*> moving_;
    btAlignedObjectArray<btCollisionObject*> solverBodies_;
    btAlignedObjectArray<btPersistentManifold*> solverManifolds_;
};

}  // namespace arena
