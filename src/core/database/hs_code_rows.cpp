/*
 * Streams an HS code JSON document through nlohmann's SAX parser, turning each element of the
 * top-level list into rows handed to a sink instead of building the whole tree in memory.
 * Collector keeps a stack of contexts that tells each event where it falls, and a pending slot,
 * set by each key, that sends the next value into the current Element or SubCode. Nested values
 * that are not read are skipped through a depth counter, which records only whether they had any
 * content. When an element closes, finish_element emits either one plain row chosen from several
 * key spellings, or a heading row followed by its sub-code rows. walk_hs_rows runs the parse and
 * returns how many rows reached the sink.
 */
#include <array>
#include <vector>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/database/hs_code_file.h"
#include "core/database/title_case.h"
#include "utils/unicode_text.h"

namespace quorvex::database::internal {
namespace {

// The most code points kept from a sub-code description when a heading description is derived from
// it.
constexpr std::size_t kDerivedLength = 80;

// The members an element may carry that the loader reads.
enum Slot { kCode, kDescription, kHsCodeUpper, kHsCodeSnake, kHsCodeCamel, kDescriptionUpper, kUom, kUomMixed, kSlots };
// Both markers are negative so they can never index slots; pending_target treats any negative
// value as having no target.
constexpr int kSubCodes = -2;
constexpr int kIgnored = -1;

// Keys match case-sensitively and exactly. Each spelling has its own slot, and finish_element
// chooses among the spellings by priority.
int element_slot(const std::string& key) {
    if (key == "code") return kCode;
    if (key == "description") return kDescription;
    if (key == "hS_CODE") return kHsCodeUpper;
    if (key == "hs_code") return kHsCodeSnake;
    if (key == "hsCode") return kHsCodeCamel;
    if (key == "Description") return kDescriptionUpper;
    if (key == "uom") return kUom;
    if (key == "UoM") return kUomMixed;
    if (key == "subCodes") return kSubCodes;
    return kIgnored;
}

// A sub-code object reads only code and description. The values of other keys are dropped, or
// skipped when they are nested.
int sub_code_slot(const std::string& key) {
    if (key == "code") return kCode;
    if (key == "description") return kDescription;
    return kIgnored;
}

// Being noreturn lets SAX callbacks and switch cases end with it. The exception leaves sax_parse
// and reaches the caller of walk_hs_rows.
[[noreturn]] void fail(const char* what) { throw std::runtime_error(what); }

struct SubCode {
    FileValue code;
    FileValue description;
};

// The top-level element being collected; start replaces it with a fresh one at each new object in
// the top list.
struct Element {
    std::array<FileValue, kSlots> slots;
    bool heading = false;      // has a member subCodes
    FileValue sub_codes;       // its value where it is not a list
    // True only when subCodes held a JSON list; subs then holds that list's objects in file order.
    bool sub_codes_list = false;
    std::vector<SubCode> subs;
};

// Returns the first slot, in the order given, whose value counts as given, or null. Example:
// hS_CODE "" and hs_code "0101" picks hs_code, because empty text is not given.
FileValue* first_given(Element& element, std::initializer_list<Slot> slots) {
    for (const Slot slot : slots) {
        if (element.slots[slot].given()) return &element.slots[slot];
    }
    return nullptr;
}

// Used for null and for containers. A container's truth flag is later set by touch once it proves
// to have content.
FileValue value_of(FileValue::Kind kind) {
    FileValue value;
    value.kind = kind;
    return value;
}

FileValue text_value(std::string text) {
    FileValue value;
    value.kind = FileValue::Kind::Text;
    value.text = std::move(text);
    return value;
}

// Receives the parser's events and walks the document as it goes.
class Collector {
public:
    using json = nlohmann::json;

    // The sink is held by reference, so it must outlive the collector; walk_hs_rows keeps both
    // inside one call.
    explicit Collector(const HsRowSink& sink) : sink_(sink) {}

    std::size_t count() const { return count_; }

