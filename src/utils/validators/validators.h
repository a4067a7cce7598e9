#pragma once
// Every field check of the program, with its messages: include this or the one header you need.

#include "utils/validators/amount_checks.h"
#include "utils/validators/check_results.h"
#include "utils/validators/date_checks.h"
#include "utils/validators/field_limits.h"
#include "utils/validators/identifier_checks.h"
#include "utils/validators/identifier_format.h"
#include "utils/validators/invoice_checks.h"
#include "utils/validators/invoice_field_checks.h"
