#pragma once
// Percent-encoding of text for addresses and form bodies (RFC 3986): letters, digits and -._~ stay
// as they are, every other byte becomes %XX with upper-case hex digits.
//
//   PercentEncoding::Encode("a b/c", "/")                                   -> "a%20b/c"   (a path)
//   PercentEncoding::Encode("a b&c", {}, PercentEncoding::Space::Plus)      -> "a+b%26c"   (a form field)
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PercentEncoding {
public:
    // How a space is written: %20 in paths and mailto: links, '+' in form bodies
    // (application/x-www-form-urlencoded).
    enum class Space { Percent20, Plus };

    // Encodes every byte of text except the unreserved ones and those listed in keep (a space in keep
    // stays a space).
    static std::string Encode(std::string_view text, std::string_view keep = {},
                              Space space = Space::Percent20);

    // Turns each %XX back into its byte; '+' stays '+'. Empty when an escape is cut short or not hex.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