    // Every SAX callback returns true so parsing continues; errors are raised by throwing rather
    // than by returning false.
    bool null() { return scalar(value_of(FileValue::Kind::Null)); }
    bool boolean(bool value) {
        FileValue v = value_of(FileValue::Kind::Boolean);
        v.truth = value;
        return scalar(std::move(v));
    }
    bool number_integer(json::number_integer_t value) {
        FileValue v = value_of(FileValue::Kind::Integer);
        v.integer = value;
        return scalar(std::move(v));
    }
    bool number_unsigned(json::number_unsigned_t value) {
        FileValue v = value_of(FileValue::Kind::Unsigned);
        v.unsigned_ = value;
        return scalar(std::move(v));
    }
    bool number_float(json::number_float_t value, const json::string_t&) {
        FileValue v = value_of(FileValue::Kind::Real);
        v.real = value;
        return scalar(std::move(v));
    }
    bool string(json::string_t& value) { return scalar(text_value(std::move(value))); }
    bool binary(json::binary_t&) { fail("the file holds binary data"); }

    bool key(json::string_t& key) {
        switch (top()) {
            case Context::Element: pending_ = element_slot(key); break;
            case Context::SubCode: pending_ = sub_code_slot(key); break;
            // Only the first key of a top-level object fails, so an empty top-level object passes
            // and yields no rows.
            case Context::TopObject: fail("The file's content is not a list of objects");
            // A key directly inside a skipped container shows that the container is not empty.
            case Context::Skip: touch(); break;
            default: break;
        }
        return true;
    }

    bool start_object(std::size_t) { return start(FileValue::Kind::Object); }
    bool start_array(std::size_t) { return start(FileValue::Kind::List); }

    bool end_object() {
        const Context context = top();
        // A skipped container counts its own nesting, so this close may belong to a value nested
        // inside it.
        if (context == Context::Skip) return end_skip();
        stack_.pop_back();
        if (context == Context::Element) finish_element();
        // The finished sub-code joins its element; start resets sub_ before the next sub-code
        // begins.
        if (context == Context::SubCode) element_.subs.push_back(std::move(sub_));
        return true;
    }
    bool end_array() {
        if (top() == Context::Skip) return end_skip();
        stack_.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        // Raising the parser's message as runtime_error keeps parse failures the same kind of
        // exception as the loader's own failures.
        throw std::runtime_error(error.what());
    }

private:
    enum class Context { Top, TopArray, TopObject, Element, SubCodes, SubCode, Skip };

    // An empty stack means the root value has not started yet.
    Context top() const { return stack_.empty() ? Context::Top : stack_.back(); }

    FileValue* pending_target() {
        if (pending_ < 0) return nullptr;
        // In an element the pending value is a Slot index. In a sub-code, sub_code_slot only
        // yields kCode or kDescription, so anything other than kCode means the description.
        return top() == Context::Element ? &element_.slots[pending_] : pending_ == kCode ? &sub_.code : &sub_.description;
    }

    // The value of a member of an element or a sub-code, or a value at the top.
    bool scalar(FileValue value) {
        switch (top()) {
            case Context::Top:
                // An empty text walks as an empty list; anything else is no list.
                if (value.kind != FileValue::Kind::Text || !value.text.empty()) fail("The file's content is not a list");
                break;
            case Context::TopArray: fail("An element of the file is not an object");
            case Context::SubCodes: fail("A sub-code is not an object");
            case Context::Element:
                // A scalar subCodes still makes the element a heading. finish_element then accepts
                // only empty text: "subCodes": "" is a heading with no sub-codes, while
                // "subCodes": 5 fails.
                if (pending_ == kSubCodes) {
                    element_.heading = true;
                    element_.sub_codes_list = false;
                    element_.subs.clear();
                    element_.sub_codes = std::move(value);
                } else if (FileValue* target = pending_target()) {
                    *target = std::move(value);
                }
                // Each value uses up the slot its key chose.
                pending_ = kIgnored;
                break;
            case Context::SubCode:
                if (FileValue* target = pending_target()) *target = std::move(value);
                pending_ = kIgnored;
                break;
            case Context::Skip: touch(); break;
            case Context::TopObject: break;
        }
        return true;
    }

