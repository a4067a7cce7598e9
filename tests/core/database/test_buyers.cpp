// Buyers: the two read forms, the registration look-up, the search, and keeping the verification
// only while the numbers it was about stay.

#include <string>

#include "core/database/query_fixture.h"

namespace quorvex::test {
namespace {

using database::BuyerRow;
using log::Level;

// Each test starts with an empty buyers table, so whatever QueryTest's setup leaves there cannot
// show up in listings, searches or id comparisons.
class BuyersTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        raw().exec("DELETE FROM buyers");
    }
    // Returns the new id. Province, address and type are fixed, and the branch is left to
    // add_buyer's default, which the listing test shows is branch 1.
    std::int64_t add(const std::string& ntn, const std::string& cnic, const std::string& name) {
        return store().add_buyer(ntn, cnic, name, "SINDH", "Karachi", "Registered");
    }
};

// Raw SQL stores nulls in cnic, verified and branch_id and leaves type unset. The listing, by-id
// and search forms return "", 0 and 1 for those nulls, while find_buyer_by_registration keeps them
// as empty optionals.
TEST_F(BuyersTest, ListFormFillsNullsWhileTheRegistrationLookUpReturnsTheRowAsStored) {
    // The id is fixed at 7 so get_buyer_by_id can reach the row without reading an id back from
    // the insert.
    raw().exec("INSERT INTO buyers (id, ntn, name, cnic, verified, branch_id) VALUES (7, '1234567', 'Null Fields', "
               "NULL, NULL, NULL)");
    const auto listed = store().get_buyers();
    ASSERT_EQ(listed.size(), 1u);
    const auto by_id = store().get_buyer_by_id(7);
    const auto searched = store().search_buyers("Null");
    ASSERT_TRUE(by_id);
    ASSERT_EQ(searched.size(), 1u);
    // The braces build a list of copies of the three rows, so one loop checks the same filled-in
    // values on every read form.
    for (const BuyerRow& row : {listed[0], *by_id, searched[0]}) {
        EXPECT_EQ(row.cnic, "");
        EXPECT_EQ(row.verified, 0);
        EXPECT_EQ(row.branch_id, 1);
        EXPECT_EQ(row.type, "Registered");  // the column default
    }
    // Only the NTN is passed, so the CNIC argument takes its default.
    const auto raw_row = store().find_buyer_by_registration("1234567");
    ASSERT_TRUE(raw_row);
    EXPECT_EQ(raw_row->name, "Null Fields");
    EXPECT_EQ(raw_row->cnic, std::nullopt);
    EXPECT_EQ(raw_row->verified, std::nullopt);
    EXPECT_EQ(raw_row->branch_id, std::nullopt);
    // The branch filter compares the stored column: null is not branch 1.
    EXPECT_TRUE(store().get_buyers(1).empty());
}

// Only b passes a branch (2, the last argument); a and c fall back to 1. The names are added as
// Zeta, Alpha, Mid, so a result of a, b, c shows the order comes from ids, not names. Branch 0 and
// no branch both mean no filter.
TEST_F(BuyersTest, ListingIsInAscendingIdWithAnOptionalBranch) {
    const std::int64_t a = add("1", "", "Zeta");
    const std::int64_t b = store().add_buyer("2", "", "Alpha", "PUNJAB", "", "Unregistered", 0, "", "", "", 2);
    const std::int64_t c = add("3", "", "Mid");
    EXPECT_EQ(ids_of(store().get_buyers()), (std::vector<std::int64_t>{a, b, c}));
    EXPECT_EQ(ids_of(store().get_buyers(0)), (std::vector<std::int64_t>{a, b, c}));
    EXPECT_EQ(ids_of(store().get_buyers(1)), (std::vector<std::int64_t>{a, c}));
    EXPECT_EQ(ids_of(store().get_buyers(2)), (std::vector<std::int64_t>{b}));
    // An unknown id gives an empty optional, not an exception.
    EXPECT_EQ(store().get_buyer_by_id(999), std::nullopt);
}

