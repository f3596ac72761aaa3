#pragma once

#include "engine/base/Scope.h"
#include "game/core/net/HttpClient.h"

namespace greenhold {

// Each request runs on a thread of its own, and the frame polls for its end.
class LocalHttpClient : public IHttpClient, public Scope {
public:
    Task<HttpReply> Get(std::string address, std::size_t mostBytes) override;
    Task<HttpReply> Post(std::string address, HttpFormFile file) override;

    // A game that is not played in real time (the headless one) would run ahead of a reply by as many frames as the
    // machine is busy: it waits for each reply in the frame that asked, so that its scripts play alike on any machine.
    bool AnswersInTheFrame = false;
};

} // namespace greenhold
