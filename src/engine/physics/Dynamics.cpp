/*
 * Wraps a Bullet world in which each Body stands for one rigid body made of one or more collider
 * shapes. Place builds it, or just moves it when only its pose has changed; SetMotion gives it a
 * velocity, Step lets Bullet resolve contacts, and the results are read back through
 * CurrentMotion, Centre and Rotation. Touching translates Bullet's contacts into pairs of
 * colliders. A mass of 0 marks a body that Bullet does not move.
 */
#include "engine/physics/Dynamics.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace greenhold {
namespace {

constexpr int SolverIterations = 4;
constexpr int PooledContacts = 1024;
constexpr float SameWithin = 0.002f;
constexpr float TouchingWithin = 0.01f;

// The conjugate undoes the frame's rotation, as rotations are unit quaternions.
Convex RelativeTo(const Convex& frame, Convex shape) {
    const Quat toFrame = glm::conjugate(frame.Rotation);
    shape.Centre = toFrame * (shape.Centre - frame.Centre);
    shape.Rotation = toFrame * shape.Rotation;
    return shape;
}

// The tolerance absorbs rounding from recomputing relative poses, which would otherwise rebuild
// bodies as they turn. A quaternion and its negative are the same rotation, hence the absolute
// value; the limit of 1 - 0.00004 allows about one degree.
bool IsSame(const Convex& a, const Convex& b) {
    const float difference = Distance(a.Centre, b.Centre) + Distance(a.Core, b.Core) + std::abs(a.Radius - b.Radius);
    return difference < SameWithin && std::abs(glm::dot(a.Rotation, b.Rotation)) > 1 - SameWithin * SameWithin * 10;
}

// The radius for spheres and capsules, whose core has a side of 0, and the smallest half side for
// boxes.
float ThicknessOf(const Convex& shape) {
    return shape.Radius + std::min({shape.Core.x, shape.Core.y, shape.Core.z});
}

std::unique_ptr<btCollisionShape> Convert(const Convex& shape) {
    // Bullet measures a capsule between the centres of its caps: half length 0.5 and radius 0.5
    // give a height of 1 here and 2 overall.
    if (shape.Radius > 0 && shape.Core.y > 0) return std::make_unique<btCapsuleShape>(shape.Radius, shape.Core.y * 2);
    if (shape.Radius > 0) return std::make_unique<btSphereShape>(shape.Radius);
    // Something scaled down to nothing still needs an inertia.
    return std::make_unique<btBoxShape>(ToBullet(glm::max(shape.Core, 0.01f)));
}

// These sizes are no limit on contacts: when a pool is used up, Bullet allocates from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = PooledContacts;
    info.m_defaultMaxCollisionAlgorithmPoolSize = PooledContacts;
    return info;
}

} // namespace

// The Bullet side of a Body for one set of parts and traits. Its address is stored in the rigid
// body, so it must stay where it was created.
struct Dynamics::Body::Built {
    static const Built& Of(const void* object) {
        return *static_cast<const Built*>(static_cast<const btCollisionObject*>(object)->getUserPointer());
    }

    Built(btDiscreteDynamicsWorld& world, std::span<const Part> parts, const Dynamics::Traits& traits)
        : World(world), Traits(traits) {
        for (const Part& part : parts) {
            // The first part is the body's frame and the others are kept relative to it, so there
            // must be at least one part, and the body turns about the first one's centre.
            Parts.push_back({part.Source, RelativeTo(parts[0].Shape, part.Shape)});
            Shapes.push_back(Convert(part.Shape));
        }
        // The compound goes last, after the children it points to, so Shapes.back() is the body's
        // shape in either case and the indices of Parts and Shapes agree.
        if (parts.size() > 1) Shapes.push_back(Combine());

        btVector3 inertia(0, 0, 0);
        Shapes.back()->calculateLocalInertia(traits.Mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(traits.Mass, nullptr, Shapes.back().get(), inertia);
        info.m_startWorldTransform = FrameOf(parts[0].Shape);
        info.m_friction = traits.Friction;
        // Two bodies bounce by the product, so that with 1 for the scenery it is the moving body's choice.
        info.m_restitution = traits.Mass > 0 ? traits.Bounce : 1;
        Rigid = std::make_unique<btRigidBody>(info);
        // Must come before addRigidBody, because the overlap filter reads the traits through this
        // pointer as soon as the new body meets another's box.
        Rigid->setUserPointer(this);
        if (traits.Mass > 0) {
            Rigid->setLinearFactor(ToBullet(traits.FreeMove));
            Rigid->setAngularFactor(ToBullet(traits.FreeTurn));
            Rigid->setActivationState(DISABLE_DEACTIVATION);
            // Beyond this much movement in one step, Bullet sweeps a ball along the path so that
            // the body does not pass through thin things. A sphere of radius 0.5 is swept as a
            // ball of 0.4 once it moves more than 0.5.
            Rigid->setCcdMotionThreshold(ThicknessOf(parts[0].Shape));
            Rigid->setCcdSweptSphereRadius(ThicknessOf(parts[0].Shape) * 0.8f);
        }
        World.addRigidBody(Rigid.get(), static_cast<int>(traits.Layers), static_cast<int>(traits.Meets));
    }

    // Bullet holds plain pointers, so the body leaves the world before its shapes are freed.
    ~Built() { World.removeRigidBody(Rigid.get()); }

    std::unique_ptr<btCollisionShape> Combine() const {
        auto compound = std::make_unique<btCompoundShape>(false);
        for (std::size_t i = 0; i < Parts.size(); ++i)
            compound->addChildShape(FrameOf(Parts[i].Shape), Shapes[i].get());
        return compound;
    }

    // Compares the arrangement of the parts, not where they are: a body moved as a whole still
    // matches, while a changed trait, source or relative pose asks for a rebuild.
    bool Matches(std::span<const Part> parts, const Dynamics::Traits& traits) const {
        return traits == Traits && std::ranges::equal(parts, Parts, [&](const Part& now, const Part& built) {
                   return now.Source == built.Source && IsSame(RelativeTo(parts[0].Shape, now.Shape), built.Shape);
               });
    }

    // Only a compound gives an index that means anything.
    Collider* ColliderAt(int index) const { return Parts[index >= 0 && index < std::ssize(Parts) ? index : 0].Source; }

    btDiscreteDynamicsWorld& World;
    Dynamics::Traits Traits;
    std::vector<Part> Parts;
    // Declared before Rigid, which uses these shapes and is therefore destroyed first.
    std::vector<std::unique_ptr<btCollisionShape>> Shapes;
    std::unique_ptr<btRigidBody> Rigid;
};

struct Dynamics::World : btOverlapFilterCallback {
    World() {
        Broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
        // Bullet adds no gravity; bodies get their velocity from SetMotion and from contacts.
        Bodies.setGravity({0, 0, 0});
        // Bullet then refreshes the boxes of active bodies only, which is why Place updates those
        // of massless ones itself.
        Bodies.setForceUpdateAllAabbs(false);
        Bodies.getSolverInfo().m_numIterations = SolverIterations;
        // Nothing sleeps, so there is nothing to gain from sorting the contacts into islands.
        Bodies.getSimulationIslandManager()->setSplitIslands(false);
    }

