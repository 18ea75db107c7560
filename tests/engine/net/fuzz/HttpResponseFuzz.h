#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace tavrill::test {

// Sends a request through HttpClient to a loopback socket that answers with
// the bytes as they are (status line, headers and body) and then closes.
// Whatever arrives, the request must complete, and its result must hold
// together: a body only on an answer, never more than the limit, a status
// only when the server answered. Aborts otherwise, so the fuzzer reports it.
int FuzzHttpResponse(const std::uint8_t* data, std::size_t size);

// The response HttpClient gives for a request answered by those bytes (with a
// limit of kMaxAnswerBytes), in an engine of its own.
constexpr std::size_t kMaxAnswerBytes = 2048;
HttpResponse RequestAnsweredBy(std::string_view answer);

}  // namespace tavrill::test
