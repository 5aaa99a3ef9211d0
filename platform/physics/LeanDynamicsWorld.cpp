#include "platform/physics/LeanDynamicsWorld.h"

namespace arena {
namespace {

constexpr btScalar kLooseMargin = 0.5f;
constexpr btScalar kLookAhead = 2.0f;  // times the distance moved since the bounds were set
constexpr btScalar kFarthestAhead = 4.0f;
// Bullet takes bounds of larger moving objects for a fault and stops simulating them.
constexpr btScalar kLargestMoving = 1e12f;

// Whether the body only slides: no spin and no turn. Arena bodies always do (their rotation is
// locked and they stand upright). Bullet's integration still turns such a body's basis into a
// quaternion and back every step, twice, to arrive at the same identity; its position is the one
// sum below either way.
bool Slides(const btRigidBody* body) {
    if (!body->getAngularVelocity().isZero()) {
        return false;
    }
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (basis[row][column] != (row == column ? 1.0f : 0.0f)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

LeanDynamicsWorld::LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                     btConstraintSolver* solver,
                                     btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    moving_.reserve(64);
    loose_.reserve(64);
    solverBodies_.reserve(64);
    solverManifolds_.reserve(512);
}

void LeanDynamicsWorld::AddMoving(btCollisionObject* object) {
    if (moving_.findLinearSearch(object) == moving_.size()) {
        moving_.push_back(object);
        loose_.push_back(Loose());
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
        loose_[i] = loose_[i + 1];
    }
    moving_.pop_back();
    loose_.pop_back();
}

void LeanDynamicsWorld::SetIndexed(btCollisionObject* object, bool indexed) {
    const int index = moving_.findLinearSearch(object);
    if (index == moving_.size() || loose_[index].indexed == indexed) {
        return;
    }
    loose_[index].indexed = indexed;
    if (indexed) {
        loose_[index].set = false;  // set afresh at the next update
    }
}

void LeanDynamicsWorld::RefreshBounds(btCollisionObject* object) {
    const int index = moving_.findLinearSearch(object);
    if (index < moving_.size() && !loose_[index].indexed &&
        object->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
        updateSingleAabb(object);
    }
}

void LeanDynamicsWorld::updateAabbs() {
    for (int i = 0; i < moving_.size(); ++i) {
        // A body with no solid volume has nothing to meet or be hit by: its bounds can stay.
        if (loose_[i].indexed &&
            moving_[i]->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
            UpdateLoose(moving_[i], loose_[i]);
        }
    }
}

void LeanDynamicsWorld::UpdateLoose(btCollisionObject* object, Loose& loose) {
    // The tight bounds as Bullet makes them: the volume where it stands and where it is headed,
    // widened by the contact threshold.
    btVector3 low;
    btVector3 high;
    const btCollisionShape* shape = object->getCollisionShape();
    shape->getAabb(object->getWorldTransform(), low, high);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    if (getDispatchInfo().m_useContinuous && object->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !object->isStaticOrKinematicObject()) {
        btVector3 aheadLow;
        btVector3 aheadHigh;
        shape->getAabb(object->getInterpolationWorldTransform(), aheadLow, aheadHigh);
        low.setMin(aheadLow - threshold);
        high.setMax(aheadHigh + threshold);
    }
    if ((high - low).length2() >= kLargestMoving) {
        updateSingleAabb(object);  // Bullet's own handling of the fault
        loose.set = false;
        return;
    }
    if (loose.set && low.x() >= loose.low.x() && low.y() >= loose.low.y() && low.z() >= loose.low.z() &&
        high.x() <= loose.high.x() && high.y() <= loose.high.y() && high.z() <= loose.high.z()) {
        // Told again though unchanged: an object left alone for two steps is moved into the tree
        // of still ones, and out again on its next move, which costs more than this.
        getBroadphase()->setAabb(object->getBroadphaseHandle(), loose.low, loose.high, getDispatcher());
        return;
    }
    // Stretched ahead along the way it went since the bounds were set: a body running straight
    // stays inside them for several steps.
    btVector3 ahead(0.0f, 0.0f, 0.0f);
    if (loose.set) {
        ahead = (low - loose.lastLow) * kLookAhead;
        ahead.setMax(btVector3(-kFarthestAhead, -kFarthestAhead, -kFarthestAhead));
        ahead.setMin(btVector3(kFarthestAhead, kFarthestAhead, kFarthestAhead));
    }
    const btVector3 margin(kLooseMargin, kLooseMargin, kLooseMargin);
    loose.low = low - margin;
    loose.low.setMin(loose.low + ahead);
    loose.high = high + margin;
    loose.high.setMax(loose.high + ahead);
    loose.lastLow = low;
    loose.set = true;
    getBroadphase()->setAabb(object->getBroadphaseHandle(), loose.low, loose.high, getDispatcher());
}

void LeanDynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < moving_.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(moving_[i]);
        // A kinematic body's velocity only matters to what it pushes; one with no solid volume
        // (a bot's steering body) pushes nothing.
        if (body != nullptr && body->isKinematicObject() &&
            body->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
            body->saveKinematicState(timeStep);
        }
    }
}

void LeanDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) {
            continue;
        }
        // Arena bodies have no damping: scaling by (1 - 0)^t leaves the velocities as they are.
        if (body->getLinearDamping() != 0.0f || body->getAngularDamping() != 0.0f) {
            body->applyDamping(timeStep);
        }
        if (Slides(body)) {
            btTransform& ahead = body->getInterpolationWorldTransform();
            ahead.setBasis(body->getWorldTransform().getBasis());
            ahead.setOrigin(body->getWorldTransform().getOrigin() + body->getLinearVelocity() * timeStep);
        } else {
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
}

void LeanDynamicsWorld::integrateTransforms(btScalar timeStep) {
    bool general = m_applySpeculativeContactRestitution;
    for (int i = 0; i < m_nonStaticRigidBodies.size() && !general; ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        general = !body->isStaticOrKinematicObject() &&
                  (!body->isActive() || body->getCcdSquareMotionThreshold() != 0.0f || !Slides(body));
    }
    if (general) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.0f);
        if (body->isStaticOrKinematicObject()) {
            continue;
        }
        // What proceedToTransform leaves, but for the inertia in the world, which only a turn
        // changes.
        const btTransform next(body->getWorldTransform().getBasis(),
                               body->getWorldTransform().getOrigin() + body->getLinearVelocity() * timeStep);
        body->setInterpolationWorldTransform(next);
        body->setInterpolationLinearVelocity(body->getLinearVelocity());
        body->setInterpolationAngularVelocity(body->getAngularVelocity());
        body->setWorldTransform(next);
    }
}

void LeanDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    // Only a body with a motion threshold sweeps ahead; the stock pass predicts every body's
    // motion first just to compare it with a threshold of zero.
    bool sweeps = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size() && !sweeps; ++i) {
        sweeps = m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f;
    }
    if (sweeps) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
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