// Three buyers, the third with an empty NTN, so the table can show that empty inputs match no one,
// including a blank stored NTN.
TEST_F(BuyersTest, RegistrationLookUpIsExactAndPrefersTheNtn) {
    const std::int64_t first = add("1111111", "4210100000001", "First");
    const std::int64_t second = add("2222222", "4210100000002", "Second");
    const std::int64_t no_ntn = add("", "4210100000003", "Walk-in");
    struct Case {
        const char* ntn;
        const char* cnic;
        std::optional<std::int64_t> expected;
    };
    // Row by row: both numbers empty finds nothing; a matching NTN wins over a CNIC that points at
    // another buyer; an unknown NTN falls back to the CNIC; a leading space is not trimmed; a CNIC
    // one digit short does not match, so the comparison is exact.
    const Case cases[] = {
        {"", "", std::nullopt},
        {"1111111", "4210100000002", first},  // the NTN wins
        {"9999999", "4210100000002", second},
        {" 1111111", "", std::nullopt},
        {"", "4210100000003", no_ntn},
        {"", "421010000000", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = store().find_buyer_by_registration(c.ntn, c.cnic);
        // Each result is turned into an optional id so a failure prints both sides next to the
        // NTN/CNIC pair that caused it.
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected) << c.ntn << "/" << c.cnic;
    }
    // Two buyers with one NTN: the lowest id.
    add("1111111", "", "Duplicate");
    // "Duplicate" has a higher id than first, so getting first back shows the lowest id is chosen.
    EXPECT_EQ(store().find_buyer_by_registration("1111111")->id, first);
}

