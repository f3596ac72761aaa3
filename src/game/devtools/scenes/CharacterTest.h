#pragma once

#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "game/settlement/actors/CharacterRig.h"

namespace greenhold {

// Brings the character it sits on up alone: runs its context, wears the skin among its children with every bone
// attacher there, and hangs a backpack of six on it.
class HeroAutoRunner : public Component {
public:
    static constexpr int BackpackCapacity = 6;

private:
    // Once the scene's own services are there, which the character's context asks for what it lacks.
    void OnStart() override;

    DESCRIBE(HeroAutoRunner, (Component));
};

// Puts its item into the character's right hand, when its button is clicked.
class PutItemTest : public Component {
public:
    void Put() {
        if (_item && _character) _character->PutItemInHand(*_item, "RightHand");
    }

private:
    void OnStart() override {
        if (_button) _button->Clicked.Subscribe(this, &PutItemTest::Put);
    }

    Template* _item = nullptr;
    Ref<settlement::Character> _character;
    Ref<Button> _button;

    DESCRIBE(PutItemTest, (Component), _item, _character, _button);
};

} // namespace greenhold
