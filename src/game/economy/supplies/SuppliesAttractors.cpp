/*
 * Turns an amount of a supply into a swarm of particles that flies to a target. PlayFromSource
 * picks the source's own strategy or the default one; the strategy gets an idle emitter from
 * SuppliesAttractorFactory::Create, places it, subscribes the callback and starts it through
 * Launch. The SuppliesAttractor that comes back destroys the emitter's object along with itself,
 * so the caller has to keep it for as long as the swarm should fly. SupplyCollectorHandler does so
 * in a list, from which it drops finished swarms on update.
 */
#include "game/economy/supplies/SuppliesAttractors.h"

#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"
#include "game/core/utility/Objects.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold {
namespace {

constexpr float LeastRate = 3;
constexpr int MostParticles = 30;

// The burst's speed and gravity, in the canvas's units per second.
constexpr float SpeedUnit = 60;
constexpr float GravityUnit = 400;

std::unique_ptr<SuppliesAttractor> Launch(ParticleImage& emitter, Object& target) {
    // The strategies subscribe their callbacks before they call this, so no arrival can come
    // before its listener.
    emitter.AttractorTarget = target;
    Show(emitter);
    emitter.Play();
    return std::make_unique<SuppliesAttractor>(emitter);
}

} // namespace

REGISTER(SuppliesAttractorFactory);
REGISTER(SupplyCollectorHandler);

void SuppliesAttractor::Dispose() {
    if (!_particleImage) return;
    _particleImage->SetEnabled(false);
    // The reference is emptied before the object goes, so a second Dispose, such as the
    // destructor's, returns at once.
    Destroy(std::exchange(_particleImage, nullptr)->Owner());
}

std::unique_ptr<SuppliesAttractor> DefaultAttractorFactory::Create(SupplyType type, int amount, Vec3 position,
                                                                   bool uiSpace, Object& target,
                                                                   AttractorCallback finished) {
    ParticleImage* emitter = _factory.Create(type, amount);
    if (!emitter) return nullptr;
    emitter->Owner().SetPosition(GetPosition(position, uiSpace));
    // The counter lives in the lambda, so each swarm counts from 0. An amount of 5 gives the
    // reports 1 to 6 and then silence; an amount of 100 is held to 30, so its last possible report
    // is 31.
    emitter->ParticleFinished.Subscribe(
        emitter, [finished = std::move(finished), most = Clamp(amount, 0, MostParticles), count = 0]() mutable {
            if (finished && count <= most) finished(++count);
        });
    return Launch(*emitter, target);
}

Vec3 DefaultAttractorFactory::GetPosition(Vec3 position, bool uiSpace) const {
    if (uiSpace) return position;
    const Object& layer = _factory.Owner();
    // The world position becomes a pixel, then a point in the layer's own plane, then a world
    // point on the layer. If the pixel can't be mapped, the swarm starts at the layer's origin.
    const auto local = Canvas::RootOf(layer)->ScreenToLocal(layer, Vec2(_factory.GetCanvasPosition(position)));
    return layer.TransformPoint(Vec3(local.value_or(Vec2(0)), 0));
}

std::unique_ptr<SuppliesAttractor> BurstWithDirectionAttractorFactory::Create(SupplyType type, int amount,
                                                                              Vec3 position, bool, Object& target,
                                                                              AttractorCallback finished) {
    ParticleImage* emitter = _factory.Create(type, amount);
    if (!emitter) return nullptr;
    // This works out to a gravity of -1200 against starting speeds of 900 to 1500.
    emitter->Gravity = -3 * GravityUnit;
    emitter->LineLength = 50;
    emitter->Speed = {15 * SpeedUnit, 25 * SpeedUnit};
    emitter->Life = {1.5f, 2};
    emitter->Owner().SetPosition(position);
    SetLocalZ(emitter->Owner(), 0);
    emitter->Owner().SetLocalRotation(_rotation);
    // One call with 1, whatever the amount. An empty callback is not subscribed, since calling an
    // empty std::function throws.
    if (finished) emitter->LastParticleFinished.Subscribe(emitter, [finished = std::move(finished)] { finished(1); });
    return Launch(*emitter, target);
}

ParticleImage* SuppliesAttractorFactory::Create(SupplyType type, int amount) {
    const TemplateOf<ParticleImage>* source = _attractors.Find(type);
    if (!source) {
        Log::Warning("There are no attractors for {0}", ToValue(type).AsText());
        return nullptr;
    }
    ParticleImage& emitter = Instantiate(*source, &Owner());
    // Spreads the amount over the emitter's duration, within bounds. Over 2 seconds, 10 gives a
    // rate of 5, 1 is raised from 0.5 to 3, and 100 is cut from 50 to 30.
    emitter.Rate = Clamp<float>(static_cast<float>(amount) / emitter.Duration, LeastRate, MostParticles);
    return &emitter;
}

std::unique_ptr<SuppliesAttractor> SuppliesAttractorFactory::PlayFromSource(const ISuppliesAddSource& source,
                                                                            Object& target, int amount, SupplyType type,
                                                                            AttractorCallback finished) {
    IAttractorFactoryStrategy* strategy = source.SpecificAnimationStrategy();
    return (strategy ? *strategy : _defaultAttractor)
        .Create(type, amount, source.StartPosition(), source.IsSuppliesSourceUI(), target, std::move(finished));
}

Vec3 SuppliesAttractorFactory::GetCanvasPosition(Vec3 worldPosition) {
    const Camera* camera = Camera::Main();
    return camera ? Vec3(glm::round(Vec2(camera->WorldToScreenPoint(worldPosition))), 0) : Vec3(0);
}

void SupplyCollectorHandler::Inject(SuppliesAttractorFactory& suppliesAttractorFactory, Storages& storages) {
    _suppliesAttractorFactory = &suppliesAttractorFactory;
    storages.List.SubscribeForEach(this, &SupplyCollectorHandler::OnStorageAdded);
}

void SupplyCollectorHandler::Validate() const {
    if (!_supplyContainer) throw Error("'supplyContainer' is missing");
}

void SupplyCollectorHandler::OnStorageAdded(Storage* storage) {
    if (storage->Type() == _supplyType) storage->Added.Subscribe(this, &SupplyCollectorHandler::OnCapsAddedToStorage);
}

void SupplyCollectorHandler::OnCapsAddedToStorage(Storage&, AddToStorageArgs args) {
    // Supplies added without a source have no place to fly from.
    if (!args.Source || args.Amount <= 0) return;
    auto attractor =
        _suppliesAttractorFactory->PlayFromSource(*args.Source, *_supplyContainer, args.Amount, SupplyType::Caps);
    // A null is not kept, because OnUpdate calls each entry without a check.
    if (attractor) _transactions.push_back(std::move(attractor));
}

void SupplyCollectorHandler::OnUpdate() {
    std::erase_if(_transactions, [](const auto& attractor) { return attractor->IsCompleted(); });
}

} // namespace greenhold
