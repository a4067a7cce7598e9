// Searching and looking up HS codes. A heading is a code of four characters, a sub-code a longer
// one, a chapter the first two characters of a heading.

#include <string>

#include "core/database/database_manager.h"
#include "core/database/query_rows.h"
#include "core/database/sqlite_statement.h"

namespace quorvex::database {
namespace {

using internal::Statement;

// Steps the statement to its end and keeps rows in the order the query returns them; column 0 is
// read as required text and column 1 as a description that may be null.
std::vector<HsCodeMatch> read_matches(Statement& select) {
    std::vector<HsCodeMatch> matches;
    while (select.step()) matches.push_back(HsCodeMatch{select.text(0), select.optional_text(1)});
    return matches;
}

}  // namespace

std::vector<HsCodeMatch> DatabaseManager::search_hs(std::string_view query, const std::optional<std::string>& chapter,
                                                    std::int64_t limit) {
    // The always-true WHERE lets each optional filter below be appended as " AND ..." without
    // tracking whether it is the first condition.
    std::string sql = "SELECT code, description FROM hs_codes WHERE 1=1";
    std::vector<std::string> values;
    // An empty chapter string counts as no chapter; a chapter of "84" becomes the prefix pattern
    // "84%", matching every code that starts with it.
    if (chapter && !chapter->empty()) {
        sql += " AND code LIKE ?";
        values.push_back(*chapter + "%");
    }
    if (!query.empty()) {
        // The same containment pattern fills both placeholders, so a query matches either the code
        // or the description.
        sql += " AND (code LIKE ? OR description LIKE ?)";
        const std::string pattern = internal::contains_pattern(query);
        values.push_back(pattern);
        values.push_back(pattern);
    }
    sql += " ORDER BY code LIMIT ?";

    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), sql);
    // Placeholders are numbered from 1 in the order they were appended, with the limit always
    // last. Example: with a chapter and a query, the values take 1 to 3 and the limit takes 4.
    int index = 0;
    for (const std::string& value : values) select.bind(++index, value);
    select.bind(++index, limit);
    return read_matches(select);
}

std::vector<HsChapterRow> DatabaseManager::get_hs_chapters() {
    std::lock_guard guard(conn_lock_);
    // Only four-character codes are grouped, by their first two characters. MIN picks the
    // alphabetically smallest heading description in each chapter as the chapter's label.
    Statement select(conn_.handle(),
                     "SELECT SUBSTR(code, 1, 2) as chapter, MIN(description) as desc FROM hs_codes "
                     "WHERE LENGTH(code) = 4 GROUP BY chapter ORDER BY chapter");
    std::vector<HsChapterRow> chapters;
    while (select.step()) chapters.push_back(HsChapterRow{select.optional_text(0), select.optional_text(1)});
    return chapters;
}

std::vector<HsCodeMatch> DatabaseManager::get_hs_sub_codes(std::string_view parent_code) {
    // The parent acts as a prefix: "0101" becomes "0101%". The length test drops the
    // four-character heading itself, so only longer sub-codes come back.
    std::string pattern(parent_code);
    pattern += '%';
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(),
                     "SELECT code, description FROM hs_codes WHERE code LIKE ? AND LENGTH(code) > 4 ORDER BY code");
    select.bind(1, pattern);
    return read_matches(select);
}

std::optional<HsCodeRow> DatabaseManager::get_hs_code(std::string_view code) {
    std::lock_guard guard(conn_lock_);
    Statement select(conn_.handle(), "SELECT code, description, uom FROM hs_codes WHERE code=?");
    select.bind(1, code);
    // An exact code match: no row gives nullopt.
    if (!select.step()) return std::nullopt;
    return HsCodeRow{select.text(0), select.optional_text(1), select.optional_text(2)};
}

}  // namespace quorvex::database
