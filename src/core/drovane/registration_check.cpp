// verify_registration: the authority's registration-type call for one NTN or CNIC, and the request
// that the token test sends to the same call.

#include <stdexcept>
#include <string>

#include "config/api_endpoints.h"
#include "core/drovane/fbr_drovane.h"
#include "utils/log.h"

namespace quorvex::drovane {
namespace {

// Only error is set; success and every other member keep the defaults of RegistrationResult.
RegistrationResult failure(std::string error) {
    RegistrationResult result;
    result.error = std::move(error);
    return result;
}

// A copy of the member, or a null Value when the key is absent; it is only called on the answer
// after its is_object check.
json::Value member_or_null(const json::Value& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? json::Value() : *found;
}

// Lowers only ASCII A to Z and leaves every other byte as it is, whatever the locale.
std::string ascii_lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

http::Request FBRDrovane::registration_type_request(std::string_view regno, double timeout_seconds) const {
    const auto table = config::api_endpoints::FBR_STATL_APIS();
    // The table is read at each call; a missing key throws, which verify_registration turns into a
    // failure record.
    const auto entry = table.find("registration_type");
    if (entry == table.end()) throw std::runtime_error("No registration_type endpoint configured");
    http::Request request;
    request.method = "POST";
    request.url = entry->second;
    request.headers = get_auth_headers();
    // The body is an object of one member, Registration_No, holding regno as text.
    request.body = json::dumps(json::Value{{"Registration_No", std::string(regno)}});
    request.timeout_seconds = timeout_seconds;
    return request;
}

RegistrationResult FBRDrovane::verify_registration(std::string_view regno) {
    try {
        const http::Request request = registration_type_request(regno, timeout_);

        // The number is logged as given at info level; the URL only at debug level.
        log::info("Verifying registration: " + std::string(regno));
        log::debug("Verification URL: " + request.url);
        const http::Response response = http::send(request);
        const std::string status = std::to_string(response.status);
        log::info("Verification response status: " + status);
        log::debug("Verification response body: " + response.body);

        if (response.status == 200) {
            json::Value answer = json::loads(response.body);
            // A 200 whose body is not an object, or whose REGISTRATION_TYPE is not text, throws
            // into the std::exception handler and becomes a failure carrying that text.
            if (!answer.is_object()) throw std::runtime_error("The registration answer is not a JSON object");
            RegistrationResult result;
            const auto type = answer.find("REGISTRATION_TYPE");
            if (type != answer.end()) {
                if (!type->is_string()) throw std::runtime_error("REGISTRATION_TYPE in the answer is not text");
                result.registration_type = type->get<std::string>();
            }
            result.success = true;
            // statuscode and REGISTRATION_NO are kept as whatever JSON the answer holds, null when
            // absent.
            result.status_code = member_or_null(answer, "statuscode");
            result.registration_no = member_or_null(answer, "REGISTRATION_NO");
            // Case-insensitive exact match: "Registered" or "REGISTERED" gives true;
            // "Unregistered" or a missing type, read as "", gives false.
            result.is_registered = ascii_lower(result.registration_type.value_or("")) == "registered";
            result.raw_response = std::move(answer);
            return result;
        }
        if (response.status == 401) {
            log::warning("Verification failed: Unauthorized");
            return failure("Unauthorized - Check your API token in Settings");
        }
        // A 400 body goes into the error text unparsed.
        if (response.status == 400) {
            log::warning("Verification failed: Bad request - " + response.body);
            return failure("Bad request: " + response.body);
        }
        log::warning("Verification failed: Status " + status);
        // E.g. a 503 gives "API returned status 503".
        return failure("API returned status " + status);
    } catch (const http::TimeoutError&) {
        log::error("Registration verification timed out");
        return failure("Request timed out");
    } catch (const http::ConnectionError&) {
        log::error("Registration verification connection error");
        return failure("Could not connect to FBR server");
    } catch (const std::exception& e) {
        log::error(std::string("Registration verification error: ") + e.what());
        return failure(e.what());
    }
}

}  // namespace quorvex::drovane
