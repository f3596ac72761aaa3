#pragma once

#include <algorithm>
#include <list>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"

namespace greenhold {

// What the observable lists share: listeners hear of each change after it is made, and a new one is first told of every
// item that is already there. With `Shielded`, a listener's error is logged instead of reaching whoever made the
// change; either way the listeners after it miss that item. The list must not change while it is walked.
template <class Storage, bool Shielded>
class ReactCollection {
public:
    using Item = Storage::value_type;

    // `listener` is a method of `owner` or a function, and takes the item.
    template <class Owner, class Listener>
    void SubscribeForEach(Owner* owner, Listener listener) {
        _added.Subscribe(owner, listener);
        Event<const Item&> replay;
        replay.Subscribe(owner, listener);
        const int version = _version;
        for (auto item = _items.begin(); item != _items.end(); ++item) {
            Notify(replay, *item);
            if (_version != version) throw Error("The collection changed while it was being replayed");
        }
    }
    template <class Owner, class Listener>
    void SubscribeRemove(Owner* owner, Listener listener) {
        _removed.Subscribe(owner, listener);
    }
    // Without a method, these end all of the owner's subscriptions.
    template <class Owner, class... Method>
    void UnsubscribeForEach(Owner* owner, Method... method) {
        _added.Unsubscribe(owner, method...);
    }
    template <class Owner, class... Method>
    void UnsubscribeRemove(Owner* owner, Method... method) {
        _removed.Unsubscribe(owner, method...);
    }

    void Add(Item item) { AddAt(_items.end(), std::move(item)); }
    // Of equal items only the first goes.
    bool Remove(Item item) {
        const auto found = std::find(_items.begin(), _items.end(), item);
        if (found == _items.end()) return false;
        Edit().erase(found);
        Notify(_removed, std::move(item));
        return true;
    }

    bool Contains(const Item& item) const { return std::find(begin(), end(), item) != end(); }
    int Count() const { return static_cast<int>(_items.size()); }
    // For a walk that may add or remove.
    std::vector<Item> Snapshot() const { return {begin(), end()}; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

protected:
    void AddAt(Storage::const_iterator place, Item item) {
        Edit().insert(place, item);
        Notify(_added, std::move(item));
    }
    Storage& Edit() {
        ++_version;
        return _items;
    }
    void DropListeners() {
        _added.Clear();
        _removed.Clear();
    }

private:
    // The item is a copy, because a listener may remove the original.
    static void Notify(const Event<const Item&>& event, Item item) {
        if constexpr (Shielded)
            Guarded(typeid(ReactCollection), [&] { event.RaiseUnguarded(item); });
        else
            event.RaiseUnguarded(item);
    }

    Storage _items;
    Event<const Item&> _added;
    Event<const Item&> _removed;
    int _version = 0;
};

// An indexed list that can be followed. Only `Add` and `Remove` are reported.
template <class T>
class ReactList : public ReactCollection<std::vector<T>, true> {
public:
    ReactList() = default;
    explicit ReactList(std::vector<T> items) { this->Edit() = std::move(items); }

    const T& operator[](int index) const { return *At(index, this->Count()); }
    // -1 when it is absent.
    int IndexOf(const T& item) const {
        const auto found = std::find(this->begin(), this->end(), item);
        return found == this->end() ? -1 : static_cast<int>(found - this->begin());
    }

    void Set(int index, T item) { this->Edit().at(index) = std::move(item); }
    void Insert(int index, T item) { this->Edit().insert(At(index, this->Count() + 1), std::move(item)); }
    void RemoveAt(int index) { this->Edit().erase(At(index, this->Count())); }

    // Drops the listeners too.
    void Clear() {
        this->Edit().clear();
        ClearSubscriptions();
    }
    void ClearSubscriptions() { this->DropListeners(); }

private:
    auto At(int index, int limit) const {
        if (index < 0 || index >= limit) throw Error("There is no place {} in a list of {}", index, this->Count());
        return this->begin() + index;
    }
};

// A linked list that can be followed. Its iterators are its nodes.
template <class T>
class ReactLinkedList : public ReactCollection<std::list<T>, false> {
public:
    using Node = std::list<T>::const_iterator;

    // `end()` when the list is empty.
    Node First() const { return this->begin(); }

    void AddFirst(T item) { this->AddAt(this->begin(), std::move(item)); }
    void AddLast(T item) { this->Add(std::move(item)); }
    void AddBefore(Node node, T item) { this->AddAt(Own(node), std::move(item)); }
    void AddAfter(Node node, T item) { this->AddAt(std::next(Own(node)), std::move(item)); }
    // The listeners stay, and are not told.
    void Clear() { this->Edit().clear(); }

private:
    Node Own(Node node) const {
        for (Node each = this->begin(); each != this->end(); ++each)
            if (each == node) return node;
        throw Error("The node is not in this list");
    }
};

// One value that reports each real change together with the object it belongs to.
template <class T, class Source>
class ReactValueWithSource {
public:
    ReactValueWithSource(Source source, T initialValue) : _source(std::move(source)), _value(std::move(initialValue)) {}

    const T& Value() const { return _value; }
    void SetValue(T value) {
        const bool bothNotNumbers = value != value && _value != _value;
        if (value == _value || bothNotNumbers) return;
        _value = value;
        Changed.RaiseUnguarded(std::move(value), _source);
    }
    void Dispose() { Changed.Clear(); }

    Event<T, Source> Changed;

private:
    Source _source;
    T _value;
};

} // namespace greenhold
