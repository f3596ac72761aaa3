#pragma once

#include <string>
#include <string_view>

#include "engine/base/Resolver.h"
#include "engine/base/Scope.h"
#include "engine/di/Lifecycle.h"
#include "engine/storage/Formula.h"

namespace greenhold {

// A service that gives formulas their variables. It is asked once; the functions are called at every evaluation.
class IVariablesProvider {
public:
    virtual ~IVariablesProvider() = default;
    virtual FormulaVariables AddVariables() = 0;
};

// The same for functions of one text, such as estate_level('CAMPFIRE').
class IFunctionsProvider {
public:
    virtual ~IFunctionsProvider() = default;
    virtual FormulaFunctions AddFunctions() = 0;
};

// Turns the formulas of the balance files into numbers. Of two providers of one name, the later wins.
// Owned by the scene's context. It asks for its providers through `Inject`, so that one of them may use it too.
class Calculator : public Service, public IInitializable {
public:
    void Inject(All<IVariablesProvider> variables, All<IFunctionsProvider> functions);
    void Initialize() override;

    // Throws `FormulaError`, or what a provider throws at an argument that it does not know.
    float GetValue(std::string_view formula) const;

private:
    FormulaVariables _providers;
    FormulaFunctions _funcProviders;
};

// Marks a goal count as one that the balance sheet provides under `Key`: `static constexpr BindCsvKey
// GoalKey{"Counter"}`. Only the sheet's tooling reads these marks.
struct BindCsvKey {
    std::string_view Key;
};

// Marks a type as filled from the sheet `Gid`, with the method to call for each row.
struct LoadFromCsv {
    std::string_view Gid;
    std::string_view PerRowCallbackName;
};

} // namespace greenhold
