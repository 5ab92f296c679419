#pragma once
// The address of the game's page in the store: the configured app-details address with the
// application id as its query value `id`, escaped so that no id can change the address.
#include <string>
#include <string_view>

/// Percent-encodes everything but letters, digits and "-._~".
std::string EscapeQueryValue(std::string_view value);
/// `page` + "?id=" (or "&id=" when `page` already has a query) + the escaped id.
std::string StorePageAddress(std::string_view page, std::string_view applicationId);
