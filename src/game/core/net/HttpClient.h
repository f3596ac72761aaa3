#pragma once

#include <cstddef>
#include <string>

#include "engine/async/Task.h"

namespace greenhold {

// What a request came to. A reply that came at all has a status; one that did not says why in `Error`.
struct HttpReply {
    bool IsReceived = false;
    int Status = 0;
    std::string Body;
    std::string Error;

    bool IsSuccess() const { return IsReceived && Status < 400; }
    // What went wrong, as a line of a log.
    std::string ErrorText() const;
};

// One file of a form sent as "multipart/form-data".
struct HttpFormFile {
    std::string Field;
    std::string FileName;
    std::string ContentType;
    std::string Bytes;
};

// Talks to a web service. The requests run beside the frame and the task resumes in the frame that sees the reply. A
// reply longer than `mostBytes` is cut off and counts as not received.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual Task<HttpReply> Get(std::string address, std::size_t mostBytes) = 0;
    virtual Task<HttpReply> Post(std::string address, HttpFormFile file) = 0;
};

// "%XX" for every byte of `text` but the letters, digits and "-._~".
std::string PercentEncode(std::string_view text);

} // namespace greenhold
