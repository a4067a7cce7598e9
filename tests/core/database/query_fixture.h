#pragma once
// The fixture of the query tests: a seeded store on a file of the test's own application folder,
// and plain SQLite beside it for arranging rows and looking at what the store wrote.

#include <memory>
#include <string>
#include <vector>

#include "core/database/store_fixture.h"

namespace quorvex::test {

class QueryTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store_ = open_seeded_copy();
    }
    void TearDown() override {
        raw_.reset();
        store_.reset();
    }

    database::DatabaseManager& store() { return *store_; }
    RawDb& raw() {
        if (!raw_) raw_ = std::make_unique<RawDb>(db_file());
        return *raw_;
    }
    std::int64_t count(const std::string& table) { return std::stoll(raw().scalar("SELECT COUNT(*) FROM " + table)); }

    std::unique_ptr<database::DatabaseManager> store_;
    std::unique_ptr<RawDb> raw_;
};

// The ids of rows, for comparing result lists.
template <typename Row>
std::vector<std::int64_t> ids_of(const std::vector<Row>& rows) {
    std::vector<std::int64_t> ids;
    for (const auto& row : rows) ids.push_back(row.id);
    return ids;
}

// True for text in the store's time form "YYYY-MM-DD HH:MM:SS".
inline bool is_timestamp(const std::string& text) {
    if (text.size() != 19) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '9';
        if (expected == '9' ? (text[i] < '0' || text[i] > '9') : text[i] != expected) return false;
    }
    return true;
}

}  // namespace quorvex::test