    // Replaces Bullet's own group and mask test. Only the first body's Meets is looked at, and
    // Bullet decides which comes first, so Meets has to be mutual. Two bodies of mass 0 are not
    // paired.
    bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
        const Traits& a = Body::Built::Of(first->m_clientObject).Traits;
        const Traits& b = Body::Built::Of(second->m_clientObject).Traits;
        return (a.Meets & b.Layers) != 0 && a.Mass + b.Mass > 0;
    }

    btDefaultCollisionConfiguration Configuration{SmallPools()};
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    // Declared last because it uses the four members above; they must outlive it.
    btDiscreteDynamicsWorld Bodies{&Dispatcher, &Broadphase, &Solver, &Configuration};
};

// A Body must be destroyed before its Dynamics, since its Built removes itself from that world.
Dynamics::Body::Body(Dynamics& dynamics) : _dynamics(dynamics) {}

Dynamics::Body::~Body() = default;

// Has to be called before any other method here, as they all use _built. A rebuild yields a new
// rigid body at rest, so a velocity to be kept must be set again afterwards.
void Dynamics::Body::Place(std::span<const Part> parts, const Traits& traits) {
    if (!_built || !_built->Matches(parts, traits)) {
        _built = std::make_unique<Built>(_dynamics._world->Bodies, parts, traits);
        return;
    }
    const btTransform frame = FrameOf(parts[0].Shape);
    if (frame == _built->Rigid->getWorldTransform()) return;
    _built->Rigid->setCenterOfMassTransform(frame);
    if (traits.Mass == 0) _built->World.updateSingleAabb(_built->Rigid.get());
}

void Dynamics::Body::SetMotion(const Motion& motion) {
    _built->Rigid->setLinearVelocity(ToBullet(motion.Velocity));
    _built->Rigid->setAngularVelocity(ToBullet(motion.Spin));
}

Dynamics::Motion Dynamics::Body::CurrentMotion() const {
    return {FromBullet(_built->Rigid->getLinearVelocity()), FromBullet(_built->Rigid->getAngularVelocity())};
}

Vec3 Dynamics::Body::Centre() const {
    return FromBullet(_built->Rigid->getCenterOfMassPosition());
}

Quat Dynamics::Body::Rotation() const {
    return FromBullet(_built->Rigid->getOrientation());
}

Dynamics::Dynamics() : _world(std::make_unique<World>()) {}

Dynamics::~Dynamics() = default;

void Dynamics::Step(float seconds) {
    // With 0 substeps Bullet advances by exactly these seconds in one go, instead of dividing them
    // into fixed steps.
    _world->Bodies.stepSimulation(seconds, 0);
}

std::vector<std::pair<Collider*, Collider*>> Dynamics::Touching() const {
    std::vector<std::pair<Collider*, Collider*>> pairs;
    for (int i = 0; i < _world->Dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& contact = *_world->Dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < contact.getNumContacts(); ++j) {
            const btManifoldPoint& point = contact.getContactPoint(j);
            // Bullet also keeps points that are merely close. One 0.03 apart counts only if the
            // solver pushed there, as it may when it stops a fast body short of contact.
            if (point.getDistance() > TouchingWithin && point.getAppliedImpulse() <= 0) continue;
            pairs.emplace_back(Body::Built::Of(contact.getBody0()).ColliderAt(point.m_index0),
                               Body::Built::Of(contact.getBody1()).ColliderAt(point.m_index1));
            // The first point that counts settles it, so a manifold gives one pair at most.
            break;
        }
    }
    return pairs;
}

} // namespace greenhold
