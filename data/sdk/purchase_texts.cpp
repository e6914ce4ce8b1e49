#include "data/sdk/purchase_texts.h"

namespace Orvane::SDK {

std::string UnreadableReason(const eng::json::Status& status) {
    const std::string& error = status.error;
    // the reader's own texts for a text that is no JSON quote nothing
    if (error.rfind("text ", 0) == 0) return error;
    // "member.path: detail": the path is made of our field names up to the first map key
    // or index, which may come from the text
    const std::size_t colon = error.find(": ");
    std::string path = colon == std::string::npos ? std::string() : error.substr(0, colon);
    path = path.substr(0, path.find_first_of("[\"' "));
    if (path.empty()) return "a value of the wrong kind";
    return "member " + path + " of the wrong kind";
}

std::string MaskToken(std::string_view token) {
    if (token.size() <= 8) return "...";
    return std::string(token.substr(0, 4)) + "..." + std::string(token.substr(token.size() - 4));
}

}  // namespace Orvane::SDK
