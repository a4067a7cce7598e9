#pragma once
// JSON text indented by two spaces per level, with the escapes and number forms of json::dumps
// (the form of the payload in the client's debug lines). Internal to the client.

#include <string>

#include "utils/json_text.h"

namespace quorvex::drovane {

// Throws what json::dumps throws (NaN or infinity, text that is not UTF-8).
std::string indented_json(const json::Value& value);

}  // namespace quorvex::drovane
