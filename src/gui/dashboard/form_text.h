#pragma once
// Texts of the composer's fields as the invoice road reads them.

#include <string>
#include <string_view>

#include <QString>

namespace quorvex::gui {

// The text without white space at either end, white space as Python's str.strip() sees it (the
// ASCII blanks and controls \t \n \v \f \r and U+001C-U+001F, U+0085, and the Unicode spaces).
QString strip_blanks(const QString& text);

inline std::string to_utf8(const QString& text) { return text.toStdString(); }
inline QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A typed rate as a number: every "%" removed, the ends stripped, read as safe_float reads it;
// 0 for any text that is not a number ("Exempt", "Rs.3").
double rate_value(const QString& rate_text);

}  // namespace quorvex::gui
