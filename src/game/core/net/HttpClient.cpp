/*
 * Turns a request's outcome into a log line and escapes text for use in an address.
 */
#include "game/core/net/HttpClient.h"

namespace greenhold {

std::string HttpReply::ErrorText() const {
    if (!IsReceived) return Error;
    return Error.empty() ? fmt::format("HTTP/1.1 {}", Status) : fmt::format("HTTP/1.1 {} {}", Status, Error);
}

std::string PercentEncode(std::string_view text) {
    std::string encoded;
    for (const char each : text) {
        const auto byte = static_cast<unsigned char>(each);
        // Setting bit 0x20 folds capitals onto small letters, so 'A' (0x41) is tested as 'a'
        // (0x61).
        if ((byte >= '0' && byte <= '9') || ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') || byte == '-' ||
            byte == '.' || byte == '_' || byte == '~')
            encoded += each;
        else
            encoded += fmt::format("%{:02X}", byte);
    }
    return encoded;
}

} // namespace greenhold