// 62 buyers exist, so both the empty query and "trader" hit the cap of 50. The first and last
// results are the first and fiftieth added, which fits id order; name order would put "Trader 10"
// before "Trader 2". "trader" finding "Trader" shows ASCII case is ignored.
TEST_F(BuyersTest, SearchFindsPartsOfNameNtnAndCnicUpToFifty) {
    // The NTNs run from 3000000 to 3000059, so none of them contains the digit strings used in the
    // table below.
    for (int i = 0; i < 60; ++i) add(std::to_string(3000000 + i), "", "Trader " + std::to_string(i));
    const std::int64_t capital = add("7654321", "3520212345671", "ÜNAL ÇELIK TEXTILES");
    const std::int64_t percent = add("", "", "100% Cotton_Mills");

    const auto all = store().search_buyers("");
    ASSERT_EQ(all.size(), 50u);
    const auto traders = store().search_buyers("trader");
    ASSERT_EQ(traders.size(), 50u);
    EXPECT_EQ(traders.front().name, "Trader 0");
    EXPECT_EQ(traders.back().name, "Trader 49");

    struct Case {
        const char* query;
        std::vector<std::int64_t> expected;
    };
    // "1234567" matches only the inside of capital's CNIC, since its NTN is 7654321. The two ÇELIK
    // rows show non-ASCII case is not folded. "_" and "%" in the query act as LIKE wildcards. The
    // quote-laden query finds nothing, so it is compared as text and not run as SQL.
    const Case cases[] = {
        {"1234567", {capital}},  // digits of the CNIC
        {"textiles", {capital}},
        {"ÇELIK", {capital}},
        {"çelik", {}},          // letters beyond ASCII match exactly
        {"0% C", {percent}},
        {"Cotton_", {percent}},
        {"Cotton%Mills", {percent}},  // "%" in the text is a wildcard
        {"' OR ''='", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids_of(store().search_buyers(c.query)), c.expected) << c.query;
}

// Two adds with the same NTN and name both succeed and get different ids.
TEST_F(BuyersTest, AddedBuyersAreUnverifiedAndDuplicatesAreKept) {
    LogCapture log;
    const std::int64_t one = add("1234567", "", "Same NTN");
    const std::int64_t two = add("1234567", "", "Same NTN");
    EXPECT_NE(one, two);
    // The log line carries the name and the new id of the second add.
    EXPECT_TRUE(log.contains(Level::Info, "Buyer added: Same NTN (ID: " + std::to_string(two) + ")"));
    for (std::int64_t id : {one, two}) {
        const auto row = store().get_buyer_by_id(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->verified, 0);
        EXPECT_EQ(row->verified_date, std::nullopt);
        EXPECT_EQ(row->verification_response, std::nullopt);
    }
}

// update_buyer keeps the verification while the NTN and CNIC compare equal, with a stored null
// CNIC counting as "". Changing either number clears the verified flag, its date and its response.
TEST_F(BuyersTest, TheVerificationStaysOnlyWhileNtnAndCnicStay) {
    // The trailing 1 sets the branch explicitly; the loop below checks it survives updates that
    // don't pass a branch.
    const std::int64_t id = store().add_buyer("1234567", "", "Verified Co", "SINDH", "Addr", "Registered", 0,
                                              "a@b.c", "", "0300", 1);
    const std::string answer = R"({"statusCode": "00", "REGISTRATION_TYPE": "Registered"})";
    // Marks the buyer verified (flag 1) with a date text and the raw answer text.
    store().update_buyer_verification(id, 1, "2024-06-01 10:00:00", answer);

    // Other fields change; a null CNIC and an empty one are the same number.
    raw().exec("UPDATE buyers SET cnic=NULL WHERE id=" + std::to_string(id));
    store().update_buyer(id, "1234567", "", "Verified Company", "PUNJAB", "New Addr", "Registered", 0, "x@y.z", "w",
                         "0301");
    auto row = store().get_buyer_by_id(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, "Verified Company");
    EXPECT_EQ(row->province, "PUNJAB");
    EXPECT_EQ(row->website, "w");
    EXPECT_EQ(row->verified, 1);
    EXPECT_EQ(row->verified_date, "2024-06-01 10:00:00");
    EXPECT_EQ(row->verification_response, answer);

    struct Change {
        const char* ntn;
        const char* cnic;
    };
    // First case: a new NTN with the CNIC still empty. Second case: the same NTN with a new CNIC.
    // Each case changes exactly one number.
    for (const Change change : {Change{"7654321", ""}, Change{"1234567", "4210100000001"}}) {
        // Verifies again before each change, so a cleared flag afterwards comes from this change
        // and not from the previous pass.
        store().update_buyer_verification(id, 1, "2024-06-01 10:00:00", answer);
        store().update_buyer(id, change.ntn, change.cnic, "Verified Company", "PUNJAB", "", "Registered");
        row = store().get_buyer_by_id(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->ntn, change.ntn);
        EXPECT_EQ(row->cnic, change.cnic);
        EXPECT_EQ(row->verified, 0) << change.ntn << "/" << change.cnic;
        EXPECT_EQ(row->verified_date, std::nullopt);
        EXPECT_EQ(row->verification_response, std::nullopt);
        EXPECT_EQ(row->branch_id, 1);
        // The re-check with the same numbers runs only for the CNIC change.
        if (std::string(change.cnic).empty()) continue;
        // The same numbers again keep the fresh verification.
        store().update_buyer_verification(id, 1, "2024-06-02 10:00:00", answer);
        store().update_buyer(id, change.ntn, change.cnic, "Renamed", "PUNJAB", "", "Registered");
        // After a rename with unchanged numbers, the verification just set is still there.
        EXPECT_EQ(store().get_buyer_by_id(id)->verified, 1);
    }
}

// Updating, verifying and deleting an id that doesn't exist touch no row, which the full-table
// comparison shows. None of them throws, and each still writes its info line.
TEST_F(BuyersTest, WritesOnAMissingIdChangeNothingButStillLog) {
    add("1", "", "Kept");
    const auto before = raw().rows("SELECT * FROM buyers");
    LogCapture log;
    store().update_buyer(999, "2", "", "X", "", "", "Registered");
    store().update_buyer_verification(999, 1, "2024-01-01 00:00:00", "{}");
    store().delete_buyer(999);
    EXPECT_EQ(raw().rows("SELECT * FROM buyers"), before);
    EXPECT_TRUE(log.contains(Level::Info, "Buyer updated: ID 999"));
    EXPECT_TRUE(log.contains(Level::Info, "Buyer verification updated: ID 999"));
    EXPECT_TRUE(log.contains(Level::Info, "Buyer deleted: ID 999"));
}

// The history row refers to the buyer only by name text, so deleting the buyer leaves it in place.
// The next add gets a larger id than the deleted one, so ids are not reused.
TEST_F(BuyersTest, DeletingABuyerLeavesItsInvoicesAndItsIdIsNotGivenAgain) {
    const std::int64_t id = add("1", "", "Gone Traders");
    store().save_history("R1", "F1", "Gone Traders", 10, "SUCCESS", json::Value::object(), json::Value::array());
    store().delete_buyer(id);
    EXPECT_EQ(store().get_buyer_by_id(id), std::nullopt);
    EXPECT_EQ(store().get_history("Gone Traders").size(), 1u);
    EXPECT_GT(add("2", "", "Next"), id);
}

}  // namespace
}  // namespace quorvex::test
