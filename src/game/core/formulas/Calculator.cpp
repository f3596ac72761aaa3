#include "game/core/formulas/Calculator.h"

#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "game/core/cheats/DeveloperMode.h"

namespace greenhold {

void Calculator::Inject(All<IVariablesProvider> variables, All<IFunctionsProvider> functions) {
    for (IVariablesProvider* provider : variables)
        for (auto& [name, variable] : provider->AddVariables()) _providers[name] = std::move(variable);
    for (IFunctionsProvider* provider : functions)
        for (auto& [name, function] : provider->AddFunctions()) _funcProviders[name] = std::move(function);
}

void Calculator::Initialize() {
    // A scene without estates, or without the settlement's clock and player, as a battle is, has no progress to
    // report.
    if (!_funcProviders.contains("estate_level") || !_providers.contains("day_number") ||
        !_providers.contains("player_level"))
        return;
    Log::Info("[Calculator] prog {}", GetValue("player_level+day_number*100+estate_level('CAMPFIRE')"));
}

float Calculator::GetValue(std::string_view formula) const {
    return static_cast<float>(EvaluateFormula(formula, _providers, _funcProviders));
}

// Also lets a developer try a formula against the running game, with the F key.
class GameCalculatorInstaller : public Installer {
public:
    void Install(Container& container) override { container.Bind<Calculator>(); }
    void Inject(Calculator& calculator) { _calculator = &calculator; }

private:
    void OnUpdate() override {
        if (IsCheats::WasAidKeyPressed(Key{'f'})) Log::Info("calc {}", _calculator->GetValue(_formula));
    }

    std::string _formula;
    Calculator* _calculator = nullptr;

    DESCRIBE(GameCalculatorInstaller, (Installer), _formula);
};

REGISTER(GameCalculatorInstaller);

} // namespace greenhold
