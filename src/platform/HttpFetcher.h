#pragma once

#include "game/core/localization/LocalizationLoader.h"

namespace greenhold {

// Blocks until the answer is there, so it is for tools only.
class HttpFetcher : public IFetcher, public Scope {
public:
    // A longer reply is refused unread.
    explicit HttpFetcher(std::size_t mostBytes);

    Task<Response> Get(std::string address) override;

private:
    std::size_t _mostBytes;
};

} // namespace greenhold
