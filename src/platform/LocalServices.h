#pragma once

#include <deque>
#include <string>

#include "game/core/utility/Device.h"

// What stands in for the outside services on a desktop. Nothing leaves the machine.
namespace greenhold {

// Makes the device, the ad mediator, the consent manager, analytics, attribution and the crash reporter for the running
// engine. Call it before the first scene.
void ProvideLocalServices(DeviceLocale locale = {"en", "en_US"});

// From the environment's language variables; empty when they name none.
DeviceLocale SystemLocale();

// The latest things that the analytics services were told, as "service: what". One for the run.
class AnalyticsRecord {
public:
    void Add(std::string_view service, std::string_view what);
    const std::deque<std::string>& Lines() const { return _lines; }

private:
    static constexpr std::size_t MostLines = 1000;

    std::deque<std::string> _lines;
};

} // namespace greenhold
