// Every single-field check and formatter on arbitrary bytes, and the date checks with an arbitrary
// format as well.

#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "utils/validators/fuzz/fuzz_invariants.h"
#include "utils/validators/validators.h"

using namespace quorvex::validators;
using fuzz::expect;
using fuzz::expect_answer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string first = input.ConsumeRandomLengthString(256);
    const std::string second = input.ConsumeRandomLengthString(256);
    const std::string text = input.ConsumeRemainingBytesAsString();

    for (const std::string* value : {&first, &second, &text}) {
        const std::string& v = *value;
        expect_answer(validate_ntn(v));
        expect_answer(validate_cnic(v));
        expect_answer(validate_hs_code(v));
        expect_answer(validate_email(v));
        expect_answer(validate_phone(v));
        expect_answer(validate_invoice_ref(v));
        expect_answer(validate_date(v));
        expect_answer(validate_date_not_future(v));
        expect_answer(validate_tax_period(v));
        expect_answer(validate_buyer_registration_no(v));
        expect_answer(validate_buyer_type(v));
        expect_answer(validate_invoice_type(v));
        expect_answer(validate_scenario_id(v));
        expect_answer(validate_quantity(v));
        expect_answer(validate_price(v));
        expect_answer(validate_rate(v));
        expect_answer(validate_discount(v));
        for (const std::string& formatted :
             {format_ntn(v), format_cnic(v), format_cnic(v, true), format_hs_code(v), format_phone(v)})
            fuzz::expect_utf8(formatted);
    }

    // A valid NTN stays valid when formatted; a registration number classed as NTN is a valid NTN.
    if (validate_ntn(text).valid) expect(validate_ntn(format_ntn(text)).valid);
    const auto regno = validate_buyer_registration_no(text);
    if (regno.kind == "NTN") expect(regno.valid);

    // The first text as a format for the second.
    expect_answer(validate_date(second, first));
    expect_answer(validate_date_not_future(second, first));
    expect_answer(validate_date_range(second, text, first));
    expect_answer(validate_date_range(text, second));
    return 0;
}
