// The invoice line and payload checks on records of arbitrary shape: the input is read as JSON when it
// is JSON, and otherwise drives a payload of the expected keys with values of random kinds. A value of
// the wrong kind may throw std::invalid_argument (documented); anything else must be an answer.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include "utils/validators/fuzz/fuzz_invariants.h"
#include "utils/validators/validators.h"

using namespace quorvex::validators;
using Json = nlohmann::ordered_json;

namespace {

// Declared ahead because random_value and random_item call each other through random_record.
Json random_value(FuzzedDataProvider& input, int depth);

// Each listed key is included or left out on its own, so records range from empty to complete.
Json random_record(FuzzedDataProvider& input, int depth, std::initializer_list<const char*> keys) {
    Json record = Json::object();
    for (const char* key : keys)
        if (input.ConsumeBool()) record[key] = random_value(input, depth + 1);
    return record;
}

Json random_item(FuzzedDataProvider& input, int depth) {
    return random_record(input, depth,
                         {"hsCode", "hs_code", "hs", "quantity", "qty", "productDescription", "description",
                          "desc", "rate"});
}

Json random_value(FuzzedDataProvider& input, int depth) {
    // Past depth 3 the range stops at 6, which rules out lists and items and ends the recursion.
    switch (input.ConsumeIntegralInRange<int>(0, depth > 3 ? 6 : 8)) {
        case 0: return nullptr;
        case 1: return input.ConsumeBool();
        case 2: return input.ConsumeIntegral<int64_t>();
        case 3: return input.ConsumeFloatingPoint<double>();
        case 4: return input.ConsumeIntegralInRange<int>(0, 1);
        case 5:
        // Strings take two of the cases, doubling their share among the value kinds.
        case 6: return input.ConsumeRandomLengthString(64);
        case 7: {
            Json list = Json::array();
            const int n = input.ConsumeIntegralInRange<int>(0, 4);
            for (int k = 0; k < n; ++k) list.push_back(input.ConsumeBool() ? random_item(input, depth + 1)
                                                                            : random_value(input, depth + 1));
            return list;
        }
        default: return random_item(input, depth + 1);
    }
}

// Each call is caught separately, so a throw from the payload check still lets the item and amount
// checks run.
void check(const Json& value) {
    try {
        fuzz::expect_answer(validate_invoice_payload(value));
    } catch (const std::invalid_argument&) {
    }
    try {
        fuzz::expect_answer(validate_invoice_item(value));
    } catch (const std::invalid_argument&) {
    }
    try {
        fuzz::expect_answer(validate_quantity(value));
        fuzz::expect_answer(validate_price(value));
        fuzz::expect_answer(validate_rate(value));
        fuzz::expect_answer(validate_discount(value));
    } catch (...) {
        std::abort();  // the amount checks answer every kind
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With exceptions off, non-JSON input gives a discarded value instead of throwing.
    const Json parsed = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded()) {
        check(parsed);
        // Each element of an "items" array is also checked as a record on its own.
        if (parsed.is_object() && parsed.contains("items") && parsed["items"].is_array())
            for (const Json& item : parsed["items"]) check(item);
        return 0;
    }

    // Input that is not JSON instead drives the choices that build the payload.
    FuzzedDataProvider input(data, size);
    Json payload = random_record(input, 0,
                                 {"invoiceType", "invoiceDate", "sellerNTNCNIC", "sellerBusinessName", "buyerNTNCNIC",
                                  "buyerRegistrationType", "buyerBusinessName", "invoiceRefNo", "scenarioId"});
    if (input.ConsumeBool()) {
        Json items = Json::array();
        const int n = input.ConsumeIntegralInRange<int>(0, 5);
        for (int k = 0; k < n; ++k) items.push_back(random_item(input, 1));
        payload["items"] = items;
    } else if (input.ConsumeBool()) {
        payload["items"] = random_value(input, 1);
    }
    check(payload);
    return 0;
}
