/*
 * Turns JSON text into a value without letting a parse error throw. ParseJsonText first measures
 * the nesting on the raw text, then parses, and only after a failure parses again with ErrorSax to
 * get a message with the position. Good input is thus parsed once.
 */
#include "engine/data/JsonText.h"

#include "engine/core/Format.h"

using Json = nlohmann::ordered_json;

namespace {

// Accepts everything and keeps the first error, so that a malformed text is
// described with its position without the parser throwing.
struct ErrorSax : nlohmann::json_sax<Json> {
    // Stays empty unless the parser reports an error.
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 3, column 1: ..." without the tag
        message = ex.what();
        size_t tag = message.find("] ");
        // rfind with position 0 only tests the start of the text. The 2 skips "] ", so the message
        // begins at "parse error".
        if (message.rfind("[json.exception", 0) == 0 && tag != std::string::npos) message = message.substr(tag + 2);
        // Stops the parser, so the first error is the one kept.
        return false;
    }
};

}  // namespace

// Does not validate: brackets are counted without matching their kinds, which is left to the
// parser. {"a":[1,"]["]} gives 2, as the brackets in the string are skipped.
int JsonNestingDepth(std::string_view text, int limit, size_t* where) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) {
                // Index of the bracket that went over the limit; where is not written otherwise.
                if (where) *where = i;
                return deepest;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers at depth 0 are ignored; counting below zero would let later openers nest
            // deeper than the result says.
            --depth;
        }
    }
    return deepest;
}

Json ParseJsonText(std::string_view text, std::string* problem) {
    size_t where = 0;
    if (JsonNestingDepth(text, kMaxJsonDepth, &where) > kMaxJsonDepth) {
        if (problem) *problem = Format("nested deeper than {0} levels at byte {1}", kMaxJsonDepth, where);
        return Json(Json::value_t::discarded);
    }
    // The false turns exceptions off: malformed text gives a discarded value.
    Json j = Json::parse(text, nullptr, false);
    // Without a problem string the second pass is skipped.
    if (!j.is_discarded() || !problem) return j;
    ErrorSax sax;
    Json::sax_parse(text, &sax);
    // the parser's message quotes the text it stopped at, which may be long
    *problem = sax.message.empty() ? std::string("malformed JSON") : "malformed JSON: " + Quote(sax.message, 200);
    return j;
}
