/*
 * Makes bound objects when they are first asked for and hands them out as the type or public base
 * requested. `Add` files a binding under all of those types, `Find` and `FindAll` look there and
 * then in the parents, and `Get` calls `Make` where there is no instance yet. A container shares
 * with its parent the chain of bindings under way, which explains errors and tells when methods
 * may be injected.
 */
#include "engine/di/Container.h"

#include <algorithm>
#include <optional>

#include "engine/base/Describe.h"

namespace greenhold {

// An order set for a base holds for what derives from it. Bases with 5 and 5 give 5, 5 and 10
// throw, and none gives 0.
int TypeOrders::Of(const std::type_info& type) const {
    const std::vector<TypeId> bases = SelfAndBases(type);
    std::optional<int> found;
    for (const auto& [base, order] : _orders) {
        if (std::ranges::find(bases, base) == bases.end()) continue;
        if (found && *found != order) throw Error("{} has the orders {} and {}", TypeId(type).Name(), *found, order);
        found = order;
    }
    return found.value_or(0);
}

Binding& Binding::NonLazy() {
    _nonLazy = true;
    return *this;
}

Binding& Binding::WithId(std::string id) {
    _id = std::move(id);
    return *this;
}

Binding& Binding::WithOrder(int order) {
    _container->Orders().Set(*_type, order);
    return *this;
}

Container::Container(Container* parent)
    : _parent(parent), _chain(parent ? parent->_chain : std::make_shared<std::vector<const Binding*>>()) {
    BindInstance(*this);
}

Container::~Container() {
    EndServices();
    // What a constructor asked for was finished, and so listed, before its user; going backwards
    // deletes the user first.
    for (auto each = _made.rbegin(); each != _made.rend(); ++each) (*each)->_delete((*each)->_instance);
}

std::vector<TypeId> Container::InitializationDependencies(const std::type_info& type) const {
    std::vector<TypeId> dependencies;
    // A rule set for a base or interface holds for the types deriving from it too.
    for (const auto& [waiting, after] : _initializeAfter)
        if (IsOrDerives(type, waiting)) dependencies.push_back(after);
    return dependencies;
}

void Container::MakeNonLazy() {
    // By index, because a constructor may bind more.
    for (std::size_t i = 0; i < _bindings.size(); ++i)
        if (Binding& binding = _bindings[i]; binding._nonLazy && !binding._instance) Make(binding);
}

void Container::EndServices() {
    // Runs while all services still exist. Those that are no `Scope` upcast to null and are passed
    // over.
    for (std::size_t i = _made.size(); i-- > 0;)
        if (void* scope = Upcast(_made[i]->_instance, *_made[i]->_type, TypeId::Of<Scope>()))
            static_cast<Scope*>(scope)->EndScope();
}

void* Container::Find(TypeId type, std::string_view id, bool required) {
    const std::vector<Binding*> matches = Matches(type, id);
    // A match here hides the parent's bindings. Two matches throw even when the type is not
    // required.
    if (matches.size() == 1) return Get(*matches.front(), type);
    if (matches.size() > 1) throw Error("{} is bound {} times{}", type.Name(), matches.size(), DescribeChain());
    if (_parent) return _parent->Find(type, id, required);
    if (!required) return nullptr;
    throw Error("{}{} is not bound{}", type.Name(), id.empty() ? "" : fmt::format(" '{}'", id), DescribeChain());
}

std::vector<void*> Container::FindAll(TypeId type, std::string_view id) {
    std::vector<void*> all;
    // Lists the nearest container first; each makes its own bindings, so their dependencies are
    // looked up from there and not from the child.
    for (Container* each = this; each; each = each->_parent)
        for (Binding* binding : each->Matches(type, id)) all.push_back(each->Get(*binding, type));
    return all;
}

Binding& Container::Add(const std::type_info& type) {
    // `_byType` and `_made` keep pointers to bindings, so `_bindings` must not move its elements
    // as it grows.
    Binding& binding = _bindings.emplace_back();
    binding._container = this;
    binding._type = &type;
    for (const TypeId base : SelfAndBases(type)) _byType[base].push_back(&binding);
    return binding;
}

std::vector<Binding*> Container::Matches(TypeId type, std::string_view id) const {
    const auto found = _byType.find(type);
    if (found == _byType.end()) return {};
    std::vector<Binding*> matches;
    // An empty id finds only bindings that have none.
    for (Binding* binding : found->second)
        if (binding->_id == id) matches.push_back(binding);
    return matches;
}

void* Container::Get(Binding& binding, TypeId as) {
    if (!binding._instance) Make(binding);
    // A base may lie at another address than the whole object, so the pointer has to be converted.
    return Upcast(binding._instance, *binding._type, as);
}

void Container::Make(Binding& binding) {
    // If A's constructor needs B and B's needs A, A still has no instance at the second request
    // and arrives here again.
    if (binding._beingMade) throw Error("{} depends on itself{}", TypeId(*binding._type).Name(), DescribeChain());
    const auto onBehalfOf = [this](Binding& subject, const auto& action) {
        struct Link {
            std::vector<const Binding*>& Chain;
            bool& IsBusy;
            // Runs on a throw as well, so a failed constructor leaves the chain as it was.
            ~Link() { Chain.pop_back(), IsBusy = false; }
        };
        _chain->push_back(&subject);
        const Link link{*_chain, subject._beingMade = true};
        action();
    };
    onBehalfOf(binding, [&] { binding._instance = binding._make(*this); });
    // Reached only if the constructor succeeded, so a failed one is never deleted.
    _made.push_back(&binding);
    if (binding._inject) _awaitingInjection.push_back(&binding);

    // Methods are injected once no constructor is under way, which is what lets two services need each other.
    const auto isConstructing = [this](const Binding* each) { return each->_container == this && !each->_instance; };
    // If A's constructor needs B, and B's method needs A, B waits while A is on the chain without
    // an instance; once A is made, B is injected and then A.
    while (!_awaitingInjection.empty() && std::ranges::none_of(*_chain, isConstructing)) {
        Binding& next = *_awaitingInjection.front();
        // Taken off before the call, because injecting may make more services and enter this loop
        // again.
        _awaitingInjection.erase(_awaitingInjection.begin());
        onBehalfOf(next, [&] { next._inject(next._instance, *this); });
    }
}

std::string Container::DescribeChain() const {
    std::string text;
    for (const Binding* binding : *_chain)
        text += (text.empty() ? "; asked for by " : " > ") + TypeId(binding->Type()).Name();
    return text;
}

} // namespace greenhold
