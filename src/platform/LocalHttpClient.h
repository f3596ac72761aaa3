#pragma once

#include "engine/base/Scope.h"
#include "game/core/net/HttpClient.h"

namespace greenhold {

// Each request runs on a thread of its own, and the frame polls for its end.
class LocalHttpClient : public IHttpClient, public Scope {
public:
    Task<HttpReply> Get(std::string address, std::size_t mostBytes) override;
    Task<HttpReply> Post(std::string address, HttpFormFile file) override;
};

} // namespace greenhold
