#include "platform/HttpFetcher.h"

#include <httplib.h>

namespace greenhold {

Task<IFetcher::Response> HttpFetcher::Get(std::string address) {
    const std::size_t pathStart = address.find('/', address.find("://") + 3);
    httplib::Client client(address.substr(0, pathStart));
    client.set_follow_location(true);
    const httplib::Result result = client.Get(address.substr(pathStart));
    if (!result) co_return Response{Outcome::ConnectionError, httplib::to_string(result.error())};
    if (result->status != 200) co_return Response{Outcome::HttpError, std::to_string(result->status)};
    co_return Response{Outcome::Success, result->body};
}

} // namespace greenhold