    bool start(FileValue::Kind kind) {
        const bool list = kind == FileValue::Kind::List;
        switch (top()) {
            // A top-level object is accepted here but fails at its first key.
            case Context::Top: stack_.push_back(list ? Context::TopArray : Context::TopObject); break;
            case Context::TopArray:
                if (list) fail("An element of the file is not an object");
                // A fresh Element for each object, so no member of the previous element carries
                // over.
                element_ = Element{};
                pending_ = kIgnored;
                stack_.push_back(Context::Element);
                break;
            case Context::SubCodes:
                if (list) fail("A sub-code is not an object");
                sub_ = SubCode{};
                pending_ = kIgnored;
                stack_.push_back(Context::SubCode);
                break;
            case Context::Element:
                // A subCodes list is walked as SubCodes. A subCodes object is skipped, and its
                // truth records only whether it had any member.
                if (pending_ == kSubCodes) {
                    element_.heading = true;
                    element_.subs.clear();
                    element_.sub_codes = value_of(kind);
                    element_.sub_codes_list = list;
                    pending_ = kIgnored;
                    if (list) {
                        stack_.push_back(Context::SubCodes);
                    } else {
                        skip(&element_.sub_codes);
                    }
                    break;
                }
                // Other nested member values are stored as a bare container in their slot, when
                // the key is read, and then skipped, so given() later reflects whether they had
                // content.
                [[fallthrough]];
            case Context::SubCode: {
                FileValue* target = pending_target();
                if (target) *target = value_of(kind);
                pending_ = kIgnored;
                // A null target still pushes a Skip context, which absorbs every event of the
                // unread value.
                skip(target);
                break;
            }
            case Context::TopObject: break;
            case Context::Skip:
                touch();
                // Example: {"a": {"b": 1}} being skipped. Key "a" at depth 0 touches, and the
                // inner object touches and goes to depth 1, so its key "b" no longer touches.
                ++skip_depth_.back();
                break;
        }
        return true;
    }

    // A nested value that is only looked at for being empty.
    void skip(FileValue* target) {
        // The three stacks stay in step: each Skip context has one target and one depth entry.
        stack_.push_back(Context::Skip);
        skip_targets_.push_back(target);
        skip_depth_.push_back(0);
    }
    void touch() {
        // Only events directly inside the skipped container, at depth 0, mark it as having
        // content.
        if (FileValue* target = skip_targets_.back(); target && skip_depth_.back() == 0) target->truth = true;
    }
    bool end_skip() {
        // At a positive depth the close ends a nested container. At zero it ends the skipped value
        // itself and pops all three stacks together.
        if (skip_depth_.back() > 0) {
            --skip_depth_.back();
            return true;
        }
        skip_depth_.pop_back();
        skip_targets_.pop_back();
        stack_.pop_back();
        return true;
    }

    void emit(HsFileRow&& row) {
        // The count is of rows sent to the sink, not of elements.
        ++count_;
        sink_(std::move(row));
    }

