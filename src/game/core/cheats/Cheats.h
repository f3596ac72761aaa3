#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Global.h"
#include "engine/base/Scope.h"

namespace greenhold {

// A cheat's parameter decides its control: none is a button, a bool a checkbox and an int a number field.
enum class CheatForm { Button, Checkbox, Number };

// The cheats that can be run right now, by id. Scripted play and the cheat panel run them; a feature offers one for as
// long as its owner lasts, with `AddCheat(this, "add-caps", &Storages::AddCapsCheat)`. Reached as `Global<Cheats>()`.
class Cheats {
public:
    void Add(Scope& owner, std::string id, CheatForm form, std::function<void(int)> run);

    // Nothing when no living owner offers that cheat.
    std::optional<CheatForm> FormOf(std::string_view id) const;
    std::vector<std::string> Ids() const;

    // A checkbox takes "on" (the default) or "off", and a number field its number. Throws `Error` at an unknown cheat
    // or a wrong value.
    void Run(std::string_view id, std::string_view value = {}) const;

private:
    struct Cheat {
        Stamp Owner;
        std::string Id;
        CheatForm Form;
        std::function<void(int)> Run;
    };

    const Cheat* Find(std::string_view id) const;

    std::vector<Cheat> _cheats;
};

// The function takes nothing, a bool or an int.
template <class Result, class... Parameter>
void AddCheat(Scope* owner, std::string id, std::function<Result(Parameter...)> function) {
    constexpr bool takesBool = (std::is_same_v<Parameter, bool> || ...);
    constexpr CheatForm withValue = takesBool ? CheatForm::Checkbox : CheatForm::Number;
    Global<Cheats>().Add(*owner, std::move(id), sizeof...(Parameter) == 0 ? CheatForm::Button : withValue,
                         [function]([[maybe_unused]] int value) { function(static_cast<Parameter>(value)...); });
}

template <class Function>
    requires(!std::is_member_function_pointer_v<Function>)
void AddCheat(Scope* owner, std::string id, Function function) {
    AddCheat(owner, std::move(id), std::function(std::move(function)));
}

template <class Owner, class Result, class... Parameter>
void AddCheat(Owner* owner, std::string id, Result (Owner::*method)(Parameter...)) {
    AddCheat(owner, std::move(id), [owner, method](Parameter... value) { (owner->*method)(value...); });
}

} // namespace greenhold
