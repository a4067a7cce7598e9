#include "core/database/title_case.h"

#include <locale.h>
#include <wctype.h>

namespace quorvex::database::internal {
namespace {

// Letter classes and case mappings come from the C library's UTF-8 tables, in a locale object of
// our own: the process-wide locale (which the GUI sets) plays no part.
locale_t unicode_locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

bool is_letter(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const locale_t locale = unicode_locale();
    return locale && iswalpha_l(static_cast<wint_t>(c), locale);
}

char32_t to_upper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    const locale_t locale = unicode_locale();
    return locale ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), locale)) : c;
}

char32_t to_lower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    const locale_t locale = unicode_locale();
    return locale ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale)) : c;
}

}  // namespace

std::u32string title_case(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    bool after_letter = false;
    for (const char32_t c : text) {
        const bool letter = is_letter(c);
        out += letter ? (after_letter ? to_lower(c) : to_upper(c)) : c;
        after_letter = letter;
    }
    return out;
}

}  // namespace quorvex::database::internal
