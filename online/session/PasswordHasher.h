#pragma once

#include <string>
#include <string_view>

class PasswordHasher {
public:
    // MD5 of the text as ASCII (other characters become '?'), 32 lowercase hex digits.
    static std::string Hash(std::string_view text);
    // The text a room password is hashed in: the prefix setting, then the password as typed.
    static std::string PasswordForm(std::string_view password);
};
