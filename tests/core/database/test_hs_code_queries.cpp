// Searching and looking up HS codes.

#include <string>

#include "core/database/query_fixture.h"

namespace quorvex::test {
namespace {

using database::HsCodeMatch;

// The fixture adds nine rows: four-character headings, dotted sub-codes under them, an upper-case
// description, a description holding the LIKE wildcards % and _, and a non-ASCII description,
// which together cover the case, wildcard and Unicode cases below.
class HsCodeQueryTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        raw().exec("INSERT INTO hs_codes VALUES "
                   "('0101', 'LIVE HORSES, ASSES, MULES', ''),"
                   "('0101.2100', 'Pure-bred breeding animals', 'Numbers, pieces, units'),"
                   "('0101.2900', 'Other horses', ''),"
                   "('0102', 'Live bovine animals', ''),"
                   "('0102.2100', 'Bovine, pure-bred', ''),"
                   "('0201', 'Meat of bovine animals, fresh', ''),"
                   "('0299', 'Abattoir waste', ''),"
                   "('8471.3010', 'Laptops 50% off_road', 'KG'),"
                   "('9999.0000', 'Café crème', '')");
    }
    // Keeps the order of the matches, so each expectation also checks the order the store returns.
    std::vector<std::string> codes(const std::vector<HsCodeMatch>& matches) {
        std::vector<std::string> out;
        for (const auto& match : matches) out.push_back(match.code);
        return out;
    }
};

TEST_F(HsCodeQueryTest, SearchByTextAndChapter) {
    using Codes = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string query;
        std::optional<std::string> chapter;
        std::int64_t limit;
        Codes expected;
    };
    // The table shows several rules at once. Case folding covers only ASCII letters, since "CAFÉ"
    // misses "Café" while "live horses" finds "LIVE HORSES". A query matches inside the code or
    // the description, so "bovine" finds 0201 by its description. An empty chapter is no filter,
    // and limit 3 keeps the first three codes. A negative limit returns every match. Quotes are
    // plain text.
    const Case cases[] = {
        {"everything in code order", "", std::nullopt, 50,
         {"0101", "0101.2100", "0101.2900", "0102", "0102.2100", "0201", "0299", "8471.3010", "9999.0000"}},
        {"lower case finds upper case", "live horses", std::nullopt, 50, {"0101"}},
        {"code or description", "bovine", std::nullopt, 50, {"0102", "0102.2100", "0201"}},
        {"other letters exactly", "CAFÉ", std::nullopt, 50, {}},
        {"unicode text", "Café", std::nullopt, 50, {"9999.0000"}},
        {"_ is any one character", "0101_2", std::nullopt, 50, {"0101.2100", "0101.2900"}},
        {"% is any run", "Lap%road", std::nullopt, 50, {"8471.3010"}},
        {"empty chapter is none", "", "", 3, {"0101", "0101.2100", "0101.2900"}},
        {"chapter alone", "", "02", 50, {"0201", "0299"}},
        {"chapter and text", "bovine", "01", 50, {"0102", "0102.2100"}},
        {"limit 0", "", std::nullopt, 0, {}},
        {"negative limit is all", "horse", std::nullopt, -1, {"0101", "0101.2900"}},
        {"quotes are text", "' OR 1=1 --", std::nullopt, 50, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codes(store().search_hs(c.query, c.chapter, c.limit)), c.expected) << c.what;
    }
    // With only a query given, the defaults apply, and the description comes back as stored, upper
    // case included.
    const auto first = store().search_hs("");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].description, "LIVE HORSES, ASSES, MULES");
}

TEST_F(HsCodeQueryTest, SearchStopsAtFiftyByDefault) {
    // The recursive CTE inserts 60 rows, from 5000 to 5059. The default limit of 50 keeps 5000 to
    // 5049 in code order.
    raw().exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59) "
               "INSERT INTO hs_codes SELECT printf('5%03d', i), 'generated', '' FROM n");
    const auto found = store().search_hs("generated");
    ASSERT_EQ(found.size(), 50u);
    EXPECT_EQ(found.front().code, "5000");
    EXPECT_EQ(found.back().code, "5049");
}

TEST_F(HsCodeQueryTest, ExactLookUpOfOneCode) {
    const auto found = store().get_hs_code("0101.2100");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->code, "0101.2100");
    EXPECT_EQ(found->description, "Pure-bred breeding animals");
    EXPECT_EQ(found->uom, "Numbers, pieces, units");
    // Lookup is exact: there is no trimming, a code without its dot does not match, and an unknown
    // code gives nullopt.
    for (const char* code : {" 0101.2100", "0101.2100 ", "01012100", "7777"}) {
        EXPECT_EQ(store().get_hs_code(code), std::nullopt) << code;
    }
}

TEST_F(HsCodeQueryTest, SubCodesOfAHeadingAndTheChapters) {
    // Only dotted codes count as sub-codes: 0299 has none. An empty heading returns every dotted
    // code.
    EXPECT_EQ(codes(store().get_hs_sub_codes("0101")), (std::vector<std::string>{"0101.2100", "0101.2900"}));
    EXPECT_EQ(codes(store().get_hs_sub_codes("")),
              (std::vector<std::string>{"0101.2100", "0101.2900", "0102.2100", "8471.3010", "9999.0000"}));
    EXPECT_TRUE(store().get_hs_sub_codes("0299").empty());

    // Chapters come from the four-character headings only, so 8471.3010 and 9999.0000 add none.
    // Chapter 01 picks "LIVE HORSES…" over "Live bovine…" because 'I' (0x49) sorts before 'i'
    // (0x69).
    const auto chapters = store().get_hs_chapters();
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].chapter, "01");
    EXPECT_EQ(chapters[0].desc, "LIVE HORSES, ASSES, MULES");  // the least description of the chapter's headings
    EXPECT_EQ(chapters[1].chapter, "02");
    EXPECT_EQ(chapters[1].desc, "Abattoir waste");

    // With the headings gone, nothing is left to build a chapter from, even though dotted codes
    // remain.
    raw().exec("DELETE FROM hs_codes WHERE LENGTH(code) = 4");
    EXPECT_TRUE(store().get_hs_chapters().empty());
}

}  // namespace
}  // namespace quorvex::test
