#pragma once

#include <string>

#include "engine/base/Error.h"
#include "engine/base/Global.h"
#include "engine/base/TypeId.h"

namespace greenhold {

// What the device says of its user's language, such as "pt" and "pt_BR".
struct DeviceLocale {
    std::string LanguageCode;
    std::string Identifier;
};

struct AdvertisingId {
    std::string Id;
    bool TrackingEnabled = false;
};

// The machine the game runs on.
class IDevice {
public:
    virtual ~IDevice() = default;
    virtual DeviceLocale Locale() const = 0;
    virtual bool HasInternet() const = 0;
    virtual std::string AppVersion() const = 0;
    virtual AdvertisingId GetAdvertisingId() const = 0;
};

// The run's implementation of a service from outside the game; the application makes them all before the first scene.
template <class Interface>
Interface& Outside() {
    if (Interface* service = Globals::Find<Interface>()) return *service;
    throw Error("The application has provided no {}", TypeId::Of<Interface>().Name());
}

} // namespace greenhold
