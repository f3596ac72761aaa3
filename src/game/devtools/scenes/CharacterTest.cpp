/*
 * Brings up a single settlement character outside the settlement. `CharacterTestInstaller` binds
 * the services that belong to the character, and `HeroAutoRunner` runs the context and then
 * resolves the skin controller and the backpack to fit them out. Running comes first, because the
 * container is used straight after it.
 */
#include "game/devtools/scenes/CharacterTest.h"

#include "engine/di/Context.h"
#include "game/economy/supplies/Storage.h"
#include "game/economy/supplies/StorageView.h"
#include "game/settlement/actors/Interactables.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/actors/SkinParts.h"

namespace greenhold {

using settlement::Attachments;
using settlement::BoneAttacher;
using settlement::CharacterSkinController;
using settlement::IInteractor;
using settlement::INavAgent;
using settlement::ItemsInHand;
using settlement::Skin;

// Binds one settlement character's own services into its context, as the settlement's factories do for theirs: its
// clip player, skin, attachments, hands, backpack, interactor and navigation.
class CharacterTestInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(Owner().Require<ClipPlayer>());
        container.Bind<CharacterSkinController>();
        container.BindInstance(Owner().Require<Attachments>());
        // Nothing in this setup resolves `ItemsInHand`, so it is marked to be made along with the
        // context rather than on first request.
        container.Bind<ItemsInHand>().NonLazy();
        container.Bind<Storage>();
        container.BindInstance(Owner().Require<IInteractor>());
        container.BindInstance(Owner().Require<INavAgent>());
    }

    DESCRIBE(CharacterTestInstaller, (Installer));
};
REGISTER(CharacterTestInstaller);

REGISTER(HeroAutoRunner);
REGISTER(PutItemTest);

void HeroAutoRunner::OnStart() {
    auto& context = Owner().Require<Context>();
    context.Run();
    Container& container = context.GetContainer();

    auto& skinController = container.Resolve<CharacterSkinController>();
    // A character without a skin or a storage view is accepted, and that step is left out; the
    // components fetched with `Require` have to be there.
    if (Skin* skin = Owner().GetInChildren<Skin>()) skinController.SetSkin(*skin);
    // Attachers on inactive objects are included, so that parts switched off at the start are
    // known to the controller as well.
    for (BoneAttacher* attacher : Owner().GetAllInChildren<BoneAttacher>(Inactive::Include))
        skinController.AddBoneAttacher(*attacher);

    auto& backpack = container.Resolve<Storage>();
    if (StorageView* view = Owner().GetInChildren<StorageView>()) backpack.SetView(*view);
    backpack.SetCapacity(BackpackCapacity);
}

} // namespace greenhold
