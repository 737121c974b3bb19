#pragma once

// What an InputField accepts. Password accepts what Standard does and is shown masked.
enum class InputContentType {
    Standard,
    IntegerNumber,   // optional leading '-', digits
    DecimalNumber,   // optional leading '-', digits, one '.'
    Alphanumeric,    // ASCII letters and digits
    Name,            // letters, single spaces, apostrophes; each word capitalised
    EmailAddress,    // one '@', no leading or doubled '.'
    Password,
};
