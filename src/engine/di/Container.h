#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Resolver.h"
#include "engine/base/Scope.h"

namespace greenhold {

class Container;

// Numbers given to types. A number given to a base or an interface holds for everything derived from it.
class TypeOrders {
public:
    void Set(TypeId type, int order) { _orders.emplace_back(type, order); }
    // 0 when none applies. Throws if two different ones do.
    int Of(const std::type_info& type) const;

private:
    std::vector<std::pair<TypeId, int>> _orders;
};

// One shared instance, known by its own type and by all of its public bases and interfaces. Owned by a container.
class Binding {
public:
    // Made when the context runs, even if nobody asks for it. Initialisers, tickers and disposables always are.
    Binding& NonLazy();
    // Then found only by `Resolve<T>(id)`.
    Binding& WithId(std::string id);
    // Its priority among initialisers, and its place among tickers and disposables.
    Binding& WithOrder(int order);

    const std::type_info& Type() const { return *_type; }

private:
    friend class Container;

    Container* _container = nullptr;
    const std::type_info* _type = nullptr;
    void* _instance = nullptr;
    std::function<void*(Container&)> _make;
    void (*_inject)(void*, Resolver&) = nullptr;
    void (*_delete)(void*) = nullptr;
    std::string _id;
    bool _nonLazy = false;
    bool _beingMade = false;
};

// Makes, owns and hands out the services of one context. What it lacks it asks of its parent.
// Constructors and `Inject` methods ask by their parameters: `T&`, `T*` for what may be absent, `All<T>` for a list,
// `Container&` for the container itself. Where two services need each other, one of them asks through `Inject`.
class Container final : public Resolver {
public:
    explicit Container(Container* parent = nullptr);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // The arguments, which are copied, go to the first parameters of T's constructor; the rest are injected.
    // Pass `std::ref(*asset)` for a reference.
    template <class T, class... Args>
    Binding& Bind(Args... args) {
        return BindFactory<T>([args...](Container& container) { return container.Construct<T>(args...); });
    }

    // `make` takes the container and returns a `std::unique_ptr<T>`.
    template <class T, class Factory>
    Binding& BindFactory(Factory make) {
        Binding& binding = Add(typeid(T));
        binding._make = [make](Container& container) -> void* { return std::unique_ptr<T>(make(container)).release(); };
        binding._delete = [](void* instance) { delete static_cast<T*>(instance); };
        if constexpr (requires { &T::Inject; })
            binding._inject = [](void* instance, Resolver& resolver) {
                resolver.Call(*static_cast<T*>(instance), &T::Inject);
            };
        return binding;
    }

    // An asset, a scene component or anything else that outlives the container's services.
    template <class T>
    Binding& BindInstance(T& instance) {
        static_assert(std::is_class_v<T> && !requires { instance.operator->(); }, "Bind the thing, not a handle to it");
        auto* bound = const_cast<std::remove_const_t<T>*>(&instance);
        Binding& binding = Add(typeid(instance));
        if constexpr (std::is_polymorphic_v<T>)
            binding._instance = dynamic_cast<void*>(bound);
        else
            binding._instance = bound;
        return binding;
    }

    // T initialises only once After has; both are bound on their own.
    template <class T, class After>
    void BindInitializationAfter() {
        _initializeAfter.emplace_back(TypeId::Of<T>(), TypeId::Of<After>());
    }
    // The execution orders, or another named table of orders such as that of the saves.
    TypeOrders& Orders(const std::string& id = {}) { return _orders[id]; }
    std::vector<TypeId> InitializationDependencies(const std::type_info& type) const;

    // Makes and injects a T that the caller owns.
    template <class T, class... Args>
    std::unique_ptr<T> Create(Args&&... args) {
        std::unique_ptr<T> made = Construct<T>(std::forward<Args>(args)...);
        if constexpr (requires { &T::Inject; }) Call(*made, &T::Inject);
        return made;
    }

    // As `ResolveAll`, but without the parents' bindings.
    template <class T>
    All<T> ResolveOwn() {
        All<T> all;
        for (Binding* binding : Matches(TypeId::Of<T>(), {}))
            all.push_back(static_cast<T*>(Get(*binding, TypeId::Of<T>())));
        return all;
    }
    template <class T>
    bool Has() const {
        return !Matches(TypeId::Of<T>(), {}).empty() || (_parent && _parent->Has<T>());
    }

    void MakeNonLazy();
    // Ends the scope of every service that this container made.
    void EndServices();

private:
    friend class Binding;

    // Becomes whichever dependency a constructor of T asks for.
    template <class T>
    struct Dependency {
        template <class U>
        static constexpr bool IsService =
            std::is_class_v<U> && !std::same_as<std::remove_const_t<U>, T> && !IsAll<std::remove_const_t<U>>;

        template <class U>
            requires IsService<U>
        operator U&() const {
            return Source.Resolve<std::remove_const_t<U>>();
        }
        template <class U>
            requires IsService<U>
        operator U*() const {
            return Source.TryResolve<std::remove_const_t<U>>();
        }
        template <class U>
        operator All<U>() const {
            return Source.ResolveAll<U>();
        }

        Container& Source;
    };

    static constexpr std::size_t MostParameters = 24;

    // Adds dependencies to the arguments until a constructor takes them.
    template <class T, class... Args>
    std::unique_ptr<T> Construct(Args&&... args) {
        if constexpr (requires { new T(std::forward<Args>(args)...); }) {
            return std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        } else if constexpr (sizeof...(Args) < MostParameters) {
            return Construct<T>(std::forward<Args>(args)..., Dependency<T>{*this});
        } else {
            static_assert(sizeof(T) == 0,
                          "T is abstract, or no public constructor takes these arguments and then dependencies");
        }
    }

    void* Find(TypeId type, std::string_view id, bool required) override;
    std::vector<void*> FindAll(TypeId type, std::string_view id) override;
    Binding& Add(const std::type_info& type);
    std::vector<Binding*> Matches(TypeId type, std::string_view id) const;
    void* Get(Binding& binding, TypeId as);
    void Make(Binding& binding);
    std::string DescribeChain() const;

    Container* _parent;
    std::deque<Binding> _bindings;
    std::map<TypeId, std::vector<Binding*>> _byType;
    std::map<std::string, TypeOrders> _orders;
    std::vector<std::pair<TypeId, TypeId>> _initializeAfter;
    std::vector<Binding*> _made;
    std::vector<Binding*> _awaitingInjection;
    // What is being made, outermost first. Shared with the parents.
    std::shared_ptr<std::vector<const Binding*>> _chain;
};

} // namespace greenhold
