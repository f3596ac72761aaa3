#pragma once

#include "game/core/localization/LocalizationLoader.h"

namespace greenhold {

// Blocks until the answer is there, so it is for tools only.
class HttpFetcher : public IFetcher, public Scope {
public:
    Task<Response> Get(std::string address) override;
};

} // namespace greenhold
