/*
 * Builds the store address by appending the escaped id to a page address that is itself used
 * unchanged.
 */
#include "game/frontend/store_page.h"

std::string EscapeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : value) {
    // A plain char may be signed, and a byte above 127 would then give a negative index into kHex.
    // A space, 0x20, becomes "%20".
    auto c = static_cast<unsigned char>(ch);
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string StorePageAddress(std::string_view page, std::string_view applicationId) {
  std::string address(page);
  address += page.find('?') == std::string_view::npos ? "?id=" : "&id=";
  return address + EscapeQueryValue(applicationId);
}