    void finish_element() {
        if (!element_.heading) {
            // Priorities: code from hS_CODE, then hs_code, hsCode and code; description from
            // description, then Description; uom from uom, then UoM. An element lacking a given
            // code or description is dropped silently, and a missing uom becomes a default
            // FileValue.
            FileValue* code = first_given(element_, {kHsCodeUpper, kHsCodeSnake, kHsCodeCamel, kCode});
            FileValue* description = first_given(element_, {kDescription, kDescriptionUpper});
            if (code && description) {
                FileValue* uom = first_given(element_, {kUom, kUomMixed});
                emit({std::move(*code), std::move(*description), uom ? std::move(*uom) : FileValue{}});
            }
            return;
        }
        // A heading's subCodes walks as a list: an empty object or text is an empty one.
        if (!element_.sub_codes_list) {
            const FileValue& value = element_.sub_codes;
            // The truth of a skipped object turns true at its first member, so a false truth means
            // {}.
            const bool empty_object = value.kind == FileValue::Kind::Object && !value.truth;
            const bool empty_text = value.kind == FileValue::Kind::Text && value.text.empty();
            if (!empty_object && !empty_text) fail("A heading's subCodes is not a list of objects");
        }
        FileValue& description = element_.slots[kDescription];
        // A missing description becomes "" so it passes the text check. Being empty, it is not
        // given, so the heading's own row is dropped while its sub-codes are still emitted.
        if (description.kind == FileValue::Kind::Absent) description = text_value("");
        if (description.kind != FileValue::Kind::Text) fail("A heading's description is not text");

        const bool subs_given = element_.sub_codes_list && !element_.subs.empty();
        const auto decoded = unicode::decode_utf8(description.text);
        // The replacement needs a non-empty subCodes list and a description that decodes as UTF-8
        // and, once stripped of spaces, equals "Unknown heading" exactly. If the derivation yields
        // nothing, the description is left unchanged.
        if (subs_given && decoded && unicode::strip_space(*decoded) == U"Unknown heading") {
            const FileValue& first = element_.subs.front().description;
            if (first.kind != FileValue::Kind::Absent && first.kind != FileValue::Kind::Text) {
                fail("A sub-code's description is not text");
            }
            if (auto derived = derive_heading_description(first.text)) description = text_value(std::move(*derived));
        }
        FileValue& code = element_.slots[kCode];
        // A heading takes its code only from the code slot, not from the other spellings. Headings
        // and sub-codes both get "" as uom.
        if (code.given() && description.given()) emit({std::move(code), std::move(description), text_value("")});
        for (SubCode& sub : element_.subs) {
            // A sub-code lacking a given code or description is dropped.
            if (sub.code.given() && sub.description.given()) {
                emit({std::move(sub.code), std::move(sub.description), text_value("")});
            }
        }
    }

private:
    // The context path from the root to the current event.
    std::vector<Context> stack_;
    std::vector<FileValue*> skip_targets_;
    std::vector<int> skip_depth_;
    // One element and one sub-code at a time are enough, because sub-codes are objects only and
    // are read as flat members.
    Element element_;
    SubCode sub_;
    // The slot chosen by the last key, or a negative marker.
    int pending_ = kIgnored;
    const HsRowSink& sink_;
    std::size_t count_ = 0;
};

}  // namespace

// Null and absent values are never given. Booleans, lists and objects go by truth, which for
// containers is set once they have content. Numbers must be non-zero and text must be non-empty.
bool FileValue::given() const {
    switch (kind) {
        case Kind::Absent:
        case Kind::Null: return false;
        case Kind::Boolean:
        case Kind::List:
        case Kind::Object: return truth;
        case Kind::Integer: return integer != 0;
        case Kind::Unsigned: return unsigned_ != 0;
        case Kind::Real: return real != 0.0;
        case Kind::Text: return !text.empty();
    }
    // Reached only for a kind outside the enumeration.
    return false;
}

// Example: "live horses. pure-bred" is cut at the first '.', which leaves "live horses", then
// stripped and title-cased. With no '.', find returns npos and the whole text is kept. Invalid
// UTF-8, or a text that is empty after stripping, gives nullopt.
std::optional<std::string> derive_heading_description(const std::string& sub_code_description) {
    auto decoded = unicode::decode_utf8(sub_code_description);
    if (!decoded) return std::nullopt;
    std::u32string_view text(*decoded);
    text = text.substr(0, text.find(U'.'));
    // Because the cut comes first, leading spaces count toward the 80 code points.
    text = text.substr(0, kDerivedLength);  // the cut comes before the stripping
    text = unicode::strip_space(text);
    if (text.empty()) return std::nullopt;
    return unicode::encode_utf8(title_case(text));
}

std::size_t walk_hs_rows(std::string_view document, const HsRowSink& sink) {
    Collector collector(sink);
    // Rows sent before a later exception have already reached the sink; the exception still
    // propagates to the caller.
    nlohmann::json::sax_parse(document, &collector);
    return collector.count();
}

}  // namespace quorvex::database::internal
