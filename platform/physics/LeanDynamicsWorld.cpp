#include "platform/physics/LeanDynamicsWorld.h"

namespace arena {

LeanDynamicsWorld::LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     btConstraintSolver* solver,
                                     btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    moving_.reserve(64);
    solverBodies_.reserve(64);
    solverManifolds_.reserve(512);
}

void LeanDynamicsWorld::AddMoving(btCollisionObject* object) {
    if (moving_.findLinearSearch(object) == moving_.size()) {
        moving_.push_back(object);
    }
}

void LeanDynamicsWorld::RemoveMoving(btCollisionObject* object) {
    // Keeps the order of the others: the order of bound updates feeds the pair
    // cache, and identical runs must stay identical.
    const int index = moving_.findLinearSearch(object);
    if (index == moving_.size()) {
        return;
    }
    for (int i = index; i + 1 < moving_.size(); ++i) {
        moving_[i] = moving_[i + 1];
    }
    moving_.pop_back();
}

void LeanDynamicsWorld::updateAabbs() {
    for (int i = 0; i < moving_.size(); ++i) {
        // A body with no solid volume has nothing to meet or be hit by: its bounds can stay.
        if (moving_[i]->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
            updateSingleAabb(moving_[i]);
        }
    }
}

void LeanDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < moving_.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(moving_[i]);
        if (body != nullptr && body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

void LeanDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    solverBodies_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject()) {
            solverBodies_.push_back(body);
        }
    }
    btDispatcher* dispatcher = getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    solverManifolds_.resize(0);
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() > 0 &&
            dispatcher->needsResponse(manifold->getBody0(), manifold->getBody1())) {
            solverManifolds_.push_back(manifold);
        }
    }
    if (solverManifolds_.size() == 0 && m_constraints.size() == 0) {
        // Nothing touches: the step's forces and gravity are all the solver would add, the same
        // sums it makes.
        for (int i = 0; i < solverBodies_.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(solverBodies_[i]);
            body->setLinearVelocity(body->getLinearVelocity() +
                                    body->getTotalForce() * body->getInvMass() * info.m_timeStep);
            body->setAngularVelocity(body->getAngularVelocity() + body->getTotalTorque() *
                                                                      body->getInvInertiaTensorWorld() *
                                                                      info.m_timeStep);
        }
        if (hook_ != nullptr) {
            hook_(hookOwner_, info.m_timeStep);
        }
        return;
    }
    btTypedConstraint** constraints = m_constraints.size() > 0 ? &m_constraints[0] : nullptr;
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), manifolds);
    // The solver also applies gravity and forces, so it runs even with nothing to touch.
    if (solverBodies_.size() > 0) {
        btPersistentManifold** first = solverManifolds_.size() > 0 ? &solverManifolds_[0] : nullptr;
        m_constraintSolver->solveGroup(&solverBodies_[0], solverBodies_.size(), first,
                                       solverManifolds_.size(), constraints, m_constraints.size(),
                                       info, m_debugDrawer, dispatcher);
    }
    m_constraintSolver->allSolved(info, m_debugDrawer);
    if (hook_ != nullptr) {
        hook_(hookOwner_, info.m_timeStep);
    }
}

}  // namespace arena
