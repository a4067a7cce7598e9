/*
 * Normalises typed field texts. strip_blanks trims white space at both ends using the same set
 * that Python's str.strip() uses. rate_value turns a rate such as " 18 % " into 18 by dropping
 * every percent sign, trimming, and reading the rest with safe_float.
 */
#include "gui/dashboard/form_text.h"

#include "utils/number_helpers.h"

namespace quorvex::gui {
namespace {

bool is_python_space(char16_t c) {
    if (c == u' ' || (c >= u'\t' && c <= u'\r') || (c >= 0x1C && c <= 0x1F)) return true;
    switch (c) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

}  // namespace

QString strip_blanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && is_python_space(text.at(begin).unicode())) ++begin;
    while (end > begin && is_python_space(text.at(end - 1).unicode())) --end;
    return text.mid(begin, end - begin);
}

double rate_value(const QString& rate_text) {
    QString number = rate_text;
    number.remove(QLatin1Char('%'));
    return utils::helpers::safe_float(to_utf8(strip_blanks(number)));
}

}  // namespace quorvex::gui
