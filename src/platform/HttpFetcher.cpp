#include "platform/HttpFetcher.h"

#include <httplib.h>

namespace greenhold {

HttpFetcher::HttpFetcher(std::size_t mostBytes) : _mostBytes(mostBytes) {}

Task<IFetcher::Response> HttpFetcher::Get(std::string address) {
    const std::size_t pathStart = address.find('/', address.find("://") + 3);
    httplib::Client client(address.substr(0, pathStart));
    client.set_follow_location(true);
    // The body is taken a piece at a time, so that an endless one is cut off rather than held.
    std::string body;
    bool isTooLong = false;
    const httplib::Result result = client.Get(address.substr(pathStart), [&](const char* piece, std::size_t length) {
        isTooLong = body.size() + length > _mostBytes;
        if (!isTooLong) body.append(piece, length);
        return !isTooLong;
    });
    if (isTooLong) co_return Response{Outcome::ConnectionError, fmt::format("the reply is over {} bytes", _mostBytes)};
    if (!result) co_return Response{Outcome::ConnectionError, httplib::to_string(result.error())};
    if (result->status != 200) co_return Response{Outcome::HttpError, std::to_string(result->status)};
    co_return Response{Outcome::Success, std::move(body)};
}

} // namespace greenhold
